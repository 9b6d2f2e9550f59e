// The check and can commands on a copy of the small fixture project (two CAN
// frame files whose identifier 0x181 is both received and sent, and the
// communication settings), run as a script would run them.
#include "cli/cli_run_support.h"
#include "support/temp_folder.h"
#include "support/writable_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace cfq {
namespace {

using test::Read_Text;
using test::Shell_Quote;
using test::Temp_Folder;
using test::Write_Text;

// These are the two frame tables inside the fixture project folder.
const char* const kRec = "CAN_Rec_Frames.xml";
const char* const kSend = "CAN_Send_Frames.xml";

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class Can_Cli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tests edit the copy, so the fixture files themselves are never changed.
        test::Copy_Files_Writable(std::filesystem::path(CFQ_CLI_FIXTURES_DIR) / "can_project", project);
    }

    test::Cli_Run Run(const std::string& args) { return test::Run_Cli(scratch, args); }
    std::string Project() const { return Shell_Quote(project.string()); }

    Temp_Folder scratch;
    Temp_Folder root;
    // root is declared before project, so it already exists when project is built from it.
    std::filesystem::path project = root / "Line 3";
};

// A shared identifier is reported from both sides. Each file's warning names the row in the other
// table.
const std::string kConflict_Rec =
    "warning: CAN_Rec_Frames.xml: Row 1: the identifier 0x181 (2.0A (11 bits)) is also used in row 2 of the sent "
    "frames.\n";
const std::string kConflict_Send =
    "warning: CAN_Send_Frames.xml: Row 2: the identifier 0x181 (2.0A (11 bits)) is also used in row 1 of the received "
    "frames.\n";

// The 6 warnings are the two conflict warnings plus four process-image warnings, one per enabled
// row. They are listed file by file, received frames first.
TEST_F(Can_Cli, Check_Of_The_Fixture_Lists_Its_Conflict_As_Warnings_And_Succeeds)
{
    const auto run = Run("check " + Project());
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // The fixture has no devices: every frame byte goes nowhere, and the process image says so.
    EXPECT_EQ(run.out,
              kConflict_Rec +
                  "warning: CAN_Rec_Frames.xml: Receive row 1 (0x181): no device reads the output positions it "
                  "writes (byte: position 1: 0, 2: 1).\n"
                  "warning: CAN_Rec_Frames.xml: Receive row 2 (0x18FF0001): no device reads the output "
                  "positions it writes (byte: position 1: 2, 2: 3, 4: 5).\n"
                  "warning: CAN_Send_Frames.xml: Send row 1 (0x201): no device fills the input positions it "
                  "reads, so it always sends 0 there (byte: position 1: 0, 2: 1).\n" +
                  kConflict_Send +
                  "warning: CAN_Send_Frames.xml: Send row 2 (0x181): no device fills the input positions it "
                  "reads, so it always sends 0 there (byte: position 1: 10).\n"
                  "Checked " +
                  project.string() + ": 0 errors, 6 warnings\n");

    // The JSON output is checked by fragments rather than exact text. An empty errors array still
    // means success.
    const auto json = Run("check " + Project() + " --json");
    EXPECT_EQ(json.status, 0);
    EXPECT_TRUE(Contains(json.out, "\"errors\": [\n    ]")) << json.out;
    EXPECT_TRUE(Contains(json.out,
                         "\"column\": \"COBID\",\n            \"file\": \"CAN_Send_Frames.xml\",\n"
                         "            \"message\": \"Row 2: the identifier 0x181"))
        << json.out;
    EXPECT_TRUE(Contains(json.out, "\"row\": 2")) << json.out;
}

// Three edits push values out of range. Dim 9 exceeds 1 to 8, Byte1 2300 exceeds 0 to 2299, and IP
// 300 exceeds 0 to 255.
TEST_F(Can_Cli, Check_Reports_Every_Error_Of_Every_File_And_Fails)
{
    test::Edit_Text(project / kSend, "Dim=\"2\"", "Dim=\"9\"");
    test::Edit_Text(project / kSend, "Byte1=\"10\"", "Byte1=\"2300\"");
    test::Edit_Text(project / "ParGen.xml", "<PROFINET_Master_IP1>192<", "<PROFINET_Master_IP1>300<");
    const auto run = Run("check " + Project());
    // With three errors the count shows 5 warnings, not 6, because send row 2's process-image
    // warning is dropped.
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    // Row 2's Byte1 is an error; the process image does not warn about it again.
    EXPECT_EQ(run.out, "error: ParGen.xml: Error PROFINET Master!! IP Address 1 must be between 0 and 255\n" +
                           kConflict_Rec +
                           "warning: CAN_Rec_Frames.xml: Receive row 1 (0x181): no device reads the output positions "
                           "it writes (byte: position 1: 0, 2: 1).\n"
                           "warning: CAN_Rec_Frames.xml: Receive row 2 (0x18FF0001): no device reads the output "
                           "positions it writes (byte: position 1: 2, 2: 3, 4: 5).\n"
                           "error: CAN_Send_Frames.xml: Error row 1!! Dimension must be between 1 and 8\n"
                           "warning: CAN_Send_Frames.xml: Send row 1 (0x201): no device fills the input positions it "
                           "reads, so it always sends 0 there (byte: position 1: 0, 2: 1).\n"
                           "error: CAN_Send_Frames.xml: Error row 2!! Byte1 must be between 0 and 2299 or None\n" +
                           kConflict_Send + "Checked " + project.string() + ": 3 errors, 5 warnings\n");

    const auto json = Run("check --json " + Project());
    EXPECT_EQ(json.status, 1);
    EXPECT_TRUE(Contains(json.out, "\"column\": \"PROFINET_Master_IP1\"")) << json.out;
    EXPECT_TRUE(Contains(json.out, "\"column\": \"Byte1\"")) << json.out;
}

TEST_F(Can_Cli, Check_Includes_What_The_Compile_Refuses)
{
    // Seventeen characters is one more than the block holds. check must report this error even
    // though only compiling would otherwise refuse it.
    const std::string name(17, 'p');  // the settings block holds 16 bytes of it
    test::Edit_Text(project / "ParGen.xml", ">converter-1<", ">" + name + "<");
    const auto run = Run("check " + Project());
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_TRUE(run.out.starts_with("error: ParGen.xml: The name of station \"" + name + "\" in ")) << run.out;
    EXPECT_TRUE(Contains(run.out, ": 1 error, 2 warnings\n")) << run.out;
}

TEST_F(Can_Cli, Check_Names_An_Unreadable_File_And_Usage_Errors_Exit_2)
{
    // The receive table is cut off mid-element, so it cannot be read at all.
    Write_Text(project / kRec, "<Receive_Frames><row Enable=\"Y\"");
    const auto run = Run("check " + Project());
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_TRUE(run.out.starts_with("error: CAN_Rec_Frames.xml: ")) << run.out;
    EXPECT_TRUE(Contains(run.out, ": 1 error, 0 warnings\n")) << run.out;

    // A missing project folder, a missing argument and an unknown option are usage errors with
    // status 2, not check failures with status 1.
    EXPECT_EQ(Run("check " + Shell_Quote((root / "missing").string())).status, 2);
    EXPECT_EQ(Run("check").status, 2);
    EXPECT_EQ(Run("check " + Project() + " --yaml").status, 2);
}

TEST_F(Can_Cli, Export_Then_Import_Gives_Both_Files_Byte_For_Byte)
{
    const struct {
        const char* table;
        const char* file;
        const char* rows;
    } cases[] = {{"receive", kRec, "3"}, {"send", kSend, "2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const auto file = project / c.file;
        const std::string before = Read_Text(file);
        const auto csv = scratch / (std::string(c.table) + ".csv");
        const auto exported = Run("can export " + Project() + " " + c.table + " " + Shell_Quote(csv.string()));
        ASSERT_EQ(exported.status, 0) << exported.err;
        EXPECT_EQ(exported.out,
                  "Exported " + std::string(c.rows) + " rows of " + c.file + " to " + csv.string() + "\n");
        const auto imported = Run("can import " + Project() + " " + c.table + " " + Shell_Quote(csv.string()));
        ASSERT_EQ(imported.status, 0) << imported.err;
        EXPECT_EQ(imported.out,
                  "Imported " + std::string(c.rows) + " rows from " + csv.string() + " into " + c.file + "\n");
        // A CSV export followed by an import must rewrite the XML unchanged, byte for byte.
        EXPECT_EQ(Read_Text(file), before);
    }
    // The exported text, as a spreadsheet reads it.
    EXPECT_EQ(Read_Text(scratch / "receive.csv"),
              "Enable,COBID,CAN_Type,Dim,TimeOut,Byte1,Byte2,Byte3,Byte4,Byte5,Byte6,Byte7,Byte8,Mnemonic\r\n"
              "Y,0x181,2.0A (11 bits),2,500,0,1,,,,,,,\"Motor speed, rpm\"\r\n"
              "Y,0x18FF0001,2.0B (29 bits),4,0,2,3,None,5,,,,,Öltemperatur\r\n"
              "N,0x182,2.0A (11 bits),1,0,0,,,,,,,,spare\r\n");
}

TEST_F(Can_Cli, Import_Refuses_A_Bad_Line_And_Leaves_The_File_Alone)
{
    const std::string before = Read_Text(project / kRec);
    const auto csv = scratch / "frames.csv";
    Write_Text(csv, "COBID,Dim,Byte1\r\n0x100,1,0\r\n0x101,1,1440\r\n");
    const auto run = Run("can import " + Project() + " receive " + Shell_Quote(csv.string()));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "Line 3, column Byte1: \"1440\" is not a position from 0 to 1439, None or empty; nothing was changed.\n");
    // The bad line refuses the whole import, so the first row is not written either.
    EXPECT_EQ(Read_Text(project / kRec), before);

    // Dim 0 reads as a number but fails the row check, which is reported with both the line and
    // the row number.
    Write_Text(csv, "COBID,Dim\r\n0x100,1\r\n0x101,0\r\n");
    const auto failing = Run("can import " + Project() + " receive " + Shell_Quote(csv.string()));
    EXPECT_EQ(failing.status, 1);
    EXPECT_TRUE(Contains(failing.err, "Line 3 (row 2): !! Dimension must be between 1 and 8")) << failing.err;
    EXPECT_EQ(Read_Text(project / kRec), before);
}

TEST_F(Can_Cli, Import_Of_Column_Names_Alone_Empties_The_Table_Only_When_Asked)
{
    const std::string before = Read_Text(project / kRec);
    const auto csv = scratch / "empty.csv";
    // Semicolons serve as separators here. A header and one blank line give zero rows, which is
    // refused without the option.
    Write_Text(csv, "COBID;Dim;Mnemonic\r\n;;\r\n");
    const auto refused = Run("can import " + Project() + " receive " + Shell_Quote(csv.string()));
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(Contains(refused.err, "--replace-with-empty")) << refused.err;
    EXPECT_EQ(Read_Text(project / kRec), before);
    // With a .dbc path the option itself is a usage error, whether or not the file exists.
    EXPECT_EQ(Run("can import " + Project() + " receive " + Shell_Quote((scratch / "a.dbc").string()) +
                  " --replace-with-empty")
                  .status,
              2)
        << "the option is for a CSV file";

    // With the option, the table is emptied, and a later export confirms it has 0 rows.
    const auto run = Run("can import " + Project() + " receive " + Shell_Quote(csv.string()) + " --replace-with-empty");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Contains(run.out, "Imported 0 rows")) << run.out;
    const auto exported = Run("can export " + Project() + " receive " + Shell_Quote(csv.string()));
    EXPECT_TRUE(Contains(exported.out, "Exported 0 rows")) << exported.out;
}

TEST_F(Can_Cli, Unknown_File_Kinds_And_Usage_Exit_2_And_Write_Nothing)
{
    const auto xls = scratch / "frames.xls";
    const auto run = Run("can export " + Project() + " send " + Shell_Quote(xls.string()));
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Contains(run.err, "Unknown file kind")) << run.err;
    EXPECT_FALSE(std::filesystem::exists(xls));

    EXPECT_EQ(Run("can export " + Project() + " both " + Shell_Quote((scratch / "a.csv").string())).status, 2);
    EXPECT_EQ(Run("can copy " + Project() + " send " + Shell_Quote((scratch / "a.csv").string())).status, 2);
    EXPECT_EQ(Run("can export " + Shell_Quote((root / "missing").string()) + " send a.csv").status, 2);
}

TEST_F(Can_Cli, A_DBC_Export_Reads_Back_To_The_Same_Rows)
{
    // Rows holding what a CAN database carries, written by the tool from a CSV.
    const auto csv = scratch / "rows.csv";
    // The rows are imported from CSV first, so the XML the tool writes becomes the reference for
    // the DBC round trip.
    Write_Text(csv,
               "Enable,COBID,CAN_Type,Dim,TimeOut,Byte1,Byte2,Byte3,Byte4,Mnemonic\r\n"
               "Y,0x181,2.0A (11 bits),2,0,7,8,,,Motor_speed\r\n"
               "Y,0x18FF0001,2.0B (29 bits),4,0,20,None,22,1439,Oil_temperature\r\n");
    ASSERT_EQ(Run("can import " + Project() + " receive " + Shell_Quote(csv.string())).status, 0);
    const std::string rows = Read_Text(project / kRec);

    const auto dbc = scratch / "frames.dbc";
    const auto exported = Run("can export " + Project() + " receive " + Shell_Quote(dbc.string()));
    ASSERT_EQ(exported.status, 0) << exported.err;
    // 2566848513 is 0x98FF0001, the 29-bit identifier 0x18FF0001 with bit 31 set, which is how a
    // DBC file marks an extended frame.
    EXPECT_TRUE(Contains(Read_Text(dbc), "BO_ 2566848513 Oil_temperature: 4 Vector__XXX")) << Read_Text(dbc);

    // The table file is removed so that the import alone must recreate it identical to the
    // reference.
    std::filesystem::remove(project / kRec);
    const auto imported = Run("can import " + Project() + " receive " + Shell_Quote(dbc.string()));
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(Read_Text(project / kRec), rows);
}

TEST_F(Can_Cli, A_DBC_Import_Appends_The_Named_Messages_From_The_Given_Position)
{
    const auto dbc = scratch / "vehicle.dbc";
    // Brake is message 257 with two bytes and a cycle time of 50 from the GenMsgCycleTime
    // attribute.
    Write_Text(dbc,
               "VERSION \"\"\nBU_: ECU\n"
               "BO_ 256 Engine: 8 ECU\n SG_ Speed : 0|16@1+ (1,0) [0|0] \"\" Vector__XXX\n"
               "BO_ 257 Brake: 2 ECU\n SG_ Pressure m1 : 0|8@1+ (1,0) [0|0] \"\" Vector__XXX\n"
               "BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 65535;\nBA_ \"GenMsgCycleTime\" BO_ 257 50;\n");
    const std::string before = Read_Text(project / kSend);
    // An unknown message name fails with status 1 and leaves the send table unchanged.
    const auto unknown = Run("can import " + Project() + " send " + Shell_Quote(dbc.string()) + " --messages Gearbox");
    EXPECT_EQ(unknown.status, 1);
    EXPECT_TRUE(Contains(unknown.err, "Gearbox")) << unknown.err;
    EXPECT_EQ(Read_Text(project / kSend), before);

    // Only Brake is appended. Identifier 257 becomes 0x101, the cycle time becomes OnTimer with
    // Time 50, and its two bytes take positions 100 and 101.
    const auto run =
        Run("can import " + Project() + " send " + Shell_Quote(dbc.string()) + " --messages Brake --start 100");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string after = Read_Text(project / kSend);
    EXPECT_TRUE(Contains(after,
                         "COBID=\"0x101\" CAN_Type=\"2.0A (11 bits)\" Dim=\"2\" OnChange=\"N\" OnCMD=\"N\" "
                         "OnTimer=\"Y\" Time=\"50\" Byte1=\"100\" Byte2=\"101\""))
        << after;
    EXPECT_FALSE(Contains(after, "Engine"));
    // 2300 is past the last send position, 2147483647 is the largest 32-bit int, and 99999999999
    // overflows it. Each is a usage error that writes nothing.
    for (const char* start : {"2300", "2147483647", "99999999999"}) {
        const auto out_of_range =
            Run("can import " + Project() + " send " + Shell_Quote(dbc.string()) + " --start " + start);
        EXPECT_EQ(out_of_range.status, 2) << start;
        EXPECT_TRUE(Contains(out_of_range.err, "--start needs a position from 0")) << out_of_range.err;
    }
    EXPECT_EQ(Read_Text(project / kSend), after);
    // --start on an export is a usage error.
    EXPECT_EQ(Run("can export " + Project() + " send " + Shell_Quote(dbc.string()) + " --start 3").status, 2)
        << "options only for importing a DBC";
}

TEST_F(Can_Cli, A_DBC_Import_Skips_The_Messages_Not_For_The_Converter_And_Names_Them)
{
    const auto dbc = scratch / "fd.dbc";
    // Index 14 of the VFrameFormat list is StandardCAN_FD, so ShortFd and LongFd are marked as FD
    // frames. Empty has no data bytes, and only Engine remains importable.
    Write_Text(dbc,
               "VERSION \"\"\nBU_: ECU\n"
               "BO_ 256 Engine: 8 ECU\n"
               "BO_ 257 ShortFd: 8 ECU\n"
               "BO_ 258 LongFd: 64 ECU\n"
               "BO_ 259 Empty: 0 ECU\n"
               "BA_DEF_ BO_ \"VFrameFormat\" ENUM \"StandardCAN\",\"ExtendedCAN\",\"reserved\","
               "\"J1939PG\",\"reserved\",\"reserved\",\"reserved\",\"reserved\",\"reserved\",\"reserved\","
               "\"reserved\",\"reserved\",\"reserved\",\"reserved\",\"StandardCAN_FD\",\"ExtendedCAN_FD\";\n"
               "BA_DEF_DEF_ \"VFrameFormat\" \"StandardCAN\";\n"
               "BA_ \"VFrameFormat\" BO_ 257 14;\nBA_ \"VFrameFormat\" BO_ 258 14;\n");
    const auto run = Run("can import " + Project() + " send " + Shell_Quote(dbc.string()));
    ASSERT_EQ(run.status, 0) << run.err;
    // The skipped messages do not fail the import. They are named on the error output while one
    // row is imported.
    EXPECT_TRUE(Contains(run.out, "Imported 1 row from")) << run.out;
    for (const char* name : {"ShortFd (identifier 0x101) is a CAN FD frame", "LongFd (identifier 0x102) is a CAN FD",
                             "Empty (identifier 0x103) has a data length of 0"})
        EXPECT_TRUE(Contains(run.err, name)) << run.err;
    const std::string after = Read_Text(project / kSend);
    EXPECT_TRUE(Contains(after, "Engine"));
    EXPECT_FALSE(Contains(after, "Fd")) << after;

    const std::string before = Read_Text(project / kSend);
    // Choosing only a skipped message leaves nothing to import, which fails with status 1 and
    // writes nothing.
    const auto none = Run("can import " + Project() + " send " + Shell_Quote(dbc.string()) + " --messages ShortFd");
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(Contains(none.err, "nothing was imported")) << none.err;
    EXPECT_EQ(Read_Text(project / kSend), before);
}

}  // namespace
}  // namespace cfq
