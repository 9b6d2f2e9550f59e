/*
 * Holds one direction's frame table: header row 0, then kCAN_Rows data rows whose columns follow
 * the TCAN_Frames_Desc after a row-number column 0. Load_File fills the table from the file's rows
 * through CAN_Cell_Text, Controllo_Dati checks it, and Save_File writes back only the rows above
 * the first blank CobID. A load that fails leaves the empty table and sets unreadable_, so the
 * next save keeps a .bak copy of the old file before replacing it. The desc is held by reference
 * and must outlive the object.
 */
#include "core/can/can_frame_rules.h"

#include "core/can/can_check.h"
#include "core/can/can_table_edit.h"

#include "core/messages/message_numbers.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"
#include "core/shell/text_rules.h"
#include "core/shell/version.h"
#include "core/shell/xml_file.h"

#include <system_error>

namespace cfq {

namespace {

// Check boxes for the Y/N flags, lists for the frame format and the byte positions, and free text
// for the rest; the return after the switch covers a value outside the enumeration.
TCell_Kind Kind_Of(TCAN_Field field)
{
    switch (field) {
    case TCAN_Field::Enable:
    case TCAN_Field::OnChange:
    case TCAN_Field::OnCMD:
    case TCAN_Field::OnTimer: return TCell_Kind::Check;
    case TCAN_Field::Type:
    case TCAN_Field::Byte: return TCell_Kind::List;
    case TCAN_Field::CobID:
    case TCAN_Field::Dim:
    case TCAN_Field::TimeOut:
    case TCAN_Field::Time:
    case TCAN_Field::Mnemonic: return TCell_Kind::Text;
    }
    return TCell_Kind::Text;
}

std::vector<TColumn_Spec> Column_Specs(const TCAN_Frames_Desc& desc)
{
    // Table column c describes desc.columns[c-1], the same numbering TCAN_File_Row uses, so column
    // 0 is the row-number column the user cannot edit.
    std::vector<TColumn_Spec> specs(static_cast<std::size_t>(desc.Col_Count()));
    specs[0].kind = TCell_Kind::Read_Only;
    for (std::size_t i = 0; i < desc.columns.size(); ++i) {
        auto& column = specs[i + 1];
        column.kind = Kind_Of(desc.columns[i].field);
        column.new_row_text = CAN_New_Row_Text(desc.columns[i].field);
        if (desc.columns[i].field == TCAN_Field::Byte) {
            column.items = CAN_Byte_Items(desc.max_byte);
            column.typed = [max_byte = desc.max_byte](std::string_view text, std::string* stored) {
                return CAN_Position_Typed(text, max_byte, stored);
            };
        }
        if (desc.columns[i].field == TCAN_Field::Type) column.items = CAN_Type_Items();
    }
    return specs;
}

}  // namespace

// One row more than kCAN_Rows, because row 0 holds the headers that Apply_Texts sets.
TCAN_Frames::TCAN_Frames(const TCAN_Frames_Desc& desc) : desc_(desc), table_(kCAN_Rows + 1, Column_Specs(desc))
{
    Reset();
}

void TCAN_Frames::Apply_Texts(const TMessage_Catalog& catalog)
{
    table_.Set_Cell(0, 0, catalog.Message(desc_.number_header_msg));
    for (int c = 1; c < desc_.Col_Count(); ++c) {
        const auto& column = desc_.columns[static_cast<std::size_t>(c - 1)];
        table_.Set_Cell(0, c, catalog.Message(column.header_msg));
        table_.Column(c).hint = catalog.Message(column.hint_msg);
    }
}

void TCAN_Frames::Reset()
{
    table_.Clear_Data();
    // Each data row gets its new-row texts, so a row past the file's end looks like an untouched
    // row.
    for (int r = 1; r < table_.Row_Count(); ++r) table_.Set_New_Row(r);
}

int TCAN_Frames::Fill_From_Rows(const std::vector<TCAN_File_Row>& rows)
{
    Reset();
    const int count = static_cast<int>(rows.size());
    // Rows beyond kCAN_Rows are dropped, but the full count is still returned: a file of 600 rows
    // fills 512 and returns 600, which Load_File reports as Truncated.
    for (int r = 1; r <= count && r <= kCAN_Rows; ++r)
        for (int c = 1; c < desc_.Col_Count(); ++c)
            table_.Set_Cell(r, c, CAN_Cell_Text(desc_, rows[static_cast<std::size_t>(r - 1)], c));
    return count;
}

TCAN_Load_Result TCAN_Frames::Load_File(const std::filesystem::path& file)
{
    TCAN_Load_Result result;
    // Cleared first, so only the latest load decides whether the next save makes a backup.
    unreadable_ = false;
    TCAN_Frame_File read;
    try {
        read = Read_CAN_Frame_File(desc_, file);
    } catch (const Xml_Error& e) {
        Reset();
        unreadable_ = true;
        result.status = TCAN_Load_Result::TStatus::Unreadable;
        result.error = e.what();
        return result;
    }
    result.file_rows = Fill_From_Rows(read.Rows);
    // A missing file gives no rows, and the status stays No_File over the empty table.
    if (!read.Exists) return result;
    result.status =
        result.file_rows > kCAN_Rows ? TCAN_Load_Result::TStatus::Truncated : TCAN_Load_Result::TStatus::Loaded;
    return result;
}

int TCAN_Frames::Rows_In_Use() const
{
    const int cobid = desc_.Column_Of(TCAN_Field::CobID);
    int r = 1;
    while (r < table_.Row_Count() && !Trim_View(table_.Cell(r, cobid)).empty()) ++r;
    return r - 1;
}

bool TCAN_Frames::Row_Holds_Data(int row) const
{
    for (int c = 1; c < table_.Col_Count(); ++c) {
        const auto& column = table_.Column(c);
        // A check cell always holds Y or N, so it cannot tell a filled row from a new one.
        if (column.kind == TCell_Kind::Check) continue;
        const std::string& cell = table_.Cell(row, c);
        // The comparison with the new-row text uses the untrimmed cell, so blanks around that text
        // count as data.
        if (!Trim_View(cell).empty() && cell != column.new_row_text) return true;
    }
    return false;
}

TCAN_Check_Result TCAN_Frames::Controllo_Dati(const TMessage_Catalog& catalog) const
{
    const auto findings = CAN_Check_All(*this, catalog);
    if (findings.empty()) return {};
    const auto& first = findings.front();
    return {false, first.row, first.col, first.message};
}

void TCAN_Frames::Build_Document(pugi::xml_document& doc) const
{
    doc.reset();
    auto root = doc.append_child(desc_.root_element);
    doc.append_child(pugi::node_comment).set_value(kSoftwareVersionComment);
    const int rows = Rows_In_Use();
    for (int r = 1; r <= rows; ++r) {
        auto row = root.append_child("row");
        // Each column is written as an attribute and an empty cell as an empty value, so reading
        // the file back finds the attributes present.
        for (int c = 1; c < desc_.Col_Count(); ++c)
            row.append_attribute(desc_.columns[static_cast<std::size_t>(c - 1)].attribute)
                .set_value(table_.Cell(r, c).c_str());
    }
}

std::filesystem::path CAN_Backup_Path(const std::filesystem::path& file)
{
    auto backup = file;
    // The suffix goes after the whole name: CAN_Send_Frames.xml becomes CAN_Send_Frames.xml.bak.
    backup += ".bak";
    return backup;
}

void TCAN_Frames::Save_File(const std::filesystem::path& file)
{
    pugi::xml_document doc;
    Build_Document(doc);
    if (unreadable_) {
        std::error_code ec;
        // If checking for the file fails, it is treated as absent and no backup is made.
        if (std::filesystem::exists(file, ec)) {
            // The old file is replaced only once a copy of it is kept.
            const auto backup = CAN_Backup_Path(file);
            std::string bytes;
            try {
                bytes = Read_Whole_File(file);
            } catch (const std::runtime_error& e) {
                // A failure to read the old file is reported against the backup's name, and the
                // new file is then not written.
                throw File_Write_Error(backup, e.what());
            }
            Write_File_Atomic(backup, bytes);
        }
    }
    Save_Xml_File(doc, file);
    // Cleared only after the save returns; if the save throws, the flag stays set and the next
    // attempt makes the backup again.
    unreadable_ = false;
}

std::string TCAN_Frames::Too_Many_Rows_Message(const TMessage_Catalog& catalog, const std::filesystem::path& file) const
{
    return catalog.Message(msg::kCAN_Too_Many_Rows) + Utf8_From_Path(file);
}

std::string TCAN_Frames::Replace_Unreadable_Message(const TMessage_Catalog& catalog,
                                                    const std::filesystem::path& file) const
{
    return catalog.Message(msg::kCAN_Replace_Unreadable) + Utf8_From_Path(file);
}

}  // namespace cfq
