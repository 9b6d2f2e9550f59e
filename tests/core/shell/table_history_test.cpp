/*
 * Checks that TTable_History records table edits and restores them exactly. Changes are recorded
 * by wrapping them in Edit, which returns the rows it touched, or by reporting one typed cell with
 * Cell_Changed after the cell was set. The tests compare full cell snapshots after each undo and
 * redo, and cover dropped redo steps, empty and throwing edits, and the step limit.
 */
#include "core/shell/table_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cfq {
namespace {

// Column 1 is a check box, and rows 1 to 10 get distinct ids in column 2, so any row shift shows
// in the snapshots.
TTable_Data Make_Table()
{
    std::vector<TColumn_Spec> columns(4);
    columns[1].kind = TCell_Kind::Check;
    TTable_Data table(11, columns);
    for (int r = 1; r <= 10; ++r) table.Set_Cell(r, 2, "id" + std::to_string(r));
    return table;
}

std::vector<std::string> Cells(const TTable_Data& table)
{
    std::vector<std::string> cells;
    for (int r = 0; r < table.Row_Count(); ++r)
        for (int c = 0; c < table.Col_Count(); ++c) cells.push_back(table.Cell(r, c));
    return cells;
}

TEST(Table_History, Undo_And_Redo_Walk_Every_Kind_Of_Edit_Back_And_Forth_Exactly)
{
    TTable_Data table = Make_Table();
    TTable_History history;
    std::vector<std::vector<std::string>> states{Cells(table)};

    // A wide edit (a row deleted), a single typed cell, a cleared range.
    auto span = history.Edit(table, [&] { Table_Delete_Row(table, 3); });
    // Deleting row 3 moves every later row up, so the span runs from 3 to the last row, 10.
    EXPECT_EQ(span.first, 3);
    EXPECT_EQ(span.last, 10);
    states.push_back(Cells(table));
    const std::string before = table.Cell(5, 3);
    table.Set_Cell(5, 3, "typed");
    // A typed cell is set first and then reported with its old and new text, outside any Edit.
    history.Cell_Changed(5, 3, before, "typed");
    states.push_back(Cells(table));
    history.Edit(table, [&] { Table_Clear_Cells(table, 1, 2, 1, 3); });
    states.push_back(Cells(table));
    EXPECT_EQ(table.Cell(1, 1), "N") << "a cleared check box is unticked";
    EXPECT_EQ(table.Cell(1, 2), "");

    // states holds one snapshot before each edit plus the final one, so undo starts at the second
    // last.
    for (int i = static_cast<int>(states.size()) - 2; i >= 0; --i) {
        ASSERT_TRUE(history.Can_Undo());
        history.Undo(table);
        EXPECT_EQ(Cells(table), states[static_cast<std::size_t>(i)]) << "after undoing to state " << i;
    }
    EXPECT_FALSE(history.Can_Undo());
    for (std::size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(history.Can_Redo());
        history.Redo(table);
        EXPECT_EQ(Cells(table), states[i]) << "after redoing to state " << i;
    }
    EXPECT_FALSE(history.Can_Redo());
}

TEST(Table_History, A_New_Edit_Drops_What_Could_Be_Redone_And_No_Change_Is_No_Step)
{
    TTable_Data table = Make_Table();
    TTable_History history;
    history.Edit(table, [&] { table.Set_Cell(1, 3, "a"); });
    history.Undo(table);
    history.Edit(table, [&] { table.Set_Cell(2, 3, "b"); });
    EXPECT_FALSE(history.Can_Redo());
    // An Edit that changes nothing returns an empty span, and an equal old and new text records
    // nothing, so the single undo below reverts the b edit.
    EXPECT_TRUE(history.Edit(table, [] {}).Empty());
    history.Cell_Changed(4, 3, "same", "same");
    history.Undo(table);
    EXPECT_EQ(table.Cell(2, 3), "") << "the empty edits recorded no step of their own";
    EXPECT_EQ(table.Cell(1, 3), "");
    // The a edit was undone and then dropped by the b edit, so nothing is left.
    EXPECT_FALSE(history.Can_Undo());
}

TEST(Table_History, An_Edit_That_Throws_Records_Nothing)
{
    TTable_Data table = Make_Table();
    TTable_History history;
    EXPECT_THROW(history.Edit(table, [] { throw std::runtime_error("refused"); }), std::runtime_error);
    EXPECT_FALSE(history.Can_Undo());
}

TEST(Table_History, Keeps_At_Most_Its_Number_Of_Steps)
{
    TTable_Data table = Make_Table();
    TTable_History history(3);
    // With room for three steps, only edits 3 to 5 stay undoable, so undoing stops at edit 2's
    // value.
    for (int i = 1; i <= 5; ++i) history.Edit(table, [&] { table.Set_Cell(1, 3, std::to_string(i)); });
    int undone = 0;
    while (history.Can_Undo()) {
        history.Undo(table);
        ++undone;
    }
    EXPECT_EQ(undone, 3);
    EXPECT_EQ(table.Cell(1, 3), "2");
}

}  // namespace
}  // namespace cfq
