// What differs between the receive and the send frame tables: their
// direction, their columns with attributes, headers and hints, their file
// root, the exchange-array size and the numbers of their texts.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace cfq {

// What a column of a frame rule holds.
enum class TCAN_Field { Enable, CobID, Type, Dim, TimeOut, OnChange, OnCMD, OnTimer, Time, Byte, Mnemonic };

struct TCAN_Column_Desc {
    TCAN_Field field;
    const char* attribute;  // attribute of the file's `row` element
    int header_msg;
    int hint_msg;
    int byte_no = 0;  // 1 to 8 for the data byte columns
};

// Which way a table's frames travel, seen from the converter.
enum class TCAN_Direction { Receive, Send };

enum class TCAN_Button { OK, Cancel, Delete_Row, Insert_Row, Copy_Row, Paste_Row };
inline constexpr int kCAN_Button_Count = 6;

struct TCAN_Frames_Desc {
    TCAN_Direction direction;
    const char* root_element;               // "Receive_Frames"
    const char* table_name;                 // "ACG_CAN_Receive"
    int max_byte;                           // number of exchange-array positions a byte may name
    int number_header_msg;                  // header of column 0
    std::vector<TCAN_Column_Desc> columns;  // data columns 1 to N-1, in order
    int caption_msg;
    int title_msg;
    std::array<int, kCAN_Button_Count> button_msgs;       // in TCAN_Button order
    std::array<int, kCAN_Button_Count> button_hint_msgs;  // in TCAN_Button order
    int delete_confirm_msg;
    int prefix_msg;    // "Error row "
    int cobid_11_msg;  // 0 to 2047
    int cobid_29_msg;  // 0 to 0x1FFFFFFF
    int dim_msg;
    int time_msg;
    bool time_only_on_timer;  // the Time cell is checked only when OnTimer is ticked
    std::array<int, 8> byte_msgs;
    int or_none_msg;
    int client_width;
    int client_height;

    bool Sends() const { return direction == TCAN_Direction::Send; }
    int Col_Count() const { return static_cast<int>(columns.size()) + 1; }
    // Table column of the first column holding `field`, or 0 when none does.
    int Column_Of(TCAN_Field field) const;
};

const TCAN_Frames_Desc& Receive_CAN_Desc();
const TCAN_Frames_Desc& Transmit_CAN_Desc();
// The description of the other table.
const TCAN_Frames_Desc& Other_CAN_Desc(const TCAN_Frames_Desc& desc);

inline constexpr int kCAN_Rows = 512;
inline constexpr const char* kCAN_Type_11 = "2.0A (11 bits)";
inline constexpr const char* kCAN_Type_29 = "2.0B (29 bits)";
inline constexpr const char* kCAN_Byte_None = "None";
inline constexpr int kCAN_Time_Max = 100000000;

// What a column holds in a row the user has not filled yet: Enable ticked, an
// 11-bit frame and, for received frames, no timeout ("0"); the rest empty.
const char* CAN_New_Row_Text(TCAN_Field field);

// "None", then "0" to max_byte-1; built once per size and shared.
std::shared_ptr<const std::vector<std::string>> CAN_Byte_Items(int max_byte);
// The two frame formats.
std::shared_ptr<const std::vector<std::string>> CAN_Type_Items();

}  // namespace cfq
