// The project service: findings carry their file and place as data, the
// check of a whole project and the making of the banks say the same about
// the same project, rows for the other CAN table never cost rows of its file,
// and the start-up fills the program folders.
#include "core/project/project_can.h"
#include "core/project/project_findings.h"
#include "core/project/project_start.h"
#include "core/project/project_update.h"

#include "core/can/can_frame_rules.h"
#include "core/image/device_project.h"
#include "core/messages/message_numbers.h"
#include "core/messages/message_text.h"
#include "support/temp_folder.h"
#include "support/writable_copy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace cfq::project {
namespace {

using test::Read_Text;
using test::Write_Text;

bool Holds(const std::vector<TFinding>& list, const TFinding& f)
{
    return std::find(list.begin(), list.end(), f) != list.end();
}

class Project_Service : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::Copy_Files_Writable(std::filesystem::path(CFQ_CLI_FIXTURES_DIR) / "can_project", folder);
        std::filesystem::create_directories(folder / "GSDML");
        Write_Text(folder / "GSDML" / "head.xml", test::Description());
    }

    void Write_Network(const std::string& devices)
    {
        Write_Text(folder / "PROFINET_Master_Network.xml",
                   "<PROFINET_Master_Network><Network>" + devices + "</Network></PROFINET_Master_Network>");
    }

    test::Temp_Folder root;
    std::filesystem::path folder = root / "Line 3";
    TMessage_Catalog catalog;
};

TEST_F(Project_Service, Check_Step_Six_And_The_Compile_Say_The_Same_With_Files_As_Data)
{
    // One finding of each kind: a settings error, a CAN row error, the CAN
    // conflict warnings of the fixture, a device left out (a loss of the
    // network's reading and a compile warning) and a value outside its type
    // (a compile warning).
    test::Edit_Text(folder / "ParGen.xml", "<PROFINET_Master_IP1>192<", "<PROFINET_Master_IP1>300<");
    test::Edit_Text(folder / "CAN_Send_Frames.xml", "Dim=\"2\"", "Dim=\"9\"");
    Write_Network(test::Device("head.xml", 1, "300", "0") + test::Device("gone.xml", 2, "1", "0"));

    const auto check = Check_Project(folder, catalog);
    std::vector<TFinding> asked;
    const auto made = Make_Banks(folder, catalog, [&asked](const std::vector<TFinding>& warnings) {
        asked = warnings;
        return false;
    });
    EXPECT_EQ(made.Outcome, TBanks_Outcome::Declined);
    EXPECT_FALSE(std::filesystem::exists(folder / "bin" / "bank1.bin"));
    // The question shows the warnings; information does not ask.
    std::vector<TFinding> warnings;
    for (const auto& f : made.Findings)
        if (f.Severity == TSeverity::Warning) warnings.push_back(f);
    EXPECT_EQ(asked, warnings);
    const auto input = TCompile_Input::For_Project(folder);
    const auto compiled = Compile_Findings(Compile_Image(input), input.Files, catalog);
    EXPECT_EQ(made.Findings, compiled);

    // Both compile warnings, about the network file, then what the process
    // image map says of the banks; every one of them in the check too.
    ASSERT_GT(compiled.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(compiled[i].Severity, TSeverity::Warning);
        EXPECT_EQ(compiled[i].File, folder / "PROFINET_Master_Network.xml");
    }
    for (const auto& f : compiled) EXPECT_TRUE(Holds(check, f)) << f.Text;
    // The check's own findings name their file, row and column as data.
    const auto has = [&](TSeverity s, const char* file, int row, const char* column) {
        return std::any_of(check.begin(), check.end(), [&](const TFinding& f) {
            return f.Severity == s && f.File == folder / file && f.Row == row && f.Column == column;
        });
    };
    EXPECT_TRUE(has(TSeverity::Error, "ParGen.xml", 0, "PROFINET_Master_IP1"));
    EXPECT_TRUE(has(TSeverity::Error, "CAN_Send_Frames.xml", 1, "Dim"));
    EXPECT_TRUE(has(TSeverity::Warning, "CAN_Rec_Frames.xml", 1, "COBID"));
    EXPECT_TRUE(has(TSeverity::Warning, "PROFINET_Master_Network.xml", 0, ""));
    // Project order: settings, received frames, sent frames, network.
    const auto rank = [&](const TFinding& f) {
        const std::filesystem::path order[] = {"ParGen.xml", "CAN_Rec_Frames.xml", "CAN_Send_Frames.xml",
                                               "PROFINET_Master_Network.xml"};
        return std::find(std::begin(order), std::end(order), f.File.filename()) - std::begin(order);
    };
    EXPECT_TRUE(
        std::is_sorted(check.begin(), check.end(), [&](const auto& a, const auto& b) { return rank(a) < rank(b); }));

    // Going on writes the banks, with the same findings.
    const auto written = Make_Banks(folder, catalog, [](const auto&) { return true; });
    EXPECT_EQ(written.Outcome, TBanks_Outcome::Written);
    EXPECT_EQ(written.Findings, compiled);
    EXPECT_TRUE(std::filesystem::exists(folder / "bin" / "bank2.bin"));
}

TEST_F(Project_Service, A_Failed_Compile_Names_The_File_It_Is_About)
{
    Write_Network(test::Device("head.xml", 1, "1", "0"));
    struct Case {
        const char* file;
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {"ParGen.xml", ">converter-1<", ">ppppppppppppppppp<"},  // longer than its field
        {"PROFINET_Master_Network.xml", "192.168.0.11", "192.168.0.300"},
        {"CAN_Send_Frames.xml", "<Transmit_Frames>", "<Transmit_Frames"},  // not well-formed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string kept = Read_Text(folder / c.file);
        test::Edit_Text(folder / c.file, c.from, c.to);
        const auto made = Make_Banks(folder, catalog, {});
        EXPECT_EQ(made.Outcome, TBanks_Outcome::Compile_Failed);
        ASSERT_EQ(made.Findings.size(), 1u);
        EXPECT_EQ(made.Findings[0].File, folder / c.file);
        EXPECT_EQ(made.Findings[0].Severity, TSeverity::Error);
        EXPECT_TRUE(Holds(Check_Project(folder, catalog), made.Findings[0]) ||
                    std::string(c.file) == "CAN_Send_Frames.xml")
            << "the check tells what the compile refuses";
        Write_Text(folder / c.file, kept);
    }
}

TEST_F(Project_Service, Rows_For_The_Other_Table_Never_Cost_Rows_Of_Its_File)
{
    const auto send = folder / "CAN_Send_Frames.xml";
    const std::vector<std::vector<std::string>> rows = {
        {"Y", "0x300", "2.0A (11 bits)", "1", "Y", "N", "N", "", "0", "", "", "", "", "", "", "", "added"}};
    TCAN_Frames before(Transmit_CAN_Desc());
    before.Load_File(send);
    const int in_use = before.Rows_In_Use();
    ASSERT_EQ(rows[0].size(), static_cast<std::size_t>(before.Table().Col_Count() - 1)) << "one cell per column";

    Add_Rows_To_Frame_File(send, Transmit_CAN_Desc(), rows, catalog);
    TCAN_Frames after(Transmit_CAN_Desc());
    after.Load_File(send);
    EXPECT_EQ(after.Rows_In_Use(), in_use + 1);

    // A file holding more rows than the table: adding would save it without
    // them, so nothing is added and the file stays as it was.
    std::string many = "<Transmit_Frames>";
    for (int i = 0; i < 513; ++i) many += R"(<row Enable="N" COBID="0x1" Dim="1"/>)";
    many += "</Transmit_Frames>";
    Write_Text(send, many);
    try {
        Add_Rows_To_Frame_File(send, Transmit_CAN_Desc(), rows, catalog);
        FAIL() << "rows added to a file read in part";
    } catch (const Message_Error& e) {
        EXPECT_EQ(e.Text().Number, msg::kCAN_Other_Not_Whole);
    }
    EXPECT_EQ(Read_Text(send), many);
}

TEST_F(Project_Service, Start_Up_Fills_The_Program_Folders_And_Restores_The_Last_Project)
{
    const auto program = root / "program";
    std::filesystem::create_directories(program / "PROJECTS" / "Line 3");
    Write_Text(program / "Orvanel.xml",
               "<Conf_Settings><lastproj><projectname>Line 3</projectname></lastproj></Conf_Settings>");
    TApp_State state;
    TMessage_Catalog texts;
    Start_Up(state, texts, program);
    EXPECT_TRUE(std::filesystem::is_directory(state.Catalog_Folder));
    EXPECT_FALSE(std::filesystem::is_empty(state.Catalog_Folder)) << "the sample device";
    EXPECT_EQ(state.Project_Name, "Line 3");
    EXPECT_EQ(state.Files.Network_File, program / "PROJECTS" / "Line 3" / "PROFINET_Master_Network.xml");
    EXPECT_EQ(Catalog_Load_Options(state).Cache_File, catalog::Catalog_Cache_File(state.Catalog_Folder));
}

}  // namespace
}  // namespace cfq::project
