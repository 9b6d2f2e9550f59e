#include "core/platform/process.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace cfq::platform {
namespace {

namespace fs = std::filesystem;

// The small program of the tests that stands in for the updater.
const fs::path kChild = fs::u8path(CFQ_TEST_CHILD_PATH);

// Polls until the program has ended (the programs here end by themselves).
int Exit_Code(TChild_Process& child)
{
    for (;;) {
        if (const auto status = child.Exit_Status()) return *status;
        std::this_thread::yield();
    }
}

TEST(Child_Process, TheExitStatusIsTheProgramsOwn)
{
    for (const int code : {0, 3, 255}) {
        std::string error;
        auto child = Start_Child(kChild, {"exit", std::to_string(code)}, {}, error);
        ASSERT_TRUE(child) << error;
        EXPECT_EQ(Exit_Code(*child), code);
        EXPECT_EQ(child->Exit_Status(), code) << "asked again";
    }
}

TEST(Child_Process, KillEndsARunningProgramAtOnce)
{
    std::string error;
    auto child = Start_Child(kChild, {"sleep"}, {}, error);
    ASSERT_TRUE(child) << error;
    EXPECT_EQ(child->Exit_Status(), std::nullopt);
    child->Kill();
#if defined(_WIN32)
    EXPECT_EQ(Exit_Code(*child), 1);  // the code the program is terminated with
#else
    EXPECT_EQ(Exit_Code(*child), 128 + SIGKILL);
#endif
}

// Arguments reach the program exactly as given, whatever the platform makes of
// a command line: spaces, empty ones, quotes, backslashes, shell syntax.
TEST(Child_Process, ArgumentsAndTheWorkingFolderReachTheQuietProgram)
{
    test::Temp_Folder tmp;
    fs::create_directory(tmp / "work");
    TStart_Options options;
    options.quiet = true;
    options.working_folder = tmp / "work";
    const std::vector<std::string> args = {"a b", "", "$HOME", "say \"hi\"", "C:\\folder\\", "x\\\"y", "%PATH%"};
    std::vector<std::string> command = {"args"};
    command.insert(command.end(), args.begin(), args.end());
    std::string error;
    auto child = Start_Child(kChild, command, options, error);
    ASSERT_TRUE(child) << error;
    EXPECT_EQ(Exit_Code(*child), 0);
    std::string expected;
    for (const auto& a : args) expected += "[" + a + "]";
    EXPECT_EQ(test::Read_Text(tmp / "work" / "args.txt"), expected);
}

// A program in a folder whose name is not ASCII (nor in any one code page),
// with a working folder of such a name.
TEST(Child_Process, StartsFromAndInFoldersOfAnyName)
{
    test::Temp_Folder tmp;
    const fs::path folder = tmp / fs::u8path(u8"Prüfstand Größe ΔΩ 試験");
    fs::create_directories(folder);
    const fs::path program = folder / kChild.filename();
    fs::copy_file(kChild, program);
    TStart_Options options;
    options.quiet = true;
    options.working_folder = folder;
    std::string error;
    auto child = Start_Child(program, {"args", "ok"}, options, error);
    ASSERT_TRUE(child) << error;
    EXPECT_EQ(Exit_Code(*child), 0);
    EXPECT_EQ(test::Read_Text(folder / "args.txt"), "[ok]");
}

TEST(Child_Process, AProgramThatCannotStartGivesTheReason)
{
    test::Temp_Folder tmp;
    std::string error;
    EXPECT_FALSE(Start_Child(tmp / "missing", {}, {}, error));
    EXPECT_FALSE(error.empty());
}

#if !defined(_WIN32)
TEST(Child_Process, AProgramEndedByASignalGivesTheSignalsStatus)
{
    test::Temp_Folder tmp;
    const auto script = tmp / "end.sh";
    test::Write_Text(script, "#!/bin/sh\nkill -TERM $$\n");
    fs::permissions(script, fs::perms::owner_all);
    std::string error;
    auto child = Start_Child(script, {}, {}, error);
    ASSERT_TRUE(child) << error;
    EXPECT_EQ(Exit_Code(*child), 128 + SIGTERM);
}
#endif

TEST(Processes, ThisProcessRunsAndNoNumberOutsideTheRangeDoes)
{
#if !defined(_WIN32)
    EXPECT_EQ(Own_Process_Id(), static_cast<unsigned long>(::getpid()));
#endif
    EXPECT_TRUE(Process_Alive(Own_Process_Id()));
    EXPECT_FALSE(Process_Alive(0));
    EXPECT_FALSE(Process_Alive(0xFFFFFFFFul));  // no process has such a number
}

}  // namespace
}  // namespace cfq::platform
