#include "core/update/process_start.h"

#include "core/shell/paths.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace cfq {

TProgram_Run_Result Start_Program(TProcess_Starter& starter, TClock& clock, const std::filesystem::path& program,
                                  const std::vector<std::string>& args, const TStart_Options& options, int limit_ms,
                                  const Wait_Progress& progress)
{
    TProgram_Run_Result result;
    auto process = starter.Start(program, args, options, result.error);
    if (!process) {
        if (result.error.empty()) result.error = "the program could not be started";
        return result;
    }
    const std::int64_t t0 = clock.Now_Ms();
    if (progress) progress(0);
    while (true) {
        if (auto status = process->Exit_Status()) {
            clock.Pause_Ms(kProgram_Poll_Step_Ms);
            result.run = Program_Run::Ended;
            result.exit_code = status;
            return result;
        }
        if (clock.Now_Ms() - t0 >= limit_ms) {
            result.run = Program_Run::Still_Running;
            return result;
        }
        clock.Pause_Ms(kProgram_Poll_Step_Ms);
        if (progress) progress(clock.Now_Ms() - t0);
    }
}

#if defined(_WIN32)

namespace {

std::wstring Quote_Argument(const std::wstring& arg)
{
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') out.append(backslashes * 2 + 1, L'\\');
        else out.append(backslashes, L'\\');
        backslashes = 0;
        out.push_back(c);
    }
    out.append(backslashes * 2, L'\\');
    out.push_back(L'"');
    return out;
}

class TWin_Process final : public TProcess {
public:
    explicit TWin_Process(HANDLE h) : handle_(h) {}
    ~TWin_Process() override { CloseHandle(handle_); }
    std::optional<int> Exit_Status() override
    {
        if (WaitForSingleObject(handle_, 0) != WAIT_OBJECT_0) return std::nullopt;
        DWORD code = 0;
        GetExitCodeProcess(handle_, &code);
        return static_cast<int>(code);
    }
    void Kill() override { TerminateProcess(handle_, 1); }

private:
    HANDLE handle_;
};

}  // namespace

std::unique_ptr<TProcess> TSystem_Process_Starter::Start(const std::filesystem::path& program,
                                                         const std::vector<std::string>& args,
                                                         const TStart_Options& options, std::string& error)
{
    std::wstring command = Quote_Argument(program.wstring());
    for (const auto& a : args) command += L" " + Quote_Argument(Path_From_Utf8(a).wstring());
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = options.hidden ? SW_HIDE : SW_SHOWNORMAL;
    PROCESS_INFORMATION pi{};
    const std::wstring folder = options.working_folder.wstring();
    const DWORD flags = options.quiet ? CREATE_NO_WINDOW : 0;
    if (!CreateProcessW(program.wstring().c_str(), command.data(), nullptr, nullptr, FALSE, flags, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &si, &pi)) {
        error = std::system_category().message(static_cast<int>(GetLastError()));
        return nullptr;
    }
    CloseHandle(pi.hThread);
    return std::make_unique<TWin_Process>(pi.hProcess);
}

#else

namespace {

class TPosix_Process final : public TProcess {
public:
    explicit TPosix_Process(pid_t pid) : pid_(pid) {}
    ~TPosix_Process() override
    {
        if (ended_) return;
        // Collect the end of a program that outlives this object.
        const pid_t pid = pid_;
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    }
    std::optional<int> Exit_Status() override
    {
        if (ended_) return code_;
        int status = 0;
        pid_t r;
        do {
            r = waitpid(pid_, &status, WNOHANG);
        } while (r < 0 && errno == EINTR);
        if (r == 0) return std::nullopt;
        ended_ = true;
        if (r < 0) code_ = -1;  // collected elsewhere: it has ended all the same
        else if (WIFEXITED(status)) code_ = WEXITSTATUS(status);
        else if (WIFSIGNALED(status)) code_ = 128 + WTERMSIG(status);
        else code_ = -1;
        return code_;
    }
    void Kill() override
    {
        if (ended_) return;
        kill(pid_, SIGKILL);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        ended_ = true;
        code_ = 128 + SIGKILL;
    }

private:
    pid_t pid_;
    bool ended_ = false;
    int code_ = 0;
};

}  // namespace

std::unique_ptr<TProcess> TSystem_Process_Starter::Start(const std::filesystem::path& program,
                                                         const std::vector<std::string>& args,
                                                         const TStart_Options& options, std::string& error)
{
    const std::string file = program.string();
    std::vector<std::string> argv_text;
    argv_text.push_back(file);
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    if (options.quiet) {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    const std::string folder = options.working_folder.string();
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

    pid_t pid = 0;
    const int rc = posix_spawn(&pid, file.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        error = std::strerror(rc);
        return nullptr;
    }
    return std::make_unique<TPosix_Process>(pid);
}

#endif

}  // namespace cfq
