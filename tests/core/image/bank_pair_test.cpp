// bank1.bin and bank2.bin are one unit: a failed second replacement puts the
// first back, and a process killed between the two leaves a pair that is
// reported before anything uses it.
#include "core/image/compile_image.h"

#include "core/messages/message_numbers.h"
#include "core/shell/atomic_file.h"
#include "support/killed_write.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

namespace cfq {
namespace {

using test::Read_Text;
using test::Temp_Folder;
using test::Write_Text;

// Lists the names of files and folders directly inside folder, sorted so the comparison does not
// depend on the order the directory iterator yields them.
std::vector<std::string> Names(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Compiles a project with no input files before each test so every case has real bank images to
// write, and creates the project's bin folder.
class Bank_Pair : public ::testing::Test {
protected:
    Bank_Pair()
    {
        const TCompile_Result r = Compile_Image(input);
        EXPECT_TRUE(r.Ok()) << r.Error;
        banks = *r.Banks;
        std::filesystem::create_directories(project / "bin");
    }

    // Copies the image bytes into a string so they compare directly with Read_Text of a written
    // file.
    std::string New_Bank1() const { return std::string(banks.Bank1.view()); }
    std::string New_Bank2() const { return std::string(banks.Bank2.view()); }

    Temp_Folder project;
    // Initialised from project, so project must stay declared before input: members are built in
    // declaration order, before the constructor body runs.
    TCompile_Input input = TCompile_Input::For_Project(project.path());
    TBank_Images banks;
};

TEST_F(Bank_Pair, A_Failed_Second_Replacement_Puts_The_Old_Bank1_Back)
{
    struct Case {
        const char* what;
        bool old_bank1;
        bool bank2_is_folder;  // else the system refuses the rename
    };
    // In the first case the real rename onto a folder fails, in the second the hook injects EIO,
    // and in the third bank1.bin must end up absent again.
    const Case cases[] = {{"bank2.bin is a folder", true, true},
                          {"the rename of bank2.bin fails", true, false},
                          {"no bank1.bin before", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case uses its own folder, not the fixture's, so the leftovers of one case cannot
        // affect the next.
        Temp_Folder p;
        const auto files = TCompile_Input::For_Project(p.path()).Files;
        std::filesystem::create_directories(p / "bin");
        if (c.old_bank1) Write_Text(files.Bank1_File, "old bank 1");
        if (c.bank2_is_folder)
            std::filesystem::create_directory(files.Bank2_File);
        else
            Write_Text(files.Bank2_File, "old bank 2");
        // The hook is asked at each save step for each file and returns an errno to fail that
        // step, or 0 to let it run. Here it fails only the rename of bank2.bin, and only where no
        // folder already makes that rename fail. The previous hook is kept so it can be restored.
        const auto previous = Set_Save_Fault_Hook([&](Save_Step s, const std::filesystem::path& f) {
            return !c.bank2_is_folder && s == Save_Step::Rename && f == files.Bank2_File ? EIO : 0;
        });
        try {
            // Must throw; reaching the next line means the failure went unreported.
            Write_Bank_Files(banks, files);
            ADD_FAILURE() << "no error";
        } catch (const File_Write_Error& e) {
            EXPECT_EQ(e.file(), files.Bank2_File);
            EXPECT_EQ(e.Text().Number, msg::kPair_Not_Written_Undone);
            const std::string text = e.what();
            EXPECT_NE(text.find(files.Bank2_File.string()), std::string::npos) << text;
            EXPECT_NE(text.find("bank1.bin had already been replaced and was put back"), std::string::npos) << text;
        }
        // Restored before the checks so that later writes run without injected faults.
        Set_Save_Fault_Hook(previous);
        if (c.old_bank1)
            EXPECT_EQ(Read_Text(files.Bank1_File), "old bank 1");
        else
            EXPECT_FALSE(std::filesystem::exists(files.Bank1_File));
        if (!c.bank2_is_folder) {
            EXPECT_EQ(Read_Text(files.Bank2_File), "old bank 2");
        }
        // No temporary file, journal or kept copy stays behind.
        std::vector<std::string> expected = {"bank2.bin"};
        // bank2.bin is always there, as the folder or as the old file; bank1.bin is there only
        // when it existed before.
        if (c.old_bank1) expected.insert(expected.begin(), "bank1.bin");
        EXPECT_EQ(Names(p / "bin"), expected);
        TMessage_Text problem;
        // After the undo the pair is consistent again, so the check finds nothing to report.
        EXPECT_TRUE(Check_Bank_Files(files, problem));
    }
}

#if !defined(_WIN32)
// Runs only off Windows. Write_Banks_Killed_At stops the write at the n-th time the hook sees the
// given step for the given file.
TEST_F(Bank_Pair, A_Kill_Between_The_Two_Replacements_Is_Detected_And_Mended_By_The_Next_Write)
{
    struct Case {
        const char* what;
        Save_Step step;
        const char* file;
        int n;
        bool belong_together;
        bool bank1_new;
    };
    // A kill at bank1.bin's rename leaves both old banks. A kill at bank2.bin's rename leaves a
    // new bank1 with the old bank2, the one state reported. By the second folder flush both banks
    // are already replaced.
    const Case cases[] = {
        {"killed before bank1.bin is replaced", Save_Step::Rename, "bank1.bin", 1, true, false},
        {"killed between the two", Save_Step::Rename, "bank2.bin", 1, false, true},
        {"killed after both (the last folder flush)", Save_Step::Sync_Folder, "", 2, true, true},
    };
    const auto& files = input.Files;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from old banks, because the mending write of the previous case left new
        // ones.
        Write_Text(files.Bank1_File, "old bank 1");
        Write_Text(files.Bank2_File, "old bank 2");
        // Fails when the run ended without reaching the hook, since the checks below would then
        // test nothing.
        ASSERT_TRUE(test::Write_Banks_Killed_At(banks, files, c.step, c.file, c.n)) << "not killed at the hook";
        EXPECT_EQ(Read_Text(files.Bank1_File), c.bank1_new ? New_Bank1() : "old bank 1");

        TMessage_Text problem;
        EXPECT_EQ(Check_Bank_Files(files, problem), c.belong_together);
        if (!c.belong_together) {
            EXPECT_EQ(problem.Number, msg::kPair_Interrupted);
            // The message names bank1.bin first, then bank2.bin.
            EXPECT_EQ(problem.Args, (std::vector<std::string>{files.Bank1_File.string(), files.Bank2_File.string()}));
        }

        // The next write replaces both and clears what the killed one left.
        Write_Bank_Files(banks, files);
        EXPECT_EQ(Read_Text(files.Bank1_File), New_Bank1());
        EXPECT_EQ(Read_Text(files.Bank2_File), New_Bank2());
        EXPECT_TRUE(Check_Bank_Files(files, problem));
        // Only the two banks remain, so whatever the killed write left in bin is gone.
        EXPECT_EQ(Names(project / "bin"), (std::vector<std::string>{"bank1.bin", "bank2.bin"}));
    }
}
#endif

}  // namespace
}  // namespace cfq
