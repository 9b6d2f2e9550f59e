/*
 * Implements the file calls on POSIX systems. Reads open without waiting and check the opened
 * descriptor's type and size before reading. The lock is flock on a lock file, checked to be the
 * file its name points at now, and released by removing the name before closing, so a later taker
 * never holds a file already removed.
 */
#if !defined(_WIN32)

#include "core/platform/file_io.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cfq::platform {

int Open_New_File(const std::filesystem::path& file)
{
    // O_EXCL fails with EEXIST when the name exists; the 0666 mode is narrowed by the umask.
    return ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

long long Write_Some(int fd, const char* data, std::size_t size)
{
    for (;;) {
        const ssize_t w = ::write(fd, data, size);
        if (w >= 0 || errno != EINTR) return w;
    }
}

int Sync_File(int fd) { return ::fsync(fd); }

int Close_File(int fd) { return ::close(fd); }

int Sync_Folder(const std::filesystem::path& folder)
{
    // An empty folder path means the current folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // Some file systems cannot flush a folder; their renames are kept anyway.
    if (err == EINVAL || err == ENOTSUP) err = 0;
    return err;
}

int Read_Regular_File(const std::filesystem::path& file, std::string& data, bool& not_regular, std::uint64_t max_bytes)
{
    not_regular = false;
    // Opened without waiting: a pipe without a writer would block a plain open.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat info {};
    // The type comes from the opened descriptor, so it is the file actually read, not one swapped
    // in after a check by name.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        not_regular = true;
        return EINVAL;
    }
    // A 5 MB file with max_bytes of 1 MB is refused here, before any byte is read.
    if (static_cast<std::uint64_t>(info.st_size) > max_bytes) {
        ::close(fd);
        return EFBIG;
    }
    if (info.st_size > 0) data.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        // Bytes already in `data` count toward the limit, since reads are appended to them.
        if (n > 0 && data.size() + static_cast<std::size_t>(n) > max_bytes) {  // grown while read
            ::close(fd);
            return EFBIG;
        }
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return err;
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return 0;
}

int Lock_File(const std::filesystem::path& file, File_Lock& lock)
{
    // A holder removes the file before it lets go: a lock taken on a file
    // that is no longer the one of that name is tried again on the new one.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The file is created when missing, so the first taker needs no set-up.
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) return errno;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // Both spellings of would-block are returned as EWOULDBLOCK.
            const int err = errno == EWOULDBLOCK || errno == EAGAIN ? EWOULDBLOCK : errno;
            ::close(fd);
            return err;
        }
        struct stat held {
        }, named{};
        // Same device and inode: the locked file is still the one of that name. Otherwise its
        // holder removed it in between, and the next pass opens the file now there.
        if (::fstat(fd, &held) == 0 && ::stat(file.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            lock.handle = fd;
            return 0;
        }
        ::close(fd);
    }
    // A name replaced a hundred times in a row is reported as held by another.
    return EWOULDBLOCK;
}

int Write_Lock_File(const File_Lock& lock, const std::string& content)
{
    const int fd = static_cast<int>(lock.handle);
    // Truncating first leaves no tail of a longer old content.
    if (::ftruncate(fd, 0) != 0) return errno;
    for (std::size_t done = 0; done < content.size();) {
        const ssize_t w = ::pwrite(fd, content.data() + done, content.size() - done, static_cast<off_t>(done));
        if (w < 0 && errno == EINTR) continue;
        // A write of zero bytes gives EIO rather than looping forever.
        if (w <= 0) return w < 0 ? errno : EIO;
        done += static_cast<std::size_t>(w);
    }
    return 0;
}

void Unlock_File(const std::filesystem::path& file, File_Lock& lock)
{
    // Does nothing when not held. The name is removed before the descriptor closes, so a process
    // that opens the name afterwards gets a new file, and one that opened the old file fails the
    // inode check in Lock_File.
    if (lock.handle < 0) return;
    ::unlink(file.c_str());
    ::close(static_cast<int>(lock.handle));
    lock.handle = -1;
}

}  // namespace cfq::platform

#endif
