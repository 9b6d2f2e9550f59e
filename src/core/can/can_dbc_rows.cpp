/*
 * Converts between DBC messages and frame-table rows in both directions. CAN_Rows_From_DBC turns
 * each message into the cell texts of one row. It takes data-byte positions from the CFQ_Bytes
 * attribute, from signals named P<position>, or from a running counter. CAN_Append_Rows writes
 * those rows below the rows in use after checking they fit. CAN_Table_To_DBC goes the other way:
 * it writes each enabled row as a message with one byte signal per mapped byte, and keeps the raw
 * cells in CFQ_ attributes so a later import can restore them; CAN_Export_DBC formats that file
 * and maps unfit texts back to row warnings.
 */
#include "core/can/can_dbc_rows.h"

#include "core/messages/message_catalog.h"
#include "core/messages/message_numbers.h"
#include "core/shell/text_rules.h"
#include "core/shell/xml_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

namespace cfq {

namespace {

using F = TCAN_Field;

// Every refusal in this file goes through here, so callers see one Catalog_Error carrying a
// message number and its arguments.
[[noreturn]] void Refuse(int number, std::vector<std::string> args) { throw Catalog_Error(number, std::move(args)); }

// The position a signal written by CAN_Table_To_DBC is named after: "P"
// with the position, and "_" with a number when that name was taken.
std::optional<int> Named_Position(std::string_view name)
{
    // Example: "P12" and "P12_2" both yield 12; "P", "Q12" and "P_3" yield nullopt, the last
    // because the digits before "_" are empty.
    if (name.size() < 2 || name[0] != 'P') return std::nullopt;
    name.remove_prefix(1);
    const std::size_t tail = name.find('_');
    const std::string_view digits = name.substr(0, tail);
    // With no "_" the whole rest is taken as digits; with one, the part after it must be a
    // non-empty run of decimal digits.
    if (tail != std::string_view::npos) {
        const std::string_view suffix = name.substr(tail + 1);
        if (suffix.empty() || !std::ranges::all_of(suffix, [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars accepts a leading "-", so the sign check rejects "P-5"; the end check rejects
    // trailing text such as "P12x".
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || value < 0) return std::nullopt;
    return value;
}

// Byte n (1 to 8) -> position, when every signal of the message is a byte
// signal written from a frame table and no two share a byte.
std::optional<std::array<std::optional<int>, 8>> Signal_Positions(const TDBC_Message& message)
{
    // A message without signals gives nothing to map, so the caller falls back to running
    // positions.
    if (message.signal_list.empty()) return std::nullopt;
    std::array<std::optional<int>, 8> positions;
    for (const auto& s : message.signal_list) {
        const auto position = Named_Position(s.name);
        // One signal not shaped the way CAN_Table_To_DBC writes it makes the whole message fall
        // back, not just that byte.
        if (!position || s.size != 8 || s.start_bit % 8 != 0 || !s.little_endian || s.is_signed || s.multiplexer ||
            s.multiplex_value)
            return std::nullopt;
        // Example: start bit 16 is index 2, data byte 3; index n-1 holds byte n's position, and
        // unset entries become "None" in the row.
        const int byte = s.start_bit / 8;
        // A byte at or past the data length, or one claimed by a second signal, rejects the whole
        // mapping.
        if (byte >= message.dlc || byte >= 8 || positions[static_cast<std::size_t>(byte)]) return std::nullopt;
        positions[static_cast<std::size_t>(byte)] = position;
    }
    return positions;
}

// The frame-table cells this tool's message attributes carry.
constexpr std::pair<F, const char*> kTool_Columns[] = {
    {F::TimeOut, "CFQ_TimeOut"}, {F::OnChange, "CFQ_OnChange"}, {F::OnCMD, "CFQ_OnCMD"},
    {F::OnTimer, "CFQ_OnTimer"}, {F::Time, "CFQ_Time"},         {F::Mnemonic, "CFQ_Mnemonic"},
};
// The cells of bytes 1 to Dim, separated by ",".
constexpr const char* kTool_Bytes = "CFQ_Bytes";

// The byte cells a file written from a frame table gives: one per data byte,
// each empty, "None" or a position.
std::optional<std::vector<std::string>> Tool_Bytes(const TDBC_Message& message)
{
    const auto it = message.tool_attributes.find(kTool_Bytes);
    // Without the attribute the signal names are tried next.
    if (it == message.tool_attributes.end()) return std::nullopt;
    std::vector<std::string> cells;
    std::string_view rest = it->second;
    // Splits on every comma, so "12,None,,13" gives four cells and an empty value gives one empty
    // cell.
    for (;;) {
        const std::size_t comma = rest.find(',');
        cells.emplace_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    // A cell count other than the data length means the attribute does not match the message, so
    // it is ignored as a whole.
    if (static_cast<int>(cells.size()) != message.dlc) return std::nullopt;
    for (const auto& cell : cells) {
        const auto position = Parse_Int_Text(cell);
        // Cells come back untouched; the range against max_byte is checked by the caller.
        if (!cell.empty() && cell != kCAN_Byte_None && (!position || *position < 0)) return std::nullopt;
    }
    return cells;
}

// What a "GenMsgSendType" value says of the frame's triggers: a type naming
// "cyclic" (any case) sends on the timer, one naming "spontan", "OnChange",
// "OnWrite" or "event" on a change, one naming both ("cyclicAndSpontaneous",
// "cyclicIfActiveAndSpontanous") both. Other values ("noMsgSendType",
// "NotUsed", "IfActive" and the like) say nothing clear: nullopt.
struct TSend_Flags {
    bool timer = false;
    bool change = false;
};
std::optional<TSend_Flags> Send_Type_Flags(std::string_view type)
{
    // Matching is on upper-cased substrings, so "cyclicIfActiveAndSpontanous" sets both flags and
    // "Cyclic" sets only timer.
    const std::string upper = Upper_Ascii(type);
    const auto names = [&](const char* part) { return upper.find(part) != std::string::npos; };
    TSend_Flags flags;
    flags.timer = names("CYCLIC");
    flags.change = names("SPONTAN") || names("ONCHANGE") || names("ONWRITE") || names("EVENT");
    // nullopt lets the caller decide from the cycle time instead.
    if (!flags.timer && !flags.change) return std::nullopt;
    return flags;
}

bool In_Range(std::int64_t value, std::int64_t low, std::int64_t high) { return value >= low && value <= high; }

// Adds "_2", "_3" ... to `base`, kept within `limit` characters, until the
// name is not in `used`; the name is then added to it.
std::string Unique_Name(const std::string& base, std::set<std::string>& used, std::size_t limit)
{
    // Truncating first keeps the bare name within limit too.
    std::string name = base.substr(0, limit);
    for (int k = 2; used.contains(name); ++k) {
        const std::string suffix = "_" + std::to_string(k);
        // The suffix replaces the tail rather than being appended: with limit 32 and a
        // 40-character base, the second use is the first 30 characters plus "_2".
        name = base.substr(0, limit - suffix.size()) + suffix;
    }
    used.insert(name);
    return name;
}

}  // namespace

std::optional<TMessage_Text> DBC_Not_For_Converter(const TDBC_Message& message)
{
    // Checks run in order: FD, then length, then XML-disallowed characters; the first failure is
    // the one reported.
    if (message.fd) return TMessage_Text{msg::kDBC_FD_Frame, {message.name, DBC_Hex_Id(message.id)}};
    if (message.dlc < 1 || message.dlc > 8)
        return TMessage_Text{msg::kDBC_Bad_Length, {message.name, DBC_Hex_Id(message.id), std::to_string(message.dlc)}};
    std::vector<std::string_view> texts{message.name, message.long_name};
    // Tool attribute values are checked too, since they are copied into table cells.
    for (const auto& [name, value] : message.tool_attributes) texts.push_back(value);
    for (const auto text : texts)
        if (const auto control = Xml_Disallowed_Character(text))
            return TMessage_Text{msg::kDBC_Control_Character,
                                 {message.name, DBC_Hex_Id(message.id), Character_Code_Text(*control)}};
    return std::nullopt;
}

std::vector<std::vector<std::string>> CAN_Rows_From_DBC(const TCAN_Frames_Desc& desc,
                                                        const std::vector<const TDBC_Message*>& messages,
                                                        const TCAN_DBC_Import& options)
{
    if (options.start < 0) throw std::invalid_argument("CAN_Rows_From_DBC: negative start position");
    const int first_byte = desc.Column_Of(F::Byte);
    // Column_Of is 1-based on table columns and the row holds columns 1 to N-1 only, so the row
    // index is one less.
    const auto column = [&](F field) { return static_cast<std::size_t>(desc.Column_Of(field) - 1); };

    std::vector<std::vector<std::string>> rows;
    rows.reserve(messages.size());
    // The running position carries over between messages and advances only for messages that take
    // running positions, so positions stay consecutive across the batch.
    int running = options.start;
    for (const TDBC_Message* message : messages) {
        const std::string id = DBC_Hex_Id(message->id);
        // Refusing throws, so one unfit message stops the conversion and no rows are returned.
        if (auto why = DBC_Not_For_Converter(*message)) Refuse(why->Number, std::move(why->Args));
        const std::uint32_t highest = message->extended ? 0x1FFFFFFFu : 0x7FFu;
        if (message->id > highest)
            Refuse(msg::kDBC_Id_Too_Large,
                   {message->name, id, message->extended ? kCAN_Type_29 : kCAN_Type_11, DBC_Hex_Id(highest)});
        // Reports the offending position and the last allowed one, max_byte - 1.
        const auto past_end = [&](int position) {
            Refuse(msg::kDBC_Positions_Past_End,
                   {message->name, id, std::to_string(position), std::to_string(desc.max_byte - 1)});
        };

        std::vector<std::string> row;
        row.reserve(desc.columns.size());
        // Every cell starts from its new-row text and the three flag columns as unticked flag
        // text, so cells not filled below look like a fresh row.
        for (const auto& c : desc.columns) {
            const bool flag = c.field == F::OnChange || c.field == F::OnCMD || c.field == F::OnTimer;
            row.emplace_back(flag ? CAN_Flag_Text(false) : CAN_New_Row_Text(c.field));
        }
        row[column(F::Enable)] = "Y";
        row[column(F::CobID)] = id;
        row[column(F::Type)] = message->extended ? kCAN_Type_29 : kCAN_Type_11;
        row[column(F::Dim)] = std::to_string(message->dlc);
        row[column(F::Mnemonic)] = message->long_name.empty() ? message->name : message->long_name;
        // Only the send table has an OnTimer column; the receive table keeps its new-row trigger
        // cells.
        if (desc.Column_Of(F::OnTimer) != 0) {
            const bool cycle = message->cycle_time && *message->cycle_time > 0;
            const auto sent = Send_Type_Flags(message->send_type);
            // A recognised send type decides; otherwise a cycle time above 0 means timer and none
            // means on change. Example: "noMsgSendType" with cycle 100 gives OnTimer ticked and
            // Time "100".
            const bool timer = sent ? sent->timer : cycle;
            row[column(F::OnTimer)] = CAN_Flag_Text(timer);
            row[column(F::OnChange)] = CAN_Flag_Text(sent ? sent->change : !cycle);
            // A cyclic send type without a cycle time writes Time "0".
            if (timer) row[column(F::Time)] = std::to_string(message->cycle_time.value_or(0));
        }
        // What a file written from a frame table carries beyond the format.
        for (const auto& [field, attribute] : kTool_Columns) {
            // These run after the derived cells, so a file written from a frame table restores its
            // cells exactly, overriding the triggers and Mnemonic worked out above.
            const auto it = message->tool_attributes.find(attribute);
            // Attributes for columns this table lacks, such as CFQ_TimeOut in the send table, are
            // dropped.
            if (it == message->tool_attributes.end() || desc.Column_Of(field) == 0) continue;
            const bool flag = field == F::OnChange || field == F::OnCMD || field == F::OnTimer;
            // Flag cells are re-rendered from CAN_Flag_Set, so any spelling in the file becomes
            // the table's own flag text.
            row[column(field)] = flag ? CAN_Flag_Text(CAN_Flag_Set(it->second)) : it->second;
        }

        // first_byte is the table column of Byte1, so data byte n sits n-1 columns to its right.
        const auto byte_cell = [&](int n) -> std::string& {
            return row[static_cast<std::size_t>(first_byte - 1 + n - 1)];
        };
        // The attribute wins over signal names when both are usable; with the option off, both are
        // skipped.
        const auto from_tool = options.positions_from_signals ? Tool_Bytes(*message) : std::nullopt;
        const auto from_signals = options.positions_from_signals ? Signal_Positions(*message) : std::nullopt;
        if (from_tool) {
            for (int n = 1; n <= message->dlc; ++n) {
                const std::string& text = (*from_tool)[static_cast<std::size_t>(n - 1)];
                // Only numeric cells are range-checked; empty and "None" cells are copied as they
                // are.
                if (const auto position = Parse_Int_Text(text); position && *position >= desc.max_byte)
                    past_end(static_cast<int>(*position));
                byte_cell(n) = text;
            }
        } else if (from_signals) {
            for (int n = 1; n <= message->dlc; ++n) {
                const auto& position = (*from_signals)[static_cast<std::size_t>(n - 1)];
                if (position && *position >= desc.max_byte) past_end(*position);
                byte_cell(n) = position ? std::to_string(*position) : std::string(kCAN_Byte_None);
            }
        } else {
            // Example: max_byte 1440, running 1438 and dlc 4 need positions up to 1441, so the
            // message is refused naming 1441.
            if (running + message->dlc > desc.max_byte) past_end(running + message->dlc - 1);
            for (int n = 1; n <= message->dlc; ++n) byte_cell(n) = std::to_string(running++);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

int CAN_Append_Rows(TCAN_Frames& frames, const std::vector<std::vector<std::string>>& rows)
{
    auto& table = frames.Table();
    const int in_use = frames.Rows_In_Use();
    const int count = static_cast<int>(rows.size());
    // All checks run before any cell is written, so a refusal leaves the table unchanged.
    if (in_use + count > kCAN_Rows)
        Refuse(msg::kDBC_Too_Many_Rows, {std::to_string(count), std::to_string(in_use), std::to_string(kCAN_Rows)});
    // Row vectors exclude column 0, so each must be one shorter than the table's column count.
    for (const auto& row : rows)
        if (static_cast<int>(row.size()) != table.Col_Count() - 1)
            throw std::invalid_argument("CAN_Append_Rows: a row does not have the table's columns");
    // Rows below the first one without CobID are not saved, but may still
    // hold what the user typed: never write over that.
    for (int r = in_use + 1; r <= in_use + count; ++r)
        if (frames.Row_Holds_Data(r)) Refuse(msg::kDBC_Rows_Below_Hold_Data, {std::to_string(r)});
    // Example: with 5 rows in use, 3 new rows fill rows 6 to 8 and 6 is returned; with no rows
    // nothing is written and in_use + 1 is still returned.
    for (int i = 0; i < count; ++i)
        for (int c = 1; c < table.Col_Count(); ++c)
            table.Set_Cell(in_use + 1 + i, c, rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(c - 1)]);
    return in_use + 1;
}

int CAN_First_Free_Position(const TCAN_Frames& frames)
{
    const auto& desc = frames.Desc();
    const auto& table = frames.Table();
    const int dim = desc.Column_Of(F::Dim);
    const int first_byte = desc.Column_Of(F::Byte);
    int next = 0;
    const int rows = frames.Rows_In_Use();
    for (int r = 1; r <= rows; ++r) {
        // An unreadable Dim counts as 8 and any value is clamped to 0..8, so the scan never reads
        // past Byte8.
        const auto length = std::clamp<std::int64_t>(Str_To_Int64_Def(table.Cell(r, dim), 8), 0, 8);
        for (int n = 1; n <= length; ++n) {
            // "None", empty and unreadable cells read as -1 and are ignored, like positions at or
            // past max_byte. Example: bytes 10 and 11 give 12.
            const auto position = Str_To_Int64_Def(table.Cell(r, first_byte + n - 1), -1);
            if (In_Range(position, 0, desc.max_byte - 1)) next = std::max(next, static_cast<int>(position) + 1);
        }
    }
    return next;
}

TDBC_File CAN_Table_To_DBC(const TCAN_Frames& frames, std::vector<int>* rows_of_messages)
{
    const auto& desc = frames.Desc();
    const auto& table = frames.Table();
    // Only the send table has an OnTimer column, so this tells send from receive.
    const bool send = desc.Column_Of(F::OnTimer) != 0;
    const int first_byte = desc.Column_Of(F::Byte);

    TDBC_File file;
    file.nodes = {kDBC_Converter_Node};
    std::set<std::string> names;
    std::map<std::uint32_t, int> row_of_id;

    const int rows = frames.Rows_In_Use();
    for (int r = 1; r <= rows; ++r) {
        const auto cell = [&](F field) -> const std::string& { return table.Cell(r, desc.Column_Of(field)); };
        const auto refuse = [&](int c) {
            Refuse(msg::kDBC_Row_Not_Exported,
                   {std::to_string(r), desc.columns[static_cast<std::size_t>(c - 1)].attribute, table.Cell(r, c)});
        };
        // Disabled rows produce no message and no entry in rows_of_messages.
        if (!CAN_Flag_Set(cell(F::Enable))) continue;

        TDBC_Message message;
        // Type is read before CobID because it sets the identifier's allowed range.
        message.extended = CAN_Type_Is_29_Bit(cell(F::Type));
        const auto id = Str_To_Int64_Def(cell(F::CobID), -1);
        if (!In_Range(id, 0, message.extended ? 0x1FFFFFFF : 0x7FF)) refuse(desc.Column_Of(F::CobID));
        message.id = static_cast<std::uint32_t>(id);
        const auto length = Str_To_Int64_Def(cell(F::Dim), -1);
        if (!In_Range(length, 1, 8)) refuse(desc.Column_Of(F::Dim));
        message.dlc = static_cast<int>(length);
        // Time is read only on a ticked OnTimer; 0 passes the check but leaves the message without
        // a cycle time.
        if (send && CAN_Flag_Set(cell(F::OnTimer))) {
            const auto time = Str_To_Int64_Def(cell(F::Time), -1);
            if (!In_Range(time, 0, kCAN_Time_Max)) refuse(desc.Column_Of(F::Time));
            if (time > 0) message.cycle_time = static_cast<std::uint32_t>(time);
        }

        // The key is taken after identifier and frame type are set; the map keeps the first row
        // per key, so the refusal names both rows.
        const auto [earlier, added] = row_of_id.emplace(DBC_Message_Number(message), r);
        if (!added)
            Refuse(msg::kDBC_Same_Identifier,
                   {std::to_string(r), std::to_string(earlier->second), DBC_Hex_Id(message.id)});

        const std::string& mnemonic = cell(F::Mnemonic);
        const std::string trimmed = Trim(mnemonic);
        const std::string identifier = trimmed.empty() ? "CAN_" + DBC_Hex_Id(message.id) : DBC_Identifier(trimmed);
        // Names are unique across the whole file, since `names` spans all rows.
        message.name = Unique_Name(identifier, names, kDBC_Name_Max);
        // When truncation shortened the name, the full identifier is kept as long_name, which
        // import prefers for Mnemonic.
        if (identifier.size() > kDBC_Name_Max) message.long_name = identifier;
        // Compared with the untrimmed cell, so even surrounding spaces put the original text in
        // the comment.
        if (!trimmed.empty() && message.name != mnemonic) message.comment = mnemonic;
        if (send) {
            const bool timer = CAN_Flag_Set(cell(F::OnTimer));
            const bool change = CAN_Flag_Set(cell(F::OnChange));
            message.send_type = timer && change ? kDBC_Send_Type_Cyclic_And_On_Change
                                : timer         ? kDBC_Send_Type_Cyclic
                                : change        ? kDBC_Send_Type_On_Change
                                                : kDBC_No_Send_Type;
        }
        // Raw cells are stored unnormalised, so import restores them as typed.
        for (const auto& [field, attribute] : kTool_Columns)
            if (desc.Column_Of(field) != 0) message.tool_attributes[attribute] = cell(field);
        std::string bytes;
        // Trimmed byte cells joined by commas, one per data byte, e.g. "12,None,,13": the shape
        // Tool_Bytes expects.
        for (int n = 1; n <= message.dlc; ++n) bytes += (n > 1 ? "," : "") + Trim(table.Cell(r, first_byte + n - 1));
        message.tool_attributes[kTool_Bytes] = bytes;
        message.transmitter = send ? kDBC_Converter_Node : kDBC_No_Node;

        std::set<std::string> signal_names;
        for (int n = 1; n <= message.dlc; ++n) {
            const int c = first_byte + n - 1;
            const auto text = Trim_View(table.Cell(r, c));
            if (text.empty() || text == kCAN_Byte_None) continue;
            const auto position = Str_To_Int64_Def(text, -1);
            // Any other text outside 0..max_byte-1 refuses the row, naming this byte column.
            if (!In_Range(position, 0, desc.max_byte - 1)) refuse(c);
            TDBC_Signal signal;
            // A position mapped by two bytes gets "P12" then "P12_2", both read back as 12; signal
            // names are unique only within this message.
            signal.name = Unique_Name("P" + std::to_string(position), signal_names, kDBC_Name_Max);
            // Bytes without a signal leave a gap in start bits, which Signal_Positions turns back
            // into "None".
            signal.start_bit = 8 * (n - 1);
            signal.size = 8;
            signal.maximum = 255;
            if (!send) signal.receivers = {kDBC_Converter_Node};
            message.signal_list.push_back(std::move(signal));
        }
        file.messages.push_back(std::move(message));
        // Pushed right after the message, so index i here matches file.messages[i].
        if (rows_of_messages) rows_of_messages->push_back(r);
    }
    return file;
}

std::string CAN_Export_DBC(const TCAN_Frames& frames, std::vector<TMessage_Text>& warnings)
{
    std::vector<int> rows;
    const TDBC_File file = CAN_Table_To_DBC(frames, &rows);
    std::vector<std::size_t> unfit;
    // unfit receives indexes into file.messages, mapped back to table rows through `rows`.
    std::string text = Format_DBC(file, &unfit);
    const int mnemonic = frames.Desc().Column_Of(F::Mnemonic);
    for (const std::size_t i : unfit) {
        const int r = rows[i];
        warnings.push_back({msg::kDBC_Unfit_Text, {std::to_string(r), frames.Table().Cell(r, mnemonic)}});
    }
    return text;
}

}  // namespace cfq
