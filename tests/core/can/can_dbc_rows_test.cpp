/*
 * Tests the conversion between CAN frame tables (receive and send) and DBC messages in both
 * directions. CAN_Rows_From_DBC turns messages into row texts. CAN_Append_Rows writes those rows
 * below the rows in use, and CAN_First_Free_Position gives the start for running byte positions.
 * CAN_Table_To_DBC and CAN_Export_DBC turn a table back into a DBC file. Rows are compared as maps
 * from column attribute to cell text, so a failure names the column that differs, and the
 * round-trip tests go table, DBC text, parsed file, table and expect the same cells.
 */
#include "core/can/can_dbc_rows.h"

#include "core/messages/message_numbers.h"
#include "core/shell/text_encoding.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include <map>
#include <string>
#include <vector>

namespace cfq {
namespace {

using Cells = std::map<std::string, std::string>;  // attribute -> cell text

// Loops that cover both table kinds use this to pick the transmit description for send tables and
// the receive description otherwise.
const TCAN_Frames_Desc& Desc_Of(bool send) { return send ? Transmit_CAN_Desc() : Receive_CAN_Desc(); }

// Maps a description attribute to its 1-based table column: description column i is table column i
// + 1, because table column 0 lies outside the description (Table_Row starts at 1 for the same
// reason).
int Column_Of(const TCAN_Frames_Desc& desc, const std::string& attribute)
{
    for (std::size_t i = 0; i < desc.columns.size(); ++i)
        if (attribute == desc.columns[i].attribute) return static_cast<int>(i) + 1;
    // An unknown attribute fails the test. Returning 1 lets the test run on instead of writing to
    // a bad column.
    ADD_FAILURE() << "no column " << attribute;
    return 1;
}

// A row as the table holds it before anyone fills it, with the changes.
Cells New_Row(const TCAN_Frames_Desc& desc, const Cells& changes)
{
    // Builds the text an untouched row holds, one CAN_New_Row_Text per column field. Test rows
    // then only list the cells they change.
    Cells cells;
    for (const auto& c : desc.columns) cells[c.attribute] = CAN_New_Row_Text(c.field);
    for (const auto& [k, v] : changes) {
        // An attribute outside the description would add a key no real row has, so it is reported
        // by name rather than showing up as a puzzling map mismatch.
        EXPECT_TRUE(cells.contains(k)) << k;
        cells[k] = v;
    }
    return cells;
}

Cells As_Cells(const TCAN_Frames_Desc& desc, const std::vector<std::string>& row)
{
    Cells cells;
    // The lengths must match, but the loop stops at the shorter one so a mismatch is reported
    // without reading past either vector.
    EXPECT_EQ(row.size(), desc.columns.size());
    for (std::size_t i = 0; i < desc.columns.size() && i < row.size(); ++i) cells[desc.columns[i].attribute] = row[i];
    return cells;
}

// Reads table row r keyed by attribute, skipping column 0 as Column_Of does. Table column c holds
// description column c - 1.
Cells Table_Row(const TCAN_Frames& frames, int r)
{
    Cells cells;
    for (int c = 1; c < frames.Table().Col_Count(); ++c)
        cells[frames.Desc().columns[static_cast<std::size_t>(c - 1)].attribute] = frames.Table().Cell(r, c);
    return cells;
}

// Writes only the named cells; every other cell keeps what the table already held, which in a
// fresh table is the new-row text (the check on row 5 after appending relies on this).
void Set_Row(TCAN_Frames& frames, int r, const Cells& cells)
{
    for (const auto& [attribute, text] : cells) frames.Table().Set_Cell(r, Column_Of(frames.Desc(), attribute), text);
}

// Flattens every row and column, row 0 and column 0 included, so comparing two tables this way
// also covers the parts the attribute helpers skip.
std::vector<std::string> All_Cells(const TCAN_Frames& frames)
{
    std::vector<std::string> cells;
    for (int r = 0; r < frames.Table().Row_Count(); ++r)
        for (int c = 0; c < frames.Table().Col_Count(); ++c) cells.push_back(frames.Table().Cell(r, c));
    return cells;
}

// The pointers point into file.messages and stay valid only while file lives and its vector is not
// changed.
std::vector<const TDBC_Message*> All(const TDBC_File& file)
{
    std::vector<const TDBC_Message*> messages;
    for (const auto& m : file.messages) messages.push_back(&m);
    return messages;
}

// A message sent by no node (kDBC_No_Node), with an optional cycle time. Tests set any other field
// themselves.
TDBC_Message Message(std::uint32_t id, bool extended, int dlc, std::string name,
                     std::optional<std::uint32_t> cycle = std::nullopt)
{
    TDBC_Message m;
    m.id = id;
    m.extended = extended;
    m.dlc = dlc;
    m.name = std::move(name);
    m.transmitter = kDBC_No_Node;
    m.cycle_time = cycle;
    return m;
}

// An 8-bit signal that covers exactly byte byte_no, counted from 1. Example: byte 3 gives start
// bit 8 * 2 = 16. The maximum of 255 is the full range of one byte.
TDBC_Signal Byte_Signal(std::string name, int byte_no, std::vector<std::string> receivers = {})
{
    TDBC_Signal s;
    s.name = std::move(name);
    s.start_bit = 8 * (byte_no - 1);
    s.size = 8;
    s.maximum = 255;
    s.receivers = std::move(receivers);
    return s;
}

// Passes only if action throws Message_Error with exactly this message number and argument list.
// Returning normally is reported as "not refused", and exceptions of other types escape and fail
// the test.
template <typename F>
void Expect_Refused(F&& action, int number, const std::vector<std::string>& args)
{
    try {
        action();
        ADD_FAILURE() << "not refused";
    } catch (const Message_Error& e) {
        EXPECT_EQ(e.Text().Number, number) << e.what();
        EXPECT_EQ(e.Text().Args, args) << e.what();
    }
}

// ---- import -------------------------------------------------------------------

TEST(CAN_Rows_From_DBC, Receive_Rows_Take_Running_Positions)
{
    const auto& desc = Receive_CAN_Desc();
    TDBC_File f;
    f.messages = {Message(0x1A0, false, 2, "Engine", 100), Message(0x18FEF100, true, 3, "Body")};
    // "Door" names no position, so this message also takes running positions.
    f.messages[1].signal_list = {Byte_Signal("Door", 1)};  // not a table's signal: running positions
    // Positions run on across messages from start 10: Engine (length 2) takes 10 and 11, then Body
    // (length 3) takes 12, 13 and 14.
    const auto rows = CAN_Rows_From_DBC(desc, All(f), {.start = 10});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(As_Cells(desc, rows[0]), New_Row(desc, {{"Enable", "Y"},
                                                      {"COBID", "0x1A0"},
                                                      {"CAN_Type", kCAN_Type_11},
                                                      {"Dim", "2"},
                                                      {"TimeOut", "0"},
                                                      {"Byte1", "10"},
                                                      {"Byte2", "11"},
                                                      {"Mnemonic", "Engine"}}));
    // A 29-bit identifier is written in hex with 0x and the 29-bit CAN type. Cells left out of the
    // list keep their new-row text.
    EXPECT_EQ(As_Cells(desc, rows[1]), New_Row(desc, {{"COBID", "0x18FEF100"},
                                                      {"CAN_Type", kCAN_Type_29},
                                                      {"Dim", "3"},
                                                      {"Byte1", "12"},
                                                      {"Byte2", "13"},
                                                      {"Byte3", "14"},
                                                      {"Mnemonic", "Body"}}));
}

TEST(CAN_Rows_From_DBC, Send_Rows_Are_Timed_By_The_Cycle_Time_Else_On_Change)
{
    const auto& desc = Transmit_CAN_Desc();
    TDBC_File f;
    f.messages = {Message(0x10, false, 1, "Timed", 250), Message(0x11, false, 1, "Zero", 0),
                  Message(0x12, false, 1, "None")};
    // An empty option set starts the running positions at 0, so the three one-byte messages take
    // 0, 1 and 2. The loop below checks this as Byte1 equal to i.
    const auto rows = CAN_Rows_From_DBC(desc, All(f), {});
    ASSERT_EQ(rows.size(), 3u);
    // A cycle time of 250 makes the row timed: OnTimer Y, Time 250, and OnChange and OnCMD N.
    EXPECT_EQ(As_Cells(desc, rows[0]), New_Row(desc, {{"COBID", "0x10"},
                                                      {"Dim", "1"},
                                                      {"OnChange", "N"},
                                                      {"OnCMD", "N"},
                                                      {"OnTimer", "Y"},
                                                      {"Time", "250"},
                                                      {"Byte1", "0"},
                                                      {"Mnemonic", "Timed"}}));
    // A cycle time of 0 and a missing one give the same row: sent on change, not timed, with an
    // empty Time.
    for (int i : {1, 2}) {
        const Cells cells = As_Cells(desc, rows[static_cast<std::size_t>(i)]);
        EXPECT_EQ(cells.at("OnChange"), "Y");
        EXPECT_EQ(cells.at("OnCMD"), "N");
        EXPECT_EQ(cells.at("OnTimer"), "N");
        EXPECT_EQ(cells.at("Time"), "");
        EXPECT_EQ(cells.at("Byte1"), std::to_string(i));
    }
}

TEST(CAN_Rows_From_DBC, Bytes_Take_The_Positions_Their_Signals_Are_Named_After)
{
    const auto& desc = Receive_CAN_Desc();
    TDBC_File f;
    f.messages = {Message(0x100, false, 4, "Named"), Message(0x101, false, 2, "Plain")};
    // Byte 2 has no signal; two bytes name the same position.
    f.messages[0].signal_list = {Byte_Signal("P700", 1), Byte_Signal("P7", 3), Byte_Signal("P7_2", 4)};

    // Signals named P followed by a number set the byte to that position. P700 on byte 1 gives
    // 700, byte 2 has no signal and gets kCAN_Byte_None, and P7 on byte 3 and P7_2 on byte 4 both
    // give 7: the _2 suffix marks a second byte at the same position.
    const auto rows = CAN_Rows_From_DBC(desc, All(f), {.start = 50});
    ASSERT_EQ(rows.size(), 2u);
    Cells named = As_Cells(desc, rows[0]);
    EXPECT_EQ((std::vector<std::string>{named["Byte1"], named["Byte2"], named["Byte3"], named["Byte4"]}),
              (std::vector<std::string>{"700", kCAN_Byte_None, "7", "7"}));
    // The running position is left where it was.
    Cells plain = As_Cells(desc, rows[1]);
    // Plain starts at 50 because the named message took no running positions.
    EXPECT_EQ(plain["Byte1"], "50");
    EXPECT_EQ(plain["Byte2"], "51");

    // With positions_from_signals off, the named signals are ignored and the message takes 50 to
    // 53 like any other.
    const auto running = CAN_Rows_From_DBC(desc, All(f), {.start = 50, .positions_from_signals = false});
    named = As_Cells(desc, running[0]);
    EXPECT_EQ((std::vector<std::string>{named["Byte1"], named["Byte2"], named["Byte3"], named["Byte4"]}),
              (std::vector<std::string>{"50", "51", "52", "53"}));

    // Signals that only look alike: 16 bits, off the byte, signed, Motorola,
    // a name that is no position, a byte past the length, one byte twice.
    TDBC_Signal wide = Byte_Signal("P1", 1);
    wide.size = 16;
    TDBC_Signal shifted = Byte_Signal("P1", 1);
    shifted.start_bit = 4;
    TDBC_Signal signed_byte = Byte_Signal("P1", 1);
    signed_byte.is_signed = true;
    TDBC_Signal motorola = Byte_Signal("P1", 1);
    motorola.little_endian = false;
    // Each list breaks the pattern for the whole message: a wider, shifted, signed or Motorola
    // signal, a name that is no position or has trailing text, a named signal next to an unnamed
    // one, a byte past the length of 4, or two signals on one byte. In each case all four bytes
    // must fall back to running positions from 30.
    const std::vector<std::vector<TDBC_Signal>> not_from_a_table = {
        {wide},
        {shifted},
        {signed_byte},
        {motorola},
        {Byte_Signal("Speed", 1)},
        {Byte_Signal("P1x", 1)},
        {Byte_Signal("P1", 1), Byte_Signal("Speed", 2)},
        {Byte_Signal("P1", 5)},
        {Byte_Signal("P1", 1), Byte_Signal("P2", 1)},
    };
    for (const auto& signals : not_from_a_table) {
        TDBC_File g;
        g.messages = {Message(0x200, false, 4, "M")};
        g.messages[0].signal_list = signals;
        const Cells cells = As_Cells(desc, CAN_Rows_From_DBC(desc, All(g), {.start = 30})[0]);
        // Checking the first and last byte shows the whole run 30 to 33 was used.
        EXPECT_EQ(cells.at("Byte1"), "30") << signals[0].name;
        EXPECT_EQ(cells.at("Byte4"), "33") << signals[0].name;
    }
}

TEST(CAN_Rows_From_DBC, Refuses_Lengths_And_Positions_That_Do_Not_Fit)
{
    // The limits come from the tests below: the receive table refuses 1440, while the send table
    // accepts it.
    const auto& rx = Receive_CAN_Desc();   // positions 0 to 1439
    const auto& tx = Transmit_CAN_Desc();  // positions 0 to 2299
    TDBC_Message empty = Message(0x5, false, 0, "Empty");
    TDBC_Message long_fd = Message(0x18000000, true, 12, "LongFD");
    TDBC_Message two = Message(0x6, false, 2, "Two");
    TDBC_Message far = Message(0x7, false, 1, "Far");
    far.signal_list = {Byte_Signal("P1440", 1)};
    EXPECT_NO_THROW(CAN_Rows_From_DBC(tx, {&far}, {}));  // 1440 is a send position

    // A length of 0 refuses the whole call even though a good message comes first. The arguments
    // are the name, the identifier in hex and the length.
    Expect_Refused([&] { CAN_Rows_From_DBC(rx, {&two, &empty}, {}); }, msg::kDBC_Bad_Length, {"Empty", "0x5", "0"});
    // A length of 12 is also refused as a bad length, with the identifier given as 0x18000000.
    Expect_Refused([&] { CAN_Rows_From_DBC(rx, {&long_fd}, {}); }, msg::kDBC_Bad_Length,
                   {"LongFD", "0x18000000", "12"});
    TDBC_Message short_fd = Message(0x8, false, 8, "ShortFD");
    short_fd.fd = true;
    // A length of 8 is refused here only because the message is marked FD, and the error names the
    // frame as FD instead of the length.
    Expect_Refused([&] { CAN_Rows_From_DBC(rx, {&two, &short_fd}, {}); }, msg::kDBC_FD_Frame, {"ShortFD", "0x8"});
    // DBC_Not_For_Converter gives a reason (tested as true) for each message the import refuses,
    // and none for the good one.
    for (const TDBC_Message* m : {&empty, &long_fd, &short_fd}) EXPECT_TRUE(DBC_Not_For_Converter(*m)) << m->name;
    EXPECT_FALSE(DBC_Not_For_Converter(two));
    // A text that a project file could not hold, wherever the message carries it.
    TDBC_Message in_attribute = two, in_long_name = two;
    // A control character is refused both in a tool attribute and in the long name. The last
    // argument gives the character as U+ and four hex digits.
    in_attribute.tool_attributes["CFQ_Mnemonic"] =
        "a\x02"
        "b";
    in_long_name.long_name = "long\x1F";
    for (const TDBC_Message* m : {&in_attribute, &in_long_name}) {
        const auto why = DBC_Not_For_Converter(*m);
        ASSERT_TRUE(why);
        EXPECT_EQ(why->Number, msg::kDBC_Control_Character);
    }
    Expect_Refused([&] { CAN_Rows_From_DBC(rx, {&in_attribute}, {}); }, msg::kDBC_Control_Character,
                   {"Two", "0x6", "U+0002"});
    // 0x800 is one past the 11-bit limit 0x7FF, and 0x20000000 one past the 29-bit limit
    // 0x1FFFFFFF. Both errors name the format and its limit.
    const TDBC_Message wide = Message(0x800, false, 1, "Wide");
    const TDBC_Message wide_ext = Message(0x20000000, true, 1, "WideExt");
    EXPECT_NO_THROW(CAN_Rows_From_DBC(rx, {&two}, {}));
    Expect_Refused(
        [&] {
            CAN_Rows_From_DBC(rx, {&two, &wide}, {});
        },
        msg::kDBC_Id_Too_Large, {"Wide", "0x800", "2.0A (11 bits)", "0x7FF"});
    Expect_Refused([&] { CAN_Rows_From_DBC(rx, {&wide_ext}, {}); }, msg::kDBC_Id_Too_Large,
                   {"WideExt", "0x20000000", "2.0B (29 bits)", "0x1FFFFFFF"});
    // Start 1438 with length 2 uses 1438 and 1439, the last receive position, so it fits. Start
    // 1439 would need 1440, which is refused.
    EXPECT_NO_THROW(CAN_Rows_From_DBC(rx, {&two}, {.start = 1438}));
    // The arguments are the name, the identifier, the first position that does not fit and the
    // last position the table holds.
    Expect_Refused([&] { CAN_Rows_From_DBC(rx, {&two}, {.start = 1439}); }, msg::kDBC_Positions_Past_End,
                   {"Two", "0x6", "1440", "1439"});
    Expect_Refused(
        [&] {
            // The first copy takes 1437 and 1438, and the second would take 1439 and 1440. The
            // second is refused, with the same arguments.
            CAN_Rows_From_DBC(rx, {&two, &two}, {.start = 1437});
        },
        msg::kDBC_Positions_Past_End, {"Two", "0x6", "1440", "1439"});
    // A position named by a signal is checked against the same limit as running positions.
    Expect_Refused([&] { CAN_Rows_From_DBC(rx, {&far}, {}); }, msg::kDBC_Positions_Past_End,
                   {"Far", "0x7", "1440", "1439"});
}

// ---- into the table -------------------------------------------------------

TEST(CAN_Append_Rows, Writes_After_The_Rows_In_Use)
{
    TCAN_Frames frames(Receive_CAN_Desc());
    const auto& desc = frames.Desc();
    // Rows 1 and 2 hold positions up to 6, so the first free position is 7. A then takes 7 and 8,
    // and B takes 9.
    Set_Row(frames, 1, {{"COBID", "0x1"}, {"Dim", "1"}, {"Byte1", "4"}});
    Set_Row(frames, 2, {{"COBID", "0x2"}, {"Dim", "2"}, {"Byte1", "5"}, {"Byte2", "6"}});
    TDBC_File f;
    f.messages = {Message(0x30, false, 2, "A"), Message(0x31, false, 1, "B")};
    const auto rows = CAN_Rows_From_DBC(desc, All(f), {.start = CAN_First_Free_Position(frames)});

    // The return value is the first row written, here the one right after the two rows in use.
    EXPECT_EQ(CAN_Append_Rows(frames, rows), 3);
    EXPECT_EQ(frames.Rows_In_Use(), 4);
    EXPECT_EQ(Table_Row(frames, 3), As_Cells(desc, rows[0]));
    EXPECT_EQ(Table_Row(frames, 4), As_Cells(desc, rows[1]));
    EXPECT_EQ(Table_Row(frames, 3)["Byte1"], "7");
    EXPECT_EQ(Table_Row(frames, 4)["Byte1"], "9");
    // The row after the appended ones keeps its new-row text, and row 1 is untouched.
    EXPECT_EQ(Table_Row(frames, 5), New_Row(desc, {}));
    EXPECT_EQ(Table_Row(frames, 1)["COBID"], "0x1");
}

TEST(CAN_Append_Rows, Rows_That_Do_Not_Fit_Leave_The_Table_Unchanged)
{
    for (const bool send : {false, true}) {
        SCOPED_TRACE(send ? "send" : "receive");
        TCAN_Frames frames(Desc_Of(send));
        // 509 rows in use leaves room for three: the table holds 512 rows, the count reached after
        // the three are appended.
        for (int r = 1; r <= 509; ++r) Set_Row(frames, r, {{"COBID", std::to_string(r)}, {"Dim", "1"}});
        TDBC_File f;
        f.messages = {Message(0x600, false, 1, "A"), Message(0x601, false, 1, "B"), Message(0x602, false, 1, "C"),
                      Message(0x603, false, 1, "D")};
        const auto four = CAN_Rows_From_DBC(frames.Desc(), All(f), {});
        const auto before = All_Cells(frames);
        // The arguments are the rows asked for, the rows in use and the limit. Nothing is written,
        // not even the rows that would fit.
        Expect_Refused([&] { CAN_Append_Rows(frames, four); }, msg::kDBC_Too_Many_Rows, {"4", "509", "512"});
        EXPECT_EQ(All_Cells(frames), before);

        const std::vector<std::vector<std::string>> three(four.begin(), four.begin() + 3);
        // The three rows go to rows 510 to 512, and the last one holds C.
        EXPECT_EQ(CAN_Append_Rows(frames, three), 510);
        EXPECT_EQ(frames.Rows_In_Use(), 512);
        EXPECT_EQ(Table_Row(frames, 512)["Mnemonic"], "C");
    }
}

TEST(CAN_First_Free_Position, One_Past_The_Highest_Byte_Of_The_Rows_In_Use)
{
    TCAN_Frames frames(Receive_CAN_Desc());
    // An empty table starts positions at 0.
    EXPECT_EQ(CAN_First_Free_Position(frames), 0);
    // The leading space in " 9" still counts as position 9. Row 2's "None", its Byte2 beyond
    // length 1, and row 3's 1440 past the receive positions are not counted, so the highest is 9
    // and the result 10.
    Set_Row(frames, 1, {{"COBID", "1"}, {"Dim", "2"}, {"Byte1", "5"}, {"Byte2", " 9"}});
    // Beyond the length, "None", a position past the table's last: not used.
    Set_Row(frames, 2, {{"COBID", "2"}, {"Dim", "1"}, {"Byte1", kCAN_Byte_None}, {"Byte2", "700"}});
    Set_Row(frames, 3, {{"COBID", "3"}, {"Dim", "1"}, {"Byte1", "1440"}});
    EXPECT_EQ(CAN_First_Free_Position(frames), 10);
    // A disabled row in use still holds its positions.
    Set_Row(frames, 4, {{"Enable", "N"}, {"COBID", "4"}, {"Dim", "1"}, {"Byte1", "20"}});
    // 20 + 1. Enable does not matter, only being in use.
    EXPECT_EQ(CAN_First_Free_Position(frames), 21);
    // Below the first row without CobID nothing counts.
    Set_Row(frames, 6, {{"COBID", "6"}, {"Dim", "1"}, {"Byte1", "1000"}});
    EXPECT_EQ(CAN_First_Free_Position(frames), 21);
    // Filling row 5 brings row 6 into use: 1000 + 1 = 1001. Row 5's own bytes hold new-row text
    // and add nothing.
    Set_Row(frames, 5, {{"COBID", "5"}, {"Dim", "8"}});
    EXPECT_EQ(CAN_First_Free_Position(frames), 1001);
}

// ---- export -------------------------------------------------------------------

TEST(CAN_Table_To_DBC, Send_Table_Messages)
{
    TCAN_Frames frames(Transmit_CAN_Desc());
    // Timed with Time 100 gives cycle time 100 and a cyclic send type. Both bytes at position 5
    // become signals P5 and P5_2, and the spaces in the mnemonic become underscores in the message
    // name.
    Set_Row(frames, 1,
            {{"COBID", "0x181"},
             {"Dim", "2"},
             {"OnTimer", "Y"},
             {"Time", "100"},
             {"Byte1", "5"},
             {"Byte2", "5"},
             {"Mnemonic", "Engine speed"}});
    // "$182" is read as hex 0x182. With OnTimer N the junk Time gives no cycle time and no send
    // type, but it is kept as text in CFQ_Time. Only byte 3 holds a position, so only P2299 is
    // made, and the name clashes with row 1's and becomes Engine_speed_2.
    Set_Row(frames, 2,
            {{"COBID", "$182"},
             {"Dim", "3"},
             {"OnTimer", "N"},
             {"Time", "junk"},
             {"Byte1", kCAN_Byte_None},
             {"Byte3", "2299"},
             {"Mnemonic", "Engine_speed"}});
    // A disabled row is not exported, so its length of 99 is never checked.
    Set_Row(frames, 3, {{"Enable", "N"}, {"COBID", "0x999"}, {"Dim", "99"}});
    // "31" is decimal. A Time of 0 gives a cyclic send type but no cycle time. Byte2's 7 lies past
    // length 1 and is dropped, and the blank mnemonic leaves a name made from the hex identifier,
    // CAN_0x1F.
    Set_Row(frames, 4,
            {{"COBID", "31"},
             {"CAN_Type", kCAN_Type_29},
             {"Dim", "1"},
             {"OnTimer", "Y"},
             {"Time", "0"},
             {"Byte1", ""},
             {"Byte2", "7"},
             {"Mnemonic", "  "}});
    // A 40-character mnemonic is cut to a 32-character name and kept whole as the long name and
    // the comment. The second copy is cut to 30 characters plus _2, still 32.
    const std::string long_name(40, 'x');
    Set_Row(frames, 5, {{"COBID", "0x20"}, {"Dim", "1"}, {"Mnemonic", long_name}});
    Set_Row(frames, 6, {{"COBID", "0x21"}, {"Dim", "1"}, {"Mnemonic", long_name}});
    // Row 7 has no CobID, so rows in use end there and row 8 is not exported.
    Set_Row(frames, 8, {{"COBID", "0x22"}, {"Dim", "1"}});  // below an empty CobID

    TDBC_File expected;
    // The converter node is listed even though, in this test, it sends every message.
    expected.nodes = {kDBC_Converter_Node};
    // The cells the tool's own attributes carry: OnChange, OnCMD, OnTimer, Time, Mnemonic, bytes 1 to Dim.
    const auto carried = [](TDBC_Message& m, std::vector<std::string> cells, const char* send_type) {
        const char* const names[] = {"CFQ_OnChange", "CFQ_OnCMD",    "CFQ_OnTimer",
                                     "CFQ_Time",     "CFQ_Mnemonic", "CFQ_Bytes"};
        for (std::size_t i = 0; i < cells.size(); ++i) m.tool_attributes[names[i]] = cells[i];
        m.send_type = send_type;
        m.transmitter = kDBC_Converter_Node;
    };
    // In the expected messages a comment appears where the name differs from the mnemonic. The
    // bytes attribute joins the byte cells 1 to Dim with commas, e.g. "5,5".
    TDBC_Message m1 = Message(0x181, false, 2, "Engine_speed", 100);
    carried(m1, {"", "", "Y", "100", "Engine speed", "5,5"}, kDBC_Send_Type_Cyclic);
    m1.comment = "Engine speed";
    m1.signal_list = {Byte_Signal("P5", 1), Byte_Signal("P5_2", 2)};
    TDBC_Message m2 = Message(0x182, false, 3, "Engine_speed_2");
    carried(m2, {"", "", "N", "junk", "Engine_speed", "None,,2299"}, kDBC_No_Send_Type);
    m2.comment = "Engine_speed";
    m2.signal_list = {Byte_Signal("P2299", 3)};
    TDBC_Message m4 = Message(31, true, 1, "CAN_0x1F");
    carried(m4, {"", "", "Y", "0", "  ", ""}, kDBC_Send_Type_Cyclic);
    TDBC_Message m5 = Message(0x20, false, 1, std::string(32, 'x'));
    carried(m5, {"", "", "", "", long_name, ""}, kDBC_No_Send_Type);
    m5.comment = long_name;
    m5.long_name = long_name;
    TDBC_Message m6 = Message(0x21, false, 1, std::string(30, 'x') + "_2");
    carried(m6, {"", "", "", "", long_name, ""}, kDBC_No_Send_Type);
    m6.comment = long_name;
    m6.long_name = long_name;
    expected.messages = {m1, m2, m4, m5, m6};
    EXPECT_EQ(CAN_Table_To_DBC(frames), expected);
}

TEST(CAN_Table_To_DBC, Receive_Table_Messages_Are_Received_By_The_Converter)
{
    TCAN_Frames frames(Receive_CAN_Desc());
    Set_Row(frames, 1,
            {{"COBID", "0x1FFFFFFF"},
             {"CAN_Type", kCAN_Type_29},
             {"Dim", "8"},
             {"TimeOut", "500"},
             {"Byte8", "1439"},
             {"Mnemonic", "Last"}});
    TDBC_File expected;
    expected.nodes = {kDBC_Converter_Node};
    // A receive table sets no transmitter, and each signal names the converter node as its
    // receiver. 0x1FFFFFFF and 1439 are the highest identifier and position that still fit.
    TDBC_Message m = Message(0x1FFFFFFF, true, 8, "Last");
    m.signal_list = {Byte_Signal("P1439", 8, {kDBC_Converter_Node})};
    // A receive row carries TimeOut instead of the send triggers. Bytes 1 to 7 are empty, which
    // gives seven leading commas in the bytes attribute.
    m.tool_attributes = {{"CFQ_TimeOut", "500"}, {"CFQ_Mnemonic", "Last"}, {"CFQ_Bytes", ",,,,,,,1439"}};
    expected.messages = {m};
    EXPECT_EQ(CAN_Table_To_DBC(frames), expected);
}

TEST(CAN_Table_To_DBC, Refuses_Rows_The_Check_Would_Refuse)
{
    struct Case {
        const char* name;
        bool send;
        std::vector<Cells> rows;
        int number;
        std::vector<std::string> args;
    };
    // Every case starts from this valid one-byte row and changes only the cell under test, so each
    // refusal can only come from that cell.
    const Cells good{{"COBID", "0x10"}, {"Dim", "1"}, {"Byte1", "0"}};
    const auto with = [&](Cells changes) {
        Cells cells = good;
        for (const auto& [k, v] : changes) cells[k] = v;
        return cells;
    };
    // For a bad cell the arguments are the row number, the attribute and the cell text.
    const Case cases[] = {
        {"11-bit identifier above 0x7FF",
         false,
         {good, with({{"COBID", "0x800"}})},
         msg::kDBC_Row_Not_Exported,
         {"2", "COBID", "0x800"}},
        {"29-bit identifier above 0x1FFFFFFF",
         true,
         {with({{"CAN_Type", kCAN_Type_29}, {"COBID", "0x20000000"}})},
         msg::kDBC_Row_Not_Exported,
         {"1", "COBID", "0x20000000"}},
        {"length 9", false, {with({{"Dim", "9"}})}, msg::kDBC_Row_Not_Exported, {"1", "Dim", "9"}},
        {"byte past the receive positions",
         false,
         {with({{"Byte1", "1440"}})},
         msg::kDBC_Row_Not_Exported,
         {"1", "Byte1", "1440"}},
        {"byte not a number", true, {with({{"Byte1", "abc"}})}, msg::kDBC_Row_Not_Exported, {"1", "Byte1", "abc"}},
        {"timed without a time",
         true,
         {with({{"OnTimer", "Y"}, {"Time", "x"}})},
         msg::kDBC_Row_Not_Exported,
         {"1", "Time", "x"}},
        {"same identifier twice",
         false,
         {good, with({{"COBID", "0x11"}}), with({{"COBID", "16"}})},
         msg::kDBC_Same_Identifier,
         {"3", "1", "0x10"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCAN_Frames frames(Desc_Of(c.send));
        for (std::size_t i = 0; i < c.rows.size(); ++i) Set_Row(frames, static_cast<int>(i) + 1, c.rows[i]);
        Expect_Refused([&] { CAN_Table_To_DBC(frames); }, c.number, c.args);
    }
    // The same identifier as 11-bit and as 29-bit frame: two messages.
    TCAN_Frames frames(Receive_CAN_Desc());
    Set_Row(frames, 1, good);
    Set_Row(frames, 2, with({{"CAN_Type", kCAN_Type_29}}));
    EXPECT_EQ(CAN_Table_To_DBC(frames).messages.size(), 2u);
}

// ---- round trip ---------------------------------------------------------------

TEST(CAN_DBC_Round_Trip, Imported_Rows_Export_And_Import_To_The_Same_Cells)
{
    // Messages with what a DBC carries: identifiers of both formats, lengths
    // 1 to 8, cycle times (and none), names that are identifiers.
    constexpr std::string_view kSource =
        "BU_: ECU\n"
        "BO_ 256 Engine: 8 ECU\n"
        " SG_ Speed : 0|16@1+ (0.1,0) [0|6553.5] \"rpm\" Vector__XXX\n"
        "BO_ 2566844693 Diag: 3 ECU\n"
        "BO_ 1 Tiny: 1 ECU\n"
        "BO_ 2047 Top_11: 5 ECU\n"
        "BO_ 2684354559 Top_29: 2 ECU\n"
        "BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 65535;\n"
        "BA_ \"GenMsgCycleTime\" BO_ 256 20;\n"
        "BA_ \"GenMsgCycleTime\" BO_ 1 1000;\n";
    // Under the DBC convention the top bit of a BO_ identifier marks a 29-bit frame: 2566844693 is
    // 0x18FEF115 and 2684354559 is 0x1FFFFFFF. 2047 is 0x7FF, the highest 11-bit identifier.
    const TDBC_File source = Parse_DBC(kSource);
    for (const bool send : {false, true}) {
        SCOPED_TRACE(send ? "send" : "receive");
        TCAN_Frames first(Desc_Of(send));
        // From 100, Engine takes 100 to 107 (its 16-bit Speed names no position), Diag 108 to 110,
        // Tiny 111, Top_11 112 to 116 and Top_29 117 and 118.
        CAN_Append_Rows(first, CAN_Rows_From_DBC(first.Desc(), All(source), {.start = 100}));
        ASSERT_EQ(first.Rows_In_Use(), 5);

        const TDBC_File read_back = Parse_DBC(Format_DBC(CAN_Table_To_DBC(first)));
        TCAN_Frames second(Desc_Of(send));
        // The start does not matter: the bytes go back to their positions.
        CAN_Append_Rows(second, CAN_Rows_From_DBC(second.Desc(), All(read_back), {.start = 0}));
        EXPECT_EQ(All_Cells(second), All_Cells(first));
        // Row 2 is Diag and row 5 is Top_29, whose second byte had position 118 in the first
        // table.
        EXPECT_EQ(Table_Row(second, 2)["COBID"], "0x18FEF115");
        EXPECT_EQ(Table_Row(second, 5)["Byte2"], "118");
    }
}

// Whether the text keeps to the format's grammar where other readers are
// strict: every message name an identifier of at most 32 characters that is
// no keyword, and every quoted string closed, without a quote inside it
// (readers that take no escapes end the string there).
void Expect_Readable_By_Others(const std::string& text)
{
    // inside tracks whether the scan is in a quoted string. Outside a string a backslash is
    // ordinary text.
    bool inside = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A doubled backslash is one escaped backslash; skipping both keeps the second from being
        // read as escaping a following quote.
        if (inside && text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
            ++i;
        } else if (inside && text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '"') {
            ADD_FAILURE() << "a quote inside a string at " << i << ": " << text.substr(i > 40 ? i - 40 : 0, 80);
            ++i;
        } else if (text[i] == '"') {
            inside = !inside;
        }
    }
    EXPECT_FALSE(inside) << "a string left open";

    // A BO_ line must be identifier, name, length and transmitter, all identifiers. The optional
    // \r allows CRLF line ends.
    const std::regex message(R"(^BO_ \d+ ([A-Za-z_][A-Za-z0-9_]*): \d+ [A-Za-z_][A-Za-z0-9_]*\r?$)");
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("BO_ ")) continue;
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, message)) << line;
        const std::string name = m[1];
        EXPECT_LE(name.size(), 32u) << line;
        for (const char* keyword :
             {"BO_", "SG_", "BU_", "CM_", "BA_", "VAL_", "NS_", "BS_", "EV_", "VERSION", "VECTOR__INDEPENDENT_SIG_MSG"})
            EXPECT_NE(name, keyword) << line;
    }
}

TEST(CAN_DBC_Round_Trip, Exported_Rows_Come_Back_Whole_And_The_File_Keeps_To_The_Grammar)
{
    // Longer than 32 characters, so the exported name is cut and the long name must carry the
    // whole text.
    const std::string long_name = "Mnemonic_of_forty_characters_and_then_x";
    // The mnemonics test what could break the file: a comma, keywords as names, a trailing
    // backslash, quotes with a percent sign, a long name and an empty one. Empty bytes, None and
    // the highest send position 2299 also appear.
    const std::vector<std::pair<bool, std::vector<Cells>>> tables = {
        {true,
         {{{"COBID", "0x10"},
           {"Dim", "2"},
           {"OnChange", "Y"},
           {"OnCMD", "Y"},
           {"OnTimer", "N"},
           {"Time", "250"},
           {"Byte1", "5"},
           {"Byte2", "None"},
           {"Mnemonic", "Motor speed, rpm"}},
          {{"COBID", "0x11"},
           {"Dim", "3"},
           {"OnChange", "N"},
           {"OnCMD", "N"},
           {"OnTimer", "Y"},
           {"Time", "0"},
           {"Byte1", ""},
           {"Byte2", "7"},
           {"Byte3", "8"},
           {"Mnemonic", "BO_"}},
          {{"COBID", "0x12"},
           {"Dim", "1"},
           {"OnChange", "Y"},
           {"OnCMD", "N"},
           {"OnTimer", "Y"},
           {"Time", "20"},
           {"Byte1", "9"},
           {"Mnemonic", "ends in a backslash \\"}},
          {{"COBID", "0x1FFFFFFF"},
           {"CAN_Type", kCAN_Type_29},
           {"Dim", "8"},
           {"OnChange", "N"},
           {"OnCMD", "N"},
           {"OnTimer", "N"},
           {"Byte8", "2299"},
           {"Mnemonic", "say \"hi\" 100%"}},
          {{"COBID", "0x13"},
           {"Dim", "1"},
           {"OnChange", "Y"},
           {"OnCMD", "N"},
           {"OnTimer", "N"},
           {"Byte1", "10"},
           {"Mnemonic", long_name}},
          {{"COBID", "0x14"},
           {"Dim", "1"},
           {"OnChange", "Y"},
           {"OnCMD", "N"},
           {"OnTimer", "N"},
           {"Byte1", "11"},
           {"Mnemonic", "VECTOR__INDEPENDENT_SIG_MSG"}},
          {{"COBID", "0x15"},
           {"Dim", "1"},
           {"OnChange", "Y"},
           {"OnCMD", "N"},
           {"OnTimer", "N"},
           {"Byte1", "12"},
           {"Mnemonic", ""}}}},
        {false,
         {{{"COBID", "0x181"},
           {"Dim", "2"},
           {"TimeOut", "500"},
           {"Byte1", "1"},
           {"Byte2", ""},
           {"Mnemonic", "Motor speed, rpm"}},
          {{"COBID", "0x182"}, {"Dim", "1"}, {"TimeOut", "0"}, {"Byte1", "None"}, {"Mnemonic", "CM_"}}}},
    };
    for (const auto& [send, rows] : tables) {
        SCOPED_TRACE(send ? "send" : "receive");
        TCAN_Frames first(Desc_Of(send));
        for (std::size_t i = 0; i < rows.size(); ++i) Set_Row(first, static_cast<int>(i) + 1, rows[i]);
        const std::string text = Format_DBC(CAN_Table_To_DBC(first));
        Expect_Readable_By_Others(text);
        const TDBC_File read_back = Parse_DBC(text);
        // Each row must come back as exactly one message, in row order, so index 4 is the
        // long-name row.
        ASSERT_EQ(read_back.messages.size(), rows.size());
        TCAN_Frames second(Desc_Of(send));
        CAN_Append_Rows(second, CAN_Rows_From_DBC(second.Desc(), All(read_back), {.start = 0}));
        // Importing from 0 must rebuild every cell, the text that goes only into tool attributes
        // included.
        EXPECT_EQ(All_Cells(second), All_Cells(first));
        if (send) {
            EXPECT_EQ(read_back.messages[4].long_name, long_name) << "other tools read the long name";
        }
    }
}

TEST(CAN_Export_DBC, Names_The_Rows_With_Characters_Windows_1252_Does_Not_Hold)
{
    TCAN_Frames first(Receive_CAN_Desc());
    // Größe is held by windows-1252, so it is written as the single bytes F6 and DF. That makes
    // the text invalid UTF-8.
    Set_Row(first, 1, {{"COBID", "0x1"}, {"Dim", "1"}, {"Byte1", "1"}, {"Mnemonic", "Gr\u00F6\u00DFe"}});
    // Row 2 is disabled, so its Ω is never exported and gives no warning.
    Set_Row(first, 2, {{"COBID", "0x2"}, {"Enable", "N"}, {"Dim", "1"}, {"Mnemonic", "Off \u03A9"}});
    Set_Row(first, 3, {{"COBID", "0x3"}, {"Dim", "1"}, {"Byte1", "2"}, {"Mnemonic", "Ohm \u03A9"}});
    std::vector<TMessage_Text> warnings;
    const std::string text = CAN_Export_DBC(first, warnings);
    EXPECT_FALSE(Is_Valid_Utf8(text)) << "windows-1252";
    EXPECT_NE(text.find("\"Gr\xF6\xDF"
                        "e\""),
              std::string::npos)
        << text;
    // Only row 3 has a character windows-1252 lacks. The warning gives the row number and the
    // mnemonic.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].Number, msg::kDBC_Unfit_Text);
    EXPECT_EQ(warnings[0].Args, (std::vector<std::string>{"3", "Ohm \u03A9"}));

    // The rows themselves come back whole.
    const TDBC_File read_back = Parse_DBC(text);
    TCAN_Frames second(Receive_CAN_Desc());
    CAN_Append_Rows(second, CAN_Rows_From_DBC(second.Desc(), All(read_back), {}));
    // The disabled row is not exported, so first row 3 comes back as second row 2. Its cells must
    // still come back exactly, Ω included.
    EXPECT_EQ(Table_Row(second, 1), Table_Row(first, 1));
    EXPECT_EQ(Table_Row(second, 2), Table_Row(first, 3));
}

TEST(CAN_Rows_From_DBC, The_Send_Type_Sets_The_Triggers_Where_It_Is_Clear)
{
    struct Case {
        const char* type;
        std::optional<std::uint32_t> cycle;
        const char* on_timer;
        const char* on_change;
        const char* time;
    };
    // "Cyclic" and "cyclic" give the same row. A cyclic type without a cycle time gives Time "0".
    // A spontaneous type drops the cycle time of 100, and cyclicAndSpontaneous sets both triggers.
    const Case cases[] = {
        {"Cyclic", 100, "Y", "N", "100"},
        {"cyclic", std::nullopt, "Y", "N", "0"},
        {"spontaneous", 100, "N", "Y", ""},
        {"OnChange", std::nullopt, "N", "Y", ""},
        {"OnWrite", std::nullopt, "N", "Y", ""},
        {"cyclicAndSpontaneous", 50, "Y", "Y", "50"},
        {"cyclicIfActive", 20, "Y", "N", "20"},
        // Nothing clear: the cycle time decides.
        {"noMsgSendType", 50, "Y", "N", "50"},
        {"IfActive", std::nullopt, "N", "Y", ""},
        {"", std::nullopt, "N", "Y", ""},
    };
    const auto& desc = Transmit_CAN_Desc();
    for (const auto& c : cases) {
        TDBC_Message m = Message(0x10, false, 1, "M", c.cycle);
        m.send_type = c.type;
        const Cells cells = As_Cells(desc, CAN_Rows_From_DBC(desc, {&m}, {})[0]);
        EXPECT_EQ(cells.at("OnTimer"), c.on_timer) << c.type;
        EXPECT_EQ(cells.at("OnChange"), c.on_change) << c.type;
        // No send type sets OnCMD.
        EXPECT_EQ(cells.at("OnCMD"), "N") << c.type;
        EXPECT_EQ(cells.at("Time"), c.time) << c.type;
    }
}

}  // namespace
}  // namespace cfq
