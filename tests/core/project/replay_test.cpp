// The dry run over a project's map: received frames into the devices' output
// data (shorter frames, frames writing the same bytes, time-outs, frames no
// rule takes), device inputs over time into sent frames (on change, on timer),
// and the round trip of one project's sent frames into another's receive rules.
#include "core/image/replay.h"

#include "core/messages/message_numbers.h"
#include "core/project/map_project.h"
#include "core/project/project_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace cfq {
namespace {

using test::Frame_Row;
using test::Head_Device;

// Head 1: slot 1 MIX reads output positions 2 and 3 (Setpoint), slot 2 OUT2
// reads 5 and 6 (Valve); MIX fills input positions 2 to 5 (Speed, Torque).
class Replay : public ::testing::Test, protected test::Map_Project_Folder {
protected:
    // Maps the shared project folder with the English catalog on each call, so a test that
    // rewrites the CAN files and calls this again gets a replay of the new rules. If mapping
    // fails, the expectation reports the compile error, and the replay is built over an empty map
    // so the test goes on instead of dereferencing nothing.
    TReplay Of_Project() const
    {
        auto mapped = project::Map_Project(folder, english);
        EXPECT_TRUE(mapped.Map) << mapped.Compile.Error;
        return TReplay(mapped.Map ? *mapped.Map : TImage_Map{});
    }

    TMessage_Catalog english;
};

TEST_F(Replay, Received_Frames_Give_A_Line_Per_Changed_Submodule_And_Count_Short_Frames_Time_Outs_And_Strangers)
{
    Write_Network(Head_Device(1));
    // The first list holds receive rows and the second holds send rows. The 4-byte frame 0x181
    // puts its bytes at output positions 2, 3, 5 and 6, which are Setpoint and then Valve, and it
    // times out after 100 ms. Row 0x182 takes one byte into position 2 and never appears in the
    // log.
    Write_CAN({Frame_Row("0x181", 4, {"2", "3", "5", "6"}, R"(TimeOut="100")"), Frame_Row("0x182", 1, {"2"})}, {});
    const auto replay = Of_Project();
    const std::string log =
        "(10.000000) can0 181#11223344\n"  // both submodules change
        "(10.050000) can0 181#11223344\n"  // the same bytes again: no line
        "(10.100000) can0 181#1122\n"      // shorter: Valve keeps 33 44
        "(10.150000) can0 181#55\n"        // shorter: Setpoint byte 0 only
        "(10.400000) can0 300#00\n"        // no rule; 0x181 timed out at 10.25
        "(10.450000) can0 181#55220000\n"
        "(10.500000) can0 300#01\n";
    TReplay_Result r;
    // Trace: at 10.00 both submodules change from zero. 10.05 repeats the same bytes. At 10.10
    // bytes 11 22 land unchanged. At 10.15 only position 2 becomes 55. The last 0x181 at 10.15
    // plus 100 ms gives the time-out at 10.25, before 0x300 at 10.40. At 10.45 only Valve changes,
    // so there are four changes in all.
    replay.Replay_Log(log, {}, r);
    EXPECT_EQ(r.Outputs_Csv,
              "time,device,station,slot,subslot,data\r\n"
              "10.000000,1,io-head-1,1,1,11 22\r\n"
              "10.000000,1,io-head-1,2,1,33 44\r\n"
              "10.150000,1,io-head-1,1,1,55 22\r\n"
              "10.450000,1,io-head-1,2,1,00 00\r\n");
    EXPECT_EQ(r.Output_Changes, 4u);
    const auto& frames = replay.Map().Layout.Frames;
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(r.Frames, (std::vector<std::uint64_t>{5, 0}));
    EXPECT_EQ(r.Short_Frames, (std::vector<std::uint64_t>{2, 0}));
    ASSERT_EQ(r.Unmatched.size(), 1u);
    EXPECT_EQ(r.Unmatched[0].Identifier, 0x300u);
    EXPECT_EQ(r.Unmatched[0].Frames, 2u);
    ASSERT_EQ(r.Timeouts.size(), 1u);
    EXPECT_EQ(r.Timeouts[0].Micros, 10'250'000);
    EXPECT_EQ(r.Timeouts[0].Frame, 0);

    // --until ends the run a time after the first frame; the time-out still shows up to that moment.
    TReplay_Result early;
    // The limit counts from the first frame at 10.0, so the run stops at 10.3. The four frames up
    // to 10.15 are read, the time-out at 10.25 falls inside the limit, and neither 0x300 frame is
    // reached.
    replay.Replay_Log(log, {.Until_Micros = 300'000}, early);
    EXPECT_EQ(early.Frames[0], 4u);
    EXPECT_EQ(early.Log.Read, 4u);
    EXPECT_EQ(early.Log.Used, 4u);
    EXPECT_EQ(early.Timeouts.size(), 1u);
    EXPECT_TRUE(early.Unmatched.empty());

    const auto lines = Replay_Summary_Lines(replay, r, "bus.log", "", english);
    for (const std::string expected :
         {"bus.log: 7 lines read, 7 used, 0 skipped",
          "  receive row 1 (0x181): 5 frames, 2 of them shorter than its 4 bytes (only the bytes they hold were put)",
          "  receive row 2 (0x182): never matched", "  frames matching no rule: 0x300 (2)",
          "  10.250000 s: receive row 1 (0x181) has had no frame for its time-out of 100 ms"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;

    // A count of one reads in the singular.
    TReplay_Result one = r;
    // The counts are set by hand to one frame and one short frame, so the summary must switch to
    // its singular wording.
    one.Frames = {1, 1};
    one.Short_Frames = {1, 0};
    const auto one_lines = Replay_Summary_Lines(replay, one, "bus.log", "", english);
    for (const std::string expected :
         {"  receive row 1 (0x181): 1 frame, shorter than its 4 bytes (only the bytes it holds were put)",
          "  receive row 2 (0x182): 1 frame"})
        EXPECT_NE(std::find(one_lines.begin(), one_lines.end(), expected), one_lines.end()) << expected;
}

TEST_F(Replay, Stepping_Through_A_Log_Gives_The_Image_After_Each_Frame_Its_Changes_And_Each_Byte_Over_Time)
{
    Write_Network(Head_Device(1));
    Write_CAN({Frame_Row("0x181", 4, {"2", "3", "5", "6"})}, {});
    const auto replay = Of_Project();
    TReplay_Result r;
    // The fourth line is a listing without a timestamp, so its step time is its line number, 4,
    // read as 4 s in the series below. The first line changes all four mapped positions. The
    // second repeats the same bytes. The one-byte fourth frame changes only position 2.
    const auto history = Output_History(replay,
                                        "(1.0) can0 181#11223344\n(1.5) can0 181#11223344\n(1.5) can0 181#R\n"
                                        "  can0  181   [1]  55\n",
                                        {}, r);
    ASSERT_EQ(history.Steps.size(), 4u);
    EXPECT_EQ(history.Steps[3].Time, "4");  // a listing line has no time: its number
    EXPECT_EQ(history.Changed_At(0), (std::vector<int>{2, 3, 5, 6}));
    EXPECT_TRUE(history.Changed_At(1).empty());
    EXPECT_EQ(history.Changed_At(3), (std::vector<int>{2}));
    const auto image = history.Image_At(3);
    // Position 4 belongs to no rule, so it stays 0 between Setpoint (55 22) and Valve (33 44).
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 2, image.begin() + 7),
              (std::vector<std::uint8_t>{0x55, 0x22, 0, 0x33, 0x44}));
    ASSERT_EQ(replay.Output_Subslots().size(), 2u);
    using T = std::vector<std::pair<std::int64_t, std::uint8_t>>;
    const auto setpoint = history.Series(replay.Output_Subslots()[0]);
    ASSERT_EQ(setpoint.size(), 2u);
    // Each byte series starts with its zero value at the first step's time, then adds a point at
    // each change: 0x11 at 1 s, then 0x55 at the listing line's 4 s.
    EXPECT_EQ(setpoint[0], (T{{1'000'000, 0}, {1'000'000, 0x11}, {4'000'000, 0x55}}));
    EXPECT_EQ(setpoint[1], (T{{1'000'000, 0}, {1'000'000, 0x22}}));
}

TEST_F(Replay, Input_Timeline_Sends_On_Change_And_On_Timer_And_Notes_What_It_Cannot_Know)
{
    Write_Network(Head_Device(1, R"(Status="Y" Word_Pos="N")"));
    // Speed at input positions 2 and 3 is sent as 0x201 on change. Torque at 4 and 5 is sent every
    // 500 ms under an extended identifier. The on-command row is never sent by the replay and
    // comes back as a note instead.
    Write_CAN({}, {Frame_Row("0x201", 2, {"2", "3"}, R"(OnChange="Y")"),
                   Frame_Row("0x18FF0002", 2, {"4", "5"}, R"(OnTimer="Y" Time="500")"),
                   Frame_Row("0x202", 1, {"2"}, R"(OnCMD="Y")")});
    const auto replay = Of_Project();
    // The rows are out of time order, and the 0.2 row still yields the first frame. The rows for
    // slot 9 and the two-byte row count as read but become problems, leaving 3 used.
    const auto timeline = replay.Read_Inputs(
        "time,device,slot,subslot,data\n"
        "0.7,1,1,1,01 02 03 05\n"  // Speed unchanged: no 0x201
        "0.2,1,1,1,01020304\n"
        "1.0,1,1,1,01 02 03 05\n"
        "1.2,1,9,1,00\n"      // no such subslot
        "1.3,1,1,1,01 02\n",  // too short
        english);
    EXPECT_EQ(timeline.Read, 5u);
    EXPECT_EQ(timeline.Used, 3u);
    EXPECT_EQ(timeline.Problems.size(), 2u);
    TReplay_Result r;
    replay.Replay_Inputs(timeline, {}, r);
    // At 0.2, Speed first takes 01 02 and 0x201 goes out. The timer fires at 0.5 and 1.0 with the
    // latest Torque bytes. The 0.7 row changes only Torque, so 0x201 is not sent again. Times are
    // padded to ten integer digits.
    EXPECT_EQ(r.Sent_Log,
              "(0000000000.200000) can0 201#0102\n"
              "(0000000000.500000) can0 18FF0002#0304\n"
              "(0000000001.000000) can0 18FF0002#0305\n");
    EXPECT_EQ(r.Sent_Frames, 3u);

    TReplay_Result longer;
    // Running to 2.0 s adds timer frames at 1.5 and 2.0 after the last input, making five frames,
    // and every log line carries the given interface name.
    replay.Replay_Inputs(timeline, {.Until_Micros = 2'000'000, .Interface = "vcan3"}, longer);
    EXPECT_EQ(longer.Sent_Frames, 5u);
    EXPECT_NE(longer.Sent_Log.find("(0000000002.000000) vcan3 18FF0002#0305\n"), std::string::npos);

    std::vector<int> notes;
    for (const auto& n : replay.Notes(true, english)) notes.push_back(n.Number);
    EXPECT_EQ(notes, (std::vector<int>{msg::kReplay_Flag_Unknown, msg::kReplay_On_Command}));
}

TEST_F(Replay, Frames_Sent_By_One_Project_Replayed_Into_Mirrored_Receive_Rules_Give_Back_The_Input_Bytes)
{
    Write_Network(Head_Device(1));
    Write_CAN({}, {Frame_Row("0x201", 4, {"2", "3", "4", "5"}, R"(OnChange="Y")")});
    const auto sender = Of_Project();
    TReplay_Result sent;
    // These input lines have no header row, and both are accepted. Each row changes Speed, so each
    // sends one 0x201 frame.
    sender.Replay_Inputs(sender.Read_Inputs("0.1,1,1,1,0A 0B 0C 0D\n0.2,1,1,1,1A 1B 1C 1D\n", english), {}, sent);
    ASSERT_EQ(sent.Sent_Frames, 2u);

    // The receiver puts Speed into Setpoint and Torque into Valve.
    Write_CAN({Frame_Row("0x201", 4, {"2", "3", "5", "6"})}, {});
    const auto receiver = Of_Project();
    TReplay_Result received;
    std::vector<std::uint8_t> last;
    // The callback gets the output image after each frame, so last ends up holding the image after
    // the 0.2 frame.
    receiver.Replay_Log(sent.Sent_Log, {}, received,
                        [&](const TCAN_Log_Frame&, const std::vector<std::uint8_t>& output) { last = output; });
    EXPECT_EQ(received.Log.Used, 2u);
    EXPECT_EQ(received.Frames[0], 2u);
    EXPECT_EQ(received.Outputs_Csv,
              "time,device,station,slot,subslot,data\r\n"
              "0000000000.100000,1,io-head-1,1,1,0A 0B\r\n"
              "0000000000.100000,1,io-head-1,2,1,0C 0D\r\n"
              "0000000000.200000,1,io-head-1,1,1,1A 1B\r\n"
              "0000000000.200000,1,io-head-1,2,1,1C 1D\r\n");
    ASSERT_GE(last.size(), 7u);
    EXPECT_EQ(std::vector<std::uint8_t>(last.begin() + 2, last.begin() + 4), (std::vector<std::uint8_t>{0x1A, 0x1B}));
}

}  // namespace
}  // namespace cfq
