// Bank 1: the 2048-byte settings block that tells the converter its own
// address on the PROFINET side, its CAN bit rate and where the CAN table and
// the device section lie in bank 2. Little-endian; the last four bytes hold
// the sum of all the others.
#pragma once

#include "core/shell/byte_buffer.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace cfq {

inline constexpr std::size_t kSettings_Block_Size = 2048;

// Offsets of the fields this configurator sets.
namespace settings_field {
inline constexpr std::size_t CAN_Baudrate = 0x000;  // u32, bit/s
inline constexpr std::size_t IP_Address = 0x028;    // 4 x u8
inline constexpr std::size_t Subnet_Mask = 0x02C;   // 4 x u8
inline constexpr std::size_t Gateway = 0x030;       // 4 x u8, 255.255.255.255: none
inline constexpr std::size_t Station_Name = 0x050;  // 16 x u8, zero-filled
inline constexpr std::size_t Station_Name_Size = 16;
inline constexpr std::size_t CAN_Count = 0x070;               // u32
inline constexpr std::size_t PROFINET_Input_Length = 0x074;   // u32
inline constexpr std::size_t PROFINET_Output_Length = 0x078;  // u32
inline constexpr std::size_t CAN_Table_Address = 0x0C8;       // u32
inline constexpr std::size_t Device_Count = 0x280;            // u32
inline constexpr std::size_t Device_Section_Address = 0x284;  // u32
inline constexpr std::size_t Checksum = 0x7FC;                // u32

// Reserved fields: this converter does not use them, but the firmware expects
// these five with the values of kReserved_Defaults; all other reserved bytes
// are zero.
inline constexpr std::size_t Reserved_U32_00C = 0x00C;
inline constexpr std::size_t Reserved_U16_034 = 0x034;
inline constexpr std::size_t Reserved_U16_036 = 0x036;
inline constexpr std::size_t Reserved_U16_038 = 0x038;
inline constexpr std::size_t Reserved_U32_03C = 0x03C;
}  // namespace settings_field

// A reserved field and the value it always holds.
struct TReserved_Default {
    std::size_t Offset;
    std::size_t Width;  // 2 or 4 bytes
    std::uint32_t Value;
};
inline constexpr TReserved_Default kReserved_Defaults[] = {
    {settings_field::Reserved_U32_00C, 4, 9600},  {settings_field::Reserved_U16_034, 2, 5000},
    {settings_field::Reserved_U16_036, 2, 10001}, {settings_field::Reserved_U16_038, 2, 10001},
    {settings_field::Reserved_U32_03C, 4, 9600},
};

struct TSettings_Block {
    Byte_Buffer Bytes{kSettings_Block_Size};
};

// Every field to its default, the reserved ones included.
void Init_Settings_Block(TSettings_Block& block);

// ParGen.xml into the bit rate, address, mask, gateway and station name. A
// missing file leaves the defaults. Throws Xml_Error for a file that is not
// well-formed and Compile_Error for a station name longer than the field.
void Read_ParGen(TSettings_Block& block, const std::filesystem::path& pargen_file);

// The bit rate in bit/s of a bit rate list index; any index outside 0..8 is 1000K.
std::uint32_t CAN_Baudrate_Of_Index(int index);

// Sum of the bytes before the checksum field, as an unsigned 32-bit number.
std::uint32_t Settings_Checksum(const Byte_Buffer& block);

// Stores the checksum in the block and copies the block to the start of bank 1.
void Put_Settings_Block(TSettings_Block& block, Byte_Buffer& bank1);

}  // namespace cfq
