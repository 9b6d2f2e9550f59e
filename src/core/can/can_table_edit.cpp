/*
 * Applies editing rules to the frame table's cells: it checks a byte position as it is typed,
 * writes consecutive positions into the Byte columns of chosen rows, and counts rows and free
 * positions for the status line. Row_Dim reads a row's Dim cell and is shared by the fill and the
 * counts. The fill checks every row before it writes any cell.
 */
#include "core/can/can_table_edit.h"

#include "core/messages/message_numbers.h"
#include "core/messages/message_text.h"
#include "core/shell/text_rules.h"

#include <algorithm>
#include <cctype>

namespace cfq {

namespace {

// True when text is a case-insensitive beginning of "none", such as "No" or "NONE"; "nonex" is too
// long and fails.
bool Is_None_Prefix(std::string_view text)
{
    constexpr std::string_view none = "none";
    if (text.size() > none.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != none[i]) return false;
    return true;
}

// Data length of a row as the table holds it: 1 to 8, or 0 when unreadable.
int Row_Dim(const TCAN_Frames& frames, int row)
{
    const auto dim = Str_To_Int64_Def(frames.Table().Cell(row, frames.Desc().Column_Of(TCAN_Field::Dim)), -1);
    return dim >= 1 && dim <= 8 ? static_cast<int>(dim) : 0;
}

}  // namespace

TTyped_Text CAN_Position_Typed(std::string_view text, int max_byte, std::string* stored)
{
    const std::string_view trimmed = Trim_View(text);
    const auto accept = [&](std::string value) {
        if (stored) *stored = std::move(value);
        return TTyped_Text::Acceptable;
    };
    if (trimmed.empty()) return accept("");
    // A shorter prefix such as "no" stays Intermediate so the user can finish typing "None".
    if (Is_None_Prefix(trimmed)) return trimmed.size() == 4 ? accept(kCAN_Byte_None) : TTyped_Text::Intermediate;
    // At most nine digits keeps the value below 10^9, so std::stol cannot overflow a 32-bit long.
    if (trimmed.size() > 9 || !std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return TTyped_Text::Invalid;
    const long value = std::stol(std::string(trimmed));
    if (value >= max_byte) return TTyped_Text::Invalid;
    return accept(std::to_string(value));
}

int CAN_Fill_Positions(TCAN_Frames& frames, const std::vector<int>& rows, int start)
{
    const int max_byte = frames.Desc().max_byte;
    int next = start;
    // This first pass only checks the rows, so a refusal leaves the table unchanged. For example,
    // start 10 with Dims 2 and 3 gives next 15; with max_byte 16 that fits, and positions 10 to 14
    // are written.
    for (const int row : rows) {
        const int dim = Row_Dim(frames, row);
        if (dim == 0) throw Catalog_Error(msg::kCAN_Fill_Needs_Dim, {std::to_string(row)});
        next += dim;
    }
    if (start < 0 || next > max_byte)
        throw Catalog_Error(msg::kCAN_Fill_Past_End,
                            {std::to_string(start), std::to_string(next - start), std::to_string(max_byte - 1)});

    const int first_byte = frames.Desc().Column_Of(TCAN_Field::Byte);
    int position = start;
    for (const int row : rows) {
        const int dim = Row_Dim(frames, row);
        // The value of position after the loop (15 in that example) is the start for a further
        // fill.
        for (int n = 0; n < dim; ++n) frames.Table().Set_Cell(row, first_byte + n, std::to_string(position++));
    }
    return position;
}

TCAN_Table_Counts CAN_Table_Counts(const TCAN_Frames& frames)
{
    TCAN_Table_Counts counts;
    const auto& desc = frames.Desc();
    const auto& table = frames.Table();
    const int enable = desc.Column_Of(TCAN_Field::Enable);
    const int first_byte = desc.Column_Of(TCAN_Field::Byte);
    // Each position is marked once, so a position that several enabled rows map counts once.
    // Unreadable or out-of-range cells are ignored.
    std::vector<bool> used(static_cast<std::size_t>(desc.max_byte), false);
    int used_count = 0;
    counts.rows_in_use = frames.Rows_In_Use();
    for (int r = 1; r <= counts.rows_in_use; ++r) {
        if (!CAN_Flag_Set(table.Cell(r, enable))) continue;
        ++counts.enabled;
        const int dim = Row_Dim(frames, r);
        for (int n = 0; n < dim; ++n) {
            const auto position = Str_To_Int64_Def(table.Cell(r, first_byte + n), -1);
            if (position < 0 || position >= desc.max_byte) continue;
            if (!used[static_cast<std::size_t>(position)]) {
                used[static_cast<std::size_t>(position)] = true;
                ++used_count;
            }
        }
    }
    counts.free_positions = desc.max_byte - used_count;
    return counts;
}

bool CAN_Row_Unused(const TCAN_Frames& frames, int row)
{
    return Trim_View(frames.Table().Cell(row, frames.Desc().Column_Of(TCAN_Field::CobID))).empty();
}

}  // namespace cfq
