// The system calls behind whole-or-nothing saves and whole-file reads. The
// calls that return -1 leave the system's error number in errno.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace cfq::platform {

// Creates a new file for writing only (never an existing one, never
// inherited by started programs); its descriptor, or -1.
int Open_New_File(const std::filesystem::path& file);

// Writes up to `size` bytes, repeated when a signal interrupts; the number
// written, or -1.
long long Write_Some(int fd, const char* data, std::size_t size);

// Flushes the file's content to disk: 0, or -1.
int Sync_File(int fd);

// Closes the file: 0, or -1.
int Close_File(int fd);

// Flushes the folder's entries (a rename in it) to disk: 0, or the system's
// error number. A file system that cannot flush a folder counts as done.
int Sync_Folder(const std::filesystem::path& folder);

// Reads a whole regular file into `data`: 0, or the system's error number.
// A folder, a pipe or a device is refused without waiting for it: then
// `not_regular` is set. A file of more than `max_bytes` is refused with EFBIG
// before it is read.
int Read_Regular_File(const std::filesystem::path& file, std::string& data, bool& not_regular,
                      std::uint64_t max_bytes = UINT64_MAX);

// An exclusive lock on a file that every process of this program asks for
// before it writes what the file guards. The system releases it when its
// holder ends, however it ends, so that a lock left by a crashed process is
// no lock. The file is created when missing and removed on release.
struct File_Lock {
    long long handle = -1;  // a descriptor (a HANDLE on Windows); -1: not held
};

// Takes the lock of `file`: 0 when taken, EWOULDBLOCK when another process
// holds it, or the system's error number.
int Lock_File(const std::filesystem::path& file, File_Lock& lock);

// Replaces the content of a held lock's file (what the lock says about its
// holder, for a process that finds it taken).
int Write_Lock_File(const File_Lock& lock, const std::string& content);

// Releases a held lock and removes its file.
void Unlock_File(const std::filesystem::path& file, File_Lock& lock);

}  // namespace cfq::platform
