// What the banks put where in the converter's two process images: each
// device subslot's input and output positions, and each CAN rule's byte
// positions. The compile records it as it writes the banks (with the names
// of modules, submodules and rows); Layout_From_Banks reads it back from a
// decoded bank pair, where only numbers are stored.
#pragma once

#include "core/image/bank_decode.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cfq {

namespace gsdml {
class TGSDML;
}
namespace network {
struct TStored_Device;
}

// One value of a submodule's data, as its description names it.
struct TValue_Span {
    int Offset = 0;  // first data byte, from 0
    int Length = 0;
    std::string Name;
    bool operator==(const TValue_Span&) const = default;
};

// One subslot that takes part in the connection, in the order of the
// device's position lists.
struct TSubslot_Place {
    std::uint32_t API = 0;
    int Slot = 0;
    int Subslot = 0;
    std::uint32_t Module_Ident = 0;
    std::uint32_t Submodule_Ident = 0;
    std::string Module;  // names as the description gives them; empty when read from banks
    std::string Submodule;
    int Len_In = 0;  // data bytes of each direction
    int Len_Out = 0;
    int In_Offset = 0;  // the first input-image position of the subslot's input positions
    int Out_Offset = 0;
    int Options = 0;                     // the position entry's flags: bit 0 "Map Only Data", bit 1 "Different Word"
    std::vector<TValue_Span> In_Values;  // the data items; empty when not known (banks)
    std::vector<TValue_Span> Out_Values;
    bool operator==(const TSubslot_Place&) const = default;
};

inline constexpr int kOption_Map_Only_Data = 1;
inline constexpr int kOption_Different_Word = 2;

struct TDevice_Place {
    int Number = 1;       // as the user counts devices: the position in the network file + 1
    std::string Station;  // the name of station
    std::vector<TSubslot_Place> Subslots;
    bool operator==(const TDevice_Place&) const = default;
};

// One enabled CAN rule.
struct TFrame_Place {
    bool Send = false;  // a frame the converter sends (else receives)
    int Row = 0;        // the row of its table (from 1); from banks, its place among the rules of its direction
    std::uint32_t Identifier = 0;
    bool Extended = false;
    int Dim = 0;
    std::array<std::uint16_t, 8> Positions{};  // of data bytes 1 to 8; 0xFFFF unused
    std::string Mnemonic;                      // empty when read from banks
    std::uint32_t Time = 0;                    // a sent frame's period, ms
    std::uint32_t TimeOut = 0;                 // a received frame's time-out, ms
    std::uint8_t Triggers = 0;                 // a sent frame's kCAN_On_Change, kCAN_On_Timer, kCAN_On_Command
    bool operator==(const TFrame_Place&) const = default;
};

struct TImage_Layout {
    std::vector<TDevice_Place> Devices;
    std::vector<TFrame_Place> Frames;  // received frames first, as the CAN table holds them
    // False when the devices could not be read (a network that does not
    // compile): the map then judges the CAN rules only among themselves.
    bool Devices_Known = true;
    bool operator==(const TImage_Layout&) const = default;
};

// The layout of a decoded bank 2: the devices' places from their position
// lists, with slot and subslot from the IOCR records' frame offsets and the
// ident numbers from the expected-submodule records; the CAN rules from the
// table. Throws Bank_Format_Error when the lists and records do not fit
// together.
TImage_Layout Layout_From_Banks(const TBank2_Contents& bank2);

// The CAN rule of one table entry.
TFrame_Place Frame_Place_Of_Entry(const TCAN_Frame_Entry& entry, int row);

// The place of a device the compile has just given `rule`: its usable
// subslots in the order of the position lists, named from its description.
TDevice_Place Device_Place_Of_Compile(const network::TStored_Device& device, const gsdml::TGSDML& gsdml,
                                      const TPROFINET_Master_Rule& rule, int number);

}  // namespace cfq
