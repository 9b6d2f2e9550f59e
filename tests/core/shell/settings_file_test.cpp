/*
 * Tests the settings file and the setup of the program folders. Read_Settings first resets every
 * setting in TApp_State to its default, then takes each item the file has on its own; a file that
 * does not parse gives only defaults, a false result and one start notice. Save_Setting writes the
 * four groups in a fixed order and, before replacing a damaged file, keeps it as .bak.
 * Init_Folders, Restore_Project and Set_Files open a remembered project only inside PROJECTS.
 * Choose_Program_Folder and the functions around it pick a named, own or per-user folder.
 */
#include "core/shell/settings_file.h"

#include "core/messages/message_numbers.h"
#include "core/shell/atomic_file.h"
#include "core/shell/xml_file.h"
#include "support/environment.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cfq {
namespace {

// The variable that names the per-user data root.
#if defined(_WIN32)
constexpr const char* kData_Variable = "APPDATA";
#else
// Scoped_Env points this variable at the scratch folder, so the per-user folder is made there.
constexpr const char* kData_Variable = "XDG_DATA_HOME";
#endif

using test::Temp_Folder;
using test::Write_Text;

// Update_Check_Enabled is expected to be false once both switches are off.
void Expect_Defaults(const TApp_State& s)
{
    EXPECT_EQ(s.Project_Name, "");
    EXPECT_FALSE(s.Project_Open());
    EXPECT_EQ(s.Last_IP_Address, "192.168.2.205");
    EXPECT_EQ(s.Language_Name, "English");
    EXPECT_FALSE(s.Enable_Internet);
    EXPECT_FALSE(s.Enable_Update);
    EXPECT_FALSE(s.Jump_Field_Tables);
    EXPECT_FALSE(s.Double_Click_Auto_Size);
    EXPECT_FALSE(s.Update_Check_Enabled());
}

// Values already in the state are reset even when the file is missing.
TEST(Settings_File, Missing_Or_Malformed_File_Gives_All_Defaults)
{
    Temp_Folder dir;
    TApp_State s;
    s.Project_Name = "stale";
    s.Enable_Internet = true;
    Read_Settings(s, dir / "Orvanel.xml");
    Expect_Defaults(s);

    // The root is never closed, so the file does not parse and its project name is not taken.
    Write_Text(dir / "Orvanel.xml", "<Conf_Settings><lastproj><projectname>P</projectname></lastproj>");
    s.Language_Name = "Deutsch";
    Read_Settings(s, dir / "Orvanel.xml");
    Expect_Defaults(s);
}

// The root element's name is not checked: a file with another root still gives its language.
TEST(Settings_File, Each_Item_Is_Read_On_Its_Own)
{
    Temp_Folder dir;
    TApp_State s;
    Write_Text(dir / "Orvanel.xml", "<Other><lastlang><language>Italiano</language></lastlang></Other>");
    Read_Settings(s, dir / "Orvanel.xml");
    EXPECT_EQ(s.Language_Name, "Italiano");
    EXPECT_EQ(s.Project_Name, "");
    EXPECT_EQ(s.Last_IP_Address, "192.168.2.205");
    EXPECT_FALSE(s.Enable_Internet);

    Write_Text(dir / "Orvanel.xml",
               "<Conf_Settings><lastipadd><ipaddress></ipaddress></lastipadd>"
               "<lastinternet><enable_internet>1</enable_internet><enable_update>0</enable_update>"
               "<enable_jump_field_tables>true</enable_jump_field_tables>"
               "<Double_Click_Auto_Size>1</Double_Click_Auto_Size></lastinternet></Conf_Settings>");
    Read_Settings(s, dir / "Orvanel.xml");
    // An element that is present but empty sets the value to empty text rather than to the
    // default.
    EXPECT_EQ(s.Last_IP_Address, "");  // present but empty: not the default
    EXPECT_EQ(s.Language_Name, "English");
    EXPECT_TRUE(s.Enable_Internet);
    EXPECT_FALSE(s.Enable_Update);
    // With updates off, update checking stays off although the internet switch is on.
    EXPECT_FALSE(s.Update_Check_Enabled());
    // "true" is not "1", so the switch stays off.
    EXPECT_FALSE(s.Jump_Field_Tables);  // only "1" is on
    EXPECT_TRUE(s.Double_Click_Auto_Size);
}

TEST(Settings_File, Writes_The_Four_Groups_In_Order_And_Reads_Them_Back)
{
    Temp_Folder dir;
    TApp_State s;
    // The trailing blank is kept through the save and the read.
    s.Project_Name = "Line 4 ";
    s.Last_IP_Address = "10.1.2.3";
    s.Language_Name = "Deutsch";
    s.Enable_Internet = true;
    s.Enable_Update = true;
    s.Jump_Field_Tables = false;
    s.Double_Click_Auto_Size = true;
    Save_Setting(s, dir / "Orvanel.xml");

    pugi::xml_document doc;
    Load_Xml_File(doc, dir / "Orvanel.xml", true);
    const auto root = doc.first_child();
    ASSERT_STREQ(root.name(), "Conf_Settings");
    EXPECT_FALSE(root.next_sibling());  // nothing but the root
    std::vector<std::string> groups;
    for (auto g : root.children()) groups.emplace_back(g.name());
    EXPECT_EQ(groups, (std::vector<std::string>{"lastproj", "lastipadd", "lastlang", "lastinternet"}));
    std::vector<std::string> switches;
    for (auto g : root.child("lastinternet").children())
        switches.push_back(std::string(g.name()) + "=" + g.child_value());
    EXPECT_EQ(switches, (std::vector<std::string>{"enable_internet=1", "enable_update=1", "enable_jump_field_tables=0",
                                                  "Double_Click_Auto_Size=1"}));
    // The file is written without a leading XML declaration.
    EXPECT_EQ(Read_Whole_File(dir / "Orvanel.xml").rfind("<?xml", 0), std::string::npos);

    TApp_State back;
    Read_Settings(back, dir / "Orvanel.xml");
    EXPECT_EQ(back.Project_Name, "Line 4 ");
    EXPECT_EQ(back.Last_IP_Address, "10.1.2.3");
    EXPECT_EQ(back.Language_Name, "Deutsch");
    EXPECT_TRUE(back.Update_Check_Enabled());
    EXPECT_FALSE(back.Jump_Field_Tables);
    EXPECT_TRUE(back.Double_Click_Auto_Size);
}

TEST(Settings_File, A_Failed_Write_Names_The_File_And_Leaves_Nothing_Behind)
{
    Temp_Folder dir;
    TApp_State s;
    // The folder is a plain file: the temporary file cannot even be created.
    Write_Text(dir / "folder", "x");
    const auto inside_file = dir / "folder" / "Orvanel.xml";
    try {
        Save_Setting(s, inside_file);
        FAIL() << "no error when the folder is a file";
    } catch (const File_Write_Error& e) {
        EXPECT_EQ(e.file(), inside_file);
        EXPECT_NE(std::string(e.what()).find("Orvanel.xml"), std::string::npos);
    }
    // The target cannot be replaced (it is a folder with content): the
    // rename fails, the target stays and no temporary file is left.
    const auto blocked = dir / "Orvanel.xml";
    std::filesystem::create_directory(blocked);
    Write_Text(blocked / "keep", "k");
    EXPECT_THROW(Save_Setting(s, blocked), File_Write_Error);
    EXPECT_EQ(test::Read_Text(blocked / "keep"), "k");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
    // Only "folder" and the blocked target are left, so the failed save left no temporary file.
    EXPECT_EQ(entries, 2);  // "folder" and "Orvanel.xml"
}

// Restore_Project opens the remembered project only when PROJECTS/<name> exists.
TEST(App_State, Restores_The_Project_Only_When_Its_Folder_Exists)
{
    Temp_Folder dir;
    TApp_State s;
    s.Init_Folders(dir.path());
    // Init_Folders creates these four folders under the program folder.
    for (const char* sub : {"MASTER", "PROJECTS", "LANGUAGE", "PROFINET_Catalog"})
        EXPECT_TRUE(std::filesystem::is_directory(dir / sub)) << sub;

    s.Project_Name = "Gone";
    s.Restore_Project();
    EXPECT_FALSE(s.Project_Open());
    EXPECT_EQ(s.Project_Name, "Gone");  // written back unchanged at exit

    std::filesystem::create_directory(dir / "PROJECTS" / "Kept");
    s.Project_Name = "Kept";
    s.Restore_Project();
    EXPECT_EQ(s.Project_Folder, dir / "PROJECTS" / "Kept");
    // Set_Files is called after Restore_Project to build the file paths from Project_Folder.
    s.Set_Files();
    EXPECT_EQ(s.Files.ParGen_File, dir / "PROJECTS" / "Kept" / "ParGen.xml");
    EXPECT_EQ(s.Files.Network_File, dir / "PROJECTS" / "Kept" / "PROFINET_Master_Network.xml");
    EXPECT_EQ(s.Files.CAN_Rec_File, dir / "PROJECTS" / "Kept" / "CAN_Rec_Frames.xml");
    EXPECT_EQ(s.Files.CAN_Send_File, dir / "PROJECTS" / "Kept" / "CAN_Send_Frames.xml");
    EXPECT_EQ(s.Files.Bank1_File, dir / "PROJECTS" / "Kept" / "bin" / "bank1.bin");
}

// Names that leave PROJECTS, point below a project, start with a dot, or are "." or ".." open
// nothing, although each names an existing folder.
TEST(App_State, A_Remembered_Name_That_Leaves_PROJECTS_Restores_No_Project)
{
    Temp_Folder dir;
    TApp_State s;
    s.Init_Folders(dir.path());
    // Every one of these names an existing folder.
    std::filesystem::create_directories(dir / "outside");
    std::filesystem::create_directories(dir / "PROJECTS" / "Line" / "sub");
    std::filesystem::create_directories(dir / "PROJECTS" / ".hidden");
    for (const std::string& name : {std::string("../outside"), (dir / "outside").string(), std::string("Line/sub"),
                                    std::string(".hidden"), std::string(".."), std::string(".")}) {
        SCOPED_TRACE(name);
        Write_Text(dir / "Orvanel.xml",
                   "<Conf_Settings><lastproj><projectname>" + name + "</projectname></lastproj></Conf_Settings>");
        // Each file parses, so Read_Settings returns true; only Restore_Project refuses the name.
        ASSERT_TRUE(Read_Settings(s, dir / "Orvanel.xml"));
        s.Restore_Project();
        EXPECT_FALSE(s.Project_Open());
        EXPECT_EQ(s.Project_Name, name);  // kept as it stands, but opens nothing
    }
    Write_Text(dir / "Orvanel.xml",
               "<Conf_Settings><lastproj><projectname>Line</projectname></lastproj></Conf_Settings>");
    Read_Settings(s, dir / "Orvanel.xml");
    s.Restore_Project();
    EXPECT_EQ(s.Project_Folder, dir / "PROJECTS" / "Line");
}

TEST(Settings_File, A_Damaged_File_Is_Reported_And_Kept_As_Bak_Before_It_Is_Replaced)
{
    Temp_Folder dir;
    const auto file = dir / "Orvanel.xml";
    const std::string damaged = "<Conf_Settings><lastlang><language>Deutsch</language></lastlang>";
    Write_Text(file, damaged);
    TApp_State s;
    EXPECT_FALSE(Read_Settings(s, file));
    Expect_Defaults(s);
    ASSERT_EQ(s.Start_Notices.size(), 1u);
    EXPECT_EQ(s.Start_Notices[0].Number, msg::kSettings_File_Damaged);
    // The notice has three arguments: the file's path first and the .bak path third.
    ASSERT_EQ(s.Start_Notices[0].Args.size(), 3u);
    EXPECT_EQ(s.Start_Notices[0].Args[0], file.string());
    EXPECT_EQ(s.Start_Notices[0].Args[2], (dir / "Orvanel.xml.bak").string());

    s.Language_Name = "Italiano";
    Save_Setting(s, file);
    EXPECT_EQ(test::Read_Text(dir / "Orvanel.xml.bak"), damaged);
    TApp_State back;
    EXPECT_TRUE(Read_Settings(back, file));
    EXPECT_EQ(back.Language_Name, "Italiano");
    EXPECT_TRUE(back.Start_Notices.empty());

    // The next save replaces a good file: the kept copy stays the damaged one.
    Save_Setting(back, file);
    EXPECT_EQ(test::Read_Text(dir / "Orvanel.xml.bak"), damaged);
}

// A named folder wins and is created; without one the executable's folder is used if writable,
// else a folder under the per-user data root.
TEST(Program_Folder, Named_Else_Own_When_Writable_Else_Per_User)
{
    Temp_Folder dir;
    const auto own = dir / "bin";
    std::filesystem::create_directory(own);
    // The trailing separator is dropped from the named folder.
    EXPECT_EQ(Choose_Program_Folder(own, dir / "named" / ""), dir / "named");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "named"));
    EXPECT_EQ(Choose_Program_Folder(own, {}), own);

    // A folder where nothing can be created (here: one that is not there).
    const test::Scoped_Env data(kData_Variable, (dir / "data").string());
    // installed/bin does not exist, so nothing can be created there and the per-user folder is
    // chosen and created.
    EXPECT_EQ(Choose_Program_Folder(dir / "installed" / "bin", {}), dir / "data" / "cfq4410");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data" / "cfq4410"));
}

// Installed_Files_Folder returns lib/<name> beside a bin folder only when the executable sits in a
// folder called bin and that lib entry is a folder. Install_Folder_For falls back to the
// executable's folder.
TEST(Program_Folder, An_Installed_Program_Keeps_Its_Files_Per_User_And_Finds_Its_Own_Under_Lib)
{
    struct Case {
        const char* what;
        std::vector<std::string> folders;  // made below the scratch folder
        std::vector<std::string> files;
        std::string executable;  // the executable's folder
        std::string installed;   // its installed files folder; empty: not installed
    };
    const std::vector<Case> cases = {
        {"package layout", {"usr/bin", "usr/lib/cfq4410"}, {}, "usr/bin", "usr/lib/cfq4410"},
        {"package layout, trailing separator",
         {"opt/x/bin", "opt/x/lib/cfq4410"},
         {},
         "opt/x/bin/",
         "opt/x/lib/cfq4410"},
        {"build folder", {"build/bin", "build/lib"}, {}, "build/bin", ""},
        {"not in a bin folder", {"tools", "lib/cfq4410"}, {}, "tools", ""},
        {"lib/cfq4410 is a file", {"usr/bin", "usr/lib"}, {"usr/lib/cfq4410"}, "usr/bin", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Temp_Folder dir;
        const test::Scoped_Env home(kData_Variable, (dir / "data").string());
        for (const auto& f : c.folders) std::filesystem::create_directories(dir / f);
        for (const auto& f : c.files) Write_Text(dir / f, "");
        const auto executable = dir / c.executable;
        const bool installed = !c.installed.empty();
        const auto own = installed ? dir / c.installed : std::filesystem::path();

        EXPECT_EQ(Installed_Files_Folder(executable), own);
        EXPECT_EQ(Install_Folder_For(executable), installed ? own : executable);
        // Writable (the test may even run as root), yet an installed program stays out of it.
        ASSERT_TRUE(Is_Writable_Folder(executable));
        // An installed program uses the per-user folder even though its own folder is writable,
        // and writes nothing there.
        EXPECT_EQ(Choose_Program_Folder(executable, {}), installed ? dir / "data" / "cfq4410" : executable);
        EXPECT_TRUE(std::filesystem::is_empty(executable));
        // A named folder is still used for an installed program.
        EXPECT_EQ(Choose_Program_Folder(executable, dir / "named"), dir / "named");
    }
}

// Both "--program-folder X" and "--program-folder=X" are taken out; the last one wins, here /z,
// and the other arguments keep their order.
TEST(Program_Folder, The_Option_Is_Taken_Out_Of_The_Arguments)
{
    std::string error;
    std::vector<std::string> args = {"--program-folder", "/x/y", "compile", "P", "--program-folder=/z"};
    EXPECT_EQ(Take_Program_Folder_Option(args, error), std::filesystem::path("/z"));
    EXPECT_EQ(args, (std::vector<std::string>{"compile", "P"}));
    EXPECT_TRUE(error.empty());
    // The option has no value, so error is set and the option is still removed.
    args = {"inspect", "--program-folder"};
    Take_Program_Folder_Option(args, error);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(args, std::vector<std::string>{"inspect"});
}

// Init_Folders takes the install's MASTER folder when the program folder's MASTER lacks
// SimQ4410.sim, and its own MASTER once the file is there.
TEST(App_State, The_Firmware_Of_The_Install_Is_Used_When_The_Program_Folder_Has_None)
{
    Temp_Folder dir;
    std::filesystem::create_directories(dir / "install" / "MASTER");
    Write_Text(dir / "install" / "MASTER" / "SimQ4410.sim", "fw");
    TApp_State s;
    // Install_Folder must be set before Init_Folders, which is when MASTER is chosen.
    s.Install_Folder = dir / "install";
    std::filesystem::create_directory(dir / "data");
    s.Init_Folders(dir / "data");
    EXPECT_EQ(s.Master_Folder, dir / "install" / "MASTER");
    Write_Text(dir / "data" / "MASTER" / "SimQ4410.sim", "own fw");
    // Calling Init_Folders again chooses again, now finding the firmware in the program folder.
    s.Init_Folders(dir / "data");
    EXPECT_EQ(s.Master_Folder, dir / "data" / "MASTER");
}

}  // namespace
}  // namespace cfq
