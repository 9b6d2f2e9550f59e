// The map command, run as a script would run it: the process images of a
// project or of its bank files as text, JSON, CSV and a page, the trace of
// one received frame, and the exit status of each failure.
#include "cli/cli_run_support.h"

#include "core/can/can_table_text.h"
#include "core/messages/error_message.h"
#include "core/project/map_project.h"
#include "core/project/project_map.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace cfq {
namespace {

using test::Frame_Row;
using test::Head_Device;
using test::Read_Text;
using test::Shell_Quote;
using test::Write_Text;

// Substring test used to keep the many expectations below to one line each.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Splits on newlines with getline. A final newline adds no empty last element, so lines.back() is
// the last printed line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Test fixture for the map command. The Map_Project_Folder base supplies folder, Write_Network and
// Write_CAN, as used below; this class adds a scratch folder and a message catalog.
class Cli_Map : public ::testing::Test, protected test::Map_Project_Folder {
protected:
    // Every run goes through scratch rather than the project folder. Written pages and
    // missing-folder paths in the tests below are built under scratch.
    test::Cli_Run Run(const std::string& args) { return test::Run_Cli(scratch, "map " + args); }
    // Quoted for the shell because the whole command is one string.
    std::string Project() const { return Shell_Quote(folder.string()); }

    // Two heads, the first with both position flags. Receive 0x181 feeds
    // the first head's Setpoint byte 0 and Valve byte 0 and writes 20, which
    // no device reads; byte 2 has no position. Receive 0x18FF0001 (29-bit)
    // writes the second head's MIX provider status (12). Send 0x201 carries
    // the first head's Speed.
    void Two_Heads()
    {
        // Head 1 gets the two extra attributes, and its positions carry the flags "Map Only Data,
        // Different Word" in every expected line below; head 2 carries none.
        Write_Network(Head_Device(1, R"(Status="Y" Word_Pos="Y")") + Head_Device(2));
        // The position list gives one entry per frame byte. For 0x181: byte 1 goes to 2, byte 2
        // has None, byte 3 goes to 20 and byte 4 goes to 5. The trace test walks exactly these
        // four bytes.
        Write_CAN({Frame_Row("0x181", 4, {"2", "None", "20", "5"}, "", "SETPOINT"),
                   Frame_Row("0x18FF0001", 1, {"12"}, "", "STATUS")},
                  {Frame_Row("0x201", 2, {"2", "3"}, R"(OnChange="Y")", "SPEED")});
    }

    // Maps the same project through the library, so the CLI's findings and row counts can be
    // checked against it instead of being hard-coded. EXPECT is used because a value-returning
    // function cannot ASSERT. On failure it returns an empty map so the caller can continue and
    // report.
    TImage_Map Map_In_Process() const
    {
        auto mapped = project::Map_Project(folder, english);
        EXPECT_TRUE(mapped.Map) << mapped.Compile.Error;
        return mapped.Map ? *mapped.Map : TImage_Map{};
    }

    test::Temp_Folder scratch;
    // Default-constructed catalog used to render finding texts the same way the CLI prints them.
    TMessage_Catalog english;
};

TEST_F(Cli_Map, Text_Lists_Each_Used_Position_With_Writers_Readers_And_Flags_Then_The_Findings)
{
    Two_Heads();
    const auto r = Run(Project());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto lines = Lines(r.out);
    // Each head fills 8 input and reads 8 output positions; 0x181 adds 20.
    const auto output_heading = std::find(lines.begin(), lines.end(), "Output image: 17 of 1440 positions used");
    ASSERT_NE(output_heading, lines.end()) << r.out;
    EXPECT_EQ(lines.front(), "Input image: 16 of 2300 positions used");
    // One heading line plus one line per used input position (16) puts the output heading at index
    // 17.
    EXPECT_EQ(output_heading - lines.begin(), 1 + 16);
    // The position is right-aligned to six columns. Each line reads writer -> reader, with
    // "nothing" for a side that has no end. Position 20 shows a receive byte with no device
    // reader; position 4 shows a head byte no send row reads.
    for (const char* line :
         {"     0  io-head-1 (device 1) / slot 0 Head / subslot 1 Interface / provider status -> nothing",
          "     2  io-head-1 (device 1) / slot 1 Mixed 4/2 / subslot 1 Mixed data / input byte 0 -> send row 1 (0x201) "
          "byte 1 SPEED  [Map Only Data, Different Word]",
          "     4  io-head-1 (device 1) / slot 1 Mixed 4/2 / subslot 1 Mixed data / input byte 2 -> nothing  [Map Only "
          "Data, Different Word]",
          "    10  io-head-2 (device 2) / slot 1 Mixed 4/2 / subslot 1 Mixed data / input byte 0 -> nothing",
          "     3  nothing -> io-head-1 (device 1) / slot 1 Mixed 4/2 / subslot 1 Mixed data / output byte 1  [Map "
          "Only Data, Different Word]",
          "     5  receive row 1 (0x181) byte 4 SETPOINT -> io-head-1 (device 1) / slot 2 Valves / subslot 1 Valve "
          "data / output byte 0",
          "    12  receive row 2 (0x18FF0001) byte 1 STATUS -> io-head-2 (device 2) / slot 1 Mixed 4/2 / subslot 1 "
          "Mixed data / provider status",
          "    20  receive row 1 (0x181) byte 3 SETPOINT -> nothing"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << r.out;

    // Then every finding of the map, warnings and notes told apart, and the count.
    const auto map = Map_In_Process();
    std::vector<std::string> findings;
    int notes = 0;
    for (const auto& f : map.Findings) {
        // Information is a bool, so it adds 0 or 1 to the count of notes.
        notes += f.Information;
        findings.push_back((f.Information ? "note: " : "warning: ") + Message_Text(english, f.Text));
    }
    // At least one note and at least one warning must exist, so both prefixes are exercised by the
    // comparison.
    ASSERT_GT(notes, 0);
    ASSERT_GT(findings.size(), static_cast<std::size_t>(notes));
    // The findings start after the output heading and its 17 position lines.
    const auto first_finding = output_heading + 1 + 17;
    // The range stops before the last line, which is the summary, so the printed findings must
    // match the library's findings in order and in number.
    EXPECT_EQ(std::vector<std::string>(first_finding, lines.end() - 1), findings);
    // The warnings in the summary are the total minus the notes.
    EXPECT_EQ(lines.back(), "Mapped " + folder.string() + ": " + std::to_string(findings.size() - notes) +
                                " warnings, " + std::to_string(notes) + " notes");
}

// The whole JSON document of a project without devices: each position's
// ends, the image sizes and use, the findings with their kinds.
TEST_F(Cli_Map, Json_Is_The_Whole_Document_Of_Both_Images_And_The_Findings)
{
    // No devices: a receive row writes output position 7 from byte 1, and a send row reads input
    // position 9 from byte 2. The mnemonic holds quotes, so the JSON must escape them.
    Write_CAN({Frame_Row("0x181", 1, {"7"}, "", R"(Motor "speed")")},
              {Frame_Row("0x18FF0001", 2, {"None", "9"}, R"(OnChange="Y")", "S")});
    const auto r = Run("--json " + Project());
    ASSERT_EQ(r.status, 0) << r.err;
    // The document is compared whole. Keys are sorted, the indent is four spaces, and an empty
    // array opens and closes on separate lines. The image sizes of 2300 and 1440 and the use count
    // of 1 are part of the output.
    EXPECT_EQ(r.out, R"({
    "findings": [
        {
            "information": false,
            "kind": "receive-unread",
            "text": "Receive row 1 (0x181): no device reads the output positions it writes (byte: position 1: 7)."
        },
        {
            "information": false,
            "kind": "send-unfilled",
            "text": "Send row 1 (0x18FF0001): no device fills the input positions it reads, so it always sends 0 there (byte: position 2: 9)."
        }
    ],
    "input": {
        "positions": [
            {
                "position": 9,
                "readers": [
                    {
                        "byte": 2,
                        "cobid": "0x18FF0001",
                        "kind": "can",
                        "mnemonic": "S",
                        "row": 1,
                        "table": "send"
                    }
                ],
                "writers": [
                ]
            }
        ],
        "size": 2300,
        "used": 1
    },
    "output": {
        "positions": [
            {
                "position": 7,
                "readers": [
                ],
                "writers": [
                    {
                        "byte": 1,
                        "cobid": "0x181",
                        "kind": "can",
                        "mnemonic": "Motor \"speed\"",
                        "row": 1,
                        "table": "receive"
                    }
                ]
            }
        ],
        "size": 1440,
        "used": 1
    }
}
)");

    // A device's end: its number, station, slot, subslot, names, role, byte and flags.
    Two_Heads();
    // Two_Heads rewrites the network and CAN files of the same folder. --json is placed after the
    // project here to show that option order does not matter.
    const auto heads = Run(Project() + " --json");
    ASSERT_EQ(heads.status, 0) << heads.err;
    // Position 4 is head 1's input byte 2. It has a device writer and no reader, the same fact as
    // the "-> nothing" text line in the first test.
    EXPECT_TRUE(Contains(heads.out, R"(
                "position": 4,
                "readers": [
                ],
                "writers": [
                    {
                        "byte": 2,
                        "device": 1,
                        "flags": [
                            "Map Only Data",
                            "Different Word"
                        ],
                        "kind": "device",
                        "module": "Mixed 4/2",
                        "role": "data",
                        "slot": 1,
                        "station": "io-head-1",
                        "submodule": "Mixed data",
                        "subslot": 1
                    }
                ]
)")) << heads.out;
    EXPECT_TRUE(Contains(heads.out, R"("role": "provider status")")) << heads.out;
    EXPECT_TRUE(Contains(heads.out, R"("role": "consumer status")")) << heads.out;
    // At least one finding of this project is a note, printed as information true.
    EXPECT_TRUE(Contains(heads.out, R"("information": true)")) << heads.out;
}

TEST_F(Cli_Map, Csv_Has_A_Row_Per_Position_And_End_And_The_Banks_Give_The_Same_Rows)
{
    Two_Heads();
    // This replaces the CAN tables with one receive row and no send rows. The mnemonic holds a
    // comma and quotes, so the CSV must quote and double them to keep 17 columns.
    Write_CAN({Frame_Row("0x181", 4, {"2", "None", "20", "5"}, "", R"(Set, "point")")}, {});
    const auto r = Run(Project() + " --csv");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto rows = Parse_Delimited(r.out, ',');
    ASSERT_FALSE(rows.empty());
    // The header has 17 columns; the indices 8, 9 and 15 used below are module, submodule and
    // mnemonic.
    EXPECT_EQ(rows[0], (std::vector<std::string>{"image", "position", "direction", "kind", "device", "station", "slot",
                                                 "subslot", "module", "submodule", "role", "flags", "table", "row",
                                                 "cobid", "mnemonic", "byte"}));
    const auto map = Map_In_Process();
    std::size_t ends = 0;
    for (const auto* image : {&map.Input, &map.Output})
        for (const auto& cell : image->Cells) ends += cell.Writers.size() + cell.Readers.size();
    // One row per end, writer or reader, plus the header. A position with two ends gives two rows,
    // and one with no ends gives none.
    EXPECT_EQ(rows.size(), 1 + ends);
    const auto has = [&rows](const std::vector<std::string>& row) {
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    };
    // A CAN end leaves the device columns empty, and a device end leaves the table columns empty.
    EXPECT_TRUE(has({"output", "2", "writer", "can", "", "", "", "", "", "", "", "", "receive", "1", "0x181",
                     R"(Set, "point")", "1"}));
    // The flags of one end are joined with "; " so they stay inside one CSV field.
    EXPECT_TRUE(has({"output", "2", "reader", "device", "1", "io-head-1", "1", "1", "Mixed 4/2", "Mixed data", "data",
                     "Map Only Data; Different Word", "", "", "", "", "0"}));
    EXPECT_TRUE(has({"input", "15", "writer", "device", "2", "io-head-2", "2", "1", "Valves", "Valve data",
                     "consumer status", "", "", "", "", "", "0"}));

    // The banks hold no names: the same rows without them.
    ASSERT_EQ(test::Run_Cli(scratch, "compile " + Project()).status, 0);
    const auto banks = Run("--csv --banks " + Shell_Quote((folder / "bin").string()));
    ASSERT_EQ(banks.status, 0) << banks.err;
    auto expected = rows;
    // The module, submodule and mnemonic columns are blanked on both sides, so every other field
    // must match what the project gave, including the station names.
    for (auto& row : expected)
        for (const std::size_t name : {8u, 9u, 15u}) row[name].clear();
    auto got = Parse_Delimited(banks.out, ',');
    for (auto& row : got)
        for (const std::size_t name : {8u, 9u, 15u}) row[name].clear();
    EXPECT_EQ(got, expected);
    // The text form from banks keeps slot and subslot numbers but prints no module or submodule
    // names.
    const auto text = Run("--banks " + Shell_Quote((folder / "bin").string()));
    EXPECT_TRUE(Contains(text.out,
                         "\n     2  io-head-1 (device 1) / slot 1 / subslot 1 / input byte 0 -> nothing  [Map "
                         "Only Data, Different Word]\n"))
        << text.out;
}

TEST_F(Cli_Map, Trace_Follows_Each_Byte_Of_A_Received_Frame)
{
    Two_Heads();
    struct Case {
        std::string args;
        int status;
        std::string out;
        std::string err;
    };
    // A frame is written as hex identifier, #, then hex data bytes. Bytes beyond the frame's data
    // are still traced, as "not in the frame". An empty data part gives "data": "" and a null
    // value. Identifier hex is matched whatever its case and printed in upper case.
    const Case cases[] = {
        {"--trace 181#1122", 0,
         "Frame 0x181, 2 data bytes: 0x11 0x22\n"
         "receive row 1 (0x181) SETPOINT, length 4:\n"
         "  byte 1 = 0x11 -> output position 2 -> io-head-1 (device 1) / slot 1 Mixed 4/2 / subslot 1 Mixed data / "
         "output byte 0\n"
         "  byte 2 = 0x22 -> no position\n"
         "  byte 3 (not in the frame) -> output position 20 -> no device\n"
         "  byte 4 (not in the frame) -> output position 5 -> io-head-1 (device 1) / slot 2 Valves / subslot 1 Valve "
         "data / output byte 0\n",
         ""},
        {"--trace 18ff0001#AABB", 0,
         "Frame 0x18FF0001, 2 data bytes: 0xAA 0xBB\n"
         "receive row 2 (0x18FF0001) STATUS, length 1:\n"
         "  byte 1 = 0xAA -> output position 12 -> io-head-2 (device 2) / slot 1 Mixed 4/2 / subslot 1 Mixed data / "
         "provider status\n",
         ""},
        {"--json --trace 18FF0001#", 0,
         R"({
    "cobid": "0x18FF0001",
    "data": "",
    "rules": [
        {
            "bytes": [
                {
                    "byte": 1,
                    "position": 12,
                    "readers": [
                        {
                            "byte": 0,
                            "device": 2,
                            "flags": [
                            ],
                            "kind": "device",
                            "module": "Mixed 4/2",
                            "role": "provider status",
                            "slot": 1,
                            "station": "io-head-2",
                            "submodule": "Mixed data",
                            "subslot": 1
                        }
                    ],
                    "value": null
                }
            ],
            "cobid": "0x18FF0001",
            "mnemonic": "STATUS",
            "row": 2,
            "table": "receive"
        }
    ]
}
)",
         ""},
        // Eight digits make a 29-bit identifier; a sent frame is not traced.
        {"--trace 00000181#11", 1, "", "No enabled receive rule takes 0x00000181 (29-bit identifier).\n"},
        {"--trace 201#11", 1, "", "No enabled receive rule takes 0x201 (11-bit identifier).\n"},
    };
    // Each case checks status, stdout and stderr exactly, so a failure case must print nothing to
    // stdout.
    for (const auto& c : cases) {
        const auto r = Run(Project() + " " + c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.out, c.out) << c.args;
        EXPECT_EQ(r.err, c.err) << c.args;
    }
}

TEST_F(Cli_Map, Html_Writes_One_Page_And_Names_The_File_It_Cannot_Write)
{
    Two_Heads();
    const auto page = scratch / "map.html";
    // --json and --html together: the JSON still goes to stdout while the page goes to the named
    // file.
    const auto r = Run(Project() + " --json --html " + Shell_Quote(page.string()));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("{\n")) << r.out;
    pugi::xml_document doc;
    // The page is loaded with an XML parser, so it must also be well-formed XML; parse_doctype
    // lets its doctype through.
    ASSERT_TRUE(doc.load_file(page.c_str(), pugi::parse_default | pugi::parse_doctype));
    EXPECT_EQ(std::string(doc.select_node("/html/head/title").node().text().get()), "Process-image map: Line 3");
    for (const char* station : {"io-head-1 (device 1)", "io-head-2 (device 2)"})
        EXPECT_TRUE(doc.select_node((std::string("//ul[@class='legend']/li[.='") + station + "']").c_str())) << station;

    const auto nowhere = scratch / "no such folder" / "map.html";
    // The parent folder does not exist. The run fails with status 1, names the path on stderr, and
    // must not create the missing folder.
    const auto failed = Run(Project() + " --html " + Shell_Quote(nowhere.string()));
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "");
    EXPECT_TRUE(Contains(failed.err, nowhere.string())) << failed.err;
    EXPECT_FALSE(std::filesystem::exists(nowhere.parent_path()));
}

TEST_F(Cli_Map, Failures_Name_The_File_And_Usage_Errors_End_With_2)
{
    // A project that does not compile.
    Write_Text(folder / "ParGen.xml", "<Par_Gen><CAN_BAUDRATE>3</Par_Gen>");
    const auto broken = Run(Project());
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.out, "");
    EXPECT_TRUE(broken.err.starts_with("ParGen.xml: ")) << broken.err;
    EXPECT_TRUE(Contains(broken.err, (folder / "ParGen.xml").string())) << broken.err;

    // Bank files that cannot be read or are no banks.
    test::Copy_Files_Writable(std::filesystem::path(CFQ_CLI_FIXTURES_DIR) / "can_project", folder);
    ASSERT_EQ(test::Run_Cli(scratch, "compile " + Project()).status, 0);
    const auto bin = folder / "bin";
    const std::string bank2 = Read_Text(bin / "bank2.bin");
    // bank2 is cut to its first 1000 bytes, which the tool must refuse as not a bank file, with
    // status 1.
    Write_Text(bin / "bank2.bin", bank2.substr(0, 1000));
    const auto cut = Run("--banks " + Shell_Quote(bin.string()));
    EXPECT_EQ(cut.status, 1);
    EXPECT_TRUE(cut.err.starts_with((bin / "bank2.bin").string() + " is not a bank file of the converter: "))
        << cut.err;
    // With bank1 removed, the error names the missing file.
    std::filesystem::remove(bin / "bank1.bin");
    const auto missing = Run("--banks " + Shell_Quote(bin.string()));
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(Contains(missing.err, (bin / "bank1.bin").string())) << missing.err;

    const std::string project = Project();
    // Each of these is a usage error and gives status 2 with the usage text on stderr and nothing
    // on stdout. The list covers: no arguments, two output forms, a project together with --banks,
    // --trace without a frame, --trace with --csv or --html, --html without a path, an unknown
    // option, two projects, and an option without a project.
    for (const std::string& args :
         {std::string(), "--json --csv " + project, project + " --banks " + Shell_Quote(bin.string()),
          project + " --trace", project + " --trace 181#11 --csv", project + " --trace 181#11 --html x.html",
          project + " --html", project + " --svg", project + " " + project, std::string("--json")}) {
        const auto r = Run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out, "") << args;
        EXPECT_TRUE(Contains(r.err, "Usage: cfq4410-cli map ")) << args << "\n" << r.err;
    }
    // 'G' is not a hex digit. A bad frame is a usage error (status 2), not a failed mapping.
    const auto bad_frame = Run(project + " --trace 18G#00");
    EXPECT_EQ(bad_frame.status, 2);
    EXPECT_TRUE(bad_frame.err.starts_with("Not a CAN data frame: 18G#00 ")) << bad_frame.err;
    const auto no_folder = Run(Shell_Quote((scratch / "nothing").string()));
    EXPECT_EQ(no_folder.status, 2);
    // A missing project folder gets this exact one-line message.
    EXPECT_EQ(no_folder.err, "Not a project folder: " + (scratch / "nothing").string() + "\n");
}

}  // namespace
}  // namespace cfq
