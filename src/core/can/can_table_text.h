// The frame tables as spreadsheet text: blocks of cells copied to and pasted
// from the clipboard (tab-separated), and whole tables exported to and
// imported from CSV files (comma-separated). Both follow RFC 4180.
#pragma once

#include "core/can/can_frame_rules.h"
#include "core/messages/message_catalog.h"
#include "core/messages/message_text.h"

#include <string>
#include <string_view>
#include <vector>

namespace cfq {

// ---- delimited text ---------------------------------------------------------------

// Text that is not well-formed delimited text; what() gives the reason with
// the line number (counted from 1, in the text as it stands).
class TDelimited_Error : public Message_Error {
public:
    TDelimited_Error(int line, TMessage_Text text, const std::string& english);
    int line;
};

// Reads delimited text: a field is quoted when it starts with a quote, and a
// doubled quote inside stands for one; a quoted field may hold the separator,
// CR and LF. Lines end in CRLF or LF; the last one may have no end. A UTF-8
// byte order mark at the start is skipped. No text gives no rows. Throws
// TDelimited_Error for a quoted field that is not closed or is followed by
// other text than a separator or a line end.
std::vector<std::vector<std::string>> Parse_Delimited(std::string_view text, char separator);

// Writes the rows, each line ended by CRLF; a field is quoted when it holds
// the separator, a quote, CR or LF, with its quotes doubled.
std::string Format_Delimited(const std::vector<std::vector<std::string>>& rows, char separator);

// ---- the frame tables -------------------------------------------------------------

// The column names of the header line are the file's attribute names ("Enable",
// "COBID", "CAN_Type", "Dim", ..., "Byte1".."Byte8", "Mnemonic"). A header cell
// names a column when it equals the attribute name or the column's shown header
// text (table row 0), ignoring letter case and surrounding blanks.

// The cells of rows first_row..last_row, columns first_col..last_col (column 0,
// the row numbers, is left out), tab-separated, after a header line of the
// column names; texts exactly as in the cells.
std::string CAN_Copy_Block(const TCAN_Frames& frames, int first_row, int last_row, int first_col, int last_col);

struct TCAN_Paste_Result {
    bool ok = true;
    std::string message;  // why nothing was pasted, in the catalog's language
    // The cells written (an empty range when the text held nothing).
    int first_row = 0, last_row = 0, first_col = 0, last_col = 0;
};

// Pastes text from a spreadsheet at (row, col) (col 0 means col 1). When most
// of its first line names columns, that line is a header: the values go into
// the columns it names, whatever `col` is, and the header itself is not pasted;
// otherwise the values go into consecutive columns from `col`. Each value is
// taken as its column stores it: check columns take Y/N, yes/no, 1/0,
// true/false, x and empty (any case) and store "Y" or "N"; the Type column
// takes its two items, "2.0A"/"2.0B", "11"/"29" and "standard"/"extended" (any
// case) and stores the item, or empty; byte columns take a decimal position
// 0..max_byte-1, "None" (any case) or empty; number columns (CobID, Dim,
// TimeOut, Time) store a number as the table writes it, whatever blanks
// surround it: "385.0" as "385", "181h" as "0x181", a text the integer rule
// reads as it is, and keep other texts for the check to report; the Mnemonic
// takes anything (a trailing CR dropped). A byte position may also be
// written "5.0". Empty values past the last column are ignored. The
// paste is refused as a whole, nothing changed, with a message naming the line
// and column, when the block runs past row 512 or the last column, a header
// cell names no column, or a value does not fit its column. Rows below the
// block are untouched.
TCAN_Paste_Result CAN_Paste_Block(TCAN_Frames& frames, std::string_view text, int row, int col,
                                  const TMessage_Catalog& catalog);

// The whole table as CSV: a header line of the column names, then one line per
// row in use with every column, texts as stored (comma, CRLF, UTF-8), except
// that a text starting with "=", "+", "-", "@" (which a spreadsheet would run
// as a formula) or "'" is written after an apostrophe, which CAN_Import_CSV
// takes off again.
std::string CAN_Export_CSV(const TCAN_Frames& frames);

// Replaces the table by the rows of a CSV text. Its first line must name
// columns (in any order; a column it does not name takes the new-row text, as
// does a value a short line leaves out); then one row per line, each value
// taken as CAN_Paste_Block takes it, except that a number column refuses a
// value that cannot be read as a number. The separator is the one of comma,
// semicolon and tab that the first line holds most often (comma when none).
// A text starting with a UTF-16 byte order mark (LE or BE) is UTF-16; in
// others, which may start with a UTF-8 one, bytes that are not UTF-8 are read
// as windows-1252. The rows must pass CAN_Check_All; the message of the first
// error names the CSV line (table row r is line r+1). Throws Message_Error with the reason, the table unchanged, when the
// text has more than 512 rows, a line or a value is refused or a row fails
// the check; a first line that names no column is refused naming the
// separator tried; a value holding a control character (a tab only where
// the tab is the separator) is refused naming its line and column. A text
// holding the header and no row throws
// TCAN_Empty_File unless `empty` allows to empty the table. Trailing lines
// without any value (separators alone) are not rows. Returns the rows in use
// of the table afterwards.
enum class TCAN_Empty_Import { Refuse, Allow };
class TCAN_Empty_File : public Message_Error {
public:
    using Message_Error::Message_Error;
};
int CAN_Import_CSV(TCAN_Frames& frames, std::string_view bytes, const TMessage_Catalog& catalog,
                   TCAN_Empty_Import empty = TCAN_Empty_Import::Refuse);

}  // namespace cfq
