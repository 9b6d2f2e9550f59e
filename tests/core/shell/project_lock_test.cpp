// One writer per project: the lock, what it says about its holder, and a lock
// left behind by a process that was killed.
#include "core/shell/project_lock.h"

#include "core/platform/process.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#endif

#include <filesystem>
#include <string>

namespace cfq {
namespace {

namespace fs = std::filesystem;

// Lock_Project returns the lock together with an error flag and, when refused, the holder read
// from the lock file.
TEST(Project_Lock, A_Second_Writer_Is_Told_Who_Holds_It_And_Takes_It_Once_Released)
{
    test::Temp_Folder dir;
    const TMessage_Catalog catalog;
    // The first call takes the lock and creates the lock file in the project folder.
    auto first = Lock_Project(dir.path(), "cfq4410");
    ASSERT_TRUE(first.lock.Held());
    EXPECT_TRUE(fs::exists(dir / kProject_Lock_File_Name));

    // A second call is refused even from the same process, and the refusal counts as no error.
    auto second = Lock_Project(dir.path(), "cfq4410-cli");
    EXPECT_FALSE(second.lock.Held());
    EXPECT_FALSE(second.error);
    ASSERT_TRUE(second.holder);
    EXPECT_EQ(second.holder->program, "cfq4410");
    // The holder read back names this process and the current user, as written by the first call.
    EXPECT_EQ(second.holder->process, platform::Own_Process_Id());
    EXPECT_EQ(second.holder->user, platform::User_Name());
    // since must be 16 characters long.
    EXPECT_EQ(second.holder->since.size(), 16u) << second.holder->since;
    // Project_Locked_Text must contain the holder's program and process number.
    const std::string told = Project_Locked_Text(dir.path(), *second.holder, catalog);
    EXPECT_NE(told.find(" is open for writing in cfq4410 (process " + std::to_string(platform::Own_Process_Id()) + ")"),
              std::string::npos)
        << told;

    // Released, the lock and its file are gone; the next writer takes it.
    TProject_Lock moved = std::move(first.lock);
    EXPECT_FALSE(first.lock.Held());
    // Release drops the lock and deletes the lock file, so a new call can take it.
    moved.Release();
    EXPECT_FALSE(fs::exists(dir / kProject_Lock_File_Name));
    EXPECT_TRUE(Lock_Project(dir.path(), "cfq4410-cli").lock.Held());
}

TEST(Project_Lock, The_Lock_File_Says_Who_And_A_Silent_One_Is_Another_Program)
{
    const TMessage_Catalog catalog;
    const TLock_Holder holder{"cfq4410-cli", 4711, "anna", "pc-17", "2026-12-13 15:50"};
    // The text written to the lock file parses back to an equal holder.
    EXPECT_EQ(Lock_Holder_Of(Lock_File_Text(holder)), holder);
    EXPECT_EQ(Holder_Text(holder, catalog), "cfq4410-cli (process 4711) of anna on pc-17, since 2026-12-13 15:50");
    // Empty text gives a holder whose text is "another program".
    EXPECT_EQ(Holder_Text(Lock_Holder_Of(""), catalog), "another program");
    // Lines ending in CRLF are read, and lines that are not "key=value" or whose value does not
    // parse are passed over.
    EXPECT_EQ(Lock_Holder_Of("program=cfq4410\r\nnonsense\r\nprocess=x\r\n").program, "cfq4410");
}

#if !defined(_WIN32)
// A child process takes the lock and is then killed by SIGKILL, so it cannot clean up; the lock
// file stays but the lock goes with the process.
TEST(Project_Lock, A_Lock_Left_By_A_Killed_Process_Is_Taken_Over)
{
    test::Temp_Folder dir;
    // The pipe tells the parent when the child has tried to take the lock.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto taken = Lock_Project(dir.path(), "cfq4410");
        // The child sends '1' only if it got the lock.
        const char held = taken.lock.Held() ? '1' : '0';
        (void)!::write(ready[1], &held, 1);
        // The child waits here until it is killed, holding the lock the whole time.
        for (;;) ::pause();
    }
    char held = 0;
    // The read blocks until the child has written, so the checks below run after the child's
    // attempt.
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, '1');
    // While the child lives, this process is refused, so the lock holds across processes.
    EXPECT_FALSE(Lock_Project(dir.path(), "cfq4410-cli").lock.Held());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);

    EXPECT_TRUE(fs::exists(dir / kProject_Lock_File_Name));  // left behind, but no lock
    // The lock file is still there, yet the lock is taken, and no holder is reported because the
    // call succeeded.
    auto taken = Lock_Project(dir.path(), "cfq4410-cli");
    EXPECT_TRUE(taken.lock.Held());
    EXPECT_FALSE(taken.holder);
}
#endif

}  // namespace
}  // namespace cfq
