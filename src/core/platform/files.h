// What the file system and the user's account look like on this platform:
// file attributes, the running program's file and the per-user data folder.
// Everything else in the core reads the same on every platform.
#pragma once

#include <filesystem>

namespace cfq::platform {

// Whether a folder entry is a plain file the program can read: a regular
// file, not a link, readable by this user (on Windows: a file whose
// attributes are limited to hidden, system, archive, normal, sparse and
// not-content-indexed).
bool Is_Plain_Readable_File(const std::filesystem::directory_entry& entry);

// Whether the system marks the entry hidden or as a system file (the hidden
// and system attributes on Windows; elsewhere nothing is marked so).
bool Is_Hidden_By_System(const std::filesystem::path& path);

// The running program's own file (absolute), empty when the system does not tell.
std::filesystem::path Running_Program_File();

// The folder in which this user's programs keep their data: %APPDATA% on
// Windows, $XDG_DATA_HOME or ~/.local/share elsewhere; empty when the
// environment names none.
std::filesystem::path User_Data_Root();

}  // namespace cfq::platform
