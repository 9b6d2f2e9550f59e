/*
 * Holds a table's cells in one row-major vector guarded by Index, and builds the row operations
 * every table shares on Cell and Set_Cell. Row 0 and column 0 are written only by Clear_Data and
 * direct Set_Cell calls. The row operations below start at row and column 1, so the header and the
 * row numbers stay in place. Delete, insert, copy and paste act on whole data rows, and
 * Table_Paste_Check decides whether a paste may go ahead.
 */
#include "core/shell/table_data.h"

#include "core/shell/text_rules.h"

#include <algorithm>
#include <stdexcept>

namespace cfq {

TTable_Data::TTable_Data(int rows, std::vector<TColumn_Spec> columns)
    : rows_(rows), columns_(std::move(columns)), cells_(static_cast<std::size_t>(rows) * columns_.size())
{
    // The check runs after the member initialisers. Clear_Data then numbers rows 1 upward in
    // column 0.
    if (rows < 1 || columns_.empty()) throw std::invalid_argument("a table needs a header row and a fixed column");
    Clear_Data();
}

std::size_t TTable_Data::Index(int row, int col) const
{
    if (row < 0 || row >= rows_ || col < 0 || col >= Col_Count()) throw std::out_of_range("table cell out of range");
    // Row-major order: with 3 columns, cell (2,1) is at 2*3+1 = 7.
    return static_cast<std::size_t>(row) * columns_.size() + static_cast<std::size_t>(col);
}

int TTable_Data::Last_Visible_Column() const
{
    // The loop stops above column 0, which is returned when every data column is hidden.
    for (int c = Col_Count() - 1; c > 0; --c)
        if (!columns_[static_cast<std::size_t>(c)].hidden) return c;
    return 0;
}

void TTable_Data::Clear_Data()
{
    // Starts at row 1 so the header row keeps its texts.
    for (int r = 1; r < rows_; ++r) {
        Set_Cell(r, 0, std::to_string(r));
        for (int c = 1; c < Col_Count(); ++c) Set_Cell(r, c, {});
    }
}

void TTable_Data::Set_New_Row(int row)
{
    for (int c = 1; c < Col_Count(); ++c) Set_Cell(row, c, columns_[static_cast<std::size_t>(c)].new_row_text);
}

void Table_Delete_Row(TTable_Data& table, int row)
{
    // Works top-down so each row is read before it is overwritten. With 5 rows, deleting row 2
    // copies row 3 into row 2 and row 4 into row 3, then empties row 4.
    for (int j = row; j <= table.Row_Count() - 2; ++j)
        for (int c = 1; c < table.Col_Count(); ++c) table.Set_Cell(j, c, table.Cell(j + 1, c));
    const int last = table.Row_Count() - 1;
    for (int c = 1; c < table.Col_Count(); ++c) table.Set_Cell(last, c, {});
}

void Table_Insert_Row(TTable_Data& table, int row, bool enabled)
{
    // Works bottom-up for the same reason. Row Row_Count()-1 is overwritten and its content lost.
    for (int j = table.Row_Count() - 2; j >= row; --j)
        for (int c = 1; c < table.Col_Count(); ++c) table.Set_Cell(j + 1, c, table.Cell(j, c));
    table.Set_New_Row(row);
    // The tick goes into column 1; a table with no data column gets none.
    if (enabled && table.Col_Count() > 1) table.Set_Cell(row, 1, "Y");
}

bool Same_Data_Cells(const TTable_Data& a, const TTable_Data& b)
{
    if (a.Row_Count() != b.Row_Count() || a.Col_Count() != b.Col_Count()) return false;
    // Column 0 is compared as well, from row 1 on.
    for (int r = 1; r < a.Row_Count(); ++r)
        for (int c = 0; c < a.Col_Count(); ++c)
            if (a.Cell(r, c) != b.Cell(r, c)) return false;
    return true;
}

void Table_Clear_Cells(TTable_Data& table, int first, int last, int first_col, int last_col)
{
    // Bounds are clamped, so the header row and column 0 are never written and out-of-range ends
    // stop at the table's edge.
    for (int r = std::max(first, 1); r <= last && r < table.Row_Count(); ++r)
        for (int c = std::max(first_col, 1); c <= last_col && c < table.Col_Count(); ++c)
            table.Set_Cell(r, c, table.Column(c).kind == TCell_Kind::Check ? "N" : "");
}

void Table_Copy_Row(const TTable_Data& table, int row, std::vector<std::string>& clipboard)
{
    clipboard.clear();
    for (int c = 1; c < table.Col_Count(); ++c) clipboard.push_back(table.Cell(row, c));
}

TPaste_Check Table_Paste_Check(const TTable_Data& table, int row, bool copied,
                               const std::vector<std::string>& clipboard)
{
    if (!copied) return TPaste_Check::Not_Copied;
    // The clipboard must hold exactly one entry per data column, as Table_Copy_Row fills it.
    if (static_cast<int>(clipboard.size()) != table.Col_Count() - 1) return TPaste_Check::Wrong_Columns;
    for (int c = 1; c < table.Col_Count(); ++c) {
        const auto& column = table.Column(c);
        // A check-box cell never makes the row in use. Neither does a blank cell or one still
        // holding its column's new-row text.
        if (column.kind == TCell_Kind::Check) continue;
        const std::string& cell = table.Cell(row, c);
        if (Trim_View(cell).empty() || cell == column.new_row_text) continue;
        return TPaste_Check::Row_In_Use;
    }
    return TPaste_Check::Ready;
}

void Table_Paste_Row(TTable_Data& table, int row, const std::vector<std::string>& clipboard)
{
    // Stops at the shorter of the data columns and the clipboard.
    for (int c = 1; c < table.Col_Count() && static_cast<std::size_t>(c - 1) < clipboard.size(); ++c)
        table.Set_Cell(row, c, clipboard[static_cast<std::size_t>(c - 1)]);
}

TCell_Pos Table_Enter_Jump_Target(const TTable_Data& table, TCell_Pos current)
{
    // No move is made from the header row or from column 0.
    if (current.row <= 0 || current.col <= 0) return current;
    const int last_visible = table.Last_Visible_Column();
    if (current.col < last_visible) {
        // Hidden columns are skipped, but never past last_visible.
        int next = current.col + 1;
        while (next < last_visible && table.Column(next).hidden) ++next;
        return {current.row, next};
    }
    // The last data row wraps to row 1.
    const int next_row = current.row >= table.Row_Count() - 1 ? 1 : current.row + 1;
    // The next row starts at the first data column that is not hidden.
    int first = 1;
    while (first < last_visible && table.Column(first).hidden) ++first;
    return {next_row, first};
}

}  // namespace cfq
