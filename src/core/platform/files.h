// What the file system and the user's account look like on this platform:
// file attributes, the running program's file and the per-user data folder.
// Everything else in the core reads the same on every platform.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace cfq::platform {

// Whether a folder entry is a plain file the program can read: a regular
// file, not a link, readable by this user (on Windows: a file whose
// attributes are limited to hidden, system, archive, normal, sparse,
// not-content-indexed and unpinned).
bool Is_Plain_Readable_File(const std::filesystem::directory_entry& entry);

// Whether the system marks the entry hidden or as a system file (the hidden
// and system attributes on Windows; elsewhere nothing is marked so).
bool Is_Hidden_By_System(const std::filesystem::path& path);

// What tells one version of a file from another beyond its size and
// modification time: when its data or attributes last changed, and which file
// it is on which volume (a file put in place by a rename is another file).
// A file replaced within the same second with the same size differs in one
// of them at least.
struct TFile_Stamp {
    std::int64_t Change_Time = 0;  // the system's change time, in its finest unit
    std::uint64_t File_ID = 0;     // inode, or the file index on Windows
    std::uint64_t Volume = 0;      // device, or the volume serial number
    bool operator==(const TFile_Stamp&) const = default;
};
// The stamp of a file (a link counts as itself); nothing when it cannot be read.
std::optional<TFile_Stamp> File_Stamp(const std::filesystem::path& path);

// The running program's own file (absolute), empty when the system does not tell.
std::filesystem::path Running_Program_File();

// The folder in which this user's programs keep their data: %APPDATA% on
// Windows, $XDG_DATA_HOME or ~/.local/share elsewhere; empty when the
// environment names none.
std::filesystem::path User_Data_Root();

}  // namespace cfq::platform
