// The compile and inspect commands, run as a script would run them: the
// program itself, no display, on a temporary project folder.
#include "cli/cli_run_support.h"
#include "core/image/compile_image.h"
#include "core/image/device_project.h"
#include "core/shell/project_lock.h"
#include "support/killed_write.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace cfq {
namespace {

using test::Read_Text;
using test::Temp_Folder;
using test::Write_Text;

using Run_Result = test::Cli_Run;

// Project paths contain a blank (My Project), so every path goes through the platform's shell
// quoting to reach the tool as one argument.
std::string Quote(const std::string& s) { return test::Shell_Quote(s); }

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// scratch takes the tool's output files and any hand-made bank files; root holds the project
// folder and the CSV, so the two never mix.
class Cli_Compile : public ::testing::Test {
protected:
    // At the start only the empty project folder exists; each test writes the files it needs, and
    // a compile of the empty folder succeeds.
    Cli_Compile() { std::filesystem::create_directory(project); }

    Run_Result Run(const std::string& args) { return test::Run_Cli(scratch, args); }

    Temp_Folder scratch;
    Temp_Folder root;
    std::filesystem::path project = root / "My Project";
};

TEST_F(Cli_Compile, CompilesAProjectIntoTheBinFolderAndInspectsBothBanks)
{
    // Gateway enabled, station name plc and baud rate code 7, which the inspect below reports as
    // 500000 bit/s.
    Write_Text(
        project / "ParGen.xml",
        "<Par_Gen><PROFINET_Master_IP1>10</PROFINET_Master_IP1><PROFINET_Master_EN_GAT>1</PROFINET_Master_EN_GAT>"
        "<PROFINET_Master_NAME_STA>plc</PROFINET_Master_NAME_STA><CAN_BAUDRATE>7</CAN_BAUDRATE></Par_Gen>");
    // One receive row (11-bit 0x181, two bytes from positions 0 and 1, 500 ms timeout) and one
    // send row (29-bit 0x100, one byte from position 10, sent on command and every 100 ms); they
    // become bank 2 entries 0 and 1.
    Write_Text(project / "CAN_Rec_Frames.xml",
               "<Receive_Frames><row Enable=\"Y\" COBID=\"0x181\" CAN_Type=\"2.0A (11 bits)\" Dim=\"2\" "
               "TimeOut=\"500\" Byte1=\"0\" Byte2=\"1\"/></Receive_Frames>");
    Write_Text(project / "CAN_Send_Frames.xml",
               "<Transmit_Frames><row Enable=\"Y\" COBID=\"0x100\" CAN_Type=\"2.0B (29 bits)\" Dim=\"1\" "
               "OnChange=\"N\" OnCMD=\"Y\" OnTimer=\"Y\" Time=\"100\" Byte1=\"10\"/></Transmit_Frames>");

    const Run_Result compile = Run("compile " + Quote(project.string()));
    ASSERT_EQ(compile.status, 0) << compile.err;
    // Without devices the frames' bytes go nowhere, and the compile says so.
    EXPECT_EQ(compile.err,
              "Warning: Receive row 1 (0x181): no device reads the output positions it writes (byte: position 1: 0, "
              "2: 1).\nWarning: Send row 1 (0x00000100): no device fills the input positions it reads, so it always "
              "sends 0 there (byte: position 1: 10).\n");
    EXPECT_TRUE(Contains(compile.out, "2048 bytes")) << compile.out;
    EXPECT_TRUE(Contains(compile.out, "33904 bytes")) << compile.out;
    EXPECT_TRUE(Contains(compile.out, "2 CAN entries")) << compile.out;
    EXPECT_TRUE(Contains(compile.out, "0 devices compiled")) << compile.out;
    // Standard output is a single summary line; the warnings went to standard error.
    EXPECT_EQ(std::count(compile.out.begin(), compile.out.end(), '\n'), 1);
    // file_size checks the files on disk, not just the sizes the summary printed.
    EXPECT_EQ(std::filesystem::file_size(project / "bin" / "bank1.bin"), 2048u);
    EXPECT_EQ(std::filesystem::file_size(project / "bin" / "bank2.bin"), 33904u);

    const Run_Result bank1 = Run("inspect " + Quote((project / "bin" / "bank1.bin").string()));
    ASSERT_EQ(bank1.status, 0) << bank1.err;
    // Bank 1 fields in text form, together with the CAN table and device section addresses it
    // points to; (matches) is the checksum line.
    for (const char* line : {"500000 bit/s", "10.168.0.10", "255.255.255.0", "default gateway:         192.168.0.1",
                             "\"plc\"", "CAN entries in use:      2", "0x00050000", "0x00058000", "(matches)"})
        EXPECT_TRUE(Contains(bank1.out, line)) << line << "\n" << bank1.out;

    const Run_Result bank2 = Run("inspect " + Quote((project / "bin" / "bank2.bin").string()));
    ASSERT_EQ(bank2.status, 0) << bank2.err;
    // Each entry has eight positions, and unused ones show as -. The send id is printed 0x100 here
    // but 0x00000100 in the compile warning.
    for (const char* line :
         {"2 of 1024 entries in use",
          "entry 0: received, id 0x181 (11-bit), length 2, timeout 500 ms, positions 0 1 - - - - - -",
          "entry 1: sent, id 0x100 (29-bit), length 1, period 100 ms, triggers on-timer on-command, "
          "positions 10 - - - - - - -",
          "rule table 0x00058010, parameter table 0x00058380, expected-submodule table 0x000583D0, "
          "IOCR table 0x00058420",
          "device 9: empty"})
        EXPECT_TRUE(Contains(bank2.out, line)) << line << "\n" << bank2.out;

    // --json is accepted before the path here and after it below.
    const Run_Result json1 = Run("inspect --json " + Quote((project / "bin" / "bank1.bin").string()));
    ASSERT_EQ(json1.status, 0) << json1.err;
    for (const char* part :
         {"\"station_name\": \"plc\"", "\"gateway\": \"192.168.0.1\"", "\"can_baudrate\": 500000", "\"matches\": true"})
        EXPECT_TRUE(Contains(json1.out, part)) << part << "\n" << json1.out;
    const Run_Result json2 = Run("inspect " + Quote((project / "bin" / "bank2.bin").string()) + " --json");
    ASSERT_EQ(json2.status, 0) << json2.err;
    // JSON numbers are decimal: identifier 256 is 0x100, and iocr_table 361504 is the IOCR table
    // address 0x00058420 from the text output.
    for (const char* part :
         {"\"can_entries_in_use\": 2", "\"identifier\": 256", "\"format\": \"29-bit\"", "\"iocr_table\": 361504"})
        EXPECT_TRUE(Contains(json2.out, part)) << part << "\n" << json2.out;

    // The project folder itself: both banks of its bin folder, bank 1 first.
    const Run_Result both = Run("inspect " + Quote(project.string()));
    ASSERT_EQ(both.status, 0) << both.err;
    // The folder output must equal the two single-bank outputs exactly, each placed after a "==
    // path ==" header.
    EXPECT_EQ(both.out, "== " + (project / "bin" / "bank1.bin").string() + " ==\n" + bank1.out +
                            "== " + (project / "bin" / "bank2.bin").string() + " ==\n" + bank2.out);
    const Run_Result both_json = Run("inspect --json " + Quote(project.string()));
    ASSERT_EQ(both_json.status, 0) << both_json.err;
    // The JSON form puts both banks into one document, under bank1 and bank2.
    EXPECT_TRUE(Contains(both_json.out, "\"bank1\": {")) << both_json.out;
    EXPECT_TRUE(Contains(both_json.out, "\"bank2\": {")) << both_json.out;
    EXPECT_TRUE(Contains(both_json.out, "\"can_entries_in_use\": 2")) << both_json.out;
}

// The whole JSON document of a bank 1, as a script reads it: members in key
// order, four blanks per level, texts escaped, no gateway as null.
TEST_F(Cli_Compile, WritingCommandsRefuseAProjectAnotherProgramHoldsUnlessForced)
{
    // A CSV with CR LF line ends, a header and one row, used by the import command below.
    Write_Text(root / "rows.csv", "COBID,Dim\r\n0x181,1\r\n");
    const std::string folder = Quote(project.string());
    // This test process takes the project lock, so the tool started below finds it held by another
    // process; the refusal text names cfq4410 and this process's id.
    auto held = Lock_Project(project, "cfq4410");
    ASSERT_TRUE(held.lock.Held());
    const std::string holder = "is open for writing in cfq4410 (process " + std::to_string(::getpid()) + ")";
    // Both writing commands are refused with status 2 before anything is written: no bin folder
    // appears, and the import leaves no CAN_Rec_Frames.xml.
    for (const std::string& command :
         {"compile " + folder, "can import " + folder + " receive " + Quote((root / "rows.csv").string())}) {
        SCOPED_TRACE(command);
        const Run_Result refused = Run(command);
        EXPECT_EQ(refused.status, 2);
        EXPECT_TRUE(Contains(refused.err, holder)) << refused.err;
        EXPECT_TRUE(Contains(refused.err, "Nothing was changed; --force writes all the same.")) << refused.err;
    }
    EXPECT_FALSE(std::filesystem::exists(project / "bin"));
    EXPECT_FALSE(std::filesystem::exists(project / "CAN_Rec_Frames.xml"));
    // Reading is never refused; --force writes all the same.
    EXPECT_EQ(Run("check " + folder).status, 0);
    // --force goes before the command name, and it compiles while this process still holds the
    // lock.
    EXPECT_EQ(Run("--force compile " + folder).status, 0);
    EXPECT_TRUE(std::filesystem::exists(project / "bin" / "bank1.bin"));

    // Once this process releases the lock, the same import succeeds without --force.
    held.lock.Release();
    const Run_Result imported = Run("can import " + folder + " receive " + Quote((root / "rows.csv").string()));
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_FALSE(std::filesystem::exists(project / kProject_Lock_File_Name));  // the command let go of it
}

TEST_F(Cli_Compile, InspectJsonOfBank1IsTheWholeIndentedDocument)
{
    struct Case {
        const char* gateway_enable;
        const char* gateway_json;
    };
    for (const Case c : {Case{"1", "\"192.168.0.1\""}, Case{"0", "null"}}) {
        Write_Text(project / "ParGen.xml", std::string("<Par_Gen><PROFINET_Master_IP1>10</PROFINET_Master_IP1>"
                                                       "<PROFINET_Master_EN_GAT>") +
                                               c.gateway_enable +
                                               "</PROFINET_Master_EN_GAT><PROFINET_Master_NAME_STA>pl\"c\\"
                                               "</PROFINET_Master_NAME_STA><CAN_BAUDRATE>7</CAN_BAUDRATE></Par_Gen>");
        // Each pass compiles over the banks that the previous pass wrote.
        ASSERT_EQ(Run("compile " + Quote(project.string())).status, 0);
        const auto bank1 = project / "bin" / "bank1.bin";
        // The checksum: the sum of the bytes before its own four.
        const std::string bytes = Read_Text(bank1);
        ASSERT_EQ(bytes.size(), 2048u);
        // The sum is taken as uint32 over bytes 0 to 2043; it is at most 2044 × 255 = 521220, so
        // it never wraps.
        std::uint32_t sum = 0;
        for (std::size_t i = 0; i < 2044; ++i) sum += static_cast<unsigned char>(bytes[i]);
        const std::string checksum = std::to_string(sum);

        const Run_Result json = Run("inspect --json " + Quote(bank1.string()));
        ASSERT_EQ(json.status, 0) << json.err;
        // Members come in key order with four blanks per level. The addresses 0x50000 and 0x58000
        // appear as decimal 327680 and 360448. This project has no CAN rows, so can_entries is 0.
        EXPECT_EQ(json.out,
                  "{\n"
                  "    \"bank\": 1,\n"
                  "    \"can_baudrate\": 500000,\n"
                  "    \"can_entries\": 0,\n"
                  "    \"can_table_address\": " +
                      std::to_string(0x50000) +
                      ",\n"
                      "    \"checksum\": {\n"
                      "        \"computed\": " +
                      checksum +
                      ",\n"
                      "        \"matches\": true,\n"
                      "        \"stored\": " +
                      checksum +
                      "\n"
                      "    },\n"
                      "    \"device_count\": 0,\n"
                      "    \"device_section_address\": " +
                      std::to_string(0x58000) +
                      ",\n"
                      "    \"gateway\": " +
                      c.gateway_json +
                      ",\n"
                      "    \"ip_address\": \"10.168.0.10\",\n"
                      "    \"profinet_input_length\": 0,\n"
                      "    \"profinet_output_length\": 0,\n"
                      "    \"size\": 2048,\n"
                      "    \"station_name\": \"pl\\\"c\\\\\",\n"
                      "    \"subnet_mask\": \"255.255.255.0\"\n"
                      "}\n");
    }
}

// A device whose GSDML file gone.xml is not in the project: compile still succeeds, warns on
// standard error with the device number, station name and file, and leaves the device out, giving
// 0 devices compiled.
TEST_F(Cli_Compile, CompileWarningsGoToStandardError)
{
    Write_Text(project / "PROFINET_Master_Network.xml",
               "<PROFINET_Master_Network><Network>"
               "<Device GSDML_FileName=\"gone.xml\" NameOfStation=\"io-gone\" DeviceName=\"Head\"/>"
               "</Network></PROFINET_Master_Network>");
    const Run_Result r = Run("compile " + Quote(project.string()));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Contains(r.err, "Warning: Device 1 (io-gone)")) << r.err;
    EXPECT_TRUE(Contains(r.err, "gone.xml")) << r.err;
    EXPECT_FALSE(Contains(r.out, "Warning")) << r.out;
    EXPECT_TRUE(Contains(r.out, "0 devices compiled")) << r.out;
}

// Two devices share the description head.xml. The compile note numbers devices from 1 (io-1 is
// device 1), while inspect numbers bank 2 devices from 0, so its device 1 is io-2. The text also
// reports the device count read from bank 1 beside it.
TEST_F(Cli_Compile, InspectDecodesTheDeviceSectionFieldByField)
{
    std::filesystem::create_directories(project / "GSDML");
    Write_Text(project / "GSDML" / "head.xml", test::Description());
    Write_Text(project / "PROFINET_Master_Network.xml",
               "<PROFINET_Master_Network><Network>" + test::Device("head.xml", 1, "0x7F", "0") +
                   test::Device("head.xml", 2, "1", "1") + "</Network></PROFINET_Master_Network>");
    const Run_Result compile = Run("compile " + Quote(project.string()));
    ASSERT_EQ(compile.status, 0) << compile.err;
    // Only notes: the devices' inputs go into no CAN frame.
    EXPECT_FALSE(Contains(compile.err, "Warning")) << compile.err;
    EXPECT_TRUE(Contains(compile.err, "Note: io-1 (device 1) / slot 1 M8 / subslot 1 SM8: input data bytes 0 to 7"))
        << compile.err;

    const Run_Result text = Run("inspect " + Quote((project / "bin" / "bank2.bin").string()));
    ASSERT_EQ(text.status, 0) << text.err;
    // data 01 7F is the first device's record: the constant byte 01, then P = 0x7F.
    for (const char* line :
         {"device 1: 192.168.0.12 \"io-2\", input 9 bytes, output 1 bytes, time poll 0x00020020, options 0x1",
          "start 0, quantity 9, offset 9, options 0x0", "len 2, API 0x0, slot 1, subslot 0x1, index 0x64", "data 01 7F",
          "API 0x0, slot 0, module ident 0x80000001, module properties 0x0, submodules 0",
          "API 0x0, slot 1, module ident 0x00000010, module properties 0x0, submodules 1",
          "subslot 0x1, submodule ident 0x00000005, properties 0x1, input 8 bytes (IOCS 1, IOPS 1)",
          "data objects (slot/subslot@frame offset): 1/0x1@0\n            consumer statuses: none",
          "bank 1 beside it: 2 devices compiled"})
        EXPECT_TRUE(Contains(text.out, line)) << line << "\n" << text.out;

    const Run_Result json = Run("inspect --json " + Quote((project / "bin" / "bank2.bin").string()));
    ASSERT_EQ(json.status, 0) << json.err;
    // module_ident_number 2147483649 is the decimal form of the 0x80000001 in the text output.
    for (const char* part : {"\"module_ident_number\": 2147483649", "\"ident_number\": 5", "\"frame_offset\": 0",
                             "\"bank1_device_count\": 2", "\"data_descriptions\": ["})
        EXPECT_TRUE(Contains(json.out, part)) << part << "\n" << json.out;
}

// A value of 300 for the Unsigned8 parameter P, whose range is 0..255. Compile treats it as a
// warning and still writes the banks; check shows the same text and still exits 0.
TEST_F(Cli_Compile, AValueOutsideItsTypeIsWrittenAsBeforeAndNamedByCompileAndCheck)
{
    std::filesystem::create_directories(project / "GSDML");
    Write_Text(project / "GSDML" / "head.xml", test::Description());
    Write_Text(project / "PROFINET_Master_Network.xml", "<PROFINET_Master_Network><Network>" +
                                                            test::Device("head.xml", 1, "300", "0") +
                                                            "</Network></PROFINET_Master_Network>");
    const std::string warning =
        "Device 1 (io-1), slot 1, subslot 1, record index 100: the value \"300\" of the "
        "parameter \"P\" is outside the range 0..255 of Unsigned8";
    const Run_Result compile = Run("compile " + Quote(project.string()));
    ASSERT_EQ(compile.status, 0) << compile.err;
    EXPECT_TRUE(Contains(compile.err, warning)) << compile.err;

    // The Unsigned8 at offset 1 after the constant byte 1: 300 leaves 0x2C.
    const Run_Result text = Run("inspect " + Quote((project / "bin" / "bank2.bin").string()));
    // 300 − 256 = 44 = 0x2C.
    EXPECT_TRUE(Contains(text.out, "data 01 2C")) << text.out;

    const Run_Result check = Run("check " + Quote(project.string()));
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_TRUE(Contains(check.out, warning)) << check.out;
}

TEST_F(Cli_Compile, DevicesTheConverterCannotFindAreErrorsOfCheckAndCompileNamingEach)
{
    std::filesystem::create_directories(project / "GSDML");
    Write_Text(project / "GSDML" / "head.xml", test::Description());
    // Replaces the first occurrence of from in the device XML. from must occur: find would
    // otherwise give npos, and replace then throws std::out_of_range.
    const auto with = [](std::string device, const std::string& from, const std::string& to) {
        device.replace(device.find(from), from.size(), to);
        return device;
    };
    // Device 1 gets an address with a blank inside and device 2 an upper-case name with a blank;
    // device 3 stays as the helper makes it and must add no error.
    Write_Text(project / "PROFINET_Master_Network.xml",
               "<PROFINET_Master_Network><Network>" +
                   with(test::Device("head.xml", 1, "1", "0"), "192.168.0.11", "192.168.1 .5") +
                   with(test::Device("head.xml", 2, "1", "0"), "io-2", "IO 2") + test::Device("head.xml", 3, "1", "0") +
                   "</Network></PROFINET_Master_Network>");
    const std::string address =
        "Device 1 (io-1): the IP address \"192.168.1 .5\" is not four decimal numbers from 0 to 255 separated by dots.";
    const std::string name = "Device 2 (IO 2): the name of station \"IO 2\" may hold only lower-case letters";

    const Run_Result check = Run("check " + Quote(project.string()));
    // check exits 1 on errors and counts exactly the two bad devices.
    EXPECT_EQ(check.status, 1);
    EXPECT_TRUE(Contains(check.out, "error: PROFINET_Master_Network.xml: " + address)) << check.out;
    EXPECT_TRUE(Contains(check.out, name)) << check.out;
    EXPECT_TRUE(Contains(check.out, ": 2 errors, ")) << check.out;

    const Run_Result compile = Run("compile " + Quote(project.string()));
    // compile fails on the same error and writes no bank 2.
    EXPECT_NE(compile.status, 0);
    EXPECT_TRUE(Contains(compile.err, address)) << compile.err;
    EXPECT_FALSE(std::filesystem::exists(project / "bin" / "bank2.bin"));
}

TEST_F(Cli_Compile, EveryWarningOfTheCompileIsAWarningOfTheCheckAboutItsFile)
{
    std::filesystem::create_directories(project / "GSDML");
    Write_Text(project / "GSDML" / "head.xml", test::Description());
    // Three devices, each with something to warn about: a value out of range, a missing GSDML
    // file, and a value that is not a number.
    Write_Text(project / "PROFINET_Master_Network.xml",
               "<PROFINET_Master_Network><Network>" + test::Device("head.xml", 1, "300", "0") +
                   test::Device("gone.xml", 2, "1", "0") + test::Device("head.xml", 3, "abc", "0") +
                   "</Network></PROFINET_Master_Network>");
    const Run_Result compile = Run("compile " + Quote(project.string()));
    ASSERT_EQ(compile.status, 0) << compile.err;
    const Run_Result check = Run("check " + Quote(project.string()));
    std::istringstream lines(compile.err);
    int warnings = 0;
    // Each stderr line is either a note or a warning. substr(6) and substr(9) cut off "Note: " and
    // "Warning: ", and check must show the rest after its lower-case prefix and the file name. Any
    // other line stops the test.
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("Note: ")) {
            EXPECT_TRUE(Contains(check.out, "note: PROFINET_Master_Network.xml: " + line.substr(6) + "\n")) << line;
            continue;
        }
        ASSERT_TRUE(line.starts_with("Warning: ")) << line;
        ++warnings;
        EXPECT_TRUE(Contains(check.out, "warning: PROFINET_Master_Network.xml: " + line.substr(9) + "\n"))
            << line << "\n"
            << check.out;
    }
    EXPECT_EQ(warnings, 3);
}

// An empty project compiles first. A ParGen.xml whose CAN_BAUDRATE element is never closed must
// then fail the next compile without touching the banks already in bin.
TEST_F(Cli_Compile, MalformedProjectFileFailsAndLeavesTheEarlierBanks)
{
    ASSERT_EQ(Run("compile " + Quote(project.string())).status, 0);
    const std::string bank1 = Read_Text(project / "bin" / "bank1.bin");
    const std::string bank2 = Read_Text(project / "bin" / "bank2.bin");

    Write_Text(project / "ParGen.xml", "<Par_Gen><CAN_BAUDRATE>3</Par_Gen>");
    const Run_Result r = Run("compile " + Quote(project.string()));
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_TRUE(Contains(r.err, (project / "ParGen.xml").string())) << r.err;
    // The banks are compared byte for byte with the copies taken before the failed compile.
    EXPECT_EQ(Read_Text(project / "bin" / "bank1.bin"), bank1);
    EXPECT_EQ(Read_Text(project / "bin" / "bank2.bin"), bank2);
}

TEST_F(Cli_Compile, MissingProjectFolderOrUnwritableBankFails)
{
    // A missing project folder is an error, and compile does not create it.
    const Run_Result missing = Run("compile " + Quote((root / "nothing here").string()));
    EXPECT_NE(missing.status, 0);
    EXPECT_FALSE(missing.err.empty());
    EXPECT_FALSE(std::filesystem::exists(root / "nothing here"));

    // A plain file named bin stands where the bank folder goes, so writing bank1.bin fails and the
    // message names it.
    Write_Text(project / "bin", "not a folder");
    const Run_Result unwritable = Run("compile " + Quote(project.string()));
    EXPECT_NE(unwritable.status, 0);
    EXPECT_TRUE(Contains(unwritable.err, "bank1.bin")) << unwritable.err;
}

#if !defined(_WIN32)
TEST_F(Cli_Compile, InspectRefusesAPipeByNameAndReportsAPairWhoseWriteWasInterrupted)
{
    // A named pipe called bank1.bin, which inspect must reject as not a regular file, with status
    // 1.
    const auto fifo = scratch / "bank1.bin";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const Run_Result pipe = Run("inspect " + Quote(fifo.string()));
    EXPECT_EQ(pipe.status, 1);
    EXPECT_TRUE(Contains(pipe.err, fifo.string() + " is not a regular file")) << pipe.err;

    ASSERT_EQ(Run("compile " + Quote(project.string())).status, 0);
    const auto input = TCompile_Input::For_Project(project);
    // A frame changes both banks (the frame count lies in bank 1).
    Write_Text(project / "CAN_Rec_Frames.xml",
               "<Receive_Frames><row Enable=\"Y\" COBID=\"0x181\" CAN_Type=\"2.0A (11 bits)\" Dim=\"1\" "
               "TimeOut=\"0\" Byte1=\"0\"/></Receive_Frames>");
    const TCompile_Result changed = Compile_Image(input);
    ASSERT_TRUE(changed.Ok()) << changed.Error;
    // The new banks are written with the write cut off at the rename of bank2.bin. Inspect of
    // either bank must then exit 1 and report that they do not belong together, yet still print
    // the bank.
    ASSERT_TRUE(test::Write_Banks_Killed_At(*changed.Banks, input.Files, Save_Step::Rename, "bank2.bin", 1));
    for (const char* bank : {"bank1.bin", "bank2.bin"}) {
        const Run_Result r = Run("inspect " + Quote((project / "bin" / bank).string()));
        EXPECT_EQ(r.status, 1) << bank;
        EXPECT_TRUE(Contains(r.err, "do not belong together")) << r.err;
        EXPECT_FALSE(r.out.empty()) << "the bank is still shown";
    }
    // A new compile mends the pair.
    ASSERT_EQ(Run("compile " + Quote(project.string())).status, 0);
    EXPECT_EQ(Run("inspect " + Quote((project / "bin" / "bank1.bin").string())).status, 0);
}
#endif

TEST_F(Cli_Compile, InspectRefusesFilesThatAreNotBanks)
{
    ASSERT_EQ(Run("compile " + Quote(project.string())).status, 0);
    const auto bank1 = project / "bin" / "bank1.bin";
    const auto bank2 = project / "bin" / "bank2.bin";
    std::string bytes = Read_Text(bank1);

    // A changed byte: the checksum no longer matches.
    bytes[0x28] = static_cast<char>(bytes[0x28] + 1);
    // inspect still prints the bank, marks the checksum DOES NOT MATCH, and exits non-zero.
    Write_Text(scratch / "changed.bin", bytes);
    const Run_Result changed = Run("inspect " + Quote((scratch / "changed.bin").string()));
    EXPECT_NE(changed.status, 0);
    EXPECT_TRUE(Contains(changed.err, "checksum")) << changed.err;
    EXPECT_TRUE(Contains(changed.out, "DOES NOT MATCH")) << changed.out;

    // Wrong sizes.
    Write_Text(scratch / "short.bin", bytes.substr(0, 2047));
    // One byte short of 2048: rejected as the wrong size, with nothing on standard output.
    const Run_Result short_file = Run("inspect " + Quote((scratch / "short.bin").string()));
    EXPECT_NE(short_file.status, 0);
    EXPECT_TRUE(Contains(short_file.err, "wrong size")) << short_file.err;
    EXPECT_TRUE(short_file.out.empty());
    // Bank 2 plus one byte is refused in the same way, with no output.
    Write_Text(scratch / "long.bin", Read_Text(bank2) + "x");
    const Run_Result long_file = Run("inspect " + Quote((scratch / "long.bin").string()));
    EXPECT_NE(long_file.status, 0);
    EXPECT_TRUE(long_file.out.empty());

    // A folder instead of a file.
    const Run_Result folder = Run("inspect " + Quote((project / "bin").string()));
    // inspect of bin itself looks for bin/bank1.bin and bin/bank2.bin inside it, finds neither,
    // and names the folder in the error.
    EXPECT_NE(folder.status, 0);
    EXPECT_TRUE(Contains(folder.err,
                         (project / "bin").string() + ": a folder without bank files (bin/bank1.bin, bin/bank2.bin)"))
        << folder.err;
    EXPECT_TRUE(folder.out.empty());

    // A device section address that is not where the layout puts it.
    std::string section = Read_Text(bank2);
    // One byte of bank 2 is changed; the check against the layout names the parameter table, and
    // nothing is printed.
    section[0x8004] = 0x11;
    Write_Text(scratch / "moved.bin", section);
    const Run_Result moved = Run("inspect " + Quote((scratch / "moved.bin").string()));
    EXPECT_NE(moved.status, 0);
    EXPECT_TRUE(Contains(moved.err, "parameter table")) << moved.err;
    EXPECT_TRUE(moved.out.empty());
}

}  // namespace
}  // namespace cfq
