/*
 * Tests the helpers that save and read files and the message filler. A save writes a temporary
 * file beside the target and renames it over the target, in the steps Create, Write, Sync, Close,
 * Rename and Sync_Folder. A failure is reported as a File_Write_Error that names the file and the
 * system's reason. Reads of folders, missing files, pipes and devices are refused with the path in
 * the message. Fault_At swaps in a save fault hook and puts the earlier hook back when destroyed,
 * so a fault lasts only while its object is in scope. Other tests cover read-only folders,
 * leftover temporary files, Keep_Damaged_Xml and Fill_Message.
 */
#include "core/shell/atomic_file.h"

#include "core/shell/paths.h"
#include "core/shell/xml_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include "core/platform/process.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace cfq {
namespace {

// Counts entries of every kind in one folder, without going into subfolders, so a test can show
// that no temporary file was left beside its targets.
int Entries(const std::filesystem::path& folder)
{
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

// Two targets saved in one call either both get the new content or both keep what they had.
TEST(Atomic_File, Several_Files_Are_Replaced_Together_Or_Not_At_All)
{
    test::Temp_Folder dir;
    test::Write_Text(dir / "a.bin", "old a");
    test::Write_Text(dir / "b.bin", "old b");
    // Both targets exist with old content, so this call replaces both of them at once.
    Write_Files_Atomic({{dir / "a.bin", "new a"}, {dir / "b.bin", "new b"}});
    EXPECT_EQ(test::Read_Text(dir / "a.bin"), "new a");
    EXPECT_EQ(test::Read_Text(dir / "b.bin"), "new b");

    // The second file cannot be written (its folder is missing): the first
    // keeps its old content and no temporary file stays behind.
    try {
        // The first pair could be written on its own, but the missing folder of the second makes
        // the whole batch fail before anything is replaced.
        Write_Files_Atomic({{dir / "a.bin", "newer a"}, {dir / "missing" / "b.bin", "newer b"}});
        FAIL() << "no error for a missing folder";
    } catch (const File_Write_Error& e) {
        // The error names the file that could not be written, not the first file of the batch.
        EXPECT_EQ(e.file(), dir / "missing" / "b.bin");
    }
    // a.bin still holds the content of the first successful batch, and the count of 2 means only
    // a.bin and b.bin are there.
    EXPECT_EQ(test::Read_Text(dir / "a.bin"), "new a");
    EXPECT_EQ(Entries(dir.path()), 2);
}

// A folder named like a settings file and a file that does not exist are both read errors whose
// message contains the file name.
TEST(Atomic_File, Reading_A_Folder_Or_A_Missing_File_Names_It)
{
    test::Temp_Folder dir;
    // Making ParGen.xml a folder gives a path that exists but cannot be read as a file.
    std::filesystem::create_directory(dir / "ParGen.xml");
    for (const auto& p : {dir / "ParGen.xml", dir / "none.xml"}) {
        try {
            Read_Whole_File(p);
            FAIL() << "no error for " << p;
        } catch (const std::runtime_error& e) {
            // Only the file name is searched for, so the check does not depend on how the full
            // path is spelled.
            EXPECT_NE(std::string(e.what()).find(p.filename().string()), std::string::npos);
        }
        pugi::xml_document doc;
        // The XML loader reports the same paths as Xml_Error instead of returning an empty
        // document.
        EXPECT_THROW(Load_Xml_File(doc, p), Xml_Error);
    }
}

}  // namespace
}  // namespace cfq

namespace cfq {
namespace {

// Injects one system error at one step of every save while it lives.
class Fault_At {
public:
    // The hook returns the given error only at the chosen step and 0 at any other step, which the
    // tests treat as no fault.
    Fault_At(Save_Step step, int error, std::string only_file = {})
    {
        // The lambda captures step, error and only_file by value, so it stays valid after the
        // constructor returns; the hook it replaces is kept for the destructor.
        previous_ = Set_Save_Fault_Hook([=](Save_Step s, const std::filesystem::path& file) {
            if (s != step) return 0;
            // only_file is matched as a prefix of the file name: "b" matches "b.bin" but not
            // "a.bin". An empty only_file matches every file.
            if (!only_file.empty() && file.filename().string().rfind(only_file, 0) != 0) return 0;
            return error;
        });
    }
    // Restores the earlier hook so that a fault cannot reach saves in later tests; nested Fault_At
    // objects unwind in reverse order.
    ~Fault_At() { Set_Save_Fault_Hook(previous_); }

private:
    Save_Fault_Hook previous_;
};

// Sorted so that comparisons do not depend on the order in which the system lists the folder.
std::vector<std::string> Names(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Folder and file names as the program builds them from UTF-8 texts, in
// letters of several scripts (UTF-16 names on Windows, in no one code page):
// a file there is replaced whole, read back and listed under its name.
TEST(Atomic_File, Names_In_Any_Script_Are_Saved_Read_And_Listed)
{
    test::Temp_Folder dir;
    // Path_From_Utf8 turns the UTF-8 text into a path, so the letters survive on systems whose
    // paths are not UTF-8.
    const auto folder = dir / Path_From_Utf8("Prüfstand Größe ΔΩ 試験");
    std::filesystem::create_directories(folder);
    const auto file = folder / Path_From_Utf8("Ansicht-Übersicht.xml");
    // The first save creates the file and the second replaces it, so the replace path is tried
    // with these names.
    Write_File_Atomic(file, "<old/>");
    Write_File_Atomic(file, "<Station Name=\"Presse\"/>");
    EXPECT_EQ(Read_Whole_File(file), "<Station Name=\"Presse\"/>");
    pugi::xml_document doc;
    Load_Xml_File(doc, file);
    EXPECT_STREQ(doc.child("Station").attribute("Name").value(), "Presse");
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(Utf8_From_Path(e.path().filename()));
    // Exactly one entry: no temporary file is left in the folder.
    EXPECT_EQ(names, std::vector<std::string>{"Ansicht-Übersicht.xml"});
}

// Each case injects one system error at one step, and checks both the report and that the target
// and folder stay as before.
TEST(Atomic_File, A_Failure_At_Any_Step_Before_The_Rename_Is_Reported_And_Leaves_The_Old_File)
{
    struct Case {
        Save_Step step;
        int error;
    };
    // Sync and Close stand for a full disk or an I/O error at the last block.
    const Case cases[] = {{Save_Step::Create, EACCES},
                          {Save_Step::Write, ENOSPC},
                          {Save_Step::Sync, EIO},
                          {Save_Step::Close, EIO},
                          {Save_Step::Rename, EXDEV}};
    // Each case gets a fresh folder, so a file left by one case cannot hide a fault in the next.
    for (const auto& c : cases) {
        test::Temp_Folder dir;
        const auto file = dir / "ParGen.xml";
        test::Write_Text(file, "old");
        // The fault lives until the end of this pass of the loop, which covers the save, the
        // read-back and the listing.
        Fault_At fault(c.step, c.error);
        try {
            Write_File_Atomic(file, "new");
            // ADD_FAILURE rather than FAIL, so the remaining checks and cases still run.
            ADD_FAILURE() << "no error at step " << static_cast<int>(c.step);
        } catch (const File_Write_Error& e) {
            EXPECT_EQ(e.file(), file);
            // The reason must contain the system's text for the injected error number, for example
            // the message for ENOSPC at the Write step.
            EXPECT_NE(e.reason().find(std::generic_category().message(c.error)), std::string::npos) << e.reason();
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
        EXPECT_EQ(test::Read_Text(file), "old") << static_cast<int>(c.step);
        // Only the target remains, so a failed save removes its temporary file at every step.
        EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"ParGen.xml"}) << static_cast<int>(c.step);
    }
}

// Sync_Folder fails after the rename, so the new content is already in place and the message must
// say so rather than say the write failed.
TEST(Atomic_File, A_Folder_That_Cannot_Be_Flushed_Is_Reported_With_The_New_File_In_Place)
{
    test::Temp_Folder dir;
    Fault_At fault(Save_Step::Sync_Folder, EIO);
    try {
        Write_File_Atomic(dir / "Orvanel.xml", "x");
        ADD_FAILURE() << "no report";
    } catch (const File_Write_Error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("Orvanel.xml was written, but its folder could not be flushed"), std::string::npos) << what;
        EXPECT_EQ(what.find("could not be written"), std::string::npos) << what;
    }
    EXPECT_EQ(test::Read_Text(dir / "Orvanel.xml"), "x");
}

// Set_Read_Only_Folder marks P with a reason text; saves into P or any folder below it must fail
// with that reason in the message.
TEST(Atomic_File, A_Read_Only_Folder_Refuses_Saves_Into_It_And_Below)
{
    test::Temp_Folder dir;
    for (const char* folder : {"P/bin", "Q", "PX"}) std::filesystem::create_directories(dir / folder);
    Set_Read_Only_Folder(dir / "P", "open read-only for the test");
    // True only for a File_Write_Error that carries the reason; a save that succeeds gives false,
    // and any other exception leaves the test.
    const auto refused = [](const auto& save) {
        try {
            save();
        } catch (const File_Write_Error& e) {
            return std::string(e.what()).find("open read-only for the test") != std::string::npos;
        }
        return false;
    };
    EXPECT_TRUE(refused([&] { Write_File_Atomic(dir / "P" / "ParGen.xml", "x"); }));
    EXPECT_TRUE(refused([&] {
        Write_Files_Atomic({{dir / "P" / "bin" / "bank1.bin", "1"}, {dir / "P" / "bin" / "bank2.bin", "2"}});
    }));
    // Q/../P/x resolves into P, so the check must apply to the resolved path and not to the path
    // as written.
    EXPECT_TRUE(refused([&] { Write_File_Atomic(dir / "Q" / ".." / "P" / "x", "x"); }));
    // Nothing was created in P or in P/bin by the refused saves.
    EXPECT_EQ(Names(dir / "P"), std::vector<std::string>{"bin"});
    EXPECT_TRUE(Names(dir / "P" / "bin").empty());
    // Beside it, and once cleared, saves go through.
    Write_File_Atomic(dir / "Q" / "x", "x");
    // PX begins with the same letter as P but is not below it, so the check compares whole folder
    // names rather than string prefixes.
    Write_File_Atomic(dir / "PX" / "x", "x");
    Clear_Read_Only_Folder(dir / "P");
    Write_File_Atomic(dir / "P" / "ParGen.xml", "x");
    EXPECT_EQ(test::Read_Text(dir / "P" / "ParGen.xml"), "x");
}

// Temporary names are the target name followed by ".tmp" and a process number, with a counter
// after an underscore in the newer form. Only those of the file being saved whose process is gone
// are removed.
TEST(Atomic_File, Temporary_Files_Left_By_Ended_Processes_Go_With_The_Next_Save)
{
    test::Temp_Folder dir;
    const auto file = dir / "CAN_Rec_Frames.xml";
    // Left by an ended process (no such process number), by an older naming,
    // and one of a process that still runs (this one's parent; on Windows
    // this process), which stays.
#if defined(_WIN32)
    const unsigned long running = platform::Own_Process_Id();
#else
    // The parent is still running while the test runs, so its number marks a temporary file of a
    // live process.
    const unsigned long running = static_cast<unsigned long>(::getppid());
#endif
    // The expected listing below shows this file is kept: a file of a running process is left
    // alone.
    const std::string live = "CAN_Rec_Frames.xml.tmp" + std::to_string(running) + "_3";
    // Each name is copied into a std::string so that the const char* entries and live.c_str() can
    // be joined with dir.
    for (const std::string name : {"CAN_Rec_Frames.xml.tmp2147483000_0", "CAN_Rec_Frames.xml.tmp81234567", live.c_str(),
                                   "CAN_Send_Frames.xml.tmp2147483000_0"})
        test::Write_Text(dir / name, "left");
    Write_File_Atomic(file, "rows");
    // The old-style name and the ended process's file are gone; the live process's file and
    // another target's file stay.
    EXPECT_EQ(Names(dir.path()),
              (std::vector<std::string>{"CAN_Rec_Frames.xml", live, "CAN_Send_Frames.xml.tmp2147483000_0"}));
}

#if !defined(_WIN32)
// Opening a FIFO that has no writer can block; the read must be refused after checking the file
// type, before it waits.
TEST(Atomic_File, A_Pipe_Or_A_Device_Is_Refused_By_Name_Without_Waiting)
{
    test::Temp_Folder dir;
    const auto fifo = dir / "ParGen.xml";
    // The FIFO takes the name of a settings file, so a name alone cannot tell it from a real file.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // /dev/null is a character device, the second kind of file that is not a regular file.
    for (const std::filesystem::path& p : {fifo, std::filesystem::path("/dev/null")}) {
        try {
            Read_Whole_File(p);
            ADD_FAILURE() << "read " << p;
        } catch (const File_Read_Error& e) {
            // not_regular is set for both, and the message carries the full path.
            EXPECT_TRUE(e.not_regular());
            EXPECT_NE(std::string(e.what()).find(p.string()), std::string::npos) << e.what();
        }
    }
    pugi::xml_document doc;
    try {
        // The XML loader must pass this on as an unreadable file, not as content that failed to
        // parse.
        Load_Xml_File(doc, fifo);
        ADD_FAILURE() << "loaded a pipe";
    } catch (const Xml_Error& e) {
        EXPECT_TRUE(e.unreadable());
        EXPECT_EQ(std::string(e.what()).find("not valid XML"), std::string::npos) << e.what();
    }
}

#endif

#if defined(__linux__)
TEST(Atomic_File, A_File_That_Cannot_Be_Read_Gives_The_Systems_Reason_Not_An_XML_Error)
{
    // Reading this process's memory at offset 0 fails with an I/O error.
    const std::filesystem::path file = "/proc/self/mem";
    pugi::xml_document doc;
    try {
        Load_Xml_File(doc, file);
        FAIL() << "read " << file;
    } catch (const Xml_Error& e) {
        EXPECT_TRUE(e.unreadable());
        // parser_message holds the system's text for EIO, not a parser message.
        EXPECT_EQ(e.parser_message(), std::generic_category().message(EIO));
        // The whole message is fixed: the path, then the system's reason after a colon and a
        // blank.
        EXPECT_EQ(std::string(e.what()), "The file /proc/self/mem could not be read: " + e.parser_message());
    }
}
#endif

// Keep_Damaged_Xml copies the file to "<name>.bak" and returns true only when the file exists and
// does not parse.
TEST(Atomic_File, Keep_Damaged_Xml_Copies_Only_A_File_That_Does_Not_Load)
{
    test::Temp_Folder dir;
    const auto file = dir / "Orvanel.xml";
    // A missing file returns false and creates nothing.
    EXPECT_FALSE(Keep_Damaged_Xml(file));  // no file: nothing to keep
    test::Write_Text(file, "<Conf_Settings/>");
    // A file that parses returns false and makes no copy.
    EXPECT_FALSE(Keep_Damaged_Xml(file));
    EXPECT_FALSE(std::filesystem::exists(dir / "Orvanel.xml.bak"));
    // The root element is never closed, so this file does not parse and is copied whole.
    test::Write_Text(file, "<Conf_Settings>");
    EXPECT_TRUE(Keep_Damaged_Xml(file));
    EXPECT_EQ(test::Read_Text(dir / "Orvanel.xml.bak"), "<Conf_Settings>");
}

// %N is replaced by the Nth argument, counted from 1; an argument that does not exist gives empty
// text; %% gives one percent sign.
TEST(Message_Text, Places_Are_Filled_In_Order_And_Percent_Signs_Kept)
{
    // With {"a", "b"}, %2 is "b" and %1 is "a"; there is no third argument, so %3 becomes empty.
    EXPECT_EQ(Fill_Message("%2 before %1, 100%% and %3", {"a", "b"}), "b before a, 100% and ");
    // A percent sign that is not followed by a digit or another percent sign is kept as it is.
    EXPECT_EQ(Fill_Message("50% off", {}), "50% off");
}

// %{N:one|other} takes the words before the bar only when argument N is "1", and the words after
// it for any other value.
TEST(Message_Text, A_Count_Form_Takes_The_Words_For_One_Or_For_Any_Other_Count)
{
    const std::string pattern = "%1 %{1:row was|rows were} read, %2 %{2:warning|warnings}";
    EXPECT_EQ(Fill_Message(pattern, {"1", "1"}), "1 row was read, 1 warning");
    EXPECT_EQ(Fill_Message(pattern, {"0", "2"}), "0 rows were read, 2 warnings");
    // 11 and 21 take the second words, so the choice looks at the whole value, not at its last
    // digit.
    EXPECT_EQ(Fill_Message(pattern, {"11", "21"}), "11 rows were read, 21 warnings");
    // A form without its value takes the other words; a broken one stays as written.
    EXPECT_EQ(Fill_Message("%{3:one|other}", {"1"}), "other");
    // No bar, no closing brace, a letter for the number, no colon, or a bare opening: each stays
    // word for word.
    for (const char* broken : {"%{1:no bar}", "%{1:open|", "%{x:a|b}", "%{1a|b}", "%{"})
        EXPECT_EQ(Fill_Message(broken, {"1"}), broken);
}

}  // namespace
}  // namespace cfq
