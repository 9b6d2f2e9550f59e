// The CAN frame rules the converter receives and sends: one table of 512 rows
// per direction, its check before saving and its project file. Both
// directions share this code; a TCAN_Frames_Desc holds what differs between
// them (columns, attributes, file root, exchange-array size, message numbers).
#pragma once

#include "core/language/message_catalog.h"
#include "core/shell/table_data.h"

#include <pugixml.hpp>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace cfq {

// What a column of a frame rule holds.
enum class TCAN_Field { Enable, CobID, Type, Dim, TimeOut, OnChange, OnCMD, OnTimer, Time, Byte, Mnemonic };

// How a cell is filled when its attribute is missing from a row of the file.
enum class TCAN_Missing {
    Keep,              // the cell stays as the empty table had it
    Text,              // the column's `missing_text`
    Time_If_On_Timer   // "0" when the row's OnTimer cell is ticked, else empty
};

struct TCAN_Column_Desc {
    TCAN_Field field;
    const char* attribute;  // attribute of the file's `row` element
    int header_msg;
    int hint_msg;
    TCAN_Missing missing = TCAN_Missing::Keep;
    const char* missing_text = "";
    int byte_no = 0;  // 1 to 8 for the data byte columns
};

enum class TCAN_Button { OK, Cancel, Delete_Row, Insert_Row, Copy_Row, Paste_Row };
inline constexpr int kCAN_Button_Count = 6;

struct TCAN_Frames_Desc {
    const char* root_element;  // "Receive_Frames"
    const char* table_name;    // "ACG_CAN_Receive"
    int max_byte;              // number of exchange-array positions a byte may name
    int number_header_msg;     // header of column 0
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
    int too_many_rows_msg;      // the file holds more rows than the table
    int replace_unreadable_msg; // OK over a file that could not be read
    int client_width;
    int client_height;

    int Col_Count() const { return static_cast<int>(columns.size()) + 1; }
    // Table column of the first column holding `field`, or 0 when none does.
    int Column_Of(TCAN_Field field) const;
};

const TCAN_Frames_Desc& Receive_CAN_Desc();
const TCAN_Frames_Desc& Transmit_CAN_Desc();

inline constexpr int kCAN_Rows = 512;
inline constexpr const char* kCAN_Type_11 = "2.0A (11 bits)";
inline constexpr const char* kCAN_Type_29 = "2.0B (29 bits)";
inline constexpr const char* kCAN_Byte_None = "None";
inline constexpr int kCAN_Time_Max = 100000000;

// "None", then "0" to max_byte-1; built once per size and shared.
std::shared_ptr<const std::vector<std::string>> CAN_Byte_Items(int max_byte);
// The two frame formats.
std::shared_ptr<const std::vector<std::string>> CAN_Type_Items();

struct TCAN_Check_Result {
    bool ok = true;
    int row = 0;          // failing row, counted from 1
    std::string message;  // the whole message, one line
};

struct TCAN_Load_Result {
    enum class TStatus {
        No_File,     // no file: the empty table
        Loaded,      // every row of the file is in the table
        Truncated,   // the file holds more rows than the table; the rest was not loaded
        Unreadable   // not well-formed or not readable: the empty table
    };
    TStatus status = TStatus::No_File;
    int file_rows = 0;  // rows the file holds
    std::string error;  // parser message with the file name (Unreadable)
};

// The table of one direction with its load, check and save.
class TCAN_Frames {
public:
    explicit TCAN_Frames(const TCAN_Frames_Desc& desc);

    const TCAN_Frames_Desc& Desc() const { return desc_; }
    TTable_Data& Table() { return table_; }
    const TTable_Data& Table() const { return table_; }

    // Header texts and column hints from the catalog.
    void Apply_Texts(const TMessage_Catalog& catalog);

    // Row numbers, every Enable ticked, all other cells empty; the byte
    // columns get their item lists.
    void Reset();

    // Reset, then the rows of the file. Never throws for file content.
    TCAN_Load_Result Load_File(const std::filesystem::path& file);

    // Reset, then the rows of a document already parsed; returns the number
    // of rows the document holds (only the first 512 are taken).
    int Fill_From_Document(const pugi::xml_document& doc);

    // Rows from 1 up to, not including, the first row whose CobID is blank.
    int Rows_In_Use() const;

    // Checks the enabled rows in use, top to bottom; stops at the first failure.
    TCAN_Check_Result Controllo_dati(const TMessage_Catalog& catalog) const;

    // The file's document: the root, the version comment, one `row` per row in use.
    void Build_Document(pugi::xml_document& doc) const;

    // True when the last load found a file it could not read: saving replaces
    // it, so the user is asked first and the old file is kept as <name>.bak.
    bool Replaces_Unreadable_File() const { return unreadable_; }

    // Writes the file whole or not at all (after keeping an unreadable old
    // file as <name>.bak); throws File_Write_Error naming the file.
    void Save_File(const std::filesystem::path& file);

    // The user's texts for the two file situations, with the file name.
    std::string Too_Many_Rows_Message(const TMessage_Catalog& catalog, const std::filesystem::path& file) const;
    std::string Replace_Unreadable_Message(const TMessage_Catalog& catalog, const std::filesystem::path& file) const;

private:
    const TCAN_Frames_Desc& desc_;
    TTable_Data table_;
    bool unreadable_ = false;
};

// Name of the copy kept of a file that could not be read: <name>.bak.
std::filesystem::path CAN_Backup_Path(const std::filesystem::path& file);

}  // namespace cfq
