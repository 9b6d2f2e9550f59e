// The converter's two process images, position by position: who writes each
// byte and who reads it. Devices fill the input image with their input
// frames and CAN send rules read it; CAN receive rules fill the output image
// and devices read their output frames from it. Built from an image layout
// (a compile's or a decoded bank pair's), with the findings about bytes that
// go nowhere or come from nowhere.
#pragma once

#include "core/image/image_layout.h"
#include "core/messages/message_catalog.h"
#include "core/messages/message_text.h"
#include "core/network/device_settings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cfq {

// One writer or reader of a position.
struct TImage_End {
    bool CAN = false;   // a CAN rule's byte; else a device subslot's byte
    bool Input = true;  // in the input image
    int Device = 0;     // device: index into the layout's devices
    int Subslot = 0;    // device: index into that device's subslots
    network::TImage_Role Role = network::TImage_Role::Data;
    int Byte = 0;   // device: from 0 within the role; CAN: the data byte, 1 to 8
    int Frame = 0;  // CAN: index into the layout's frames
    bool operator==(const TImage_End&) const = default;
};

struct TImage_Cell {
    std::vector<TImage_End> Writers;
    std::vector<TImage_End> Readers;
};

struct TProcess_Image {
    bool Input = true;
    int Size = 0;
    std::vector<TImage_Cell> Cells;  // one per position, 0 to Size - 1
    // Positions that something writes or reads.
    int Used() const;
};

enum class TMap_Finding_Kind {
    Send_Unfilled,    // a send-rule byte reads a position no device fills: it always sends 0
    Receive_Unread,   // a receive-rule byte writes a position no device reads
    Output_Unfed,     // device output data that no receive rule fills: the device gets 0
    Input_Unsent,     // device input data that no send rule carries (information)
    Value_Split,      // a value carried by more than one frame, or only partly
    Receive_Overlap,  // two receive-rule bytes write one position
    Outside_Image,    // a CAN byte's position lies outside its image
};

// The name the command line and the README use for a kind ("send-unfilled").
const char* Map_Finding_Kind_Name(TMap_Finding_Kind kind);

struct TMap_Finding {
    TMap_Finding_Kind Kind = TMap_Finding_Kind::Send_Unfilled;
    bool Information = false;  // not a warning: nothing is lost
    TMessage_Text Text;
    std::optional<int> Frame;  // the CAN rule it is about (index into the layout's frames), if any
    int Can_Byte = 0;          // that rule's data byte (1 to 8), 0 for none
};

struct TImage_Map {
    TImage_Layout Layout;
    TProcess_Image Input;
    TProcess_Image Output;
    std::vector<TMap_Finding> Findings;
};

// The map of a layout with its findings, whose texts are in the catalog's
// language. Positions outside an image are left out of it and reported.
TImage_Map Build_Image_Map(TImage_Layout layout, const TMessage_Catalog& catalog);

// How the user reads an end, one line: "io-head-1 (device 1) / slot 3 AI 2x
// U/I / subslot 1 / input byte 0" or "receive row 4 (0x181) byte 2 SPEED".
std::string End_Text(const TImage_Map& map, const TImage_End& end, const TMessage_Catalog& catalog);
// What a position holds, for byte pickers: "12: io-head-1 / slot 3 AI 2x U/I
// / input byte 0"; the position alone when no device has it.
std::string Position_Text(const TImage_Map& map, bool input, int position, const TMessage_Catalog& catalog);
// A CAN identifier as the tables show it: "0x181", a 29-bit one with eight digits.
std::string Identifier_Text(std::uint32_t identifier, bool extended);
// A CAN rule: "receive row 4 (0x181)".
std::string Frame_Text(const TFrame_Place& frame, const TMessage_Catalog& catalog);
// A device: "io-head-1 (device 1)".
std::string Device_Text(const TDevice_Place& device, const TMessage_Catalog& catalog);
// A device's subslot: "io-head-1 (device 1) / slot 3 AI 2x U/I / subslot 1 AI 2x U/I"
// (without the names when read from banks).
std::string Subslot_Text(const TDevice_Place& device, const TSubslot_Place& subslot, const TMessage_Catalog& catalog);
// The names of a subslot's position flags (TSubslot_Place::Options) as the
// modules dialog names them, bit 0 first; nothing when none is set.
std::vector<std::string> Option_Names(int options, const TMessage_Catalog& catalog);

// Where each byte of one received frame goes: for every data byte of every
// enabled receive rule of that identifier and format, its position and the
// device bytes that read it.
struct TTrace_Step {
    int Frame = 0;     // index into the layout's frames
    int Can_Byte = 0;  // 1 to 8
    std::uint8_t Value = 0;
    bool Present = false;  // false: the frame is shorter than the rule's length
    int Position = -1;     // -1: the byte is not used
    std::vector<TImage_End> Readers;
};
std::vector<TTrace_Step> Trace_Frame(const TImage_Map& map, std::uint32_t identifier, bool extended,
                                     const std::vector<std::uint8_t>& data);

// Reads one CAN data frame written as a line of a CAN log, "181#11223344" or
// "(1436509052.249713) can0 18FF0001#AABB" (three hexadecimal digits of an
// 11-bit identifier or eight of a 29-bit one, '#', up to 8 data bytes in
// hexadecimal), or in the listing form "can0 181 [2] 11 22": nothing when the
// text is not one such frame.
struct TCAN_Frame_Text {
    std::uint32_t Identifier = 0;
    bool Extended = false;
    std::vector<std::uint8_t> Data;
};
std::optional<TCAN_Frame_Text> Parse_CAN_Frame_Text(std::string_view text);

}  // namespace cfq
