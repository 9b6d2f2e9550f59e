// Bank 2, first part: the CAN frame table of 1024 entries of 32 bytes,
// received frames first, then sent frames, then empty entries.
#pragma once

#include "core/can/can_frame_file.h"
#include "core/image/record_layout.h"
#include "core/shell/byte_buffer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace cfq {

struct TFrame_Place;

inline constexpr std::size_t kCAN_Table_Entries = 1024;
inline constexpr std::size_t kCAN_Entry_Size = 32;
inline constexpr std::size_t kCAN_Table_Size = kCAN_Table_Entries * kCAN_Entry_Size;
inline constexpr std::uint32_t kCAN_Table_Device_Address = 0x50000;
inline constexpr std::uint32_t kCAN_Extended_Frame_Bit = 0x80000000u;
inline constexpr std::uint16_t kCAN_Byte_Unused = kCAN_Position_Unused;

// Direction byte: 0 for a received frame; a sent frame has bit 0 and its triggers.
inline constexpr std::uint8_t kCAN_Sent = 0x01;
inline constexpr std::uint8_t kCAN_On_Change = 0x02;
inline constexpr std::uint8_t kCAN_On_Timer = 0x04;
inline constexpr std::uint8_t kCAN_On_Command = 0x08;

struct TCAN_Frame_Entry {
    std::uint32_t CobID = 0;    // bit 31 set for a 29-bit identifier
    std::uint32_t Time = 0;     // send period, ms (sent frames)
    std::uint32_t TimeOut = 0;  // receive timeout, ms (received frames)
    std::uint8_t Reserved_0C = 0;
    std::uint8_t Direction = 0;
    std::uint8_t Dim = 0;
    std::uint8_t Reserved_0F = 0;
    // Exchange-array position of data bytes 1 to 8.
    std::array<std::uint16_t, 8> Position{kCAN_Byte_Unused, kCAN_Byte_Unused, kCAN_Byte_Unused, kCAN_Byte_Unused,
                                          kCAN_Byte_Unused, kCAN_Byte_Unused, kCAN_Byte_Unused, kCAN_Byte_Unused};

    bool operator==(const TCAN_Frame_Entry&) const = default;
};

// Entry, 32 bytes.
template <>
struct TRecord_Layout<TCAN_Frame_Entry> {
    static constexpr std::size_t kSize = kCAN_Entry_Size;
    static constexpr auto kFields =
        std::tuple{Field(0x00, &TCAN_Frame_Entry::CobID),       Field(0x04, &TCAN_Frame_Entry::Time),
                   Field(0x08, &TCAN_Frame_Entry::TimeOut),     Field(0x0C, &TCAN_Frame_Entry::Reserved_0C),
                   Field(0x0D, &TCAN_Frame_Entry::Direction),   Field(0x0E, &TCAN_Frame_Entry::Dim),
                   Field(0x0F, &TCAN_Frame_Entry::Reserved_0F), Field(0x10, &TCAN_Frame_Entry::Position)};
};
static_assert(Fields_Fill_Record<TCAN_Frame_Entry>());

using TCAN_Table = std::vector<TCAN_Frame_Entry>;

// All 1024 entries to the empty entry.
void Init_CAN_Table(TCAN_Table& table);

// Fills the table from the received-frame file, then the sent-frame file
// (each optional, read by the frame files' one reader) and returns the number
// of entries filled. Only enabled rules take an entry. Throws Xml_Error for a
// file that cannot be read or is not well-formed and Compile_Error when the
// enabled rules do not fit the table.
std::uint32_t Read_CAN_Frames(TCAN_Table& table, const std::filesystem::path& receive_file,
                              const std::filesystem::path& send_file);
// One of the two: the enabled rules of the frame file of table `desc` from
// entry `k` on; returns the new k. When `places` is given, each rule's place
// (with its row and mnemonic) is added to it.
std::uint32_t Read_CAN_Frame_File_Into(TCAN_Table& table, const TCAN_Frames_Desc& desc,
                                       const std::filesystem::path& file, std::uint32_t k,
                                       std::vector<TFrame_Place>* places = nullptr);

// The places of the enabled rules among `rows` of table `desc`, each with
// its row (from 1) and mnemonic, as the compile takes them.
std::vector<TFrame_Place> Frame_Places_Of_Rows(const TCAN_Frames_Desc& desc, const std::vector<TCAN_File_Row>& rows);

// Writes the 1024 entries into `bank` from offset `at`; returns the offset after them.
std::size_t Put_CAN_Table(const TCAN_Table& table, Byte_Buffer& bank, std::size_t at);

// Reads one entry back from its 32 bytes at `at`.
TCAN_Frame_Entry Get_CAN_Entry(const Byte_Buffer& bank, std::size_t at);

}  // namespace cfq
