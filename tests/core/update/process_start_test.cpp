/*
 * Tests Start_Program, which starts a program through a TProcess_Starter and polls its exit status
 * on a TClock until it ends or kProgram_Wait_Limit_Ms has passed, pausing kProgram_Poll_Step_Ms
 * between reads. Real processes run on the steady clock, while Fake_Clock counts the pauses and
 * moves time only when paused. Endless_Starter supplies a process that never ends, so the limit
 * can be reached without waiting.
 */
#include "core/update/process_start.h"
#include "core/update/update_fakes.h"

#include <gtest/gtest.h>

namespace cfq {
namespace {

using test::Fake_Clock;

TEST(Start_Program, RunsTheProgramInItsFolderWithoutArgumentsAndWaits)
{
    test::Temp_Folder tmp;
    // The test updater exits with status 3 and records its working folder and argument count.
    const auto program = test::Write_Test_Updater(tmp.path(), "Ethernet_Update", 3);
    TSystem_Process_Starter starter;
    TSteady_Clock clock;
    TStart_Options options;
    options.working_folder = tmp.path();
    const auto r = Start_Program(starter, clock, program, {}, options);
    ASSERT_EQ(r.run, Program_Run::Ended) << r.error;
    EXPECT_EQ(r.exit_code, 3);
    const auto canonical = std::filesystem::canonical(tmp.path()).string();
    EXPECT_EQ(test::Read_Text(tmp / "updater_ran.txt"), canonical + " 0\n");
}

TEST(Start_Program, MissingOrUnstartableProgramIsReported)
{
    test::Temp_Folder tmp;
    test::Write_Text(tmp / "not_executable", "#!/bin/sh\nexit 0\n");
    std::filesystem::permissions(tmp / "not_executable",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // A missing file, a file without execute permission and a folder must all fail to start,
    // report an error and cause no pause on the clock.
    for (const auto& program : {tmp / "Ethernet_Update", tmp / "not_executable", tmp.path()}) {
        TSystem_Process_Starter starter;
        Fake_Clock clock;
        const auto r = Start_Program(starter, clock, program, {}, {});
        EXPECT_EQ(r.run, Program_Run::Not_Started) << program;
        EXPECT_FALSE(r.error.empty()) << program;
        EXPECT_EQ(clock.pauses, 0) << "no wait without a program";
    }
}

// A program that never ends, on a fake clock.
class Endless_Starter : public TProcess_Starter {
public:
    // Exit_Status never has a value and Kill does nothing, so only the clock ends the wait.
    class Endless : public TProcess {
    public:
        std::optional<int> Exit_Status() override { return std::nullopt; }
        void Kill() override {}
    };
    std::unique_ptr<TProcess> Start(const std::filesystem::path& p, const std::vector<std::string>& a,
                                    const TStart_Options&, std::string&) override
    {
        program = p;
        args = a;
        return std::make_unique<Endless>();
    }
    std::filesystem::path program;
    std::vector<std::string> args;
};

TEST(Start_Program, StopsWaitingAfterTheLimit)
{
    Endless_Starter starter;
    Fake_Clock clock;
    const auto start = clock.now;
    const auto r = Start_Program(starter, clock, "/opt/p/Ethernet_Update", {}, {});
    EXPECT_EQ(r.run, Program_Run::Still_Running);
    // The fake clock moves exactly the limit, in one pause per poll step.
    EXPECT_EQ(clock.now - start, kProgram_Wait_Limit_Ms);
    EXPECT_EQ(clock.pauses, kProgram_Wait_Limit_Ms / kProgram_Poll_Step_Ms);
}

TEST(Start_Program, ArgumentsAreNotInterpretedByAShell)
{
    test::Temp_Folder tmp;
    TSystem_Process_Starter starter;
    TSteady_Clock clock;
    TStart_Options options;
    options.working_folder = tmp.path();
    const auto r = Start_Program(starter, clock, std::filesystem::u8path(CFQ_TEST_CHILD_PATH),
                                 {"args", "a b", "$(touch x)", ";", "*", "%PATH%", "& echo y > y"}, options);
    ASSERT_EQ(r.run, Program_Run::Ended) << r.error;
    EXPECT_EQ(test::Read_Text(tmp / "args.txt"), "[a b][$(touch x)][;][*][%PATH%][& echo y > y]");
    EXPECT_FALSE(std::filesystem::exists(tmp / "x"));
    EXPECT_FALSE(std::filesystem::exists(tmp / "y"));
}

}  // namespace
}  // namespace cfq
