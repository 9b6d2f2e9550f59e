/*
 * Implements the file calls on Windows through the C runtime and the Win32 file API. Reads open
 * with full sharing, so a lock file still held by another process can be read. The lock is a
 * handle that shares no write access and deletes its file on close, so a second taker is refused
 * and the file goes with its holder.
 */
#if defined(_WIN32)

#include "core/platform/file_io.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace cfq::platform {

int Open_New_File(const std::filesystem::path& file)
{
    // _O_EXCL refuses an existing name, _O_BINARY turns off newline translation, and _O_NOINHERIT
    // keeps the descriptor from started programs.
    return _wopen(file.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

long long Write_Some(int fd, const char* data, std::size_t size)
{
    // _write takes an unsigned count, so one call writes at most 1 GiB; the return tells the
    // caller how much was written.
    return _write(fd, data, static_cast<unsigned>(size > (1u << 30) ? (1u << 30) : size));
}

int Sync_File(int fd) { return _commit(fd); }

int Close_File(int fd) { return _close(fd); }

// A rename is flushed with its volume; only a folder that is not there fails.
int Sync_Folder(const std::filesystem::path& folder)
{
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return ENOENT;
    // A missing folder gives ENOENT, a file in its place ENOTDIR.
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : ENOTDIR;
}

namespace {

// The errno value nearest to a system error of opening a file.
int Errno_Of(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    // Invalid names are reported as not found.
    case ERROR_INVALID_NAME: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    // Sharing and lock refusals are reported as permission errors.
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    default: return EIO;
    }
}

}  // namespace

int Read_Regular_File(const std::filesystem::path& file, std::string& data, bool& not_regular, std::uint64_t max_bytes)
{
    not_regular = false;
    std::error_code ec;
    const auto st = std::filesystem::status(file, ec);
    // A missing file passes here and fails in CreateFileW with ENOENT; an existing folder, pipe or
    // device is refused before it is opened.
    if (std::filesystem::exists(st) && !std::filesystem::is_regular_file(st)) {
        not_regular = true;
        return EINVAL;
    }
    // Shared with writers and with a pending delete, so that a file another
    // process holds open (a project's lock file) can be read.
    const HANDLE h = ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return Errno_Of(::GetLastError());
    // On success the descriptor owns the handle, so _close closes both; on failure the handle is
    // closed here.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(h);
        return EIO;
    }
    struct _stat64 info {};
    // Checked again on the opened file, in case the name changed after the status check.
    if (_fstat64(fd, &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) {
        _close(fd);
        not_regular = true;
        return EINVAL;
    }
    // Refused before any byte is read.
    if (static_cast<std::uint64_t>(info.st_size) > max_bytes) {
        _close(fd);
        return EFBIG;
    }
    char buffer[65536];
    for (;;) {
        const int n = _read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        // Bytes already in `data` count toward the limit, since reads are appended to them.
        if (n > 0 && data.size() + static_cast<std::size_t>(n) > max_bytes) {  // grown while read
            _close(fd);
            return EFBIG;
        }
        if (n < 0) {
            const int err = errno;
            _close(fd);
            return err;
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
    _close(fd);
    return 0;
}

int Lock_File(const std::filesystem::path& file, File_Lock& lock)
{
    // Opened without sharing writes, so a second holder is refused; removed
    // when the handle closes, which the system does for a process that ends.
    const HANDLE h = ::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                   nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD err = ::GetLastError();
        // OPEN_ALWAYS opens or creates the file; a refusal by sharing, locking or access is
        // reported as held by another, any other failure as EIO.
        return err == ERROR_SHARING_VIOLATION || err == ERROR_LOCK_VIOLATION || err == ERROR_ACCESS_DENIED ? EWOULDBLOCK
                                                                                                           : EIO;
    }
    // The handle is kept as an integer in the portable lock record.
    lock.handle = reinterpret_cast<long long>(h);
    return 0;
}

int Write_Lock_File(const File_Lock& lock, const std::string& content)
{
    const HANDLE h = reinterpret_cast<HANDLE>(lock.handle);
    LARGE_INTEGER start{};
    // Moving to the start and setting the end there empties the file.
    if (!::SetFilePointerEx(h, start, nullptr, FILE_BEGIN) || !::SetEndOfFile(h)) return EIO;
    DWORD written = 0;
    // One WriteFile call; a short write counts as failure.
    if (!::WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) ||
        written != content.size())
        return EIO;
    return 0;
}

void Unlock_File(const std::filesystem::path&, File_Lock& lock)
{
    // Does nothing when not held. Closing the handle deletes the file through delete-on-close, so
    // the path is not needed.
    if (lock.handle < 0) return;
    ::CloseHandle(reinterpret_cast<HANDLE>(lock.handle));
    lock.handle = -1;
}

}  // namespace cfq::platform

#endif
