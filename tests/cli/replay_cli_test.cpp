// The replay command, run as a script would run it: a log and an input
// timeline through a compiled project's banks, the files it writes, its
// summary as text and JSON, the warning for banks older than the project, and
// the exit status of each failure.
#include "cli/cli_run_support.h"

#include "core/project/map_project.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace cfq {
namespace {

using test::Frame_Row;
using test::Head_Device;
using test::Read_Text;
using test::Shell_Quote;
using test::Write_Text;

// Substring test, so each summary line can be checked without depending on the order of the lines
// or on the text around them.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Fixture that writes a one-device project into the folder from Map_Project_Folder, compiles it,
// and puts a CAN log and an input timeline into scratch. Each test then runs replay against the
// compiled banks.
class Cli_Replay : public ::testing::Test, protected test::Map_Project_Folder {
protected:
    void SetUp() override
    {
        Write_Network(Head_Device(1));
        // One receive row for 0x181 with a 1000 ms time-out, and one send row for 0x201 that is
        // sent on change. Both have Dim 2.
        Write_CAN({Frame_Row("0x181", 2, {"2", "3"}, R"(TimeOut="1000")")},
                  {Frame_Row("0x201", 2, {"2", "3"}, R"(OnChange="Y")")});
        // ASSERT in SetUp stops the test here if compiling fails, because replay needs the banks
        // under folder/bin.
        ASSERT_EQ(test::Run_Cli(scratch, "compile " + Quoted(folder)).status, 0);
        Write_Text(scratch.path() / "bus.log",
                   "(5.000000) can0 181#0102\n"
                   "(5.500000) can0 181#0102\n"
                   "(7.500000) can0 181##1\n"
                   "(7.600000) can0 7E0#00\n");
        // One input at 0.5 s for device 1, slot 1, subslot 1. With Dim 2 the send row takes the
        // first two bytes, giving frame 201#0A0B at 0.5 s.
        Write_Text(scratch.path() / "inputs.csv", "time,device,slot,subslot,data\n0.5,1,1,1,0A 0B 0C 0D\n");
    }

    // Quotes the path so it reaches the CLI as one argument through the shell.
    static std::string Quoted(const std::filesystem::path& p) { return Shell_Quote(p.string()); }
    test::Cli_Run Run(const std::string& args)
    {
        return test::Run_Cli(scratch, "replay " + Quoted(folder) + " " + args);
    }
    // Points --can, --inputs and --out into scratch. outputs.csv and sent.log are written under
    // the out folder.
    std::string Files() const
    {
        return "--can " + Quoted(scratch.path() / "bus.log") + " --inputs " + Quoted(scratch.path() / "inputs.csv") +
               " --out " + Quoted(scratch.path() / "out");
    }

    test::Temp_Folder scratch;
};

TEST_F(Cli_Replay, Writes_Outputs_And_Sent_Frames_And_Prints_The_Summary)
{
    // --interface names the interface written on each line of sent.log.
    const auto r = Run(Files() + " --interface vcan0");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Rows end in CRLF. Only the 5.0 s frame counts as an output change: the 5.5 s frame carries
    // the same bytes 01 02, so exactly one change is written.
    EXPECT_EQ(Read_Text(scratch.path() / "out" / "outputs.csv"),
              "time,device,station,slot,subslot,data\r\n5.000000,1,io-head-1,1,1,01 02\r\n");
    // The timestamp is zero-padded to ten integer digits with six decimals.
    EXPECT_EQ(Read_Text(scratch.path() / "out" / "sent.log"), "(0000000000.500000) vcan0 201#0A0B\n");
    const std::string log = (scratch.path() / "bus.log").string();
    for (const std::string& line : std::vector<std::string>{
             log + ": 4 lines read, 3 used, 1 skipped\n",
             "remote frames: 0, error frames: 0 (recognised; they carry no data); CAN FD frames skipped: 1\n",
             "  line 3: a CAN FD frame, skipped (the converter's CAN side carries classic frames)\n",
             "  receive row 1 (0x181): 2 frames\n", "  frames matching no rule: 0x7E0 (1)\n",
             "  6.500000 s: receive row 1 (0x181) has had no frame for its time-out of 1000 ms\n",
             "  send row 1 (0x201): 1 frame sent\n", "1 output change written to ", "1 frame written to "})
        EXPECT_TRUE(Contains(r.out, line)) << line << "\n" << r.out;

    // Second run without --interface. It only checks that the JSON carries the time-out list, the
    // 6.5 s time, the sent count and the FD count.
    const auto json = Run(Files() + " --json");
    ASSERT_EQ(json.status, 0) << json.err;
    for (const std::string part : {R"("timeouts": [)", R"("time": "6.500000")", R"("sent_frames": 1)", R"("fd": 1)"})
        EXPECT_TRUE(Contains(json.out, part)) << part << "\n" << json.out;
}

TEST_F(Cli_Replay, Warns_When_A_Project_File_Is_Newer_Than_The_Banks)
{
    // Right after compiling, no file is newer than the banks, so nothing goes to stderr.
    EXPECT_EQ(Run(Files()).err, "");
    const auto file = folder / "CAN_Send_Frames.xml";
    // Moves the send table 5 s past bank2.bin's time, so it is newer whatever the file system's
    // time resolution is.
    std::filesystem::last_write_time(
        file, std::filesystem::last_write_time(folder / "bin" / "bank2.bin") + std::chrono::seconds(5));
    const auto r = Run(Files());
    EXPECT_EQ(r.status, 0) << r.err;
    // The warning only goes to stderr. The replay still succeeds with status 0.
    EXPECT_EQ(r.err, "warning: CAN_Send_Frames.xml is newer than the banks in " + (folder / "bin").string() +
                         ": compile the project again to replay what it holds now\n");
}

TEST_F(Cli_Replay, Refuses_Usage_Missing_Banks_And_Files_That_Cannot_Be_Read)
{
    EXPECT_EQ(Run("").status, 2);                                // neither --can nor --inputs
    EXPECT_EQ(Run(Files() + " --until soon").status, 2);         // not seconds
    EXPECT_EQ(Run(Files() + " --interface 'can 0'").status, 2);  // not an interface name
    // A log that cannot be read gives status 1, not the usage status 2, and the message names the
    // file.
    const auto missing = Run("--can " + Quoted(scratch.path() / "none.log"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(Contains(missing.err, "none.log")) << missing.err;
    // The --banks folder is scratch, which holds no bank files, so the run fails with status 1.
    const auto no_banks = Run(Files() + " --banks " + Quoted(scratch.path()));
    EXPECT_EQ(no_banks.status, 1);
    EXPECT_TRUE(Contains(no_banks.err, "holds no bank files")) << no_banks.err;
}

}  // namespace
}  // namespace cfq
