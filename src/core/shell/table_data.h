// The editable tables as plain data: a grid of cell texts with a header row
// (row 0) and a fixed column of row numbers (column 0), data rows 1 to
// Row_Count()-1 and data columns 1 to Col_Count()-1, hidden ones included.
// The row operations shared by every table work on this data; the widgets
// only show it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cfq {

enum class TCell_Kind {
    Check,     // "Y" ticked, "N" (or empty) not ticked
    List,      // one of the column's items
    Text,      // free text
    Read_Only  // shown, never edited
};

// What a text typed into a list cell is worth as it stands: a value to store,
// the beginning of one, or nothing the column takes.
enum class TTyped_Text { Acceptable, Intermediate, Invalid };

struct TColumn_Spec {
    TCell_Kind kind = TCell_Kind::Text;
    // Items of a drop-down column; shared so that large lists exist once.
    std::shared_ptr<const std::vector<std::string>> items;
    bool hidden = false;
    std::string hint;  // shown when hovering the column's header
    // What the column holds in a row the user has not filled yet (a new row
    // of the owning dialog); such a cell does not make the row in use.
    std::string new_row_text;
    // A list column whose cells also take a typed value: tells what the text
    // is worth and, when acceptable, the text to store (e.g. "none" -> "None").
    std::function<TTyped_Text(std::string_view text, std::string* stored)> typed;
};

// The one reading of a check-box cell: ticked exactly when it holds "Y".
inline bool Cell_Is_Ticked(std::string_view text) { return text == "Y"; }

struct TCell_Pos {
    int row = 0;
    int col = 0;
    bool operator==(const TCell_Pos&) const = default;
};

class TTable_Data {
public:
    // `rows` counts the header row; `columns[0]` is the fixed column.
    TTable_Data(int rows, std::vector<TColumn_Spec> columns);

    int Row_Count() const { return rows_; }
    int Col_Count() const { return static_cast<int>(columns_.size()); }

    const std::string& Cell(int row, int col) const { return cells_[Index(row, col)]; }
    void Set_Cell(int row, int col, std::string text) { cells_[Index(row, col)] = std::move(text); }

    const TColumn_Spec& Column(int col) const { return columns_.at(static_cast<std::size_t>(col)); }
    TColumn_Spec& Column(int col) { return columns_.at(static_cast<std::size_t>(col)); }

    // Index of the last column that is not hidden.
    int Last_Visible_Column() const;

    // Empties every data cell and writes the row numbers into column 0.
    void Clear_Data();

    // Every data cell of the row to its column's new-row text.
    void Set_New_Row(int row);

private:
    std::size_t Index(int row, int col) const;

    int rows_;
    std::vector<TColumn_Spec> columns_;
    std::vector<std::string> cells_;
};

// Whether two tables hold the same data cells (the header row is not compared).
bool Same_Data_Cells(const TTable_Data& a, const TTable_Data& b);

// Empties the cells of rows first..last, columns first_col..last_col (column
// 0 is left alone): check boxes become "N", every other cell "".
void Table_Clear_Cells(TTable_Data& table, int first, int last, int first_col, int last_col);

// Row r takes the content of row r+1 and so on; the last row becomes empty.
void Table_Delete_Row(TTable_Data& table, int row);

// Rows from r down move one lower (the last row's content is lost); row r
// becomes a new row (each column's new-row text, empty unless the owning
// dialog sets one), with "Y" in column 1 when `enabled` is set.
void Table_Insert_Row(TTable_Data& table, int row, bool enabled);

// The data cells 1 to N-1 of row r, in column order, into the clipboard.
void Table_Copy_Row(const TTable_Data& table, int row, std::vector<std::string>& clipboard);

enum class TPaste_Check {
    Not_Copied,     // message 902
    Wrong_Columns,  // message 901
    Row_In_Use,     // ask message 900 before pasting
    Ready
};

// What pasting into row r needs before it may go ahead.
TPaste_Check Table_Paste_Check(const TTable_Data& table, int row, bool copied,
                               const std::vector<std::string>& clipboard);

// Writes clipboard entry c-1 into cell c of row r (check with
// Table_Paste_Check first).
void Table_Paste_Row(TTable_Data& table, int row, const std::vector<std::string>& clipboard);

// The cell the Enter key moves to from a data cell: the next visible column
// to the right, or column 1 of the next row (of row 1 after the last row).
TCell_Pos Table_Enter_Jump_Target(const TTable_Data& table, TCell_Pos current);

}  // namespace cfq
