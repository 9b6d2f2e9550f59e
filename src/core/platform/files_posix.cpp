/*
 * Answers the platform questions from POSIX calls: the stamp from lstat, readability from access,
 * the program's own file from /proc on Linux only, and the data folder from the XDG and HOME
 * variables. Nothing is ever marked hidden here.
 */
#if !defined(_WIN32)

#include "core/platform/files.h"

#include <cstdlib>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace cfq::platform {

bool Is_Plain_Readable_File(const std::filesystem::directory_entry& entry)
{
    std::error_code ec;
    // is_regular_file follows a link, so only the link test keeps a link to a regular file out.
    if (!entry.is_regular_file(ec) || entry.is_symlink(ec)) return false;
    return access(entry.path().c_str(), R_OK) == 0;
}

bool Is_Hidden_By_System(const std::filesystem::path&) { return false; }

std::optional<TFile_Stamp> File_Stamp(const std::filesystem::path& path)
{
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return std::nullopt;
    TFile_Stamp stamp;
#if defined(__APPLE__)
    // The stamp holds nanoseconds in one number: 2 s and 5 ns give 2000000005.
    stamp.Change_Time = static_cast<std::int64_t>(st.st_ctimespec.tv_sec) * 1000000000 + st.st_ctimespec.tv_nsec;
#else
    stamp.Change_Time = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
#endif
    stamp.File_ID = static_cast<std::uint64_t>(st.st_ino);
    stamp.Volume = static_cast<std::uint64_t>(st.st_dev);
    return stamp;
}

std::filesystem::path Running_Program_File()
{
#if defined(__linux__)
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return self;
#endif
    return {};
}

std::filesystem::path User_Data_Root()
{
    // A relative or empty XDG_DATA_HOME is passed over; HOME=/home/a then gives
    // /home/a/.local/share.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') return data;
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local" / "share";
    return {};
}

}  // namespace cfq::platform

#endif
