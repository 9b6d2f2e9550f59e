// The one reader of the two CAN frame files (CAN_Rec_Frames.xml and
// CAN_Send_Frames.xml). The frame dialogs and the image compiler both take
// their rows from here, and read every flag and the frame format by the same
// rules below; where the two must read a field differently, both readings
// stand side by side in can_frame_file.cpp.
#pragma once

#include "core/can/can_frame_desc.h"

#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cfq {

// One `row` element: the value of each column's attribute (index c-1 for
// table column c), empty when the attribute is missing.
struct TCAN_File_Row {
    std::vector<std::optional<std::string>> Values;

    const std::optional<std::string>& Value(int column) const { return Values[static_cast<std::size_t>(column - 1)]; }
};

struct TCAN_Frame_File {
    bool Exists = false;
    std::vector<TCAN_File_Row> Rows;  // every element child of the root, in order
};

// The rows of a parsed document: every element child of the first node,
// whatever its name; comments and text between them are not rows.
std::vector<TCAN_File_Row> CAN_File_Rows(const TCAN_Frames_Desc& desc, const pugi::xml_document& doc);

// Reads the file of one direction. A file that does not exist gives no rows;
// one that exists but cannot be read or is not well-formed throws Xml_Error
// naming it.
TCAN_Frame_File Read_CAN_Frame_File(const TCAN_Frames_Desc& desc, const std::filesystem::path& file);

// ---- one rule for each flag and for the frame format --------------------

// A flag (Enable, OnChange, OnCMD, OnTimer) is set exactly when its text is
// "Y": the dialog shows it ticked, the check takes the row as enabled and the
// compile sets the bit. Anything else ("y", " Y", "N", empty) is not set.
bool CAN_Flag_Set(std::string_view text);

// The text every writer of a table cell stores for a flag: "Y" or "N".
inline const char* CAN_Flag_Text(bool set) { return set ? "Y" : "N"; }

// A frame is a 29-bit (2.0B) frame exactly when its Type, trimmed, is
// "2.0B (29 bits)"; any other text, an empty or missing one included, is an
// 11-bit (2.0A) frame.
bool CAN_Type_Is_29_Bit(std::string_view text);

// ---- the dialog's reading -----------------------------------------------

// The cell text of a column of a row read from the file: the attribute's
// value as it stands, or what its absence stands for.
std::string CAN_Cell_Text(const TCAN_Frames_Desc& desc, const TCAN_File_Row& row, int column);

// ---- the compile's reading ----------------------------------------------

inline constexpr std::uint16_t kCAN_Position_Unused = 0xFFFF;

// A rule as the compile takes it: numbers with the compile's defaults.
struct TCAN_Frame_Rule {
    bool Enabled = true;
    std::uint32_t Identifier = 0;  // low 32 bits of the CobID
    bool Extended = false;         // 29-bit frame
    std::uint8_t Dim = 8;          // low 8 bits of the data length
    std::uint32_t TimeOut = 0;     // received frames
    std::uint32_t Time = 0;        // sent frames
    bool On_Change = false;
    bool On_CMD = false;
    bool On_Timer = false;
    // Exchange-array position of data bytes 1 to 8; unused beyond Dim.
    std::array<std::uint16_t, 8> Positions{kCAN_Position_Unused, kCAN_Position_Unused, kCAN_Position_Unused,
                                           kCAN_Position_Unused, kCAN_Position_Unused, kCAN_Position_Unused,
                                           kCAN_Position_Unused, kCAN_Position_Unused};
};

TCAN_Frame_Rule CAN_Compile_Rule(const TCAN_Frames_Desc& desc, const TCAN_File_Row& row);

}  // namespace cfq
