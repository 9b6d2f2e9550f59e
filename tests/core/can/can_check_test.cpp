// Every error of a table at once, and the warnings about rows of both tables
// that get in each other's way.
#include "core/can/can_check.h"

#include "core/can/can_test_support.h"
#include "core/messages/message_numbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cfq {
namespace {

using test::CAN_Cells;
using test::CAN_Column;
using test::Set_CAN_Row;

// Cells of an enabled 11-bit receive row with Dim 1 and TimeOut 0. Each entry of changes overrides
// a default or adds a column, such as a ByteN.
CAN_Cells Receive_Row(const std::string& cobid, CAN_Cells changes = {})
{
    CAN_Cells cells{{"Enable", "Y"}, {"COBID", cobid}, {"CAN_Type", kCAN_Type_11}, {"Dim", "1"}, {"TimeOut", "0"}};
    for (const auto& [k, v] : changes) cells[k] = v;
    return cells;
}

// A send row that is only triggered on change. Time stays empty because it is only checked when
// OnTimer is ticked.
CAN_Cells Send_Row(const std::string& cobid, CAN_Cells changes = {})
{
    CAN_Cells cells{{"Enable", "Y"},   {"COBID", cobid}, {"CAN_Type", kCAN_Type_11}, {"Dim", "1"},
                    {"OnChange", "Y"}, {"OnCMD", "N"},   {"OnTimer", "N"},           {"Time", ""}};
    for (const auto& [k, v] : changes) cells[k] = v;
    return cells;
}

// rows[0] becomes row 1, so the row numbers in Expected match the positions in the list plus one.
void Fill(TCAN_Frames& frames, const std::vector<CAN_Cells>& rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i) Set_CAN_Row(frames, static_cast<int>(i) + 1, rows[i]);
}

// A finding as the tests expect it: which table, row, column attribute and message.
struct Expected {
    // Chooses the transmit descriptor when true and the receive descriptor when false.
    bool send;
    int row;
    std::string attribute;
    std::string message;
};

// The ASSERT on the count stops the check before indexing past the end of found. Findings are then
// compared in order, and the table is compared by address with the descriptor's single instance.
void Expect_Findings(const std::vector<TCAN_Finding>& found, TCAN_Severity severity,
                     const std::vector<Expected>& expected)
{
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("finding " + std::to_string(i));
        const auto& desc = expected[i].send ? Transmit_CAN_Desc() : Receive_CAN_Desc();
        EXPECT_EQ(found[i].severity, severity);
        EXPECT_EQ(found[i].table, &desc);
        EXPECT_EQ(found[i].row, expected[i].row);
        EXPECT_EQ(found[i].col, CAN_Column(desc, expected[i].attribute));
        EXPECT_EQ(found[i].message, expected[i].message);
    }
}

// The expected order is rows 2 and 4 first, then row 3's control character, then row 5's empty
// CobID. Row 4 has Dim 3, so Byte1 to Byte3 are checked: None is accepted, while 1440 (one above
// 1439) and "x" fail.
TEST(CAN_Check_All, Reports_Every_Failing_Cell_Of_Every_Row_And_Controllo_Dati_The_First)
{
    const TMessage_Catalog catalog;
    TCAN_Frames frames(Receive_CAN_Desc());
    Fill(frames, {
                     Receive_Row("0x100"),
                     // CobID, Dim and TimeOut fail; Byte1 is not checked once Dim fails.
                     Receive_Row("5000", {{"Dim", "9"}, {"TimeOut", "-1"}, {"Byte1", "9999"}}),
                     // Not checked while disabled, but a control character is never saved.
                     Receive_Row("0x101", {{"Enable", "N"}, {"Dim", "0"}, {"Mnemonic", "a\x01"}}),
                     Receive_Row("0x102", {{"Dim", "3"}, {"Byte1", "None"}, {"Byte2", "1440"}, {"Byte3", "x"}}),
                 });
    // Writing row 6 leaves row 5 in the table with no CobID, and that row is reported.
    Set_CAN_Row(frames, 6, {{"Mnemonic", "left behind"}});  // below row 5, which has no CobID

    Expect_Findings(CAN_Check_All(frames, catalog), TCAN_Severity::Error,
                    {
                        {false, 2, "COBID", "Error row 2!! CobID must be between 0 and 2047"},
                        {false, 2, "Dim", "Error row 2!! Dimension must be between 1 and 8"},
                        {false, 2, "TimeOut", "Error row 2!! TimeOut must be between 0 and 100000000 milliseconds"},
                        {false, 4, "Byte2", "Error row 4!! Byte2 must be between 0 and 1439 or None"},
                        {false, 4, "Byte3", "Error row 4!! Byte3 must be between 0 and 1439 or None"},
                        {false, 3, "Mnemonic",
                         "Error row 3!! Mnemonic holds the control character U+0001, which a project file cannot "
                         "hold: remove it"},
                        {false, 5, "COBID", std::string("Error row 5") + Builtin_English_Text(msg::kCAN_Empty_CobID)},
                    });

    // Controllo_Dati reports only the first failure, which equals the first finding of
    // CAN_Check_All.
    const auto first = frames.Controllo_Dati(catalog);
    EXPECT_FALSE(first.ok);
    EXPECT_EQ(first.row, 2);
    EXPECT_EQ(first.col, CAN_Column(Receive_CAN_Desc(), "COBID"));
    EXPECT_EQ(first.message, "Error row 2!! CobID must be between 0 and 2047");
}

TEST(CAN_Check_All, Send_Time_Is_Checked_Only_On_Timer_And_A_Clean_Table_Has_No_Finding)
{
    const TMessage_Catalog catalog;
    TCAN_Frames frames(Transmit_CAN_Desc());
    // Row 1's "abc" is ignored because OnTimer is N. Row 2 fails on the same text because its
    // timer is ticked.
    Fill(frames, {Send_Row("0x200", {{"Time", "abc"}}), Send_Row("0x201", {{"OnTimer", "Y"}, {"Time", "abc"}})});
    Expect_Findings(CAN_Check_All(frames, catalog), TCAN_Severity::Error,
                    {{true, 2, "Time", "Error row 2!! Time must be between 0 and 100000000 milliseconds"}});

    // A valid Time clears the only finding, so both checks pass.
    Set_CAN_Row(frames, 2, {{"Time", "10"}});
    EXPECT_TRUE(CAN_Check_All(frames, catalog).empty());
    EXPECT_TRUE(frames.Controllo_Dati(catalog).ok);
}

// Names one table pair for SCOPED_TRACE. An empty expected list means no warnings.
struct Conflict_Case {
    const char* name;
    std::vector<CAN_Cells> receive;
    std::vector<CAN_Cells> send;
    std::vector<Expected> expected;
};

TEST(CAN_Check_Conflicts, Each_Warning_Kind_Names_The_Other_Row)
{
    // In the second case 385 equals 0x181, so decimal and hex spellings collide. With three rows,
    // each names the first other row: row 1 names row 2, rows 2 and 3 name row 1. Receive warnings
    // come before send warnings. A lowercase "y" is not a tick. "0x0" reads as 0 ms, but Time 0
    // without a timer is not warned about. Rows below an empty CobID are out of use.
    const Conflict_Case cases[] = {
        {"no conflict", {Receive_Row("0x181"), Receive_Row("0x182")}, {Send_Row("0x201")}, {}},
        {"same identifier twice in the receive table, written differently",
         {Receive_Row("0x181"), Receive_Row("0x182"), Receive_Row("385")},
         {},
         {{false, 1, "COBID", "Row 1: the identifier 0x181 (2.0A (11 bits)) is also used in row 3."},
          {false, 3, "COBID", "Row 3: the identifier 0x181 (2.0A (11 bits)) is also used in row 1."}}},
        {"three rows of one identifier: each names another",
         {},
         {Send_Row("7"), Send_Row("7"), Send_Row("7")},
         {{true, 1, "COBID", "Row 1: the identifier 0x7 (2.0A (11 bits)) is also used in row 2."},
          {true, 2, "COBID", "Row 2: the identifier 0x7 (2.0A (11 bits)) is also used in row 1."},
          {true, 3, "COBID", "Row 3: the identifier 0x7 (2.0A (11 bits)) is also used in row 1."}}},
        {"same identifier in both tables",
         {Receive_Row("0x10"), Receive_Row("0x18FF0001", {{"CAN_Type", kCAN_Type_29}})},
         {Send_Row("0x18FF0001", {{"CAN_Type", kCAN_Type_29}})},
         {{false, 2, "COBID",
           "Row 2: the identifier 0x18FF0001 (2.0B (29 bits)) is also used in row 1 of the sent frames."},
          {true, 1, "COBID",
           "Row 1: the identifier 0x18FF0001 (2.0B (29 bits)) is also used in row 2 of the received frames."}}},
        {"same number as 11-bit and 29-bit frames is no conflict",
         {Receive_Row("0x181"), Receive_Row("0x181", {{"CAN_Type", kCAN_Type_29}})},
         {},
         {}},
        {"bytes beyond Dim, None and empty take no position; sent frames may read one position twice",
         {Receive_Row("0x181", {{"Dim", "1"}, {"Byte1", "3"}, {"Byte2", "5"}}),
          Receive_Row("0x182", {{"Dim", "2"}, {"Byte1", "None"}, {"Byte2", "5"}}),
          Receive_Row("0x183", {{"Dim", "2"}, {"Byte1", ""}, {"Byte2", "None"}}),
          Receive_Row("0x184", {{"Dim", "1"}, {"Byte1", "None"}})},
         {Send_Row("0x201", {{"Byte1", "3"}}), Send_Row("0x202", {{"Byte1", "3"}})},
         {}},
        {"sent frame without trigger",
         {},
         {Send_Row("0x201", {{"OnChange", "N"}, {"OnCMD", "N"}, {"OnTimer", "y"}})},
         {{true, 1, "OnChange", "Row 1: none of OnChange, OnCMD and OnTimer is ticked; the frame is never sent."}}},
        {"a single trigger is enough",
         {},
         {Send_Row("0x201", {{"OnChange", "N"}, {"OnCMD", "Y"}}),
          Send_Row("0x202", {{"OnChange", "N"}, {"OnTimer", "Y"}, {"Time", "100"}})},
         {}},
        {"timer with Time 0",
         {},
         {Send_Row("0x201", {{"OnTimer", "Y"}, {"Time", "0x0"}}), Send_Row("0x202", {{"Time", "0"}})},
         {{true, 1, "Time", "Row 1: OnTimer is ticked but Time is 0 milliseconds."}}},
        {"disabled rows and rows out of use are not warned about",
         {Receive_Row("0x181", {{"Dim", "1"}, {"Byte1", "7"}}),
          Receive_Row("0x181", {{"Enable", "N"}, {"Dim", "1"}, {"Byte1", "7"}}), Receive_Row(""),
          Receive_Row("0x181", {{"Dim", "1"}, {"Byte1", "7"}})},
         {Send_Row("0x181", {{"Enable", "N"}, {"OnChange", "N"}}), Send_Row(""),
          Send_Row("0x181", {{"OnChange", "N"}, {"OnTimer", "Y"}, {"Time", "0"}})},
         {}},
        {"cells failing the error rules are not warned about",
         {Receive_Row("5000"), Receive_Row("5000", {{"Dim", "2"}, {"Byte1", "1440"}, {"Byte2", "1440"}}),
          Receive_Row("0x181", {{"Dim", "9"}, {"Byte1", "3"}}), Receive_Row("0x182", {{"Dim", "1"}, {"Byte1", "3"}})},
         {Send_Row("5000"), Send_Row("0x202", {{"OnChange", "N"}, {"OnTimer", "Y"}, {"Time", "-1"}})},
         {}},
    };
    const TMessage_Catalog catalog;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCAN_Frames receive(Receive_CAN_Desc());
        TCAN_Frames send(Transmit_CAN_Desc());
        Fill(receive, c.receive);
        Fill(send, c.send);
        // Conflicts are checked across the two tables and must all have Warning severity.
        Expect_Findings(CAN_Check_Conflicts(receive, send, catalog), TCAN_Severity::Warning, c.expected);
    }
}

TEST(CAN_Check_Conflicts, Warnings_Follow_The_Catalog_Language)
{
    TMessage_Catalog catalog;
    // Replaces the no-trigger text. %1 takes the row number, and the result must come out
    // unchanged apart from that.
    catalog.Set_Message(msg::kCAN_No_Trigger, "Zeile %1: kein Auslöser");
    TCAN_Frames receive(Receive_CAN_Desc());
    TCAN_Frames send(Transmit_CAN_Desc());
    // Row 1 keeps OnChange Y, so only row 2 lacks a trigger.
    Fill(send, {Send_Row("1"), Send_Row("2", {{"OnChange", "N"}})});
    Expect_Findings(CAN_Check_Conflicts(receive, send, catalog), TCAN_Severity::Warning,
                    {{true, 2, "OnChange", "Zeile 2: kein Auslöser"}});
}

}  // namespace
}  // namespace cfq
