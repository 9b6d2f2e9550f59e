#include "core/can/can_table_text.h"

#include "core/can/can_check.h"
#include "core/messages/error_message.h"
#include "core/messages/message_numbers.h"
#include "core/shell/text_encoding.h"
#include "core/shell/text_rules.h"
#include "core/shell/xml_file.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace cfq {

namespace {

constexpr std::string_view kUtf8_Bom = "\xEF\xBB\xBF";

TMessage_Text Text_Of(int number, std::vector<std::string> args) { return {number, std::move(args)}; }

[[noreturn]] void Refuse(const TMessage_Text& text) { throw Message_Error(text, English_Text(text)); }

[[noreturn]] void Refuse_Line(int line, int number)
{
    const TMessage_Text text{number, {std::to_string(line)}};
    throw TDelimited_Error(line, text, English_Text(text));
}

bool Line_End_At(std::string_view text, std::size_t i)
{
    return text[i] == '\n' || (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n');
}

bool Equal_Ignoring_Case(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && Upper_Ascii(a) == Upper_Ascii(b);
}

}  // namespace

TDelimited_Error::TDelimited_Error(int line_number, TMessage_Text text, const std::string& english)
    : Message_Error(std::move(text), english), line(line_number)
{
}

std::vector<std::vector<std::string>> Parse_Delimited(std::string_view text, char separator)
{
    if (text.starts_with(kUtf8_Bom)) text.remove_prefix(kUtf8_Bom.size());
    std::vector<std::vector<std::string>> rows;
    if (text.empty()) return rows;
    const std::size_t n = text.size();
    std::vector<std::string> row;
    int line = 1;
    std::size_t i = 0;
    while (true) {
        // At the start of a field.
        std::string field;
        if (i < n && text[i] == '"') {
            const int first_line = line;
            ++i;
            while (true) {
                if (i >= n) Refuse_Line(first_line, msg::kCAN_Text_Quote_Open);
                const char c = text[i++];
                if (c == '"') {
                    if (i < n && text[i] == '"') {
                        field += '"';
                        ++i;
                        continue;
                    }
                    break;
                }
                if (c == '\n') ++line;
                field += c;
            }
            if (i < n && text[i] != separator && !Line_End_At(text, i)) Refuse_Line(line, msg::kCAN_Text_After_Quote);
        } else {
            const std::size_t start = i;
            while (i < n && text[i] != separator && !Line_End_At(text, i)) ++i;
            field.assign(text.substr(start, i - start));
        }
        row.push_back(std::move(field));
        if (i >= n) break;
        if (text[i] == separator) {
            ++i;  // another field follows, an empty one at the very end
            continue;
        }
        i += text[i] == '\r' ? 2 : 1;
        ++line;
        rows.push_back(std::move(row));
        row.clear();
        if (i >= n) return rows;
    }
    rows.push_back(std::move(row));
    return rows;
}

std::string Format_Delimited(const std::vector<std::vector<std::string>>& rows, char separator)
{
    std::string out;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) out += separator;
            const std::string& field = row[i];
            if (field.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string::npos) {
                out += field;
                continue;
            }
            out += '"';
            for (const char c : field) {
                if (c == '"') out += '"';
                out += c;
            }
            out += '"';
        }
        out += "\r\n";
    }
    return out;
}

namespace {

// ---- columns and values ------------------------------------------------------------

const TCAN_Column_Desc& Column_Desc(const TCAN_Frames& frames, int col)
{
    return frames.Desc().columns[static_cast<std::size_t>(col - 1)];
}

// The table column a header cell names, 0 when none.
int Column_Named(const TCAN_Frames& frames, std::string_view cell)
{
    const auto name = Trim_View(cell);
    if (name.empty()) return 0;
    for (int c = 1; c < frames.Desc().Col_Count(); ++c) {
        if (Equal_Ignoring_Case(name, Column_Desc(frames, c).attribute)) return c;
        const auto shown = Trim_View(frames.Table().Cell(0, c));
        if (!shown.empty() && Equal_Ignoring_Case(name, shown)) return c;
    }
    return 0;
}

// The column's name in messages: its header in the catalog's language.
std::string Column_Title(const TCAN_Frames& frames, int col, const TMessage_Catalog& catalog)
{
    const std::string& title = catalog.Message(Column_Desc(frames, col).header_msg);
    return Trim_View(title).empty() ? std::string(Column_Desc(frames, col).attribute) : title;
}

std::optional<std::string> Check_Value(std::string_view value)
{
    const std::string v = Upper_Ascii(Trim_View(value));
    for (const char* yes : {"Y", "YES", "1", "TRUE", "X"})
        if (v == yes) return "Y";
    for (const char* no : {"N", "NO", "0", "FALSE", ""})
        if (v == no) return "N";
    return std::nullopt;
}

std::optional<std::string> Type_Value(std::string_view value)
{
    const std::string v = Upper_Ascii(Trim_View(value));
    if (v.empty()) return std::string();  // read as 11 bits, kept as it was
    for (const auto& item :
         {Upper_Ascii(kCAN_Type_11), std::string("2.0A"), std::string("11"), std::string("STANDARD")})
        if (v == item) return kCAN_Type_11;
    for (const auto& item :
         {Upper_Ascii(kCAN_Type_29), std::string("2.0B"), std::string("29"), std::string("EXTENDED")})
        if (v == item) return kCAN_Type_29;
    return std::nullopt;
}

bool Digits(std::string_view text, bool hex)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [hex](char c) {
        const auto u = static_cast<unsigned char>(c);
        return hex ? std::isxdigit(u) != 0 : std::isdigit(u) != 0;
    });
}

// A number as spreadsheets write it, in the text the table keeps for it, so
// that the check and the compile read the cell alike: a text the integer rule
// reads stays as it is (without surrounding blanks); a whole number written
// with a decimal point or comma and zeros after it ("385.0") becomes its
// digits ("385"); hexadecimal digits with an "h" after them ("181h") become
// "0x181". Empty stays empty; no value for a text that is no number.
std::optional<std::string> Number_Value(std::string_view value)
{
    const auto v = Trim_View(value);
    if (v.empty() || Parse_Int64_Text(v)) return std::string(v);
    if (const auto point = v.find_first_of(".,"); point != std::string_view::npos) {
        const auto whole = v.substr(0, point);
        const auto digits = whole.starts_with('-') || whole.starts_with('+') ? whole.substr(1) : whole;
        const auto fraction = v.substr(point + 1);
        if (Digits(digits, false) && fraction.find_first_not_of('0') == std::string_view::npos &&
            Parse_Int64_Text(whole))
            return std::to_string(*Parse_Int64_Text(whole));
        return std::nullopt;
    }
    if (v.ends_with('h') || v.ends_with('H')) {
        const std::string hex = "0x" + Upper_Ascii(v.substr(0, v.size() - 1));
        if (Digits(v.substr(0, v.size() - 1), true) && Parse_Int64_Text(hex)) return hex;
    }
    return std::nullopt;
}

std::optional<std::string> Byte_Value(std::string_view value, int max_byte)
{
    const auto v = Trim_View(value);
    if (v.empty()) return std::string();
    if (Equal_Ignoring_Case(v, kCAN_Byte_None)) return kCAN_Byte_None;
    // Positions are decimal, as the table writes them ("5.0" is 5).
    const auto number = Number_Value(v);
    if (!number || !Digits(*number, false) || number->size() > 9) return std::nullopt;
    const long position = std::stol(*number);
    if (position >= max_byte) return std::nullopt;
    return std::to_string(position);
}

// The value as column `col` stores it; on refusal `problem` says why.
std::string Without_Trailing_CR(std::string_view text)
{
    while (text.ends_with('\r')) text.remove_suffix(1);
    return std::string(text);
}

// The first control character of a value read from a file, other than a tab
// where the tab is no separator.
std::optional<unsigned char> Control_Character(std::string_view value, char separator)
{
    for (const char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && (c != '\t' || separator == '\t')) || u == 0x7F) return u;
    }
    return std::nullopt;
}

// A cell a spreadsheet would run as a formula, or one that starts with the
// apostrophe that guards such a cell, is written to a CSV file after an
// apostrophe; reading the file takes that apostrophe off again.
bool Needs_Formula_Guard(std::string_view cell)
{
    return !cell.empty() && std::string_view("=+-@'").find(cell.front()) != std::string_view::npos;
}

std::string_view Without_Formula_Guard(std::string_view cell)
{
    return cell.starts_with('\'') && Needs_Formula_Guard(cell.substr(1)) ? cell.substr(1) : cell;
}

// A value read from a whole file (`file_separator`, 0 for a pasted block) is
// read more strictly than a pasted one.
std::optional<std::string> Cell_Value(const TCAN_Frames& frames, int col, std::string_view value, int line,
                                      char file_separator, const TMessage_Catalog& catalog, TMessage_Text& problem)
{
    const bool whole_file = file_separator != 0;
    // A pasted cell may hold what a cell of the table holds (line ends within
    // quotes, say), but no character that the project file could not keep.
    const auto control = whole_file ? Control_Character(value, file_separator) : Xml_Disallowed_Character(value);
    if (control) {
        problem = Text_Of(msg::kCAN_Value_Control,
                          {std::to_string(line), Column_Title(frames, col, catalog), Character_Code_Text(*control)});
        return std::nullopt;
    }
    if (whole_file) value = Without_Formula_Guard(value);
    const auto& column = Column_Desc(frames, col);
    std::optional<std::string> stored;
    int refusal = 0;
    std::vector<std::string> args{std::to_string(line), Column_Title(frames, col, catalog), std::string(value)};
    switch (column.field) {
    case TCAN_Field::Enable:
    case TCAN_Field::OnChange:
    case TCAN_Field::OnCMD:
    case TCAN_Field::OnTimer:
        stored = Check_Value(value);
        refusal = msg::kCAN_Value_Not_Check;
        break;
    case TCAN_Field::Type:
        stored = Type_Value(value);
        refusal = msg::kCAN_Value_Not_Type;
        break;
    case TCAN_Field::Byte:
        stored = Byte_Value(value, frames.Desc().max_byte);
        refusal = msg::kCAN_Value_Not_Byte;
        args.push_back(std::to_string(frames.Desc().max_byte - 1));
        break;
    case TCAN_Field::CobID:
    case TCAN_Field::Dim:
    case TCAN_Field::TimeOut:
    case TCAN_Field::Time:
        stored = Number_Value(value);
        // A paste keeps what is no number for the dialog to show; a file is refused.
        if (!stored && !whole_file) return Without_Trailing_CR(value);
        refusal = msg::kCAN_Value_Not_Number;
        break;
    case TCAN_Field::Mnemonic: return Without_Trailing_CR(value);
    }
    if (!stored) problem = Text_Of(refusal, std::move(args));
    return stored;
}

// ---- placing a block of values -------------------------------------------------------

using TRecords = std::vector<std::vector<std::string>>;

// A trailing line without any value (the empty line a spreadsheet adds) is not a row.
void Drop_Blank_Last_Lines(TRecords& records)
{
    while (records.size() > 1 && records.back().size() == 1 && records.back()[0].empty()) records.pop_back();
}

enum class THeader { None, Columns, Refused };

// Reads the first line as a header when most of its values name columns:
// `columns` gets the column of each value (0 for an empty one).
THeader Read_Header(const TCAN_Frames& frames, const std::vector<std::string>& line, std::vector<int>& columns,
                    TMessage_Text& problem)
{
    columns.clear();
    int named = 0, filled = 0;
    for (const auto& cell : line) {
        columns.push_back(Column_Named(frames, cell));
        if (!Trim_View(cell).empty()) ++filled;
        if (columns.back() != 0) ++named;
    }
    if (named == 0 || named * 2 < filled) return THeader::None;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const std::string value_no = std::to_string(i + 1);
        if (columns[i] == 0 && !Trim_View(line[i]).empty()) {
            problem = Text_Of(msg::kCAN_Header_Unknown, {"1", value_no, line[i]});
            return THeader::Refused;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (columns[i] != 0 && columns[j] == columns[i]) {
                problem = Text_Of(msg::kCAN_Header_Twice, {"1", value_no, Column_Desc(frames, columns[i]).attribute});
                return THeader::Refused;
            }
        }
    }
    return THeader::Columns;
}

struct TCell_Write {
    int row = 0;
    int col = 0;
    std::string text;
};

struct TBlock {
    std::vector<TCell_Write> writes;
    int first_col = 0;
    int last_col = -1;
};

// The cells the records from `first` on fill, from table row `row`: into the
// header's `columns` when given, else into consecutive columns from `col`.
// False with `problem` set when a value has no place or does not fit.
bool Place_Records(const TCAN_Frames& frames, const TRecords& records, std::size_t first,
                   const std::vector<int>* columns, int row, int col, char file_separator,
                   const TMessage_Catalog& catalog, TBlock& block, TMessage_Text& problem)
{
    const int last_col = frames.Desc().Col_Count() - 1;
    block.first_col = last_col + 1;
    for (std::size_t k = first; k < records.size(); ++k) {
        const int line = static_cast<int>(k) + 1;
        const int r = row + static_cast<int>(k - first);
        if (r > kCAN_Rows) {
            problem = Text_Of(msg::kCAN_Text_Past_Last_Row, {std::to_string(line), std::to_string(kCAN_Rows)});
            return false;
        }
        const auto& record = records[k];
        for (std::size_t i = 0; i < record.size(); ++i) {
            const std::string& value = record[i];
            int c = 0;
            if (columns)
                c = i < columns->size() ? (*columns)[i] : last_col + 1;
            else
                c = col + static_cast<int>(i);
            if (c == 0 || c > last_col) {
                if (value.empty()) continue;
                problem = c == 0
                              ? Text_Of(msg::kCAN_Header_Unknown, {"1", std::to_string(i + 1), ""})
                              : Text_Of(msg::kCAN_Text_Past_Last_Column, {std::to_string(line), std::to_string(i + 1),
                                                                          Column_Title(frames, last_col, catalog)});
                return false;
            }
            auto stored = Cell_Value(frames, c, value, line, file_separator, catalog, problem);
            if (!stored) return false;
            block.writes.push_back({r, c, std::move(*stored)});
            block.first_col = std::min(block.first_col, c);
            block.last_col = std::max(block.last_col, c);
        }
    }
    return true;
}

std::vector<std::string> Column_Names(const TCAN_Frames& frames, int first_col, int last_col)
{
    std::vector<std::string> names;
    for (int c = first_col; c <= last_col; ++c) names.emplace_back(Column_Desc(frames, c).attribute);
    return names;
}

std::string All_Column_Names(const TCAN_Frames& frames)
{
    std::string list;
    for (const auto& name : Column_Names(frames, 1, frames.Desc().Col_Count() - 1))
        list += (list.empty() ? "" : ", ") + name;
    return list;
}

}  // namespace

std::string CAN_Copy_Block(const TCAN_Frames& frames, int first_row, int last_row, int first_col, int last_col)
{
    first_row = std::max(first_row, 1);
    last_row = std::min(last_row, kCAN_Rows);
    first_col = std::max(first_col, 1);
    last_col = std::min(last_col, frames.Desc().Col_Count() - 1);
    TRecords rows{Column_Names(frames, first_col, last_col)};
    for (int r = first_row; r <= last_row; ++r) {
        auto& line = rows.emplace_back();
        for (int c = first_col; c <= last_col; ++c) line.push_back(frames.Table().Cell(r, c));
    }
    return Format_Delimited(rows, '\t');
}

TCAN_Paste_Result CAN_Paste_Block(TCAN_Frames& frames, std::string_view text, int row, int col,
                                  const TMessage_Catalog& catalog)
{
    row = std::max(row, 1);
    col = std::max(col, 1);
    TCAN_Paste_Result result{true, {}, row, row - 1, col, col - 1};
    TRecords records;
    try {
        records = Parse_Delimited(text, '\t');
    } catch (const TDelimited_Error& e) {
        return {false, Message_Text(catalog, e.Text())};
    }
    Drop_Blank_Last_Lines(records);
    if (records.empty()) return result;

    TMessage_Text problem;
    std::vector<int> columns;
    const THeader header = Read_Header(frames, records.front(), columns, problem);
    TBlock block;
    if (header == THeader::Refused ||
        !Place_Records(frames, records, header == THeader::Columns ? 1 : 0,
                       header == THeader::Columns ? &columns : nullptr, row, col, 0, catalog, block, problem))
        return {false, Message_Text(catalog, problem)};

    for (auto& w : block.writes) frames.Table().Set_Cell(w.row, w.col, std::move(w.text));
    const int data_lines = static_cast<int>(records.size()) - (header == THeader::Columns ? 1 : 0);
    result.last_row = row + data_lines - 1;
    if (block.last_col >= block.first_col) {
        result.first_col = block.first_col;
        result.last_col = block.last_col;
    }
    return result;
}

std::string CAN_Export_CSV(const TCAN_Frames& frames)
{
    const int last_col = frames.Desc().Col_Count() - 1;
    TRecords rows{Column_Names(frames, 1, last_col)};
    const int in_use = frames.Rows_In_Use();
    for (int r = 1; r <= in_use; ++r) {
        auto& line = rows.emplace_back();
        for (int c = 1; c <= last_col; ++c) {
            const std::string& cell = frames.Table().Cell(r, c);
            line.push_back(Needs_Formula_Guard(cell) ? "'" + cell : cell);
        }
    }
    return Format_Delimited(rows, ',');
}

namespace {

// The separator of a CSV text: the one of comma, semicolon and tab its first
// line holds most often (outside quotes), a comma when it holds none.
char CSV_Separator(std::string_view text)
{
    int commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\n') break;
        commas += c == ',';
        semicolons += c == ';';
        tabs += c == '\t';
    }
    if (semicolons > commas && semicolons >= tabs) return ';';
    if (tabs > commas && tabs > semicolons) return '\t';
    return ',';
}

int Separator_Name(char separator)
{
    if (separator == ';') return msg::kCAN_Separator_Semicolon;
    if (separator == '\t') return msg::kCAN_Separator_Tab;
    return msg::kCAN_Separator_Comma;
}

}  // namespace

int CAN_Import_CSV(TCAN_Frames& frames, std::string_view bytes, const TMessage_Catalog& catalog,
                   TCAN_Empty_Import empty)
{
    auto utf16 = Utf16_After_Byte_Order_Mark(bytes);
    const std::string text = utf16 ? std::move(*utf16) : Utf8_Or_Windows1252(bytes);
    const char separator = CSV_Separator(text);
    TRecords records = Parse_Delimited(text, separator);
    // A trailing line of separators alone (empty cells a spreadsheet writes) is not a row either.
    while (records.size() > 1 && std::ranges::all_of(records.back(), [](const auto& cell) { return cell.empty(); }))
        records.pop_back();
    TMessage_Text problem;
    std::vector<int> columns;
    const THeader header = records.empty() ? THeader::None : Read_Header(frames, records.front(), columns, problem);
    if (header == THeader::None)
        Refuse(
            Text_Of(msg::kCAN_Header_Missing, {All_Column_Names(frames), catalog.Message(Separator_Name(separator))}));
    if (header == THeader::Refused) Refuse(problem);

    if (records.size() == 1 && empty == TCAN_Empty_Import::Refuse)
        throw TCAN_Empty_File(Text_Of(msg::kCAN_Import_Only_Header, {}),
                              English_Text(Text_Of(msg::kCAN_Import_Only_Header, {})));

    TBlock block;
    if (!Place_Records(frames, records, 1, &columns, 1, 1, separator, catalog, block, problem)) Refuse(problem);
    TCAN_Frames imported(frames.Desc());
    for (auto& w : block.writes) imported.Table().Set_Cell(w.row, w.col, std::move(w.text));
    // A flag column the file does not have reads "N", as the dialog shows it.
    for (int c = 1; c < frames.Desc().Col_Count(); ++c) {
        const TCAN_Field field = Column_Desc(frames, c).field;
        if ((field != TCAN_Field::OnChange && field != TCAN_Field::OnCMD && field != TCAN_Field::OnTimer) ||
            std::ranges::find(columns, c) != columns.end())
            continue;
        for (int r = 1; r <= imported.Rows_In_Use(); ++r) imported.Table().Set_Cell(r, c, CAN_Flag_Text(false));
    }

    const auto errors = CAN_Check_All(imported, catalog);
    if (!errors.empty()) {
        const auto& first = errors.front();
        std::string what = first.message;
        const std::string prefix = catalog.Message(frames.Desc().prefix_msg) + std::to_string(first.row);
        if (what.starts_with(prefix)) what.erase(0, prefix.size());
        Refuse(Text_Of(msg::kCAN_Import_Row_Error,
                       {std::to_string(first.row + 1), std::to_string(first.row), Trim(what)}));
    }

    frames.Reset();
    for (int r = 1; r <= kCAN_Rows; ++r)
        for (int c = 1; c < frames.Desc().Col_Count(); ++c) frames.Table().Set_Cell(r, c, imported.Table().Cell(r, c));
    return frames.Rows_In_Use();
}

}  // namespace cfq
