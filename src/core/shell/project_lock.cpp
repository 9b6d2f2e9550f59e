/*
 * Takes the project folder's system lock on the lock file and keeps in that file who holds it.
 * Lock_Project tries the lock. When another process has it, the file's key=value lines are read
 * back by Lock_Holder_Of for the caller's message. When the lock is won, the caller's own holder
 * lines are written through the same lock. TProject_Lock owns a won lock and releases it when
 * destroyed or move-assigned over.
 */
#include "core/shell/project_lock.h"

#include "core/messages/message_numbers.h"
#include "core/platform/process.h"
#include "core/shell/paths.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <ctime>
#include <system_error>

namespace cfq {

namespace {

std::string Local_Time_Now()
{
    // The format gives 16 characters for a four-digit year, well inside the 32-byte buffer.
    const std::tm local = platform::Local_Time(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()));
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

}  // namespace

std::string Lock_File_Text(const TLock_Holder& holder)
{
    return "program=" + holder.program + "\nprocess=" + std::to_string(holder.process) + "\nuser=" + holder.user +
           "\nhost=" + holder.host + "\nsince=" + holder.since + "\n";
}

TLock_Holder Lock_Holder_Of(std::string_view text)
{
    TLock_Holder holder;
    // Each pass takes one line. A line without '=' or with an unknown key is skipped, and a
    // repeated key keeps its last value.
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Drops the carriage return of a CRLF line, so "process=4711\r" still reads as 4711.
        if (line.ends_with('\r')) line.remove_suffix(1);
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const auto key = line.substr(0, equals);
        const auto value = line.substr(equals + 1);
        if (key == "program") holder.program = value;
        if (key == "user") holder.user = value;
        if (key == "host") holder.host = value;
        if (key == "since") holder.since = value;
        // An unreadable number leaves process at 0, because from_chars stores nothing on failure.
        if (key == "process") std::from_chars(value.data(), value.data() + value.size(), holder.process);
    }
    return holder;
}

std::string Holder_Text(const TLock_Holder& holder, const TMessage_Catalog& catalog)
{
    // An empty or unreadable lock file gives an empty holder, which is shown as an unknown holder
    // rather than as blank fields.
    if (holder.program.empty() && holder.process == 0) return catalog.Message(msg::kProject_Lock_Unknown);
    return Fill_Message(catalog.Message(msg::kProject_Lock_Holder),
                        {holder.program, std::to_string(holder.process), holder.user, holder.host, holder.since});
}

std::string Project_Locked_Text(const std::filesystem::path& folder, const TLock_Holder& holder,
                                const TMessage_Catalog& catalog)
{
    return Fill_Message(catalog.Message(msg::kProject_Locked), {Utf8_From_Path(folder), Holder_Text(holder, catalog)});
}

TProject_Lock::TProject_Lock(TProject_Lock&& other) noexcept
    : folder_(std::move(other.folder_)), lock_(std::exchange(other.lock_, {}))
{
}

TProject_Lock& TProject_Lock::operator=(TProject_Lock&& other) noexcept
{
    if (this != &other) {
        // The lock held so far is given up before this object takes over other's lock.
        Release();
        folder_ = std::move(other.folder_);
        lock_ = std::exchange(other.lock_, {});
    }
    return *this;
}

TProject_Lock::~TProject_Lock() { Release(); }

void TProject_Lock::Release() noexcept
{
    if (Held()) platform::Unlock_File(folder_ / kProject_Lock_File_Name, lock_);
}

TProject_Lock_Result Lock_Project(const std::filesystem::path& folder, std::string_view program)
{
    TProject_Lock_Result result;
    const auto file = folder / kProject_Lock_File_Name;
    platform::File_Lock lock;
    const int err = platform::Lock_File(file, lock);
    // The lock is held elsewhere, so the holder comes from the file and result.lock stays
    // default-constructed.
    if (err == EWOULDBLOCK) {
        std::string text;
        bool not_regular = false;
        // A file that cannot be read gives an empty text, and so an unknown holder.
        if (platform::Read_Regular_File(file, text, not_regular) != 0) text.clear();
        result.holder = Lock_Holder_Of(text);
        return result;
    }
    if (err != 0) {
        // Any other failure is reported with the lock file's path and the system's text for the
        // error number.
        result.error =
            TMessage_Text{msg::kProject_Not_Locked, {Utf8_From_Path(file), std::generic_category().message(err)}};
        return result;
    }
    result.lock = TProject_Lock(folder, lock);
    const TLock_Holder me{std::string(program), platform::Own_Process_Id(), platform::User_Name(),
                          platform::Host_Name(), Local_Time_Now()};
    // What the file says is for a second writer's message only: the lock holds
    // whether or not it could be written.
    (void)platform::Write_Lock_File(lock, Lock_File_Text(me));
    return result;
}

}  // namespace cfq
