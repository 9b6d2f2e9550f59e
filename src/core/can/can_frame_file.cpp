#include "core/can/can_frame_file.h"

#include "core/shell/text_rules.h"
#include "core/shell/xml_file.h"

#include <system_error>

namespace cfq {

std::vector<TCAN_File_Row> CAN_File_Rows(const TCAN_Frames_Desc& desc, const pugi::xml_document& doc)
{
    std::vector<TCAN_File_Row> rows;
    for (const pugi::xml_node node : First_Node(doc).children()) {
        // A comment or stray text in a hand-edited file is not a row.
        if (node.type() != pugi::node_element) continue;
        TCAN_File_Row row;
        row.Values.reserve(desc.columns.size());
        for (const auto& column : desc.columns) {
            const pugi::xml_attribute a = node.attribute(column.attribute);
            row.Values.push_back(a ? std::optional<std::string>(a.value()) : std::nullopt);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

TCAN_Frame_File Read_CAN_Frame_File(const TCAN_Frames_Desc& desc, const std::filesystem::path& file)
{
    TCAN_Frame_File result;
    // Only a file that is not there counts as missing; one that is there but
    // cannot be read is reported by the load below.
    std::error_code ec;
    if (std::filesystem::status(file, ec).type() == std::filesystem::file_type::not_found) return result;
    pugi::xml_document doc;
    Load_Xml_File(doc, file);
    result.Exists = true;
    result.Rows = CAN_File_Rows(desc, doc);
    return result;
}

bool CAN_Flag_Set(std::string_view text) { return text == "Y"; }

bool CAN_Type_Is_29_Bit(std::string_view text) { return Trim_View(text) == kCAN_Type_29; }

namespace {

// The value of the row's attribute for `field`, or null when the table has no
// such column or the attribute is missing.
const std::string* Field_Value(const TCAN_Frames_Desc& desc, const TCAN_File_Row& row, TCAN_Field field)
{
    const int column = desc.Column_Of(field);
    if (column == 0) return nullptr;
    const auto& value = row.Value(column);
    return value ? &*value : nullptr;
}

// The integer rule on a present attribute, `def` when it is missing or not a number.
std::int32_t Field_Int(const TCAN_Frames_Desc& desc, const TCAN_File_Row& row, TCAN_Field field, std::int32_t def)
{
    const std::string* value = Field_Value(desc, row, field);
    return value ? Str_To_Int_Def(*value, def) : def;
}

bool Field_Flag(const TCAN_Frames_Desc& desc, const TCAN_File_Row& row, TCAN_Field field, bool missing)
{
    const std::string* value = Field_Value(desc, row, field);
    return value ? CAN_Flag_Set(*value) : missing;
}

}  // namespace

// What a missing attribute stands for, in the dialog and in the compile.
//
//   field        dialog cell                      compile
//   Enable       "Y"                              enabled
//   Type         "2.0A (11 bits)"                 11-bit frame
//   OnChange,    "N"                              bit not set
//   OnCMD,
//   OnTimer
//   TimeOut      "0"                              0
//   Time         "0" with OnTimer set, else ""    0
//   Byte1..8     "" (no position)                 0xFFFF (no position)
//   Mnemonic     ""                               not compiled
//   CobID        ""                               0
//   Dim          ""                               8
//
// The flags and the frame format read the same in both. Two fields differ on
// purpose: a missing CobID or Dim shows an empty cell, so that the dialog's
// check asks the user for it instead of inventing a frame, while the compile
// keeps the values the converter has always been given for such a row
// (identifier 0, a full frame of 8 bytes). Present values that are not
// numbers differ the same way: the dialog shows the text and its check
// refuses it; the compile reads them with the defaults above (Byte texts such
// as "None" give 0xFFFF), and keeps only the low bits its fields hold.
std::string CAN_Cell_Text(const TCAN_Frames_Desc& desc, const TCAN_File_Row& row, int column)
{
    if (const auto& value = row.Value(column)) return *value;
    const TCAN_Field field = desc.columns[static_cast<std::size_t>(column - 1)].field;
    switch (field) {
    case TCAN_Field::OnChange:
    case TCAN_Field::OnCMD:
    case TCAN_Field::OnTimer: return "N";
    case TCAN_Field::Time: {
        const int on_timer = desc.Column_Of(TCAN_Field::OnTimer);
        return on_timer > 0 && CAN_Flag_Set(CAN_Cell_Text(desc, row, on_timer)) ? "0" : "";
    }
    case TCAN_Field::Enable:
    case TCAN_Field::Type:
    case TCAN_Field::TimeOut:
    case TCAN_Field::CobID:
    case TCAN_Field::Dim:
    case TCAN_Field::Byte:
    case TCAN_Field::Mnemonic: return CAN_New_Row_Text(field);
    }
    return {};
}

TCAN_Frame_Rule CAN_Compile_Rule(const TCAN_Frames_Desc& desc, const TCAN_File_Row& row)
{
    TCAN_Frame_Rule r;
    r.Enabled = Field_Flag(desc, row, TCAN_Field::Enable, true);
    if (const std::string* id = Field_Value(desc, row, TCAN_Field::CobID))
        r.Identifier = static_cast<std::uint32_t>(Str_To_Int64_Def(*id, 0));  // 64-bit read, low 32 bits kept
    if (const std::string* type = Field_Value(desc, row, TCAN_Field::Type)) r.Extended = CAN_Type_Is_29_Bit(*type);
    r.Dim = static_cast<std::uint8_t>(Field_Int(desc, row, TCAN_Field::Dim, 8) & 0xFF);
    // Each file has only its own period field: TimeOut for received frames,
    // Time and the send triggers for sent ones.
    r.TimeOut = static_cast<std::uint32_t>(Field_Int(desc, row, TCAN_Field::TimeOut, 0));
    r.Time = static_cast<std::uint32_t>(Field_Int(desc, row, TCAN_Field::Time, 0));
    r.On_Change = Field_Flag(desc, row, TCAN_Field::OnChange, false);
    r.On_CMD = Field_Flag(desc, row, TCAN_Field::OnCMD, false);
    r.On_Timer = Field_Flag(desc, row, TCAN_Field::OnTimer, false);

    const int first_byte = desc.Column_Of(TCAN_Field::Byte);
    for (std::size_t n = 0; n < r.Positions.size() && n < r.Dim; ++n) {
        const auto& value = row.Value(first_byte + static_cast<int>(n));
        if (value) r.Positions[n] = static_cast<std::uint16_t>(Str_To_Int_Def(*value, kCAN_Position_Unused) & 0xFFFF);
    }
    return r;
}

}  // namespace cfq
