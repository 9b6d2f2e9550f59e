/*
 * Builds the two frame-table descriptions, receive and send, and the shared lists their drop-down
 * columns show. Each description is made once on first use and returned by reference. Column_Of
 * maps a field to its 1-based table column, the layout every row operation indexes by. Byte
 * columns are eight entries sharing one field, so Column_Of finds the first of them.
 */
#include "core/can/can_frame_desc.h"

#include "core/messages/message_numbers.h"

#include <array>
#include <mutex>

namespace cfq {

namespace {

using F = TCAN_Field;

// Byte1 to Byte8 columns with their headers and hints.
void Add_Byte_Columns(std::vector<TCAN_Column_Desc>& columns, const std::array<int, 8>& headers,
                      const std::array<int, 8>& hints)
{
    // Each byte column gets byte_no 1 to 8 in order, matching its data byte.
    static const char* const names[8] = {"Byte1", "Byte2", "Byte3", "Byte4", "Byte5", "Byte6", "Byte7", "Byte8"};
    for (std::size_t i = 0; i < 8; ++i)
        columns.push_back({F::Byte, names[i], headers[i], hints[i], static_cast<int>(i) + 1});
}

TCAN_Frames_Desc Make_Receive()
{
    // Value-initialised, so fields not set below are zero.
    TCAN_Frames_Desc d{};
    d.direction = TCAN_Direction::Receive;
    d.root_element = "Receive_Frames";
    d.table_name = "ACG_CAN_Receive";
    // Bytes of this table may name positions 0 to 1439.
    d.max_byte = 1440;
    d.number_header_msg = msg::kRec_Number_Header;
    // Receive columns are five fields, eight bytes and Mnemonic, 14 in all, with no trigger or
    // Time columns; Column_Of(OnTimer) returns 0 here, which tells the tables apart.
    d.columns = {
        {F::Enable, "Enable", msg::kRec_Enable, msg::kRec_Enable_Hint},
        {F::CobID, "COBID", msg::kRec_CobID, msg::kRec_CobID_Hint},
        {F::Type, "CAN_Type", msg::kRec_Type, msg::kRec_Type_Hint},
        {F::Dim, "Dim", msg::kRec_Dimension, msg::kRec_Dimension_Hint},
        {F::TimeOut, "TimeOut", msg::kRec_TimeOut, msg::kRec_TimeOut_Hint},
    };
    Add_Byte_Columns(d.columns,
                     {msg::kRec_Byte1, msg::kRec_Byte2, msg::kRec_Byte3, msg::kRec_Byte4, msg::kRec_Byte5,
                      msg::kRec_Byte6, msg::kRec_Byte7, msg::kRec_Byte8},
                     {msg::kRec_Byte1_Hint, msg::kRec_Byte2_Hint, msg::kRec_Byte3_Hint, msg::kRec_Byte4_Hint,
                      msg::kRec_Byte5_Hint, msg::kRec_Byte6_Hint, msg::kRec_Byte7_Hint, msg::kRec_Byte8_Hint});
    d.columns.push_back({F::Mnemonic, "Mnemonic", msg::kRec_Mnemonic, msg::kRec_Mnemonic_Hint});
    d.caption_msg = msg::kRec_Caption;
    d.title_msg = msg::kRec_Title;
    d.button_msgs = {msg::kRec_OK,         msg::kRec_Cancel,   msg::kRec_Delete_Row,
                     msg::kRec_Insert_Row, msg::kRec_Copy_Row, msg::kRec_Paste_Row};
    d.button_hint_msgs = {msg::kRec_OK_Hint,         msg::kRec_Cancel_Hint,   msg::kRec_Delete_Row_Hint,
                          msg::kRec_Insert_Row_Hint, msg::kRec_Copy_Row_Hint, msg::kRec_Paste_Row_Hint};
    d.delete_confirm_msg = msg::kRec_Delete_Confirm;
    d.prefix_msg = msg::kRec_Error_Row;
    d.cobid_11_msg = msg::kRec_CobID_11_Error;
    d.cobid_29_msg = msg::kRec_CobID_29_Error;
    d.dim_msg = msg::kRec_Dimension_Error;
    d.time_msg = msg::kRec_TimeOut_Error;
    // Receive timeouts are checked on every row.
    d.time_only_on_timer = false;
    d.byte_msgs = {msg::kRec_Byte1_Error, msg::kRec_Byte2_Error, msg::kRec_Byte3_Error, msg::kRec_Byte4_Error,
                   msg::kRec_Byte5_Error, msg::kRec_Byte6_Error, msg::kRec_Byte7_Error, msg::kRec_Byte8_Error};
    d.or_none_msg = msg::kRec_Or_None;
    d.client_width = 1010;
    d.client_height = 337;
    return d;
}

TCAN_Frames_Desc Make_Transmit()
{
    TCAN_Frames_Desc d{};
    d.direction = TCAN_Direction::Send;
    d.root_element = "Transmit_Frames";
    d.table_name = "ACG_CAN_Transmit";
    // Bytes of this table may name positions 0 to 2299.
    d.max_byte = 2300;
    d.number_header_msg = msg::kSend_Number_Header;
    d.columns = {
        {F::Enable, "Enable", msg::kSend_Enable, msg::kSend_Enable_Hint},
        {F::CobID, "COBID", msg::kSend_CobID, msg::kSend_CobID_Hint},
        {F::Type, "CAN_Type", msg::kSend_Type, msg::kSend_Type_Hint},
        {F::Dim, "Dim", msg::kSend_Dimension, msg::kSend_Dimension_Hint},
        {F::OnChange, "OnChange", msg::kSend_OnChange, msg::kSend_OnChange_Hint},
        {F::OnCMD, "OnCMD", msg::kSend_OnCMD, msg::kSend_OnCMD_Hint},
        {F::OnTimer, "OnTimer", msg::kSend_OnTimer, msg::kSend_OnTimer_Hint},
        {F::Time, "Time", msg::kSend_Time, msg::kSend_Time_Hint},
    };
    // Send columns are eight control fields, eight bytes and Mnemonic, 17 in all, with no TimeOut
    // column.
    Add_Byte_Columns(d.columns,
                     {msg::kSend_Byte1, msg::kSend_Byte2, msg::kSend_Byte3, msg::kSend_Byte4, msg::kSend_Byte5,
                      msg::kSend_Byte6, msg::kSend_Byte7, msg::kSend_Byte8},
                     {msg::kSend_Byte1_Hint, msg::kSend_Byte2_Hint, msg::kSend_Byte3_Hint, msg::kSend_Byte4_Hint,
                      msg::kSend_Byte5_Hint, msg::kSend_Byte6_Hint, msg::kSend_Byte7_Hint, msg::kSend_Byte8_Hint});
    d.columns.push_back({F::Mnemonic, "Mnemonic", msg::kSend_Mnemonic, msg::kSend_Mnemonic_Hint});
    d.caption_msg = msg::kSend_Caption;
    d.title_msg = msg::kSend_Title;
    d.button_msgs = {msg::kSend_OK,         msg::kSend_Cancel,   msg::kSend_Delete_Row,
                     msg::kSend_Insert_Row, msg::kSend_Copy_Row, msg::kSend_Paste_Row};
    d.button_hint_msgs = {msg::kSend_OK_Hint,         msg::kSend_Cancel_Hint,   msg::kSend_Delete_Row_Hint,
                          msg::kSend_Insert_Row_Hint, msg::kSend_Copy_Row_Hint, msg::kSend_Paste_Row_Hint};
    d.delete_confirm_msg = msg::kSend_Delete_Confirm;
    d.prefix_msg = msg::kSend_Error_Row;
    d.cobid_11_msg = msg::kSend_CobID_11_Error;
    d.cobid_29_msg = msg::kSend_CobID_29_Error;
    d.dim_msg = msg::kSend_Dimension_Error;
    d.time_msg = msg::kSend_Time_Error;
    // Time is checked only when OnTimer is ticked.
    d.time_only_on_timer = true;
    d.byte_msgs = {msg::kSend_Byte1_Error, msg::kSend_Byte2_Error, msg::kSend_Byte3_Error, msg::kSend_Byte4_Error,
                   msg::kSend_Byte5_Error, msg::kSend_Byte6_Error, msg::kSend_Byte7_Error, msg::kSend_Byte8_Error};
    d.or_none_msg = msg::kSend_Or_None;
    d.client_width = 1100;
    d.client_height = 337;
    return d;
}

}  // namespace

const char* CAN_New_Row_Text(TCAN_Field field)
{
    // Only Enable, Type and TimeOut have non-empty texts.
    switch (field) {
    case F::Enable: return "Y";
    case F::Type: return kCAN_Type_11;
    case F::TimeOut: return "0";
    case F::CobID:
    case F::Dim:
    case F::OnChange:
    case F::OnCMD:
    case F::OnTimer:
    case F::Time:
    case F::Byte:
    case F::Mnemonic: return "";
    }
    // Reached only for a value outside the enum.
    return "";
}

int TCAN_Frames_Desc::Column_Of(TCAN_Field field) const
{
    // Returns i+1 because table column 0 holds the row number. Example: in the receive table
    // Enable is 1 and Byte gives 6, the Byte1 column; in the send table Byte gives 9.
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].field == field) return static_cast<int>(i) + 1;
    // 0 for a field the table lacks, such as TimeOut in the send table; callers test for it before
    // indexing.
    return 0;
}

const TCAN_Frames_Desc& Receive_CAN_Desc()
{
    // A function-local static is built on the first call, and since C++11 its initialisation is
    // thread-safe.
    static const TCAN_Frames_Desc desc = Make_Receive();
    return desc;
}

const TCAN_Frames_Desc& Transmit_CAN_Desc()
{
    static const TCAN_Frames_Desc desc = Make_Transmit();
    return desc;
}

const TCAN_Frames_Desc& Other_CAN_Desc(const TCAN_Frames_Desc& desc)
{
    return desc.Sends() ? Receive_CAN_Desc() : Transmit_CAN_Desc();
}

std::shared_ptr<const std::vector<std::string>> CAN_Byte_Items(int max_byte)
{
    // One list per size for the whole run; a table of 8 drop-down columns
    // holds eight references to it.
    static std::mutex lock;
    // Lists are found by length, max_byte + 1 entries, so each size is built once for the run.
    static std::vector<std::shared_ptr<const std::vector<std::string>>> lists;
    // The lock covers both the search and the insertion, so concurrent first calls for one size
    // share one list.
    std::lock_guard guard(lock);
    for (const auto& list : lists)
        if (static_cast<int>(list->size()) == max_byte + 1) return list;
    auto items = std::make_shared<std::vector<std::string>>();
    items->reserve(static_cast<std::size_t>(max_byte) + 1);
    // "None" comes first, then positions: for 1440 the list has 1441 entries ending at "1439".
    items->emplace_back(kCAN_Byte_None);
    for (int i = 0; i < max_byte; ++i) items->push_back(std::to_string(i));
    lists.push_back(items);
    return items;
}

std::shared_ptr<const std::vector<std::string>> CAN_Type_Items()
{
    // Built once and shared by every caller, like the byte lists.
    static const auto items =
        std::make_shared<const std::vector<std::string>>(std::vector<std::string>{kCAN_Type_11, kCAN_Type_29});
    return items;
}

}  // namespace cfq
