// Reading bank files back for inspection: the settings block of bank 1, and
// the CAN table and device section of bank 2, with every check that tells a
// bank from some other file. Nothing is decoded from a file that fails them.
#pragma once

#include "core/image/can_table.h"
#include "core/image/device_section.h"
#include "core/shell/byte_buffer.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace cfq {

// The bytes are not a bank of the expected kind (size or layout).
class Bank_Format_Error : public std::runtime_error {
public:
    explicit Bank_Format_Error(const std::string& message) : std::runtime_error(message) {}
};

inline constexpr std::size_t kBank2_Minimum_Size = 33904;  // CAN table and a section without devices

struct TBank1_Contents {
    std::uint32_t Baudrate = 0;
    std::array<std::uint8_t, 4> IP_Address{};
    std::array<std::uint8_t, 4> Subnet_Mask{};
    std::array<std::uint8_t, 4> Gateway{};
    std::string Station_Name;  // the field's bytes up to the first zero
    std::uint32_t CAN_Count = 0;
    std::uint32_t Input_Length = 0;
    std::uint32_t Output_Length = 0;
    std::uint32_t CAN_Table_Address = 0;
    std::uint32_t Device_Count = 0;
    std::uint32_t Device_Section_Address = 0;
    std::uint32_t Stored_Checksum = 0;
    std::uint32_t Computed_Checksum = 0;

    bool Has_Gateway() const { return Gateway != std::array<std::uint8_t, 4>{255, 255, 255, 255}; }
    bool Checksum_Ok() const { return Stored_Checksum == Computed_Checksum; }
};

// Throws Bank_Format_Error unless the bytes are exactly one settings block.
TBank1_Contents Decode_Bank1(const Byte_Buffer& bank);

struct TBank2_Contents {
    std::size_t CAN_Used = 0;                   // entries up to the last one that is not empty
    std::vector<TCAN_Frame_Entry> CAN_Entries;  // those entries, in table order
    TDevice_Section Section;                    // header, rules, lists and records as stored
};

// Throws Bank_Format_Error when the file is too short or its device section
// does not follow the layout (addresses, terminators, end of file).
TBank2_Contents Decode_Bank2(const Byte_Buffer& bank);

// True when the entry is the empty entry of the table.
bool Is_Empty_CAN_Entry(const TCAN_Frame_Entry& entry);

}  // namespace cfq
