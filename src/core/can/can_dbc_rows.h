// The frame tables and CAN databases: messages of a DBC file become rows of a
// frame table, and the rows of a table become the messages of a DBC file.
#pragma once

#include "core/can/can_dbc.h"
#include "core/can/can_frame_rules.h"

#include <optional>
#include <string>
#include <vector>

namespace cfq {

// The node the converter is in the files written from its tables.
inline constexpr const char* kDBC_Converter_Node = "CFQ4410";

struct TCAN_DBC_Import {
    int start = 0;  // process-image position of the first byte that takes a running position
    // Bytes of a message written from a frame table go back to the positions
    // its signals are named after.
    bool positions_from_signals = true;
};

// Why a message is not for this converter, which sends and receives classic
// frames of 1 to 8 bytes: a CAN FD frame, or a data length of 0 or above 8.
// nullopt when it is. The import dialog leaves such messages unticked with the
// reason; `can import` skips them and names each.
std::optional<TMessage_Text> DBC_Not_For_Converter(const TDBC_Message& message);

// The rows the messages become, in order: the cell texts of table columns 1
// to N-1, as TCAN_Frames holds them. Enable "Y"; CobID "0x" and the
// identifier in upper-case hexadecimal; the frame type; Dim the data length; Mnemonic the
// message name; in the send table OnTimer "Y" and Time the cycle time when the
// message has one above 0, else OnChange "Y"; other columns their new-row
// text. Data bytes: when positions_from_signals is set and every signal of
// the message is one CAN_Table_To_DBC writes (8 bits, Intel, unsigned, on a
// byte, named after a position), each byte takes its signal's position and a
// byte without a signal "None"; otherwise bytes 1 to Dim take consecutive
// positions from the running position (`start` first). A message not for this
// converter (DBC_Not_For_Converter), an identifier above what its frame type
// holds, or a position at or past desc.max_byte,
// is refused naming the message (Message_Error).
std::vector<std::vector<std::string>> CAN_Rows_From_DBC(const TCAN_Frames_Desc& desc,
                                                        const std::vector<const TDBC_Message*>& messages,
                                                        const TCAN_DBC_Import& options);

// Writes the rows after the rows in use (Rows_In_Use) and returns the first of
// them. Rows that do not fit in the table are refused with Message_Error, and
// nothing changes then.
int CAN_Append_Rows(TCAN_Frames& frames, const std::vector<std::vector<std::string>>& rows);

// One past the highest process-image position a data byte of a row in use
// names (bytes 1 to Dim), 0 when none does: where an import starts by default.
int CAN_First_Free_Position(const TCAN_Frames& frames);

// One message per enabled row in use: the name is the Mnemonic as an
// identifier of at most 32 characters, unique in the file (_2, _3 ... added),
// or "CAN_0x<identifier>" for an empty Mnemonic; a Mnemonic that had to
// change is kept as the message's comment. The identifier and frame type,
// dlc = Dim, one 8-bit unsigned Intel signal per mapped byte n (start bit
// 8*(n-1)) named after its position ("P1234"), and the cycle time of a send
// row with OnTimer ticked and a Time above 0. The send table's messages are
// sent by the converter's node; the receive table's by no node, their signals
// received by the converter. A row the table's check would refuse, or a second
// row with the identifier of an earlier one, is refused (Message_Error naming
// the row).
// `rows_of_messages`, when given, gets the row of each message.
TDBC_File CAN_Table_To_DBC(const TCAN_Frames& frames, std::vector<int>* rows_of_messages = nullptr);

// The table as the text of a DBC file (Format_DBC of CAN_Table_To_DBC);
// `warnings` gets one for each row with a text windows-1252 has no byte for
// (written as "?"), naming the row and its Mnemonic.
std::string CAN_Export_DBC(const TCAN_Frames& frames, std::vector<TMessage_Text>& warnings);

}  // namespace cfq
