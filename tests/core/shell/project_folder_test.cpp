/*
 * Tests how TApp_State follows its project folder once Init_Folders has set up the program folder.
 * Create_New_Project opens a project under PROJECTS. Project_Folder_Present closes an open project
 * when its folder has gone or has turned into a plain file. File_Dialog_Folder starts file dialogs
 * in the folder of the last chosen file if it still exists, else in the project folder.
 */
#include "core/shell/projects.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace cfq {
namespace {

TEST(Project_Folder, A_Project_Whose_Folder_Went_Away_Is_Closed)
{
    test::Temp_Folder dir;
    TApp_State state;
    state.Init_Folders(dir.path());
    EXPECT_FALSE(Project_Folder_Present(state)) << "no project open";

    ASSERT_EQ(Create_New_Project(state, "Line"), 0);
    EXPECT_TRUE(Project_Folder_Present(state));
    EXPECT_TRUE(state.Project_Open());

    // Renaming the folder under an open project leaves the state pointing at a path that no longer
    // exists.
    std::filesystem::rename(dir / "PROJECTS" / "Line", dir / "PROJECTS" / "Moved");
    EXPECT_FALSE(Project_Folder_Present(state));
    // The check itself closes the project; Project_Name is kept.
    EXPECT_FALSE(state.Project_Open());
    EXPECT_EQ(state.Project_Name, "Line");
    // With no folder, the file paths are rebuilt relative, here bin/bank1.bin.
    EXPECT_EQ(state.Files.Bank1_File, std::filesystem::path("bin") / "bank1.bin") << "paths rebuilt without a folder";

    // A plain file where the folder was is no project folder either.
    Open_Project(state, "Line");
    // A plain file now takes the project's name in PROJECTS.
    test::Write_Text(dir / "PROJECTS" / "Line", "x");
    EXPECT_FALSE(Project_Folder_Present(state));
    EXPECT_FALSE(state.Project_Open());
}

TEST(Project_Folder, File_Dialogs_Open_Where_The_Last_File_Was_Else_In_The_Project)
{
    test::Temp_Folder dir;
    TApp_State state;
    state.Init_Folders(dir.path());
    // An empty path stands for the home folder.
    EXPECT_EQ(state.File_Dialog_Folder(), std::filesystem::path()) << "no project, nothing chosen: the home folder";

    ASSERT_EQ(Create_New_Project(state, "Line"), 0);
    EXPECT_EQ(state.File_Dialog_Folder(), state.Project_Folder);

    std::filesystem::create_directories(dir / "logs");
    // Only the chosen file's folder is remembered; bus.log itself is never created.
    state.File_Chosen(dir / "logs" / "bus.log");
    EXPECT_EQ(state.File_Dialog_Folder(), dir / "logs");
    // An empty path leaves the remembered folder as it was.
    state.File_Chosen({});  // a cancelled dialog changes nothing
    EXPECT_EQ(state.File_Dialog_Folder(), dir / "logs");

    // A folder that went away is passed over.
    std::filesystem::remove_all(dir / "logs");
    // Once the remembered folder is removed, the project folder is used again.
    EXPECT_EQ(state.File_Dialog_Folder(), state.Project_Folder);
}

}  // namespace
}  // namespace cfq
