/*
 * Tests for platform helpers around files. User_Data_Root is worked out from environment
 * variables, which each case sets for its own scope. Running_Program_File names this test program,
 * and the plain-file checks differ by platform: attributes on Windows, file types elsewhere. The
 * file I/O functions are checked in the order a careful save uses them: create only a new file,
 * write in pieces, sync the file, close it, sync the folder, then read it back.
 */
#include "core/platform/files.h"
#include "core/platform/file_io.h"
#include "support/environment.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace cfq::platform {
namespace {

using test::Scoped_Env;

#if defined(_WIN32)
// APPDATA is taken as it stands even outside the profile; without it the profile's AppData\Roaming
// is used, and without both the root is empty.
TEST(User_Data_Root, AppDataComesFirstThenTheProfilesRoamingFolder)
{
    const struct {
        std::optional<std::string> appdata, profile;
        std::filesystem::path root;
    } cases[] = {
        {"C:\\Users\\u\\AppData\\Roaming", "C:\\Users\\u", "C:\\Users\\u\\AppData\\Roaming"},
        {"D:\\Profiles\\u", "C:\\Users\\u", "D:\\Profiles\\u"},
        {std::nullopt, "C:\\Users\\u", "C:\\Users\\u\\AppData\\Roaming"},
        {std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        // The guards live inside the loop, so each case's variables apply to that iteration only;
        // nullopt means the variable is not set.
        Scoped_Env appdata("APPDATA", c.appdata);
        Scoped_Env profile("USERPROFILE", c.profile);
        EXPECT_EQ(User_Data_Root(), c.root) << c.appdata.value_or("(none)") << " " << c.profile.value_or("(none)");
    }
}
#else
// XDG_DATA_HOME counts only when it is absolute and not empty; otherwise HOME plus ".local/share"
// is used, and an empty or missing HOME gives an empty root.
TEST(User_Data_Root, AnAbsoluteXdgDataHomeComesFirstThenTheHomeFolder)
{
    const struct {
        std::optional<std::string> xdg, home;
        std::filesystem::path root;
    } cases[] = {
        {"/srv/data", "/home/u", "/srv/data"},
        {"relative/data", "/home/u", "/home/u/.local/share"},  // a relative folder is ignored
        {"", "/home/u", "/home/u/.local/share"},
        {std::nullopt, "/home/u", "/home/u/.local/share"},
        {std::nullopt, "", ""},
        {std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        Scoped_Env xdg("XDG_DATA_HOME", c.xdg);
        Scoped_Env home("HOME", c.home);
        EXPECT_EQ(User_Data_Root(), c.root) << c.xdg.value_or("(none)") << " " << c.home.value_or("(none)");
    }
}
#endif

TEST(Running_Program_File, IsThisTestProgram)
{
    const auto self = Running_Program_File();
    EXPECT_TRUE(self.is_absolute()) << self;
    // The stem is compared, so an extension the platform adds to programs does not matter.
    EXPECT_EQ(self.stem(), "test_core_platform");
}

#if defined(_WIN32)
// The attributes a file may carry and stay a plain file: read-only ones are
// passed over, hidden and system ones listed (and told as such).
TEST(Plain_Readable_File, OnlyFilesWithinTheAllowedAttributesCount)
{
    test::Temp_Folder tmp;
    std::filesystem::create_directory(tmp / "folder");
    const struct {
        const char* name;
        DWORD attributes;
        bool plain, hidden;
    } cases[] = {
        {"normal", FILE_ATTRIBUTE_NORMAL, true, false},       {"archive", FILE_ATTRIBUTE_ARCHIVE, true, false},
        {"hidden", FILE_ATTRIBUTE_HIDDEN, true, true},        {"system", FILE_ATTRIBUTE_SYSTEM, true, true},
        {"read-only", FILE_ATTRIBUTE_READONLY, false, false}, {"temporary", FILE_ATTRIBUTE_TEMPORARY, false, false},
    };
    for (const auto& c : cases) {
        const auto file = tmp / c.name;
        test::Write_Text(file, "x");
        ASSERT_TRUE(SetFileAttributesW(file.c_str(), c.attributes)) << c.name;
        // If the attribute did not stick, the case tells nothing about the check and is skipped.
        if ((GetFileAttributesW(file.c_str()) & c.attributes) != c.attributes)
            continue;  // not kept by this file system
        // Hidden and system files are still plain, while read-only and temporary ones are not.
        EXPECT_EQ(Is_Plain_Readable_File(std::filesystem::directory_entry(file)), c.plain) << c.name;
        EXPECT_EQ(Is_Hidden_By_System(file), c.hidden) << c.name;
        SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);  // so that the folder can go
    }
    // A folder never counts as a plain file.
    EXPECT_FALSE(Is_Plain_Readable_File(std::filesystem::directory_entry(tmp / "folder")));
}
#else
TEST(Plain_Readable_File, OnlyARegularFileThatIsNoLinkCounts)
{
    test::Temp_Folder tmp;
    test::Write_Text(tmp / "file", "x");
    std::filesystem::create_directory(tmp / "folder");
    std::filesystem::create_symlink(tmp / "file", tmp / "link");
    // mkfifo makes a named pipe, a file-system entry that is no regular file.
    ASSERT_EQ(::mkfifo((tmp / "pipe").c_str(), 0600), 0);
    // Only the regular file counts; the link is refused even though its target is a regular file.
    for (const auto& [name, plain] : {std::pair{"file", true}, {"folder", false}, {"link", false}, {"pipe", false}})
        EXPECT_EQ(Is_Plain_Readable_File(std::filesystem::directory_entry(tmp / name)), plain) << name;
    EXPECT_FALSE(Is_Hidden_By_System(tmp / "file"));
}
#endif

TEST(File_Io, ANewFileIsNeverAnExistingOne)
{
    test::Temp_Folder tmp;
    test::Write_Text(tmp / "old", "kept");
    // errno is cleared first so that EEXIST can only come from this call.
    errno = 0;
    // Opening an existing name fails rather than truncating it, and the old contents stay.
    EXPECT_EQ(Open_New_File(tmp / "old"), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(test::Read_Text(tmp / "old"), "kept");
}

TEST(File_Io, WrittenBytesAreReadBackWhole)
{
    test::Temp_Folder tmp;
    // More than one read buffer, so that the bytes come in several pieces.
    std::string bytes(200000, '\0');
    // Bytes cycle through 0..250 with zero bytes among them, e.g. i = 1 gives 7 and i = 36 gives
    // 1, so a lost, doubled or shifted piece changes the data.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
    const int fd = Open_New_File(tmp / "data");
    ASSERT_GE(fd, 0);
    // Write_Some may write fewer bytes than asked, so the loop goes on from where the last write
    // stopped until all are done.
    for (std::size_t done = 0; done < bytes.size();) {
        const long long w = Write_Some(fd, bytes.data() + done, bytes.size() - done);
        ASSERT_GT(w, 0);
        done += static_cast<std::size_t>(w);
    }
    // Each step returns 0 on success; the folder is synced too, which makes the new file's entry
    // lasting.
    EXPECT_EQ(Sync_File(fd), 0);
    EXPECT_EQ(Close_File(fd), 0);
    EXPECT_EQ(Sync_Folder(tmp.path()), 0);

    std::string data;
    bool not_regular = true;
    // 0 means the whole file was read into data.
    EXPECT_EQ(Read_Regular_File(tmp / "data", data, not_regular), 0);
    EXPECT_FALSE(not_regular);
    EXPECT_EQ(data, bytes);
}

TEST(File_Io, WhatCannotBeReadGivesTheSystemsReason)
{
    test::Temp_Folder tmp;
    std::string data;
    bool not_regular = true;
    // not_regular starts true so that these checks show the call itself clears it for a missing
    // file, which gives ENOENT.
    EXPECT_EQ(Read_Regular_File(tmp / "missing", data, not_regular), ENOENT);
    EXPECT_FALSE(not_regular);
    // Reading a folder fails and sets not_regular, which tells this case apart from a missing
    // file.
    EXPECT_NE(Read_Regular_File(tmp.path(), data, not_regular), 0);
    EXPECT_TRUE(not_regular);
    // Syncing a missing folder gives the system's ENOENT.
    EXPECT_EQ(Sync_Folder(tmp / "missing"), ENOENT);
}

}  // namespace
}  // namespace cfq::platform
