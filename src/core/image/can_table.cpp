#include "core/image/can_table.h"

#include "core/image/compile_error.h"
#include "core/shell/paths.h"
#include "core/shell/text_rules.h"
#include "core/shell/xml_file.h"

#include <pugixml.hpp>

#include <system_error>

namespace cfq {

void Init_CAN_Table(TCAN_Table& table) { table.assign(kCAN_Table_Entries, TCAN_Frame_Entry{}); }

namespace {

enum class Frame_Direction { Received, Sent };

// The integer rule on an attribute, with the caller's default when the
// attribute is absent or not a number.
std::int32_t Attribute_Int(const pugi::xml_node& row, const char* name, std::int32_t def)
{
    const pugi::xml_attribute a = row.attribute(name);
    return a ? Str_To_Int_Def(a.value(), def) : def;
}

bool Attribute_Is(const pugi::xml_node& row, const char* name, const char* value)
{
    const pugi::xml_attribute a = row.attribute(name);
    return a && std::string_view(a.value()) == value;
}

TCAN_Frame_Entry Frame_Entry_Of_Row(const pugi::xml_node& row, Frame_Direction direction)
{
    TCAN_Frame_Entry e;
    if (const pugi::xml_attribute id = row.attribute("COBID"))
        e.CobID = static_cast<std::uint32_t>(Str_To_Int64_Def(id.value(), 0));
    if (Trim(row.attribute("CAN_Type").value()) == "2.0B (29 bits)") e.CobID |= kCAN_Extended_Frame_Bit;
    e.Dim = static_cast<std::uint8_t>(Attribute_Int(row, "Dim", 8) & 0xFF);

    if (direction == Frame_Direction::Received) {
        e.TimeOut = static_cast<std::uint32_t>(Attribute_Int(row, "TimeOut", 0));
    } else {
        e.Direction = kCAN_Sent;
        if (Attribute_Is(row, "OnChange", "Y")) e.Direction |= kCAN_On_Change;
        if (Attribute_Is(row, "OnCMD", "Y")) e.Direction |= kCAN_On_Command;
        if (Attribute_Is(row, "OnTimer", "Y")) e.Direction |= kCAN_On_Timer;
        e.Time = static_cast<std::uint32_t>(Attribute_Int(row, "Time", 0));
    }

    static constexpr const char* kByte_Attributes[8] = {"Byte1", "Byte2", "Byte3", "Byte4",
                                                        "Byte5", "Byte6", "Byte7", "Byte8"};
    for (std::size_t n = 0; n < e.Position.size(); ++n) {
        if (n + 1 > e.Dim) break;  // beyond the data length: unused
        e.Position[n] = static_cast<std::uint16_t>(Attribute_Int(row, kByte_Attributes[n], kCAN_Byte_Unused) & 0xFFFF);
    }
    return e;
}

// Appends the enabled rules of one file from entry k on; returns the new k.
std::uint32_t Read_Frame_File(TCAN_Table& table, const std::filesystem::path& file, Frame_Direction direction,
                              std::uint32_t k)
{
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return k;
    pugi::xml_document doc;
    Load_Xml_File(doc, file);
    std::size_t row_number = 0;
    for (const pugi::xml_node row : First_Node(doc).children()) {
        if (row.type() != pugi::node_element) continue;
        ++row_number;
        const pugi::xml_attribute enable = row.attribute("Enable");
        if (enable && std::string_view(enable.value()) != "Y") continue;
        if (k >= table.size())
            throw Compile_Error("Too many CAN frames: row " + std::to_string(row_number) + " of " +
                                Utf8_From_Path(file) + " is enabled frame rule " + std::to_string(k + 1) +
                                ", but the converter's CAN table holds at most " + std::to_string(table.size()) +
                                " frames. Disable or delete frame rules.");
        table[k++] = Frame_Entry_Of_Row(row, direction);
    }
    return k;
}

}  // namespace

std::uint32_t Read_CAN_Frames(TCAN_Table& table, const std::filesystem::path& receive_file,
                              const std::filesystem::path& send_file)
{
    if (table.size() != kCAN_Table_Entries) Init_CAN_Table(table);
    std::uint32_t k = Read_Frame_File(table, receive_file, Frame_Direction::Received, 0);
    k = Read_Frame_File(table, send_file, Frame_Direction::Sent, k);
    return k;
}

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
