/*
 * Builds the bank-2 CAN frame table from the received and sent frame files, and writes and reads
 * its fixed-size entries. Each enabled rule from CAN_Compile_Rule becomes one entry through
 * Frame_Entry_Of_Rule. Entries are placed at a running index k that the received file starts at 0
 * and the sent file continues, so received entries come before sent ones. Frame places are made
 * from those same entries, so the reported layout matches the table.
 */
#include "core/image/can_table.h"

#include "core/can/can_frame_file.h"
#include "core/image/compile_error.h"
#include "core/image/image_layout.h"
#include "core/messages/message_numbers.h"
#include "core/shell/paths.h"

namespace cfq {

// Resets the table to exactly kCAN_Table_Entries default entries, dropping any previous contents.
void Init_CAN_Table(TCAN_Table& table) { table.assign(kCAN_Table_Entries, TCAN_Frame_Entry{}); }

namespace {

// The extended flag goes into bit 31 of CobID. Only sent frames get a Direction and a Time;
// received frames keep Direction 0 and get a TimeOut. A sent rule with On_Change and On_Timer
// gives Direction 0x07.
TCAN_Frame_Entry Frame_Entry_Of_Rule(const TCAN_Frame_Rule& rule, TCAN_Direction direction)
{
    TCAN_Frame_Entry e;
    e.CobID = rule.Identifier;
    if (rule.Extended) e.CobID |= kCAN_Extended_Frame_Bit;
    e.Dim = rule.Dim;
    e.Position = rule.Positions;
    if (direction == TCAN_Direction::Send) {
        e.Direction = kCAN_Sent;
        if (rule.On_Change) e.Direction |= kCAN_On_Change;
        if (rule.On_CMD) e.Direction |= kCAN_On_Command;
        if (rule.On_Timer) e.Direction |= kCAN_On_Timer;
        e.Time = rule.Time;
    } else {
        e.TimeOut = rule.TimeOut;
    }
    return e;
}

}  // namespace

namespace {

TFrame_Place Place_Of_Row(const TCAN_Frames_Desc& desc, const TCAN_File_Row& row, const TCAN_Frame_Entry& entry,
                          std::size_t row_number)
{
    TFrame_Place place = Frame_Place_Of_Entry(entry, static_cast<int>(row_number));
    // Only a column number above 0 is read; an empty cell gives an empty mnemonic.
    if (const int mnemonic = desc.Column_Of(TCAN_Field::Mnemonic); mnemonic > 0)
        place.Mnemonic = row.Value(mnemonic).value_or("");
    return place;
}

}  // namespace

// Rows are numbered from 1, counting disabled rows, so the number is the row in the file; no table
// is written.
std::vector<TFrame_Place> Frame_Places_Of_Rows(const TCAN_Frames_Desc& desc, const std::vector<TCAN_File_Row>& rows)
{
    std::vector<TFrame_Place> places;
    std::size_t row_number = 0;
    for (const TCAN_File_Row& row : rows) {
        ++row_number;
        const TCAN_Frame_Rule rule = CAN_Compile_Rule(desc, row);
        if (rule.Enabled)
            places.push_back(Place_Of_Row(desc, row, Frame_Entry_Of_Rule(rule, desc.direction), row_number));
    }
    return places;
}

std::uint32_t Read_CAN_Frame_File_Into(TCAN_Table& table, const TCAN_Frames_Desc& desc,
                                       const std::filesystem::path& file, std::uint32_t k,
                                       std::vector<TFrame_Place>* places)
{
    const TCAN_Frame_File frames = Read_CAN_Frame_File(desc, file);
    std::size_t row_number = 0;
    for (const TCAN_File_Row& row : frames.Rows) {
        ++row_number;
        const TCAN_Frame_Rule rule = CAN_Compile_Rule(desc, row);
        if (!rule.Enabled) continue;
        // Checked before the write so the table never grows. The message gives the row, the file,
        // the entry number from 1 and the table size.
        if (k >= table.size())
            throw Compile_Error(msg::kToo_Many_CAN_Frames, {std::to_string(row_number), Utf8_From_Path(file),
                                                            std::to_string(k + 1), std::to_string(table.size())});
        table[k] = Frame_Entry_Of_Rule(rule, desc.direction);
        if (places) places->push_back(Place_Of_Row(desc, row, table[k], row_number));
        ++k;
    }
    return k;
}

std::uint32_t Read_CAN_Frames(TCAN_Table& table, const std::filesystem::path& receive_file,
                              const std::filesystem::path& send_file)
{
    // A table of any other size is reset first, so indexes below kCAN_Table_Entries are valid; a
    // table of the right size is filled over without clearing.
    if (table.size() != kCAN_Table_Entries) Init_CAN_Table(table);
    std::uint32_t k = Read_CAN_Frame_File_Into(table, Receive_CAN_Desc(), receive_file, 0);
    // The sent file continues at the received file's count.
    k = Read_CAN_Frame_File_Into(table, Transmit_CAN_Desc(), send_file, k);
    return k;
}

// Always writes all kCAN_Table_Entries entries, padding past table.size() with empty ones, and
// grows the bank when it ends too early.
std::size_t Put_CAN_Table(const TCAN_Table& table, Byte_Buffer& bank, std::size_t at)
{
    const std::size_t end = at + kCAN_Table_Entries * kCAN_Entry_Size;
    if (bank.size() < end) bank.resize(end);
    for (std::size_t i = 0; i < kCAN_Table_Entries; ++i) {
        Put_Record(bank, at + i * kCAN_Entry_Size, i < table.size() ? table[i] : TCAN_Frame_Entry{});
    }
    return end;
}

TCAN_Frame_Entry Get_CAN_Entry(const Byte_Buffer& bank, std::size_t at)
{
    return Get_Record<TCAN_Frame_Entry>(bank, at);
}

}  // namespace cfq
