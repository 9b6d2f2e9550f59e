// CAN captures in the log and listing forms: every kind of line, what is
// counted and skipped with its line number, and frames written in the log
// form read back as they were.
#include "core/can/can_log.h"

#include "core/messages/message_numbers.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace cfq {
namespace {

// One expected frame per log line that yields one: Line is the 1-based line number the reader
// reports, Micros the time in whole microseconds, and Data the carried bytes, empty for remote and
// error frames.
struct Expected_Frame {
    int Line;
    std::string Time;
    std::int64_t Micros;
    std::uint32_t Identifier;
    bool Extended;
    TCAN_Log_Kind Kind;
    std::vector<std::uint8_t> Data;
};

// Copies only the first Length bytes of the frame's buffer, so bytes past the frame's length never
// affect a comparison; with Length 2 it gives {Data[0], Data[1]}.
std::vector<std::uint8_t> Data_Of(const TCAN_Log_Frame& f) { return {f.Data.begin(), f.Data.begin() + f.Length}; }

TEST(CAN_Log, Both_Forms_Give_Data_Remote_And_Error_Frames_And_Skip_FD_And_Bad_Lines_By_Number)
{
    const std::string text =
        "(1436509052.249713) can0 123#11223344\n"                   // 1
        "(1436509052.25) vcan1 18FF0001#01.02\r\n"                  // 2: 29-bit, dotted bytes, CRLF
        "\n"                                                        // 3: blank, not read
        "(1436509053.000000) can0 7FF#R\n"                          // 4: remote
        "(1436509053.5) can0 20000080#0000000000000000\n"           // 5: error frame
        "(1436509054.0) can0 123##1112233\n"                        // 6: CAN FD
        "(1436509054.5) can0 12G#00\n"                              // 7: bad identifier
        "(1436509055.0) can0 800#00\n"                              // 8: too large for 11 bits
        "(1436509055.5) can0 123#112\n"                             // 9: odd digits
        "  can0  123   [4]  11 22 33 44\n"                          // 10: listing, no time
        "  can0  18FF0001   [2]  01 02\n"                           // 11
        "  can0  321   [4]  remote request\n"                       // 12
        "  can0  123  [12]  00 01 02 03 04 05 06 07 08 09 0A 0B\n"  // 13: CAN FD
        "  can0  123   [4]  11 22\n"                                // 14: too few bytes
        "(1x.5) can0 123#00\n"                                      // 15: bad time
        "(17.000001) can0 000#";                                    // 16: no end of line
    const std::vector<Expected_Frame> expected = {
        {1, "1436509052.249713", 1436509052249713, 0x123, false, TCAN_Log_Kind::Data, {0x11, 0x22, 0x33, 0x44}},
        {2, "1436509052.25", 1436509052250000, 0x18FF0001, true, TCAN_Log_Kind::Data, {0x01, 0x02}},
        {4, "1436509053.000000", 1436509053000000, 0x7FF, false, TCAN_Log_Kind::Remote, {}},
        {5, "1436509053.5", 1436509053500000, 0x80, true, TCAN_Log_Kind::Error, {}},
        {10, "", 5'000'000, 0x123, false, TCAN_Log_Kind::Data, {0x11, 0x22, 0x33, 0x44}},
        {11, "", 6'000'000, 0x18FF0001, true, TCAN_Log_Kind::Data, {0x01, 0x02}},
        {12, "", 7'000'000, 0x321, false, TCAN_Log_Kind::Remote, {}},
        {16, "17.000001", 17'000'001, 0, false, TCAN_Log_Kind::Data, {}},
    };
    TCAN_Log_Reader reader(text);
    TCAN_Log_Frame f;
    for (const auto& e : expected) {
        // ASSERT ends the test at the first missing frame, so the checks below never compare
        // against a frame left over from the line before.
        ASSERT_TRUE(reader.Next(f)) << "line " << e.Line;
        EXPECT_EQ(f.Line, e.Line);
        EXPECT_EQ(f.Time, e.Time) << "line " << e.Line;
        EXPECT_EQ(f.Micros, e.Micros) << "line " << e.Line;
        EXPECT_EQ(f.Identifier, e.Identifier) << "line " << e.Line;
        EXPECT_EQ(f.Extended, e.Extended) << "line " << e.Line;
        EXPECT_EQ(f.Kind, e.Kind) << "line " << e.Line;
        EXPECT_EQ(Data_Of(f), e.Data) << "line " << e.Line;
    }
    EXPECT_FALSE(reader.Next(f));

    const auto& c = reader.Counts();
    EXPECT_EQ(c.Read, 15u);
    EXPECT_EQ(c.Used, 5u);
    EXPECT_EQ(c.Skipped(), 10u);
    EXPECT_EQ(c.Remote, 2u);
    EXPECT_EQ(c.Error, 1u);
    EXPECT_EQ(c.FD, 2u);
    EXPECT_EQ(c.Bad, 5u);
    EXPECT_TRUE(c.Numbered);
    std::vector<std::pair<int, int>> problems;
    for (const auto& p : reader.Problems()) problems.emplace_back(p.Line, p.Why);
    EXPECT_EQ(problems, (std::vector<std::pair<int, int>>{{6, 0},
                                                          {7, msg::kLog_Why_Identifier},
                                                          {8, msg::kLog_Why_Identifier},
                                                          {9, msg::kLog_Why_Data},
                                                          {13, 0},
                                                          {14, msg::kLog_Why_Length},
                                                          {15, msg::kLog_Why_Time}}));
}

// The largest int64 microsecond count, 9223372036854775807, is 9223372036854.775807 s. One more
// microsecond overflows, and so does 9223372036855 s, since it is more than 9223372036854 whole
// seconds.
TEST(CAN_Log, A_Time_Is_Read_Up_To_The_Largest_Number_Of_Microseconds)
{
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    const struct {
        const char* text;
        bool ok;
        std::int64_t micros;
    } cases[] =
        {
            {"9223372036854.775807", true, kMax},
            {"9223372036854.7758079", true, kMax},  // decimals beyond six do not count
            {"9223372036854.775808", false, 0},
            {"9223372036855", false, 0},
            {"9999999999999.999999", false, 0},
            {"9436504509052.27", false, 0},
        };
    for (const auto& c : cases) {
        std::int64_t micros = 0;
        // micros is only checked when parsing succeeds; on failure the test expects only the false
        // result.
        EXPECT_EQ(Parse_Seconds(c.text, micros), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(micros, c.micros) << c.text;
        }
    }
    // In a log such a time is a bad line, skipped by its number.
    TCAN_Log_Reader reader("(9436504509052.270000) can0 200#00\n(1.0) can0 200#01\n");
    TCAN_Log_Frame f;
    ASSERT_TRUE(reader.Next(f));
    EXPECT_EQ(f.Line, 2);
    ASSERT_EQ(reader.Problems().size(), 1u);
    EXPECT_EQ(reader.Problems()[0].Why, msg::kLog_Why_Time);
}

// Seconds are zero-padded to ten digits with six fraction digits, so 12'500'000 µs becomes
// "0000000012.500000". A standard identifier takes three hex digits and an extended one eight.
// Bytes are written as uppercase hex with no separators, and a length of 0 leaves nothing after
// '#'.
TEST(CAN_Log, Frames_Written_In_The_Log_Form_Read_Back_As_They_Were)
{
    const std::vector<std::uint8_t> data = {0x00, 0xAB, 0x10};
    std::string text;
    Append_CAN_Log_Line(text, 12'500'000, "can1", 0x181, false, data.data(), data.size());
    Append_CAN_Log_Line(text, 1436509052'000001, "can0", 0x18FF0001, true, data.data(), 0);
    EXPECT_EQ(text, "(0000000012.500000) can1 181#00AB10\n(1436509052.000001) can0 18FF0001#\n");
    TCAN_Log_Reader reader(text);
    TCAN_Log_Frame f;
    ASSERT_TRUE(reader.Next(f));
    EXPECT_EQ(f.Micros, 12'500'000);
    EXPECT_EQ(f.Interface, "can1");
    EXPECT_EQ(f.Identifier, 0x181u);
    EXPECT_EQ(Data_Of(f), data);
    ASSERT_TRUE(reader.Next(f));
    EXPECT_EQ(f.Micros, 1436509052'000001);
    EXPECT_TRUE(f.Extended);
    EXPECT_EQ(f.Length, 0);
    EXPECT_FALSE(reader.Next(f));
    // Both written lines are read back as frames and nothing is counted as skipped, so
    // Append_CAN_Log_Line's output stays in the form the reader accepts.
    EXPECT_EQ(reader.Counts().Skipped(), 0u);
}

}  // namespace
}  // namespace cfq
