/*
 * The Windows side of the process functions: children are started with CreateProcessW from a
 * command line built by Quote_Argument and followed through their process handle, and names come
 * as UTF-16 and leave as UTF-8 through Utf8_Of.
 */
#if defined(_WIN32)

#include "core/platform/process.h"

#include <string>
#include <system_error>

#include <process.h>
#include <windows.h>

namespace cfq::platform {

unsigned long Own_Process_Id() { return static_cast<unsigned long>(_getpid()); }

namespace {

std::string Utf8_Of(const wchar_t* text, int length)
{
    // The first call measures and the second fills; a failed measure yields an empty string.
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) ::WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

}  // namespace

std::string User_Name()
{
    wchar_t name[256];
    DWORD length = 256;
    if (!::GetUserNameW(name, &length) || length == 0) return {};
    return Utf8_Of(name, static_cast<int>(length - 1));  // the count holds the terminating zero
}

std::tm Local_Time(std::time_t moment)
{
    std::tm local{};
    localtime_s(&local, &moment);
    return local;
}

std::string Host_Name()
{
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
    if (!::GetComputerNameW(name, &length)) return {};
    // On success the count excludes the terminating zero.
    return Utf8_Of(name, static_cast<int>(length));
}

bool Process_Alive(unsigned long pid)
{
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    // Denied access means a process with that number exists.
    if (!h) return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool alive = GetExitCodeProcess(h, &code) && code == STILL_ACTIVE;
    CloseHandle(h);
    return alive;
}

namespace {

std::wstring Quote_Argument(const std::wstring& arg)
{
    // A non-empty argument without blanks or quotes passes unchanged; an empty one becomes "".
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are doubled only before a quote or the closing quote, as the C runtime
        // splits a command line: a\"b becomes "a\\\"b".
        if (c == L'"')
            out.append(backslashes * 2 + 1, L'\\');
        else
            out.append(backslashes, L'\\');
        backslashes = 0;
        out.push_back(c);
    }
    out.append(backslashes * 2, L'\\');
    out.push_back(L'"');
    return out;
}

// An argument (UTF-8) as the wide text of the command line.
std::wstring Wide_From_Utf8(const std::string& text)
{
    // The bytes are read as UTF-8 through the char8_t path constructor and given back as UTF-16.
    return std::filesystem::path(std::u8string(text.begin(), text.end())).wstring();
}

class TWin_Process final : public TChild_Process {
public:
    explicit TWin_Process(HANDLE h) : handle_(h) {}
    ~TWin_Process() override { CloseHandle(handle_); }
    std::optional<int> Exit_Status() override
    {
        // A zero timeout only tests for the end; the open handle keeps the exit code readable
        // afterwards, so nothing is stored.
        if (WaitForSingleObject(handle_, 0) != WAIT_OBJECT_0) return std::nullopt;
        DWORD code = 0;
        GetExitCodeProcess(handle_, &code);
        return static_cast<int>(code);
    }
    // The program is ended with exit code 1.
    void Kill() override { TerminateProcess(handle_, 1); }

private:
    HANDLE handle_;
};

}  // namespace

std::unique_ptr<TChild_Process> Start_Child(const std::filesystem::path& program, const std::vector<std::string>& args,
                                            const TStart_Options& options, std::string& error)
{
    std::wstring command = Quote_Argument(program.wstring());
    // The program's path leads the command line as argv[0].
    for (const auto& a : args) command += L" " + Quote_Argument(Wide_From_Utf8(a));
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = options.hidden ? SW_HIDE : SW_SHOWNORMAL;
    PROCESS_INFORMATION pi{};
    const std::wstring folder = options.working_folder.wstring();
    const DWORD flags = options.quiet ? CREATE_NO_WINDOW : 0;
    // Naming the program as application name means no path search; the command buffer is passed
    // writable, as CreateProcessW may change it.
    if (!CreateProcessW(program.wstring().c_str(), command.data(), nullptr, nullptr, FALSE, flags, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &si, &pi)) {
        error = std::system_category().message(static_cast<int>(GetLastError()));
        return nullptr;
    }
    // The thread handle is not needed; TWin_Process owns and closes the process handle.
    CloseHandle(pi.hThread);
    return std::make_unique<TWin_Process>(pi.hProcess);
}

}  // namespace cfq::platform

#endif
