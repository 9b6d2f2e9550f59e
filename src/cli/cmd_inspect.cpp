// cfq4410-cli inspect FILE [--json]: prints a bank 1 or bank 2 file for a
// person (or as JSON for scripts). A file that is not a bank of either kind,
// or a bank 1 whose checksum does not match, ends with a non-zero status.
#include "cli/cli_command.h"
#include "cli/cli_json.h"

#include "core/image/bank_decode.h"
#include "core/image/connect_blocks.h"
#include "core/image/settings_block.h"
#include "core/image/text_field.h"
#include "core/messages/error_message.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>

namespace cfq::cli {

namespace {

// Fixed width: 0x2A prints as 0x0000002A, while Hex below prints 0x2A.
std::string Hex32(std::uint32_t v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(v));
    return buf;
}

std::string Hex(std::uint32_t v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", static_cast<unsigned>(v));
    return buf;
}

std::string Dotted(const std::array<std::uint8_t, 4>& o)
{
    return std::to_string(o[0]) + "." + std::to_string(o[1]) + "." + std::to_string(o[2]) + "." + std::to_string(o[3]);
}

// Text fields hold one byte per character.
std::string Field_Text_Utf8(const std::string& bytes) { return Text_Field_Utf8(bytes); }

// Copies bytes up to the first zero. A field without any zero byte yields all kDevice_Name_Size
// bytes.
std::string Name_Bytes(const std::array<std::uint8_t, kDevice_Name_Size>& field)
{
    std::string s;
    for (const std::uint8_t c : field) {
        if (c == 0) break;
        s.push_back(static_cast<char>(c));
    }
    return s;
}

// Two uppercase hex digits per byte, separated by single spaces, so {0x0A, 0xFF} gives "0A FF". No
// data gives an empty string. The 4-byte buffer holds two digits and the terminating zero.
std::string Data_Hex(const std::vector<std::uint8_t>& data)
{
    std::string s;
    char buf[4];
    for (const std::uint8_t b : data) {
        std::snprintf(buf, sizeof buf, "%02X", b);
        if (!s.empty()) s += ' ';
        s += buf;
    }
    return s;
}

// ------------------------------------------------------------------ bank 1

void Print_Bank1(const TBank1_Contents& c, std::ostream& out)
{
    // The gateway reads "none" when Has_Gateway is false. On a checksum mismatch the computed
    // value is shown beside the stored one.
    out << "bank 1: settings block, 2048 bytes\n"
        << "  CAN bit rate:            " << c.Baudrate << " bit/s\n"
        << "  IP address:              " << Dotted(c.IP_Address) << "\n"
        << "  subnet mask:             " << Dotted(c.Subnet_Mask) << "\n"
        << "  default gateway:         " << (c.Has_Gateway() ? Dotted(c.Gateway) : std::string("none")) << "\n"
        << "  name of station:         \"" << Field_Text_Utf8(c.Station_Name) << "\"\n"
        << "  CAN entries in use:      " << c.CAN_Count << "\n"
        << "  PROFINET input length:   " << c.Input_Length << " bytes\n"
        << "  PROFINET output length:  " << c.Output_Length << " bytes\n"
        << "  CAN table address:       " << Hex32(c.CAN_Table_Address) << "\n"
        << "  IO devices compiled:     " << c.Device_Count << "\n"
        << "  device section address:  " << Hex32(c.Device_Section_Address) << "\n"
        << "  checksum:                " << Hex32(c.Stored_Checksum)
        << (c.Checksum_Ok() ? " (matches)" : " (DOES NOT MATCH: computed " + Hex32(c.Computed_Checksum) + ")") << "\n";
}

// Mirrors Print_Bank1. A missing gateway becomes null, and the checksum becomes an object with
// both values and the match flag.
Json_Value Bank1_Json(const TBank1_Contents& c)
{
    return Json_Value::Object({
        {"bank", 1},
        {"size", kSettings_Block_Size},
        {"can_baudrate", c.Baudrate},
        {"ip_address", Dotted(c.IP_Address)},
        {"subnet_mask", Dotted(c.Subnet_Mask)},
        {"gateway", c.Has_Gateway() ? Json_Value(Dotted(c.Gateway)) : Json_Value()},
        {"station_name", Field_Text_Utf8(c.Station_Name)},
        {"can_entries", c.CAN_Count},
        {"profinet_input_length", c.Input_Length},
        {"profinet_output_length", c.Output_Length},
        {"can_table_address", c.CAN_Table_Address},
        {"device_count", c.Device_Count},
        {"device_section_address", c.Device_Section_Address},
        {"checksum",
         Json_Value::Object(
             {{"stored", c.Stored_Checksum}, {"computed", c.Computed_Checksum}, {"matches", c.Checksum_Ok()}})},
    });
}

// ------------------------------------------------------------------ bank 2

bool Is_Sent(const TCAN_Frame_Entry& e) { return (e.Direction & kCAN_Sent) != 0; }

// The three trigger bits are tested independently, so any combination can appear. No bit gives an
// empty list.
std::vector<std::string> Triggers(const TCAN_Frame_Entry& e)
{
    std::vector<std::string> t;
    if (e.Direction & kCAN_On_Change) t.push_back("on-change");
    if (e.Direction & kCAN_On_Timer) t.push_back("on-timer");
    if (e.Direction & kCAN_On_Command) t.push_back("on-command");
    return t;
}

// A rule counts as empty when its address is all zero, its name is empty, both position lists are
// empty and every length, the poll time and the options are zero. The list addresses Pos_Add_In
// and Pos_Add_Out are not compared.
bool Is_Empty_Rule(const TPROFINET_Master_Rule& r)
{
    return r.IP_Address == std::array<std::uint8_t, 4>{} && Name_Bytes(r.PROFINET_Device_Name).empty() &&
           r.Pos_In_Arr.empty() && r.Pos_Out_Arr.empty() && r.PROFINET_Len_In == 0 && r.PROFINET_Len_Out == 0 &&
           r.Time_Poll == 0 && r.Options == 0;
}

// An empty list prints " none" on the heading line and nothing below it.
void Print_Positions(const char* what, const std::vector<TPosition_Rule>& list, std::ostream& out)
{
    out << "      " << what << " positions:";
    if (list.empty()) out << " none";
    out << "\n";
    for (const auto& p : list)
        out << "        start " << p.Start << ", quantity " << p.Quantity << ", offset " << p.Offset << ", options "
            << Hex(static_cast<std::uint32_t>(p.Options)) << "\n";
}

// One overload for each record type, picked by Print_Records for the record kind of the list it is
// given.
void Print_Record_Line(const TData_Prm_Description& r, std::ostream& out)
{
    out << "len " << r.Len << ", API " << Hex(r.API) << ", slot " << r.Slot << ", subslot " << Hex(r.Subslot)
        << ", index " << Hex(r.Index);
}
void Print_Record_Line(const TESMB_API_Description& r, std::ostream& out)
{
    out << "len " << r.Len << ", APIs " << r.NumerofApi;
}
void Print_Record_Line(const TIOCR_API_Description& r, std::ostream& out)
{
    out << "len " << r.Len << ", IOCR " << r.IOCR << ", frame ID " << Hex(r.FrameID) << ", send clock factor "
        << r.SendClockFactor << ", reduction rate " << r.ReductionRate << ", watchdog ratio " << r.WatchDogRatio
        << ", data hold factor " << r.DataHoldFactor << ", tag header " << Hex(r.IOCRTagHeader) << ", APIs "
        << r.Num_Api;
}

// Parameter records have no API sections. This empty overload lets Print_Records call
// Print_Sections for all three record kinds.
void Print_Sections(const TData_Prm_Description&, std::ostream&) {}
void Print_Sections(const TESMB_API_Description& r, std::ostream& out)
{
    const auto sections = Decode_Expected_Submodules(r);
    // An empty optional means the record data do not follow the API section layout. Only this note
    // is printed, and the raw data above remain the only view of them.
    if (!sections) {
        out << "          the data do not follow the layout of the API sections\n";
        return;
    }
    for (const auto& s : *sections) {
        out << "          API " << Hex(s.API) << ", slot " << s.Slot << ", module ident " << Hex32(s.Module_Ident)
            << ", module properties " << Hex(s.Module_Properties) << ", submodules " << s.Submodules.size() << "\n";
        for (const auto& m : s.Submodules) {
            out << "            subslot " << Hex(m.Subslot) << ", submodule ident " << Hex32(m.Ident) << ", properties "
                << Hex(m.Properties);
            for (const auto& d : m.Descriptions)
                out << (d.Type == 1   ? ", input "
                        : d.Type == 2 ? ", output "
                                      : ", description " + Hex(d.Type) + " ")
                    << d.Length << " bytes (IOCS " << int{d.Length_IOCS} << ", IOPS " << int{d.Length_IOPS} << ")";
            out << "\n";
        }
    }
}
void Print_Entries(const char* what, const std::vector<TIOCR_Entry>& entries, std::ostream& out)
{
    out << "            " << what << ":";
    if (entries.empty()) out << " none";
    // Each entry prints as slot/subslot@offset. Slot 1, subslot 0x8001 and offset 12 give
    // "1/0x8001@12".
    for (const auto& e : entries) out << " " << e.Slot << "/" << Hex(e.Subslot) << "@" << e.Frame_Offset;
    out << "\n";
}
void Print_Sections(const TIOCR_API_Description& r, std::ostream& out)
{
    const auto sections = Decode_IOCR_Sections(r);
    if (!sections) {
        out << "          the data do not follow the layout of the API sections\n";
        return;
    }
    for (const auto& s : *sections) {
        out << "          API " << Hex(s.API) << "\n";
        Print_Entries("data objects (slot/subslot@frame offset)", s.Data_Objects, out);
        Print_Entries("consumer statuses", s.IOCS, out);
    }
}

// Prints the list address and then each record's own line, its raw data in hex and any decoded
// sections, in the same layout for all three record kinds.
template <typename Record>
void Print_Records(const char* what, const TDevice_Record_List<Record>& list, std::ostream& out)
{
    out << "      " << what << " (list at " << Hex32(list.Address) << "):";
    if (list.Records.empty()) out << " none";
    out << "\n";
    for (const auto& r : list.Records) {
        out << "        at " << Hex32(r.Address) << ": ";
        Print_Record_Line(r, out);
        out << "\n          data " << Data_Hex(r.Data) << "\n";
        Print_Sections(r, out);
    }
}

void Print_Bank2(const TBank2_Contents& c, std::size_t size, std::ostream& out)
{
    out << "bank 2: " << size << " bytes\n"
        << "CAN table at 0x00050000: " << c.CAN_Used << " of " << kCAN_Table_Entries << " entries in use\n";
    // Every decoded entry is printed with its index. CAN_Used appears only as the count in the
    // heading.
    for (std::size_t i = 0; i < c.CAN_Entries.size(); ++i) {
        const auto& e = c.CAN_Entries[i];
        // When the extended-frame bit is set the identifier is 29-bit. The bit is masked off
        // before the identifier is printed.
        const bool extended = (e.CobID & kCAN_Extended_Frame_Bit) != 0;
        out << "  entry " << i << ": " << (Is_Sent(e) ? "sent" : "received") << ", id "
            << Hex(e.CobID & ~kCAN_Extended_Frame_Bit) << (extended ? " (29-bit)" : " (11-bit)") << ", length "
            << int{e.Dim};
        // Sent entries show their period and triggers. Received entries show only their timeout.
        if (Is_Sent(e)) {
            out << ", period " << e.Time << " ms, triggers";
            const auto t = Triggers(e);
            if (t.empty()) out << " none";
            for (const auto& s : t) out << " " << s;
        } else {
            out << ", timeout " << e.TimeOut << " ms";
        }
        out << ", positions";
        for (const std::uint16_t p : e.Position)
            out << " " << (p == kCAN_Byte_Unused ? std::string("-") : std::to_string(p));
        out << "\n";
    }
    const TDevice_Section& s = c.Section;
    out << "device section at " << Hex32(s.Base) << ", ends at " << Hex32(s.End_Address) << "\n"
        << "  rule table " << Hex32(s.Header[Rule_Table]) << ", parameter table " << Hex32(s.Header[Parameter_Table])
        << ", expected-submodule table " << Hex32(s.Header[ESMB_Table]) << ", IOCR table "
        << Hex32(s.Header[IOCR_Table]) << "\n";
    // All kMax_Devices positions are listed. Empty ones get one line so the numbering stays
    // visible.
    for (std::size_t d = 0; d < kMax_Devices; ++d) {
        const auto& r = s.Rules[d];
        // A position is empty only when its rule is empty and all three of its record lists are
        // empty.
        const bool empty =
            Is_Empty_Rule(r) && s.wr_Data[d].Records.empty() && s.ESMB[d].Records.empty() && s.IOCR[d].Records.empty();
        out << "  device " << d << ": ";
        if (empty) {
            out << "empty\n";
            continue;
        }
        out << Dotted(r.IP_Address) << " \"" << Field_Text_Utf8(Name_Bytes(r.PROFINET_Device_Name)) << "\", input "
            << r.PROFINET_Len_In << " bytes, output " << r.PROFINET_Len_Out << " bytes, time poll "
            << Hex32(r.Time_Poll) << ", options " << Hex(r.Options) << "\n";
        Print_Positions("input", r.Pos_In_Arr, out);
        Print_Positions("output", r.Pos_Out_Arr, out);
        Print_Records("parameter records", s.wr_Data[d], out);
        Print_Records("expected-submodule records", s.ESMB[d], out);
        Print_Records("IOCR records", s.IOCR[d], out);
    }
}

// Options are written as plain numbers here, while the text form shows them in hex.
Json_Value Positions_Json(const std::vector<TPosition_Rule>& list)
{
    Json_Value a = Json_Value::Array();
    for (const auto& p : list)
        a.Append(Json_Value::Object(
            {{"start", p.Start}, {"quantity", p.Quantity}, {"offset", p.Offset}, {"options", p.Options}}));
    return a;
}

Json_Value Record_Json(const TData_Prm_Description& r)
{
    return Json_Value::Object(
        {{"len", r.Len}, {"api", r.API}, {"slot", r.Slot}, {"subslot", r.Subslot}, {"index", r.Index}});
}
Json_Value Record_Json(const TESMB_API_Description& r)
{
    return Json_Value::Object({{"len", r.Len}, {"number_of_apis", r.NumerofApi}});
}
Json_Value Record_Json(const TIOCR_API_Description& r)
{
    return Json_Value::Object({{"len", r.Len},
                               {"iocr", r.IOCR},
                               {"frame_id", r.FrameID},
                               {"send_clock_factor", r.SendClockFactor},
                               {"reduction_rate", r.ReductionRate},
                               {"watchdog_ratio", r.WatchDogRatio},
                               {"data_hold_factor", r.DataHoldFactor},
                               {"iocr_tag_header", r.IOCRTagHeader},
                               {"number_of_apis", r.Num_Api}});
}

// Parameter records get no api_sections key at all.
void Set_Sections(Json_Value&, const TData_Prm_Description&) {}
void Set_Sections(Json_Value& o, const TESMB_API_Description& r)
{
    const auto sections = Decode_Expected_Submodules(r);
    if (!sections) {
        // A null api_sections marks data that do not follow the layout. An empty array would
        // instead mean a layout with no sections.
        o.Set("api_sections", Json_Value());
        return;
    }
    Json_Value a = Json_Value::Array();
    for (const auto& s : *sections) {
        Json_Value submodules = Json_Value::Array();
        for (const auto& m : s.Submodules) {
            Json_Value descriptions = Json_Value::Array();
            for (const auto& d : m.Descriptions)
                descriptions.Append(Json_Value::Object({{"type", d.Type},
                                                        {"length", d.Length},
                                                        {"length_iocs", d.Length_IOCS},
                                                        {"length_iops", d.Length_IOPS}}));
            submodules.Append(Json_Value::Object({{"subslot", m.Subslot},
                                                  {"ident_number", m.Ident},
                                                  {"properties", m.Properties},
                                                  {"data_descriptions", std::move(descriptions)}}));
        }
        a.Append(Json_Value::Object({{"api", s.API},
                                     {"slot", s.Slot},
                                     {"module_ident_number", s.Module_Ident},
                                     {"module_properties", s.Module_Properties},
                                     {"submodules", std::move(submodules)}}));
    }
    o.Set("api_sections", std::move(a));
}
Json_Value Entries_Json(const std::vector<TIOCR_Entry>& entries)
{
    Json_Value a = Json_Value::Array();
    for (const auto& e : entries)
        a.Append(Json_Value::Object({{"slot", e.Slot}, {"subslot", e.Subslot}, {"frame_offset", e.Frame_Offset}}));
    return a;
}
void Set_Sections(Json_Value& o, const TIOCR_API_Description& r)
{
    const auto sections = Decode_IOCR_Sections(r);
    if (!sections) {
        o.Set("api_sections", Json_Value());
        return;
    }
    Json_Value a = Json_Value::Array();
    for (const auto& s : *sections)
        a.Append(Json_Value::Object(
            {{"api", s.API}, {"data_objects", Entries_Json(s.Data_Objects)}, {"iocs", Entries_Json(s.IOCS)}}));
    o.Set("api_sections", std::move(a));
}

// Each record carries its own fields plus its address, its data in hex and, for the ESMB and IOCR
// kinds, api_sections. The list address sits beside the records array.
template <typename Record>
Json_Value Records_Json(const TDevice_Record_List<Record>& list)
{
    Json_Value records = Json_Value::Array();
    for (const auto& r : list.Records) {
        Json_Value o = Record_Json(r);
        o.Set("address", r.Address);
        o.Set("data", Data_Hex(r.Data));
        Set_Sections(o, r);
        records.Append(std::move(o));
    }
    return Json_Value::Object({{"address", list.Address}, {"records", std::move(records)}});
}

Json_Value Bank2_Json(const TBank2_Contents& c, std::size_t size)
{
    Json_Value entries = Json_Value::Array();
    for (std::size_t i = 0; i < c.CAN_Entries.size(); ++i) {
        const auto& e = c.CAN_Entries[i];
        Json_Value positions = Json_Value::Array();
        // Unused positions become null.
        for (const std::uint16_t p : e.Position) positions.Append(p == kCAN_Byte_Unused ? Json_Value() : Json_Value(p));
        Json_Value o = Json_Value::Object({{"index", i},
                                           {"direction", Is_Sent(e) ? "sent" : "received"},
                                           {"identifier", e.CobID & ~kCAN_Extended_Frame_Bit},
                                           {"format", (e.CobID & kCAN_Extended_Frame_Bit) ? "29-bit" : "11-bit"},
                                           {"length", e.Dim},
                                           {"positions", std::move(positions)}});
        // Only sent entries get period_ms and triggers, and only received ones get timeout_ms.
        if (Is_Sent(e)) {
            o.Set("period_ms", e.Time);
            Json_Value t = Json_Value::Array();
            for (const auto& s : Triggers(e)) t.Append(s);
            o.Set("triggers", std::move(t));
        } else {
            o.Set("timeout_ms", e.TimeOut);
        }
        entries.Append(std::move(o));
    }
    const TDevice_Section& s = c.Section;
    Json_Value devices = Json_Value::Array();
    for (std::size_t d = 0; d < kMax_Devices; ++d) {
        const auto& r = s.Rules[d];
        // Unlike the text form, JSON writes the full fields of every position, empty ones
        // included, with an empty flag. It also adds the input and output list addresses that the
        // text form leaves out.
        devices.Append(Json_Value::Object({
            {"position", d},
            {"empty", Is_Empty_Rule(r) && s.wr_Data[d].Records.empty() && s.ESMB[d].Records.empty() &&
                          s.IOCR[d].Records.empty()},
            {"ip_address", Dotted(r.IP_Address)},
            {"name", Field_Text_Utf8(Name_Bytes(r.PROFINET_Device_Name))},
            {"input_length", r.PROFINET_Len_In},
            {"output_length", r.PROFINET_Len_Out},
            {"time_poll", r.Time_Poll},
            {"options", r.Options},
            {"input_list_address", r.Pos_Add_In},
            {"output_list_address", r.Pos_Add_Out},
            {"input_positions", Positions_Json(r.Pos_In_Arr)},
            {"output_positions", Positions_Json(r.Pos_Out_Arr)},
            {"parameter_records", Records_Json(s.wr_Data[d])},
            {"expected_submodule_records", Records_Json(s.ESMB[d])},
            {"iocr_records", Records_Json(s.IOCR[d])},
        }));
    }
    Json_Value section = Json_Value::Object({{"address", s.Base},
                                             {"end", s.End_Address},
                                             {"rule_table", s.Header[Rule_Table]},
                                             {"parameter_table", s.Header[Parameter_Table]},
                                             {"expected_submodule_table", s.Header[ESMB_Table]},
                                             {"iocr_table", s.Header[IOCR_Table]},
                                             {"devices", std::move(devices)}});
    return Json_Value::Object({{"bank", 2},
                               {"size", size},
                               {"can_entries_in_use", c.CAN_Used},
                               {"can_entries", std::move(entries)},
                               {"device_section", std::move(section)}});
}

// The device count of the bank 1 file beside a bank 2; none without a readable one.
std::optional<std::uint32_t> Bank1_Device_Count(const std::filesystem::path& bank1_file)
{
    try {
        std::error_code ec;
        // Any missing file, wrong size or exception while reading or decoding gives nullopt. The
        // bank 2 report then simply lacks the count.
        if (!std::filesystem::is_regular_file(bank1_file, ec)) return std::nullopt;
        const std::string bytes = Read_Whole_File(bank1_file);
        if (bytes.size() != kSettings_Block_Size) return std::nullopt;
        Byte_Buffer bank(bytes.size());
        bank.put_bytes(0, bytes.data(), bytes.size());
        return Decode_Bank1(bank).Device_Count;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Inspects one bank file: prints it (text), or sets `json_out` (--json).
// Returns the exit status.
int Inspect_File(const std::filesystem::path& path, const std::string& file, bool json,
                 std::optional<Json_Value>& json_out, Cli_Io& io)
{
    const TMessage_Catalog english;
    std::string bytes;
    // A file that cannot be read ends with status 1 before any check or decode.
    try {
        bytes = Read_Whole_File(path);
    } catch (const std::exception& e) {
        io.err << Error_Message(english, e) << "\n";
        return 1;
    }
    // A bank of a pair whose write was interrupted is shown, but reported first.
    bool pair_ok = true;
    // Only files named bank1.bin or bank2.bin are checked against their partner in the same
    // folder. A failed check is printed first, and the bank is still shown, but the status becomes
    // 1.
    if (const auto name = path.filename(); name == "bank1.bin" || name == "bank2.bin") {
        const auto folder = path.parent_path();
        TMessage_Text problem;
        pair_ok = Check_Files_Together({folder / "bank1.bin", folder / "bank2.bin"}, problem);
        if (!pair_ok) io.err << Message_Text(english, problem) << "\n";
    }
    Byte_Buffer bank(bytes.size());
    // An empty file leaves a zero-size buffer, which then goes through the size checks below.
    if (!bytes.empty()) bank.put_bytes(0, bytes.data(), bytes.size());

    try {
        // The size alone picks the kind. Exactly kSettings_Block_Size bytes is read as bank 1, and
        // any other size needs at least kBank2_Minimum_Size bytes to be read as bank 2.
        if (bank.size() == kSettings_Block_Size) {
            const TBank1_Contents c = Decode_Bank1(bank);
            if (json)
                json_out = Bank1_Json(c);
            else
                Print_Bank1(c, io.out);
            // The content is printed before the checksum is judged, so a wrong checksum shows both
            // the data and the error, and gives status 1.
            if (!c.Checksum_Ok()) {
                io.err << file << ": wrong checksum: stored " << Hex32(c.Stored_Checksum) << ", computed "
                       << Hex32(c.Computed_Checksum) << "\n";
                return 1;
            }
            return pair_ok ? 0 : 1;
        }
        // Too small a file is thrown to the same handler as the decoder's own format errors, so
        // every format problem is reported as "file: reason" with status 1.
        if (bank.size() < kBank2_Minimum_Size)
            throw Bank_Format_Error("wrong size: " + std::to_string(bank.size()) + " bytes; a bank 1 file has " +
                                    std::to_string(kSettings_Block_Size) + " bytes and a bank 2 file at least " +
                                    std::to_string(kBank2_Minimum_Size));
        const TBank2_Contents c = Decode_Bank2(bank);
        // Always looks for bank1.bin in the same folder, whatever the name of the inspected file.
        const auto devices = Bank1_Device_Count(path.parent_path() / "bank1.bin");
        if (json) {
            Json_Value o = Bank2_Json(c, bank.size());
            o.Set("bank1_device_count", devices ? Json_Value(*devices) : Json_Value());
            json_out = std::move(o);
        } else {
            Print_Bank2(c, bank.size(), io.out);
            if (devices) io.out << "bank 1 beside it: " << Count_Text(*devices, "device", "devices") << " compiled\n";
        }
        return pair_ok ? 0 : 1;
    } catch (const Bank_Format_Error& e) {
        io.err << file << ": " << e.what() << "\n";
        return 1;
    }
}

// A project folder: both banks of its bin folder, bank 1 first.
int Inspect_Project(const std::filesystem::path& folder, const std::string& file, bool json, Cli_Io& io)
{
    const auto bin = folder / "bin";
    std::error_code ec;
    // Goes ahead when either bank exists. A missing one is then reported by Inspect_File as a read
    // failure, with status 1.
    const bool any = std::filesystem::exists(bin / "bank1.bin", ec) || std::filesystem::exists(bin / "bank2.bin", ec);
    if (!any) {
        io.err << file << ": a folder without bank files (bin/bank1.bin, bin/bank2.bin); compile the project first\n";
        return 1;
    }
    int status = 0;
    Json_Value both = Json_Value::Object({});
    // Bank 1 comes before bank 2. The status is the larger of the two, so either failure gives 1.
    for (const char* name : {"bank1", "bank2"}) {
        const auto path = bin / (std::string(name) + ".bin");
        const std::string shown = Utf8_From_Path(path);
        std::optional<Json_Value> one;
        if (!json) io.out << "== " << shown << " ==\n";
        status = std::max(status, Inspect_File(path, shown, json, one, io));
        // In JSON mode a bank that gave no value is stored as null under its name. One object
        // holding both is printed after the loop.
        if (json) both.Set(name, one ? std::move(*one) : Json_Value());
    }
    if (json) io.out << Json_Text(both);
    return status;
}

int Run_Inspect(const std::vector<std::string>& args, Cli_Io& io)
{
    std::string file;
    bool json = false;
    // A second plain word clears the file and stops the loop, which leads to the usage message.
    // --json may stand before or after the file.
    for (const auto& a : args) {
        if (a == "--json") {
            json = true;
        } else if (file.empty()) {
            file = a;
        } else {
            file.clear();
            break;
        }
    }
    if (file.empty()) {
        io.err << "Usage: cfq4410-cli inspect FILE|PROJECT_FOLDER [--json]\n";
        return 2;
    }
    const std::filesystem::path path = Path_From_Utf8(file);
    std::error_code ec;
    // A directory is inspected as a project. If is_directory fails it returns false, so the path
    // is tried as a file and any read error is reported there.
    if (std::filesystem::is_directory(path, ec)) return Inspect_Project(path, file, json, io);
    std::optional<Json_Value> one;
    const int status = Inspect_File(path, file, json, one, io);
    // JSON is printed only when Inspect_File produced a value. A read or format failure prints no
    // JSON at all.
    if (one) io.out << Json_Text(*one);
    return status;
}

const Cli_Command_Registration registration{
    {"inspect", "inspect FILE|PROJECT_FOLDER [--json]",
     "print a bank1.bin or bank2.bin file, or both banks of a project's bin folder (as JSON with --json)",
     Run_Inspect}};

}  // namespace

}  // namespace cfq::cli
