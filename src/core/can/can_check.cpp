/*
 * Finds the problems in the CAN frame tables. CAN_Check_All lists, for one table, each error that
 * refuses a save. CAN_Check_Conflicts lists warnings across the receive and send tables. Both read
 * a row through TRule_Columns and Read_Row, so each range rule is written once and both checks
 * judge a cell alike. TConflict_Finder scans both tables, groups the enabled rows by identifier
 * and frame format in a hash map, warns on each group of two or more, and sorts its findings into
 * a fixed order. Rows are counted from 1 up to Rows_In_Use().
 */
#include "core/can/can_check.h"

#include "core/messages/message_numbers.h"
#include "core/messages/message_text.h"
#include "core/shell/text_rules.h"
#include "core/shell/xml_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <unordered_map>

namespace cfq {

namespace {

// Both bounds are inclusive.
bool In_Range(std::int64_t value, std::int64_t low, std::int64_t high) { return value >= low && value <= high; }

// The table columns the rules read.
struct TRule_Columns {
    int enable, cobid, type, dim, time, on_change, on_cmd, on_timer, first_byte;

    // The table's column indexes, looked up once per check. The time column is Time when the
    // description sets time_only_on_timer, otherwise TimeOut.
    explicit TRule_Columns(const TCAN_Frames_Desc& desc)
        : enable(desc.Column_Of(TCAN_Field::Enable)),
          cobid(desc.Column_Of(TCAN_Field::CobID)),
          type(desc.Column_Of(TCAN_Field::Type)),
          dim(desc.Column_Of(TCAN_Field::Dim)),
          time(desc.time_only_on_timer ? desc.Column_Of(TCAN_Field::Time) : desc.Column_Of(TCAN_Field::TimeOut)),
          on_change(desc.Column_Of(TCAN_Field::OnChange)),
          on_cmd(desc.Column_Of(TCAN_Field::OnCMD)),
          on_timer(desc.Column_Of(TCAN_Field::OnTimer)),
          first_byte(desc.Column_Of(TCAN_Field::Byte))
    {
    }
};

// One row as the error rules read it.
struct TRow_Reading {
    bool extended = false;
    std::int64_t id = -1;
    bool id_ok = false;
    std::int64_t dim = -1;
    bool dim_ok = false;
    bool time_checked = false;  // the send table checks Time only on timer
    std::int64_t time = -1;
    bool time_ok = false;
};

// A cell that does not parse becomes -1. Every lower bound here is at least 0, so an empty or
// non-numeric CobID, Dim or time fails its range. Example: CobID 2048 fails in an 11-bit row (0 to
// 2047) but passes in a 29-bit row.
TRow_Reading Read_Row(const TCAN_Frames& frames, const TRule_Columns& c, int r)
{
    const auto& table = frames.Table();
    TRow_Reading row;
    row.extended = CAN_Type_Is_29_Bit(table.Cell(r, c.type));
    row.id = Str_To_Int64_Def(table.Cell(r, c.cobid), -1);
    row.id_ok = In_Range(row.id, 0, row.extended ? 0x1FFFFFFF : 2047);
    row.dim = Str_To_Int64_Def(table.Cell(r, c.dim), -1);
    row.dim_ok = In_Range(row.dim, 1, 8);
    // Without time_only_on_timer every row's time is checked; with it, only rows whose OnTimer
    // flag is set.
    row.time_checked = !frames.Desc().time_only_on_timer || CAN_Flag_Set(table.Cell(r, c.on_timer));
    row.time = Str_To_Int64_Def(table.Cell(r, c.time), -1);
    row.time_ok = In_Range(row.time, 0, kCAN_Time_Max);
    return row;
}

// Both markers lie below the valid positions 0 to max_byte-1, so they cannot be mistaken for a
// position.
inline constexpr std::int64_t kNo_Position = -1;   // empty or "None"
inline constexpr std::int64_t kBad_Position = -2;  // fails the byte rule

// The process-image position a data byte cell names.
std::int64_t Byte_Position(const std::string& cell, int max_byte)
{
    // The empty and None tests use the trimmed text.
    const auto trimmed = Trim_View(cell);
    if (trimmed.empty() || trimmed == kCAN_Byte_None) return kNo_Position;
    const auto value = Str_To_Int64_Def(cell, -1);
    // Example with max_byte 16: "15" gives 15, while "16" or "x" (parsed as -1) gives
    // kBad_Position.
    return In_Range(value, 0, max_byte - 1) ? value : kBad_Position;
}

// ---- conflicts -------------------------------------------------------------------

// A cell of one of the two tables that a warning is about.
struct TCell_Ref {
    // Points to the table the row belongs to. Identifier_Warnings compares these pointers to tell
    // whether two rows share a table.
    const TCAN_Frames* frames = nullptr;
    int row = 0;
    int col = 0;
};

// Uppercase hexadecimal with a 0x prefix, so 255 becomes "0xFF". Twenty-four bytes hold the 18
// characters of any 64-bit value plus the terminator.
std::string Identifier_Text(std::int64_t id)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(id));
    return text;
}

// Gathers warnings over both tables. Scan fills identifiers_ and adds the per-row send warnings.
// Run then turns each shared identifier into warnings and sorts them. Run hands findings_ over by
// move, so each finder is built for a single Run, as CAN_Check_Conflicts does.
class TConflict_Finder {
public:
    TConflict_Finder(const TCAN_Frames& receive, const TCAN_Frames& send, const TMessage_Catalog& catalog)
        : receive_(receive), send_(send), catalog_(catalog)
    {
    }

    std::vector<TCAN_Finding> Run()
    {
        Scan(receive_);
        Scan(send_);
        // The identifier map is visited in hash order, which is why the sort below is needed for a
        // stable result.
        for (const auto& [key, group] : identifiers_) Identifier_Warnings(key, group);
        // One order whatever the hash map's: receive before send, then row and column.
        std::sort(findings_.begin(), findings_.end(), [](const TCAN_Finding& a, const TCAN_Finding& b) {
            const bool a_send = a.table->Sends();
            const bool b_send = b.table->Sends();
            // A receive finding sorts before a send finding. Within one table, the order is by row
            // and then by column.
            if (a_send != b_send) return b_send;
            if (a.row != b.row) return a.row < b.row;
            return a.col < b.col;
        });
        return std::move(findings_);
    }

private:
    void Scan(const TCAN_Frames& frames)
    {
        const auto& desc = frames.Desc();
        const auto& table = frames.Table();
        const TRule_Columns c(desc);
        // The send table is recognised by its address, the one stored in send_.
        const bool sent = &frames == &send_;
        const int rows = frames.Rows_In_Use();
        for (int r = 1; r <= rows; ++r) {
            if (!CAN_Flag_Set(table.Cell(r, c.enable))) continue;
            const TRow_Reading row = Read_Row(frames, c, r);
            // The key is id*2 plus the format bit, so 11-bit and 29-bit rows with the same number
            // never share a group. Example: 0x100 standard gives 512 and extended gives 513. Only
            // rows whose id passes the range rule enter, so a failing CobID is left to the error
            // check.
            if (row.id_ok)
                identifiers_[static_cast<std::uint64_t>(row.id) * 2 + (row.extended ? 1 : 0)].push_back(
                    {&frames, r, c.cobid});
            if (sent) {
                const bool on_timer = CAN_Flag_Set(table.Cell(r, c.on_timer));
                // A sent frame needs at least one of OnChange, OnCMD or OnTimer. The warning is
                // placed on the OnChange cell.
                if (!CAN_Flag_Set(table.Cell(r, c.on_change)) && !CAN_Flag_Set(table.Cell(r, c.on_cmd)) && !on_timer)
                    Warn({&frames, r, c.on_change}, msg::kCAN_No_Trigger, {});
                // time_ok is required, so a time that fails the error rules does not also raise
                // this warning.
                if (on_timer && row.time_ok && row.time == 0)
                    Warn({&frames, r, c.time}, msg::kCAN_Timer_Without_Time, {});
            }
        }
    }

    // Each cell of a group names another one: the first names the second,
    // every other one the first.
    static const TCell_Ref& Other_Of(const std::vector<TCell_Ref>& group, std::size_t i)
    {
        // Callers pass only groups of two or more. Example with rows A, B, C: A names B, B names
        // A, and C names A.
        return i == 0 ? group[1] : group[0];
    }

    // Single rows are no conflict. Every member of a larger group gets its own warning, so each
    // row involved is marked.
    void Identifier_Warnings(std::uint64_t key, const std::vector<TCell_Ref>& group)
    {
        if (group.size() < 2) return;
        // The key is decoded as built in Scan: the low bit is the format and the rest is the
        // identifier.
        const bool extended = (key & 1) != 0;
        const std::string id = Identifier_Text(static_cast<std::int64_t>(key >> 1));
        const std::string type = extended ? kCAN_Type_29 : kCAN_Type_11;
        for (std::size_t i = 0; i < group.size(); ++i) {
            const auto& other = Other_Of(group, i);
            // The message depends on the other row: one for the same table, and otherwise one that
            // says whether the other row is received or sent.
            const int number = other.frames == group[i].frames ? msg::kCAN_Same_Identifier
                               : other.frames == &receive_     ? msg::kCAN_Same_Identifier_Receive
                                                               : msg::kCAN_Same_Identifier_Send;
            // Warn puts this row in front, so the message reads %1 row, %2 identifier, %3 format,
            // %4 other row.
            Warn(group[i], number, {id, type, std::to_string(other.row)});
        }
    }

    // A warning about `cell`: the row fills %1, `args` the places from %2.
    void Warn(const TCell_Ref& cell, int number, std::vector<std::string> args)
    {
        // args is taken by value, so the inserted row number does not reach the caller's vector.
        args.insert(args.begin(), std::to_string(cell.row));
        findings_.push_back({TCAN_Severity::Warning, &cell.frames->Desc(), cell.row, cell.col,
                             Fill_Message(catalog_.Message(number), args)});
    }

    // These are held by reference: the finder must not outlive the two tables or the catalog.
    const TCAN_Frames& receive_;
    const TCAN_Frames& send_;
    const TMessage_Catalog& catalog_;
    std::unordered_map<std::uint64_t, std::vector<TCell_Ref>> identifiers_;
    std::vector<TCAN_Finding> findings_;
};

}  // namespace

// Checks the enabled rows one by one, then the control characters in every saved row, then the
// rows below the last one in use.
std::vector<TCAN_Finding> CAN_Check_All(const TCAN_Frames& frames, const TMessage_Catalog& catalog)
{
    const auto& desc = frames.Desc();
    const auto& table = frames.Table();
    const TRule_Columns c(desc);
    std::vector<TCAN_Finding> findings;
    // Each error starts with the table's prefix message and the row number, then the rule's own
    // text.
    const auto fail = [&](int r, int col, const std::string& text) {
        findings.push_back(
            {TCAN_Severity::Error, &desc, r, col, catalog.Message(desc.prefix_msg) + std::to_string(r) + text});
    };

    const int rows = frames.Rows_In_Use();
    for (int r = 1; r <= rows; ++r) {
        if (!CAN_Flag_Set(table.Cell(r, c.enable))) continue;
        const TRow_Reading row = Read_Row(frames, c, r);
        // An 11-bit and a 29-bit row get different range messages.
        if (!row.id_ok) fail(r, c.cobid, catalog.Message(row.extended ? desc.cobid_29_msg : desc.cobid_11_msg));
        if (!row.dim_ok) fail(r, c.dim, catalog.Message(desc.dim_msg));
        if (row.time_checked && !row.time_ok) fail(r, c.time, catalog.Message(desc.time_msg));
        // Dim says how many byte cells the row uses, so without a valid Dim there are no byte
        // cells to check.
        if (!row.dim_ok) continue;
        // Example: Dim 3 checks the cells at first_byte, first_byte+1 and first_byte+2, with
        // byte_msgs[0] to [2]. An empty or None cell gives kNo_Position and passes.
        for (int n = 1; n <= row.dim; ++n) {
            const int col = c.first_byte + n - 1;
            if (Byte_Position(table.Cell(r, col), desc.max_byte) == kBad_Position)
                fail(r, col,
                     catalog.Compose(desc.byte_msgs[static_cast<std::size_t>(n - 1)], desc.max_byte - 1,
                                     desc.or_none_msg));
        }
    }

    // Every cell of a saved row goes into the file, enabled or not.
    for (int r = 1; r <= rows; ++r)
        for (int col = 1; col < desc.Col_Count(); ++col)
            if (const auto control = Xml_Disallowed_Character(table.Cell(r, col)))
                fail(r, col,
                     Fill_Message(catalog.Message(msg::kCAN_Cell_Control),
                                  {catalog.Message(desc.columns[static_cast<std::size_t>(col - 1)].header_msg),
                                   Character_Code_Text(*control)}));

    // The first row without CobID ends what is saved: refuse while it or any
    // row below it still holds data, rather than drop that data unseen.
    const int first_empty = rows + 1;
    // Rows_In_Use stops before the first row without a CobID, so rows+1 is that row. There is at
    // most one finding, always on that row's CobID cell, whichever lower row holds data.
    for (int r = first_empty; r < table.Row_Count(); ++r) {
        if (frames.Row_Holds_Data(r)) {
            fail(first_empty, c.cobid, catalog.Message(msg::kCAN_Empty_CobID));
            break;
        }
    }
    return findings;
}

std::vector<TCAN_Finding> CAN_Check_Conflicts(const TCAN_Frames& receive, const TCAN_Frames& send,
                                              const TMessage_Catalog& catalog)
{
    // A fresh finder for its single Run.
    return TConflict_Finder(receive, send, catalog).Run();
}

}  // namespace cfq
