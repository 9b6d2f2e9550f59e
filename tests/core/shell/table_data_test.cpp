#include "core/shell/table_data.h"

#include <gtest/gtest.h>

namespace cfq {
namespace {

// Four columns: row number, a check box, a list and a text; 4 data rows.
TTable_Data Small_Table()
{
    auto items = std::make_shared<const std::vector<std::string>>(std::vector<std::string>{"None", "0", "1"});
    TTable_Data t(5, {TColumn_Spec{.kind = TCell_Kind::Read_Only}, TColumn_Spec{.kind = TCell_Kind::Check},
                      TColumn_Spec{.kind = TCell_Kind::List, .items = items}, TColumn_Spec{.kind = TCell_Kind::Text}});
    return t;
}

void Fill(TTable_Data& t, int row, const std::string& tag)
{
    t.Set_Cell(row, 1, "Y");
    t.Set_Cell(row, 2, "0");
    t.Set_Cell(row, 3, tag);
}

std::vector<std::string> Row(const TTable_Data& t, int row)
{
    std::vector<std::string> cells;
    for (int c = 0; c < t.Col_Count(); ++c) cells.push_back(t.Cell(row, c));
    return cells;
}

TEST(Table_Rows, Delete_Moves_Rows_Up_And_Empties_The_Last)
{
    auto t = Small_Table();
    for (int r = 1; r <= 4; ++r) Fill(t, r, "r" + std::to_string(r));
    Table_Delete_Row(t, 1);
    EXPECT_EQ(Row(t, 1), (std::vector<std::string>{"1", "Y", "0", "r2"}));
    EXPECT_EQ(Row(t, 3), (std::vector<std::string>{"3", "Y", "0", "r4"}));
    EXPECT_EQ(Row(t, 4), (std::vector<std::string>{"4", "", "", ""}));  // check box included

    Table_Delete_Row(t, 4);  // the last row is only emptied
    EXPECT_EQ(Row(t, 4), (std::vector<std::string>{"4", "", "", ""}));
    EXPECT_EQ(Row(t, 3)[3], "r4");
}

TEST(Table_Rows, Insert_Drops_The_Last_Row_And_Marks_The_New_One)
{
    auto t = Small_Table();
    for (int r = 1; r <= 4; ++r) Fill(t, r, "r" + std::to_string(r));
    Table_Insert_Row(t, 1, true);
    EXPECT_EQ(Row(t, 1), (std::vector<std::string>{"1", "Y", "", ""}));
    EXPECT_EQ(Row(t, 2)[3], "r1");
    EXPECT_EQ(Row(t, 4)[3], "r3");  // r4 is gone

    Table_Insert_Row(t, 4, false);
    EXPECT_EQ(Row(t, 4), (std::vector<std::string>{"4", "", "", ""}));
}

TEST(Table_Rows, New_Row_Texts_Fill_An_Inserted_Row_And_Do_Not_Make_It_In_Use)
{
    auto t = Small_Table();
    t.Column(2).new_row_text = "None";
    t.Column(3).new_row_text = "0";
    for (int r = 1; r <= 4; ++r) Fill(t, r, "r" + std::to_string(r));
    Table_Insert_Row(t, 2, true);
    EXPECT_EQ(Row(t, 2), (std::vector<std::string>{"2", "Y", "None", "0"}));

    std::vector<std::string> clip;
    Table_Copy_Row(t, 1, clip);
    EXPECT_EQ(Table_Paste_Check(t, 2, true, clip), TPaste_Check::Ready);
    t.Set_Cell(2, 3, "00");  // anything else the user typed is content
    EXPECT_EQ(Table_Paste_Check(t, 2, true, clip), TPaste_Check::Row_In_Use);

    t.Set_New_Row(2);
    EXPECT_EQ(Row(t, 2), (std::vector<std::string>{"2", "", "None", "0"}));
}

TEST(Table_Rows, Copy_And_Paste_With_Their_Checks)
{
    auto t = Small_Table();
    Fill(t, 1, "source");
    std::vector<std::string> clip;
    EXPECT_EQ(Table_Paste_Check(t, 2, false, clip), TPaste_Check::Not_Copied);

    Table_Copy_Row(t, 1, clip);
    EXPECT_EQ(clip, (std::vector<std::string>{"Y", "0", "source"}));
    EXPECT_EQ(Table_Paste_Check(t, 2, true, clip), TPaste_Check::Ready);
    t.Set_Cell(2, 1, "Y");  // a ticked check box alone does not make a row in use
    EXPECT_EQ(Table_Paste_Check(t, 2, true, clip), TPaste_Check::Ready);
    t.Set_Cell(2, 3, "  ");  // nor do blanks
    EXPECT_EQ(Table_Paste_Check(t, 2, true, clip), TPaste_Check::Ready);
    t.Set_Cell(2, 3, "x");
    EXPECT_EQ(Table_Paste_Check(t, 2, true, clip), TPaste_Check::Row_In_Use);

    Table_Paste_Row(t, 2, clip);
    EXPECT_EQ(Row(t, 2), (std::vector<std::string>{"2", "Y", "0", "source"}));
    Table_Paste_Row(t, 3, clip);  // the clipboard stays for another paste
    EXPECT_EQ(Row(t, 3)[3], "source");

    std::vector<std::string> other{"Y", "1"};  // copied from a table with fewer columns
    EXPECT_EQ(Table_Paste_Check(t, 4, true, other), TPaste_Check::Wrong_Columns);
}

TEST(Table_Rows, Enter_Jump_Targets)
{
    auto t = Small_Table();
    EXPECT_EQ(Table_Enter_Jump_Target(t, {1, 1}), (TCell_Pos{1, 2}));
    EXPECT_EQ(Table_Enter_Jump_Target(t, {2, 3}), (TCell_Pos{3, 1}));
    EXPECT_EQ(Table_Enter_Jump_Target(t, {4, 3}), (TCell_Pos{1, 1}));  // last cell wraps to row 1
    t.Column(3).hidden = true;
    EXPECT_EQ(Table_Enter_Jump_Target(t, {2, 2}), (TCell_Pos{3, 1}));  // column 2 is now the last visible
    EXPECT_EQ(Table_Enter_Jump_Target(t, {2, 0}), (TCell_Pos{2, 0}));  // not a data cell
}

}  // namespace
}  // namespace cfq
