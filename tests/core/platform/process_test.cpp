#include "core/platform/process.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include <unistd.h>

namespace cfq::platform {
namespace {

std::filesystem::path Write_Script(const test::Temp_Folder& tmp, const std::string& name, const std::string& body)
{
    const auto script = tmp / name;
    test::Write_Text(script, "#!/bin/sh\n" + body + "\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script;
}

// Polls until the program has ended (the programs here end by themselves).
int Exit_Code(TChild_Process& child)
{
    for (;;) {
        if (const auto status = child.Exit_Status()) return *status;
        std::this_thread::yield();
    }
}

TEST(Child_Process, TheExitStatusTellsHowTheProgramEnded)
{
    test::Temp_Folder tmp;
    const struct {
        const char* script;
        int code;
    } cases[] = {
        {"exit 0", 0}, {"exit 3", 3}, {"kill -TERM $$", 128 + SIGTERM},  // ended by a signal
    };
    for (const auto& c : cases) {
        std::string error;
        auto child = Start_Child(Write_Script(tmp, "end.sh", c.script), {}, {}, error);
        ASSERT_TRUE(child) << error;
        EXPECT_EQ(Exit_Code(*child), c.code) << c.script;
        EXPECT_EQ(child->Exit_Status(), c.code) << "asked again: " << c.script;
    }
}

TEST(Child_Process, KillEndsARunningProgramAtOnce)
{
    test::Temp_Folder tmp;
    std::string error;
    auto child = Start_Child(Write_Script(tmp, "endless.sh", "exec sleep 1000"), {}, {}, error);
    ASSERT_TRUE(child) << error;
    EXPECT_EQ(child->Exit_Status(), std::nullopt);
    child->Kill();
    EXPECT_EQ(child->Exit_Status(), 128 + SIGKILL);
}

TEST(Child_Process, ArgumentsAndTheWorkingFolderReachTheQuietProgram)
{
    test::Temp_Folder tmp;
    std::filesystem::create_directory(tmp / "work");
    const auto script = Write_Script(tmp, "args.sh",
                                     "for a in \"$@\"; do printf '[%s]' \"$a\"; done > args.txt; echo noise; "
                                     "echo noise >&2");
    TStart_Options options;
    options.quiet = true;
    options.working_folder = tmp / "work";
    std::string error;
    auto child = Start_Child(script, {"a b", "", "$HOME"}, options, error);
    ASSERT_TRUE(child) << error;
    EXPECT_EQ(Exit_Code(*child), 0);
    EXPECT_EQ(test::Read_Text(tmp / "work" / "args.txt"), "[a b][][$HOME]");
}

TEST(Child_Process, AProgramThatCannotStartGivesTheReason)
{
    test::Temp_Folder tmp;
    std::string error;
    EXPECT_FALSE(Start_Child(tmp / "missing", {}, {}, error));
    EXPECT_FALSE(error.empty());
}

TEST(Processes, ThisProcessRunsAndNoNumberOutsideTheRangeDoes)
{
    EXPECT_EQ(Own_Process_Id(), static_cast<unsigned long>(::getpid()));
    EXPECT_TRUE(Process_Alive(Own_Process_Id()));
    EXPECT_FALSE(Process_Alive(0));
    EXPECT_FALSE(Process_Alive(0xFFFFFFFFul));  // no process has such a number
}

}  // namespace
}  // namespace cfq::platform
