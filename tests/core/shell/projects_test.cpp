/*
 * Tests how projects are created, named, listed and opened. Each Projects test gets a fresh
 * scratch folder prepared by Init_Folders, and Create_New_Project returns 0 on success or a
 * message number. Project_Name_Problem names the rule a refused name breaks, and
 * Is_Safe_Project_Name gives the same verdict as a bool. List_Projects, Initial_Project_Selection,
 * Open_Project and Current_Project_Entry are used to show the list, pick an entry and open it.
 */
#include "core/shell/projects.h"

#include "core/messages/message_numbers.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace cfq {
namespace {

class Projects : public ::testing::Test {
protected:
    // Init_Folders must run before any project call; it creates PROJECTS under the scratch folder.
    void SetUp() override { state.Init_Folders(dir.path()); }
    test::Temp_Folder dir;
    TApp_State state;
};

TEST_F(Projects, A_New_Project_Is_An_Empty_Folder_With_Bin_And_Is_Open)
{
    // 0 means the project was created and opened.
    EXPECT_EQ(Create_New_Project(state, "Line 4"), 0);
    const auto folder = dir / "PROJECTS" / "Line 4";
    EXPECT_TRUE(std::filesystem::is_directory(folder / "bin"));
    // The new project holds only an empty bin folder; no project files are written yet.
    EXPECT_TRUE(std::filesystem::is_empty(folder / "bin"));
    EXPECT_EQ(state.Project_Name, "Line 4");
    EXPECT_EQ(state.Project_Folder, folder);
    // The project files are set from the new folder.
    EXPECT_EQ(state.Files.ParGen_File, folder / "ParGen.xml");
}

// Each refused name returns its number, leaves no project open and creates nothing in or beside
// PROJECTS.
TEST_F(Projects, Refusals_Create_Nothing)
{
    struct Case {
        const char* name;
        int message;
    };
    std::filesystem::create_directory(dir / "PROJECTS" / "Existing");
    // An empty name gives 107, an existing name in any letter case gives 106, and every other
    // refused name gives 105.
    const Case cases[] = {
        {"", 107},      {"Existing", 106},  {"EXISTING", 106}, {"../escape", 105}, {"..", 105},       {".", 105},
        {"a/b", 105},   {"a\\b", 105},      {"/tmp/abs", 105}, {"con", 105},       {"LPT1.txt", 105}, {"name.", 105},
        {"what?", 105}, {"tab\there", 105}, {".hidden", 105},  // a leading "." would never be listed
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE adds the name to any failure inside this pass of the loop.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Create_New_Project(state, c.name), c.message);
        EXPECT_FALSE(state.Project_Open());
    }
    // "../escape" created nothing outside PROJECTS.
    EXPECT_FALSE(std::filesystem::exists(dir / "escape"));
    int folders = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir / "PROJECTS")) ++folders;
    // Only "Existing" is in PROJECTS, so no refused call left a folder.
    EXPECT_EQ(folders, 1);
}

// For each name, the refusal carries the rule's message number and, where the rule needs it, the
// offending text: the character, or the whole name for a device name.
TEST(Project_Names, A_Refused_Name_Says_Which_Rule_It_Breaks)
{
    const std::pair<const char*, TMessage_Text> cases[] = {
        {".hidden", {msg::kName_Rule_Dot_First, {}}},  {"..", {msg::kName_Rule_Dot_First, {}}},
        {"what?", {msg::kName_Rule_Character, {"?"}}}, {"a/b", {msg::kName_Rule_Character, {"/"}}},
        {"tab\there", {msg::kName_Rule_Control, {}}},  {"name.", {msg::kName_Rule_Ends, {}}},
        {"name ", {msg::kName_Rule_Ends, {}}},         {"LPT1.txt", {msg::kName_Rule_Device, {"LPT1.txt"}}},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        const auto problem = Project_Name_Problem(name);
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->Number, expected.Number);
        EXPECT_EQ(problem->Args, expected.Args);
        // Is_Safe_Project_Name refuses each name that Project_Name_Problem reports.
        EXPECT_FALSE(Is_Safe_Project_Name(name));
    }
    EXPECT_FALSE(Project_Name_Problem("Line 4"));
    EXPECT_TRUE(Is_Safe_Project_Name("Line 4"));
}

// Without PROJECTS, a good name returns kProjects_Folder_Unusable, and PROJECTS is not recreated.
TEST_F(Projects, A_Missing_Projects_Folder_Is_Named_Instead_Of_Refusing_The_Name)
{
    std::filesystem::remove(dir / "PROJECTS");
    EXPECT_EQ(Create_New_Project(state, "Line 4"), msg::kProjects_Folder_Unusable);
    // A bad name is still refused for its name first, before the missing folder is looked at.
    EXPECT_EQ(Create_New_Project(state, "bad/name"), 105);  // the name's own fault comes first
    EXPECT_FALSE(std::filesystem::exists(dir / "PROJECTS"));
    EXPECT_FALSE(state.Project_Open());
}

// Letter case is ignored when sorting: "alpha" before "ALPHA2" before "beta", "Delta" and "Gamma".
TEST_F(Projects, The_List_Is_Sorted_Without_Regard_To_Letter_Case)
{
    for (const char* name : {"beta", "Gamma", "alpha", "Delta", "ALPHA2"})
        std::filesystem::create_directory(dir / "PROJECTS" / name);
    EXPECT_EQ(List_Projects(state), (std::vector<std::string>{"alpha", "ALPHA2", "beta", "Delta", "Gamma"}));
}

TEST_F(Projects, Names_Are_Used_As_Typed)
{
    // A trailing blank is refused rather than trimmed.
    EXPECT_EQ(Create_New_Project(state, " padded "), 105);  // a trailing blank names another folder on Windows
    // A leading blank and non-ASCII bytes are kept; the folder is made under the name exactly as
    // given.
    EXPECT_EQ(Create_New_Project(state, " Linea \xC3\xA8"), 0);
    EXPECT_EQ(state.Project_Name, " Linea \xC3\xA8");
    EXPECT_TRUE(std::filesystem::is_directory(state.Project_Folder));
}

// List_Projects leaves out folders whose name starts with a dot and plain files.
TEST_F(Projects, Open_List_Selection_And_Confirmation)
{
    std::filesystem::create_directory(dir / "PROJECTS" / "Alpha");
    std::filesystem::create_directory(dir / "PROJECTS" / "Beta");
    std::filesystem::create_directory(dir / "PROJECTS" / ".hidden");
    test::Write_Text(dir / "PROJECTS" / "plain.txt", "x");
    auto entries = List_Projects(state);
    // Sorted here, so that the check does not depend on the order List_Projects returns.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"Alpha", "Beta"}));

    // The remembered name matches regardless of letter case; with no match the first entry is
    // chosen, and an empty list gives -1.
    EXPECT_EQ(Initial_Project_Selection(entries, "beta"), 1);  // letter case is ignored
    EXPECT_EQ(Initial_Project_Selection(entries, "gamma"), 0);
    EXPECT_EQ(Initial_Project_Selection({}, "beta"), -1);

    // Open_Project sets the folder and the file paths from the name.
    Open_Project(state, "Beta");
    EXPECT_EQ(state.Project_Folder, dir / "PROJECTS" / "Beta");
    EXPECT_EQ(Current_Project_Entry(state), "Beta");
    EXPECT_EQ(state.Files.CAN_Send_File, dir / "PROJECTS" / "Beta" / "CAN_Send_Frames.xml");

    // An empty name closes the project.
    Open_Project(state, "");
    EXPECT_FALSE(state.Project_Open());
    EXPECT_EQ(Current_Project_Entry(state), "");
}

}  // namespace
}  // namespace cfq
