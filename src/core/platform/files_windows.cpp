/*
 * Answers the same questions with Win32 calls: attribute bits for plainness and hiding, an opened
 * handle for the stamp, the module file name for the program, and APPDATA or USERPROFILE for the
 * data folder.
 */
#if defined(_WIN32)

#include "core/platform/files.h"

#include <cstdlib>

#include <windows.h>

namespace cfq::platform {

bool Is_Plain_Readable_File(const std::filesystem::directory_entry& entry)
{
    const DWORD attrs = GetFileAttributesW(entry.path().c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES) return false;
    // Unpinned: a file of a synchronised folder (OneDrive) that may be moved
    // off the disk; it still reads as any other.
    constexpr DWORD kUnpinned = 0x00100000;
    const DWORD allowed = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                          FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_SPARSE_FILE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED |
                          kUnpinned;
    // True only when no bit outside the list is set: a folder or a reparse point, for instance,
    // makes it false.
    return (attrs & ~allowed) == 0;
}

bool Is_Hidden_By_System(const std::filesystem::path& path)
{
    const DWORD attrs = GetFileAttributesW(path.c_str());
    return attrs != INVALID_FILE_ATTRIBUTES && (attrs & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
}

std::optional<TFile_Stamp> File_Stamp(const std::filesystem::path& path)
{
    // Only attributes are asked for and every sharing mode is granted, so a file open elsewhere
    // can still be stamped; backup semantics let a folder be opened, and the reparse-point flag
    // opens a link itself rather than its target.
    const HANDLE file =
        CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO basic{};
    const bool ok = GetFileInformationByHandle(file, &info) != 0 &&
                    GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) != 0;
    // The handle is closed before the result is checked, so both ways out release it.
    CloseHandle(file);
    if (!ok) return std::nullopt;
    TFile_Stamp stamp;
    // ChangeTime comes in 100-nanosecond units.
    stamp.Change_Time = basic.ChangeTime.QuadPart;
    stamp.File_ID = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    stamp.Volume = info.dwVolumeSerialNumber;
    return stamp;
}

std::filesystem::path Running_Program_File()
{
    wchar_t buffer[32768];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, 32768);
    // A count equal to the buffer size means the name was cut short, so it is not used.
    if (n > 0 && n < 32768) return std::filesystem::path(buffer);
    return {};
}

std::filesystem::path User_Data_Root()
{
    if (const wchar_t* appdata = _wgetenv(L"APPDATA"); appdata && *appdata) return std::filesystem::path(appdata);
    // Without APPDATA, AppData\Roaming under the user profile is used.
    if (const wchar_t* profile = _wgetenv(L"USERPROFILE"); profile && *profile)
        return std::filesystem::path(profile) / "AppData" / "Roaming";
    return {};
}

}  // namespace cfq::platform

#endif
