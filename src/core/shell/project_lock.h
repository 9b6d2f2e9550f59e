// One writer per project: a configurator window or a writing command of the
// command line holds the project's lock while it may write into the project
// folder. The lock is the system's (released when its holder ends, however it
// ends), on a file in the project folder that also says who holds it, so that
// a second writer can be told. A lock file left by a crashed process holds
// no lock and is taken over.
#pragma once

#include "core/messages/message_catalog.h"
#include "core/messages/message_text.h"
#include "core/platform/file_io.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace cfq {

inline constexpr const char* kProject_Lock_File_Name = "cfq4410.lock";

// What a lock file says about its holder.
struct TLock_Holder {
    std::string program;  // "cfq4410", "cfq4410-cli"
    unsigned long process = 0;
    std::string user;
    std::string host;
    std::string since;  // local time, "2026-12-13 15:50"

    bool operator==(const TLock_Holder&) const = default;
};

// The lock file's text for a holder, and a holder read back from one (empty
// fields for what the text does not say).
std::string Lock_File_Text(const TLock_Holder& holder);
TLock_Holder Lock_Holder_Of(std::string_view text);

// "cfq4410-cli (process 4711) of anna on pc-17, since 2026-12-13 15:50", or
// "another program" for a holder that says nothing.
std::string Holder_Text(const TLock_Holder& holder, const TMessage_Catalog& catalog);

// A held lock of one project folder; released when destroyed.
class TProject_Lock {
public:
    TProject_Lock() = default;
    // Takes over a held lock of the folder.
    TProject_Lock(std::filesystem::path folder, platform::File_Lock lock) : folder_(std::move(folder)), lock_(lock) {}
    TProject_Lock(TProject_Lock&& other) noexcept;
    TProject_Lock& operator=(TProject_Lock&& other) noexcept;
    TProject_Lock(const TProject_Lock&) = delete;
    TProject_Lock& operator=(const TProject_Lock&) = delete;
    ~TProject_Lock();

    bool Held() const noexcept { return lock_.handle >= 0; }
    const std::filesystem::path& Folder() const noexcept { return folder_; }
    void Release() noexcept;

private:
    std::filesystem::path folder_;
    platform::File_Lock lock_;
};

struct TProject_Lock_Result {
    TProject_Lock lock;                  // held when taken
    std::optional<TLock_Holder> holder;  // set when another process holds it
    std::optional<TMessage_Text> error;  // set when the lock file could not be made
};

// Takes the lock of the project folder `folder` for `program`.
TProject_Lock_Result Lock_Project(const std::filesystem::path& folder, std::string_view program);

// "The project FOLDER is open for writing in HOLDER."
std::string Project_Locked_Text(const std::filesystem::path& folder, const TLock_Holder& holder,
                                const TMessage_Catalog& catalog);

}  // namespace cfq
