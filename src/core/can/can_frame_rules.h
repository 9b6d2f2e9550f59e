// The CAN frame rules the converter receives and sends: one table of 512 rows
// per direction, its check before saving and its project file. Both
// directions share this code; a TCAN_Frames_Desc (can_frame_desc.h) holds
// what differs between them.
#pragma once

#include "core/can/can_frame_file.h"
#include "core/messages/message_catalog.h"
#include "core/shell/table_data.h"

#include <pugixml.hpp>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace cfq {

struct TCAN_Check_Result {
    bool ok = true;
    int row = 0;          // failing row, counted from 1
    int col = 0;          // table column of the failing cell
    std::string message;  // the whole message, one line
};

struct TCAN_Load_Result {
    enum class TStatus {
        No_File,    // no file: the empty table
        Loaded,     // every row of the file is in the table
        Truncated,  // the file holds more rows than the table; the rest was not loaded
        Unreadable  // not well-formed or not readable: the empty table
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

    // Row numbers, every row a new row (CAN_New_Row_Text).
    void Reset();

    // Reset, then the rows of the file. Never throws for file content.
    TCAN_Load_Result Load_File(const std::filesystem::path& file);

    // Reset, then the rows read from a file; returns their number (only the
    // first 512 are taken).
    int Fill_From_Rows(const std::vector<TCAN_File_Row>& rows);

    // Rows from 1 up to, not including, the first row whose CobID is blank.
    int Rows_In_Use() const;

    // True when the row holds something the user typed or picked other than
    // a check box or a new row's text (CAN_New_Row_Text).
    bool Row_Holds_Data(int row) const;

    // Checks the enabled rows in use, top to bottom, then that no row without
    // CobID holds data or stands above rows that do (they would not be saved);
    // the result is the first failure (the first of CAN_Check_All, can_check.h).
    TCAN_Check_Result Controllo_Dati(const TMessage_Catalog& catalog) const;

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
