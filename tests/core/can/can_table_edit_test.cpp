/*
 * Tests the edits on a receive frame table. CAN_Position_Typed judges typed position text against
 * a position count and may store a normalized form. CAN_Fill_Positions gives consecutive positions
 * to the selected rows, or throws and changes nothing. CAN_Table_Counts and CAN_Row_Unused
 * summarize which rows are in use and which positions are taken. The fixture writes cells by
 * field, addressing Byte columns by offset from the first Byte column.
 */
#include "core/can/can_table_edit.h"

#include "core/messages/message_numbers.h"
#include "core/messages/message_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cfq {
namespace {

TEST(CAN_Position_Typed, Numbers_In_Range_None_And_Empty_Are_Taken_As_Typed)
{
    struct Case {
        const char* text;
        TTyped_Text worth;
        const char* stored;
    };
    // With a count of 1440, 1439 is the last valid position. "007" is stored as "7" and "none" as
    // "None". "No" is Intermediate, while "nonex", which runs past None, is Invalid, like hex,
    // signs, trailing letters and numbers too large for an int.
    const Case cases[] = {
        {"", TTyped_Text::Acceptable, ""},     {" ", TTyped_Text::Acceptable, ""},
        {"0", TTyped_Text::Acceptable, "0"},   {"1439", TTyped_Text::Acceptable, "1439"},
        {"007", TTyped_Text::Acceptable, "7"}, {"none", TTyped_Text::Acceptable, "None"},
        {"No", TTyped_Text::Intermediate, ""}, {"1440", TTyped_Text::Invalid, ""},
        {"-1", TTyped_Text::Invalid, ""},      {"0x10", TTyped_Text::Invalid, ""},
        {"12a", TTyped_Text::Invalid, ""},     {"99999999999", TTyped_Text::Invalid, ""},
        {"nonex", TTyped_Text::Invalid, ""},
    };
    for (const auto& c : cases) {
        std::string stored = "unchanged";
        EXPECT_EQ(CAN_Position_Typed(c.text, 1440, &stored), c.worth) << '"' << c.text << '"';
        // stored starts as "unchanged" and is only compared for Acceptable text, the only case
        // where the test expects a value written to it.
        if (c.worth == TTyped_Text::Acceptable) {
            EXPECT_EQ(stored, c.stored) << '"' << c.text << '"';
        }
    }
    // A null pointer for the stored text is accepted, and the count sets the range: with 2300
    // positions, 2299 is valid.
    EXPECT_EQ(CAN_Position_Typed("2299", 2300, nullptr), TTyped_Text::Acceptable);
}

class CAN_Table_Edit : public ::testing::Test {
protected:
    CAN_Table_Edit() : frames(Receive_CAN_Desc()) {}
    // Fills the three cells that make a row: CobID, Dim, and Enable as "Y" or "N".
    void Row(int r, const char* cobid, const char* dim, bool enabled = true)
    {
        Set(r, TCAN_Field::CobID, cobid);
        Set(r, TCAN_Field::Dim, dim);
        Set(r, TCAN_Field::Enable, enabled ? "Y" : "N");
    }
    // byte is added to the field's column, so Set(r, TCAN_Field::Byte, t, 2) writes the third Byte
    // column, Byte3.
    void Set(int r, TCAN_Field field, const std::string& text, int byte = 0)
    {
        frames.Table().Set_Cell(r, frames.Desc().Column_Of(field) + byte, text);
    }
    // n is 1-based: Byte(r, 1) reads the first Byte column.
    std::string Byte(int r, int n) const
    {
        return frames.Table().Cell(r, frames.Desc().Column_Of(TCAN_Field::Byte) + n - 1);
    }
    TCAN_Frames frames;
};

TEST_F(CAN_Table_Edit, Fill_Gives_Each_Row_Its_Dim_Consecutive_Positions_And_Leaves_The_Rest)
{
    Row(1, "1", "2");
    Row(2, "2", "8");
    Row(3, "3", "3");
    Set(1, TCAN_Field::Byte, "77", 2);  // Byte3 of a 2-byte row: not touched
    // Row 1 has Dim 2 and gets 100 and 101. Row 3 has Dim 3 and gets 102, 103 and 104. The return
    // value, 105, is the next position after the last one given. Row 2 is not selected and stays
    // empty.
    EXPECT_EQ(CAN_Fill_Positions(frames, {1, 3}, 100), 105);
    EXPECT_EQ(Byte(1, 1), "100");
    EXPECT_EQ(Byte(1, 2), "101");
    EXPECT_EQ(Byte(1, 3), "77");
    EXPECT_EQ(Byte(2, 1), "") << "a row not selected";
    EXPECT_EQ(Byte(3, 1), "102");
    EXPECT_EQ(Byte(3, 3), "104");
}

TEST_F(CAN_Table_Edit, Fill_Is_Refused_Whole_For_A_Bad_Dim_Or_Positions_Past_The_End)
{
    Row(1, "1", "8");
    Row(2, "2", "9");
    // After any refusal, row 1's first byte must still be empty, so a refusal writes no position
    // to any row.
    const auto refused = [&](std::vector<int> rows, int start, int number) {
        try {
            CAN_Fill_Positions(frames, rows, start);
            ADD_FAILURE() << "not refused";
        } catch (const Message_Error& e) {
            EXPECT_EQ(e.Text().Number, number);
        }
        EXPECT_EQ(Byte(1, 1), "") << "nothing filled";
    };
    // Row 2's Dim of 9 refuses the whole fill, row 1 included.
    refused({1, 2}, 0, msg::kCAN_Fill_Needs_Dim);
    // From 1433, eight positions would run to 1440, one past the last position 1439. From 1432
    // they end at 1439, and the return value is 1440.
    refused({1}, 1433, msg::kCAN_Fill_Past_End);
    EXPECT_EQ(CAN_Fill_Positions(frames, {1}, 1432), 1440) << "the last 8 positions fit exactly";
}

TEST_F(CAN_Table_Edit, Counts_Take_Enabled_Rows_In_Use_And_Distinct_Positions_Within_Dim)
{
    Row(1, "1", "2");
    Set(1, TCAN_Field::Byte, "5", 0);
    Set(1, TCAN_Field::Byte, "6", 1);
    Set(1, TCAN_Field::Byte, "9", 2);  // beyond Dim
    Row(2, "2", "1");
    Set(2, TCAN_Field::Byte, "5", 0);  // the same position again
    Row(3, "3", "1", false);
    Set(3, TCAN_Field::Byte, "7", 0);  // disabled
    Row(5, "5", "1");                  // below the first row without CobID
    Set(5, TCAN_Field::Byte, "8", 0);
    // Rows 1 to 3 are in use, and row 4 has no CobID, so row 5 below it is not counted. Only rows
    // 1 and 2 are enabled. Their positions within Dim are 5 and 6 in row 1 and 5 again in row 2:
    // two distinct positions, so 1438 remain free. Position 9 lies beyond Dim, 7 is in a disabled
    // row and 8 is in a row not in use.
    const auto counts = CAN_Table_Counts(frames);
    EXPECT_EQ(counts.rows_in_use, 3);
    EXPECT_EQ(counts.enabled, 2);
    EXPECT_EQ(counts.free_positions, 1440 - 2);
    EXPECT_FALSE(CAN_Row_Unused(frames, 3));
    EXPECT_TRUE(CAN_Row_Unused(frames, 4));
}

}  // namespace
}  // namespace cfq
