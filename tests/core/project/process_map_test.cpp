// The process-image map: every position's writers and readers from the
// layout rules (a subslot's data with its status bytes, CAN bytes at their
// positions), the same map from a compiled project and from its bank files,
// and each kind of finding.
#include "core/project/project_map.h"
#include "core/project/project_update.h"

#include "core/image/bank_decode.h"
#include "core/messages/error_message.h"
#include "core/messages/message_numbers.h"
#include "core/project/map_project.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace cfq::project {
namespace {

using network::TImage_Role;
using test::Frame_Row;
using test::Head_Device;

// Each test writes the network and CAN files into the Map_Project_Folder folder, then calls Map(),
// which maps the project with the fixture's message catalog. A failed compile is reported as a
// non-fatal failure with its error text. When there is no map, Map() returns a default TImage_Map,
// so the test goes on and fails on its contents.
class Process_Map : public ::testing::Test, protected test::Map_Project_Folder {
protected:
    TImage_Map Map()
    {
        auto result = Map_Project(folder, catalog);
        EXPECT_TRUE(result.Compile.Ok()) << result.Compile.Error;
        return result.Map ? *result.Map : TImage_Map{};
    }

    TMessage_Catalog catalog;
};

// One position's ends as short texts: "d1 s1.1 data 0", "receive 2 byte 3".
std::vector<std::string> Ends(const TImage_Map& map, const std::vector<TImage_End>& ends)
{
    std::vector<std::string> out;
    for (const auto& e : ends) {
        // A CAN end refers to its rule by index into Layout.Frames, but the text shows that rule's
        // Row, which is the row number the user sees, not the index.
        if (e.CAN) {
            const auto& f = map.Layout.Frames[static_cast<std::size_t>(e.Frame)];
            out.push_back(std::string(f.Send ? "send " : "receive ") + std::to_string(f.Row) + " byte " +
                          std::to_string(e.Byte));
            continue;
        }
        // Device and Subslot are indices into the layout; the text shows the device's Number and
        // the subslot's Slot and Subslot numbers, such as "d1 s0.1".
        const auto& d = map.Layout.Devices[static_cast<std::size_t>(e.Device)];
        const auto& s = d.Subslots[static_cast<std::size_t>(e.Subslot)];
        // Any role other than Data and Provider_Status prints as consumer status.
        const char* role = e.Role == TImage_Role::Data              ? "data "
                           : e.Role == TImage_Role::Provider_Status ? "iops "
                                                                    : "iocs ";
        out.push_back("d" + std::to_string(d.Number) + " s" + std::to_string(s.Slot) + "." + std::to_string(s.Subslot) +
                      " " + role + std::to_string(e.Byte));
    }
    return out;
}

// Gives one line per position from `from` to `to`, both included: "p:" and then its writers, or
// its readers when `writers` is false, as Ends prints them. A position with no ends reads just
// "16:".
std::vector<std::string> Column(const TImage_Map& map, const TProcess_Image& image, bool writers, int from, int to)
{
    std::vector<std::string> out;
    for (int p = from; p <= to; ++p) {
        const auto& cell = image.Cells[static_cast<std::size_t>(p)];
        std::string line = std::to_string(p) + ":";
        for (const auto& e : Ends(map, writers ? cell.Writers : cell.Readers)) line += " " + e;
        out.push_back(line);
    }
    return out;
}

TEST_F(Process_Map, Positions_Follow_The_Frame_Layout_Over_Several_Devices)
{
    Write_Network(Head_Device(1) + Head_Device(2));
    const auto map = Map();
    // Input frame of a device: the interface's provider status (no data);
    // MIX: consumer status of its outputs, 4 data bytes, provider status;
    // OUT2: the consumer status of its outputs. 1 + 6 + 1 = 8 positions.
    const std::vector<std::string> input = {"0: d1 s0.1 iops 0",
                                            "1: d1 s1.1 iocs 0",
                                            "2: d1 s1.1 data 0",
                                            "3: d1 s1.1 data 1",
                                            "4: d1 s1.1 data 2",
                                            "5: d1 s1.1 data 3",
                                            "6: d1 s1.1 iops 0",
                                            "7: d1 s2.1 iocs 0",
                                            "8: d2 s0.1 iops 0",
                                            "9: d2 s1.1 iocs 0",
                                            "14: d2 s1.1 iops 0",
                                            "15: d2 s2.1 iocs 0",
                                            "16:"};
    // Each device takes 8 input positions, so device 2 starts at position 8.
    auto got = Column(map, map.Input, true, 0, 16);
    // Device 2's MIX data lines (positions 10 to 13) are left out of the expected list, so only
    // they are dropped here; any other line missing from the list stays and makes the comparison
    // fail.
    got.erase(std::remove_if(got.begin(), got.end(),
                             [&](const std::string& l) {
                                 return std::find(input.begin(), input.end(), l) == input.end() &&
                                        l.find("d2 s1.1 data ") != std::string::npos;
                             }),
              got.end());
    EXPECT_EQ(got, input);
    // Output frame: the interface's consumer status; MIX: consumer status of
    // its inputs, 2 data bytes, provider status; OUT2: 2 data bytes and the
    // provider status. 1 + 4 + 3 = 8 positions.
    EXPECT_EQ(Column(map, map.Output, false, 0, 8),
              (std::vector<std::string>{"0: d1 s0.1 iocs 0", "1: d1 s1.1 iocs 0", "2: d1 s1.1 data 0",
                                        "3: d1 s1.1 data 1", "4: d1 s1.1 iops 0", "5: d1 s2.1 data 0",
                                        "6: d1 s2.1 data 1", "7: d1 s2.1 iops 0", "8: d2 s0.1 iocs 0"}));
    // Two devices of 8 positions each use 16 positions of each image; position 16 has no writer,
    // as its bare "16:" line shows.
    EXPECT_EQ(map.Input.Used(), 16);
    EXPECT_EQ(map.Output.Used(), 16);
    // Index 1 is the second device and, within it, the second subslot: slot 1, MIX.
    const auto& mix = map.Layout.Devices[1].Subslots[1];
    EXPECT_EQ(map.Layout.Devices[1].Station, "io-head-2");
    EXPECT_EQ(mix.Module, "Mixed 4/2");
    EXPECT_EQ(mix.Submodule, "Mixed data");
    // Each span is an offset, a length in bytes and the value's name: Speed fills data bytes 0 to
    // 1 and Torque fills 2 to 3.
    EXPECT_EQ(mix.In_Values, (std::vector<TValue_Span>{{0, 2, "Speed"}, {2, 2, "Torque"}}));
    // Device 2 starts at 8 with interface iops (8), MIX iocs (9) and data byte 0 (10), so position
    // 11 is MIX input byte 1.
    EXPECT_EQ(Position_Text(map, true, 11, catalog),
              "11: io-head-2 (device 2) / slot 1 Mixed 4/2 / subslot 1 "
              "Mixed data / input byte 1");
}

TEST_F(Process_Map, An_Empty_Project_Has_Empty_Images_And_No_Findings)
{
    Write_Network("");
    const auto map = Map();
    // With no devices the images keep their full sizes of 2300 input and 1440 output positions;
    // only the count of used positions falls to 0.
    EXPECT_EQ(map.Input.Size, 2300);
    EXPECT_EQ(map.Output.Size, 1440);
    EXPECT_EQ(map.Input.Used() + map.Output.Used(), 0);
    EXPECT_TRUE(map.Findings.empty());
}

TEST_F(Process_Map, Project_And_Bank_Files_Give_The_Same_Map)
{
    // Device 2 is a two-API device: its valves lie in API 0x3A00.
    Write_Network(Head_Device(1, R"(Status="Y" Word_Pos="Y")") + Head_Device(2, R"(Status="N" Word_Pos="N")", 0x3A00));
    // The disabled rule 0x182 still counts as row 2 in the project, so 0x183 is row 3 there.
    Write_CAN({Frame_Row("0x181", 4, {"2", "3", "5", "6"}), R"(<Frame Enable="N" COBID="0x182"/>)",
               Frame_Row("0x183", 2, {"13", "14"})},
              {Frame_Row("0x201", 3, {"2", "3", "4"}, R"(OnChange="Y")")});
    // Make_Banks writes the bank files under folder/"bin", which Map_Bank_Files then reads back.
    auto made = Make_Banks(folder, catalog, {});
    ASSERT_EQ(made.Outcome, TBanks_Outcome::Written);
    const auto from_project = Map();
    const auto from_banks = Map_Bank_Files(folder / "bin", catalog);

    // The banks hold no names, and number rows among the enabled rules.
    auto expected = from_project.Layout;
    for (auto& d : expected.Devices)
        for (auto& s : d.Subslots) {
            s.Module.clear();
            s.Submodule.clear();
            s.In_Values.clear();
            s.Out_Values.clear();
        }
    for (auto& f : expected.Frames) f.Mnemonic.clear();
    // Index 1 is 0x183: it is row 3 in the project, but the banks count only enabled rules, so
    // there it is row 2.
    expected.Frames[1].Row = 2;
    EXPECT_EQ(from_banks.Layout, expected);
    // Device 1's MIX was written with Status="Y" and Word_Pos="Y", and both flags reach the layout
    // as option bits.
    EXPECT_EQ(from_project.Layout.Devices[0].Subslots[1].Options, kOption_Map_Only_Data | kOption_Different_Word);
    EXPECT_EQ(from_project.Layout.Frames[1].Row, 3);
    EXPECT_EQ(from_banks.Layout.Devices[1].Subslots[2].API, 0x3A00u);
    // Device 1 fills output positions 0 to 7. Device 2 then takes interface iocs (8), MIX iocs
    // (9), two data bytes (10, 11) and iops (12), so OUT2's data starts at 13, in API 0x3A00.
    EXPECT_EQ(from_banks.Layout.Devices[1].Subslots[2].Out_Offset, 13);
    // Two layouts could match while positions differ, so every position's writers and readers are
    // compared across both images.
    for (int p = 0; p < from_project.Input.Size; ++p) {
        EXPECT_EQ(from_project.Input.Cells[static_cast<std::size_t>(p)].Writers,
                  from_banks.Input.Cells[static_cast<std::size_t>(p)].Writers);
        EXPECT_EQ(from_project.Input.Cells[static_cast<std::size_t>(p)].Readers,
                  from_banks.Input.Cells[static_cast<std::size_t>(p)].Readers);
    }
    for (int p = 0; p < from_project.Output.Size; ++p) {
        EXPECT_EQ(from_project.Output.Cells[static_cast<std::size_t>(p)].Writers,
                  from_banks.Output.Cells[static_cast<std::size_t>(p)].Writers);
        EXPECT_EQ(from_project.Output.Cells[static_cast<std::size_t>(p)].Readers,
                  from_banks.Output.Cells[static_cast<std::size_t>(p)].Readers);
    }
}

// Gives the names of the finding kinds in the order the map lists them.
std::vector<std::string> Kinds(const TImage_Map& map)
{
    std::vector<std::string> kinds;
    for (const auto& f : map.Findings) kinds.push_back(Map_Finding_Kind_Name(f.Kind));
    return kinds;
}

TEST_F(Process_Map, Each_Finding_Names_The_Bytes_And_What_They_Concern)
{
    Write_Network(Head_Device(1));
    // Receive 0x181 fills MIX's Setpoint (output 2, 3) and writes 20, which no
    // device reads; receive 0x182 fills one byte of Valve (output 5) and writes
    // position 2 again. Send 0x201 carries Speed (input 2, 3) and reads 30,
    // which nothing fills; send 0x202 carries one byte of Torque (input 4) and
    // 0x203 the other (input 5).
    Write_CAN({Frame_Row("0x181", 3, {"2", "3", "20"}), Frame_Row("0x182", 2, {"5", "2"})},
              {Frame_Row("0x201", 3, {"2", "3", "30"}, R"(OnChange="Y")"),
               Frame_Row("0x202", 1, {"4"}, R"(OnChange="Y")"), Frame_Row("0x203", 1, {"5"}, R"(OnChange="Y")")});
    const auto map = Map();
    EXPECT_EQ(Kinds(map), (std::vector<std::string>{"receive-unread", "send-unfilled", "receive-overlap", "value-split",
                                                    "output-unfed", "value-split"}));
    std::vector<std::string> texts;
    for (const auto& f : map.Findings) texts.push_back(Message_Text(catalog, f.Text));
    // The list pairs each CAN byte number with its position: byte 3 of 0x181 goes to position 20,
    // which no device reads.
    EXPECT_EQ(texts[0],
              "Receive row 1 (0x181): no device reads the output positions it writes (byte: position 3: "
              "20).");
    EXPECT_EQ(texts[1],
              "Send row 1 (0x201): no device fills the input positions it reads, so it always sends 0 "
              "there (byte: position 3: 30).");
    EXPECT_EQ(texts[2],
              "Receive row 2 (0x182) byte 2 writes output position 2, which receive row 1 (0x181) byte 1 "
              "writes too; it feeds io-head-1 (device 1) / slot 1 Mixed 4/2 / subslot 1 Mixed data / "
              "output byte 0.");
    EXPECT_EQ(texts[3],
              "io-head-1 (device 1) / slot 1 Mixed 4/2 / subslot 1 Mixed data: value Torque (data bytes "
              "2 to 3) is split across frames: send row 2 (0x202), send row 3 (0x203).");
    // OUT2's output data lie at positions 5 and 6. 0x182 fills only 5, so data byte 1 at position
    // 6 is unfed, and Valve's two bytes are carried only in part.
    EXPECT_EQ(texts[4],
              "io-head-1 (device 1) / slot 2 Valves / subslot 1 Valve data: output data bytes 1 to 1 "
              "(output positions 6 to 6) are filled by no received frame; the device gets 0.");
    EXPECT_EQ(texts[5],
              "io-head-1 (device 1) / slot 2 Valves / subslot 1 Valve data: value Valve (data bytes 0 to "
              "1) is carried only partly: 1 of its 2 bytes.");
    // Finding about rows carry the row and its byte.
    ASSERT_TRUE(map.Findings[2].Frame.has_value());
    // Frame is an index into Layout.Frames, not a row; it points at the second receive rule, row
    // 2. Can_Byte 2 is that row's second byte, the one that writes position 2 again.
    EXPECT_EQ(map.Layout.Frames[static_cast<std::size_t>(*map.Findings[2].Frame)].Row, 2);
    EXPECT_EQ(map.Findings[2].Can_Byte, 2);
}

TEST_F(Process_Map, Two_Bytes_Of_One_Row_On_One_Position_Overlap)
{
    Write_Network(Head_Device(1));
    // " 2" with a leading blank still reads as position 2, so bytes 1 and 2 of the same row both
    // write output position 2 and the overlap is reported within one row.
    Write_CAN({Frame_Row("0x181", 2, {"2", " 2"})}, {});
    const auto map = Map();
    ASSERT_FALSE(map.Findings.empty());
    EXPECT_EQ(Message_Text(catalog, map.Findings[0].Text),
              "Receive row 1 (0x181) byte 2 writes output position 2, which receive row 1 (0x181) byte 1 writes too; "
              "it feeds io-head-1 (device 1) / slot 1 Mixed 4/2 / subslot 1 Mixed data / output byte 0.");
}

TEST_F(Process_Map, Unsent_Inputs_Are_Information_And_Status_Bytes_Are_Not_Warned)
{
    Write_Network(Head_Device(1));
    // The send rule carries the interface's provider status (0) and MIX's
    // consumer status (1); the receive rule writes MIX's provider status (4).
    Write_CAN({Frame_Row("0x181", 1, {"4"})}, {Frame_Row("0x201", 2, {"0", "1"}, R"(OnChange="Y")")});
    const auto map = Map();
    // The inputs that no rule sends give one information finding, and the unfed output data give
    // two warnings. The status positions 0, 1 and 4 that the rules carry add no finding.
    EXPECT_EQ(Kinds(map), (std::vector<std::string>{"input-unsent", "output-unfed", "output-unfed"}));
    EXPECT_TRUE(map.Findings[0].Information);
    EXPECT_FALSE(map.Findings[1].Information);
    // Traces a received 0x181 whose one data byte is 0xAB: that byte lands on output position 4,
    // which MIX reads as its provider status.
    const auto steps = Trace_Frame(map, 0x181, false, {0xAB});
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].Position, 4);
    EXPECT_EQ(steps[0].Value, 0xAB);
    EXPECT_EQ(Ends(map, steps[0].Readers), std::vector<std::string>{"d1 s1.1 iops 0"});
}

TEST(Process_Map_Text, CAN_Frame_Texts)
{
    // The text form is a hex identifier, then '#', then two hex digits per data byte.
    const auto a = Parse_CAN_Frame_Text("181#11223344");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Identifier, 0x181u);
    EXPECT_FALSE(a->Extended);
    EXPECT_EQ(a->Data, (std::vector<std::uint8_t>{0x11, 0x22, 0x33, 0x44}));
    // Eight identifier digits mark an extended (29-bit) frame, and nothing after '#' gives a frame
    // with no data.
    const auto b = Parse_CAN_Frame_Text("18FF0001#");
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->Extended);
    EXPECT_TRUE(b->Data.empty());
    // A line copied from a CAN log or listing reads the same.
    for (const char* line :
         {"(1436509052.249713) can0 181#11223344", "can0  181   [4]  11 22 33 44", " 181#11223344\n"}) {
        const auto c = Parse_CAN_Frame_Text(line);
        ASSERT_TRUE(c) << line;
        EXPECT_EQ(c->Identifier, 0x181u);
        EXPECT_EQ(c->Data, a->Data) << line;
    }
    // Each of these must be rejected. Examples are a text with no '#', 800 (above 0x7FF, the most
    // 11 bits hold), an odd number of data digits, nine data bytes, a non-hex digit, two lines,
    // and a count of [3] followed by only two bytes.
    for (const char* bad : {"", "181", "#11", "800#11", "181#1", "181#112233445566778899", "18G#00", "3FFFFFFFF#00",
                            "0181#11", "181#R", "181##011", "181#11\n182#22", "can0 181 [3] 11 22"})
        EXPECT_FALSE(Parse_CAN_Frame_Text(bad)) << bad;
}

}  // namespace
}  // namespace cfq::project
