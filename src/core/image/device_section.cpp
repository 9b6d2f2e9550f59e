/*
 * Compiles the network file's devices into the fixed ten-place section, computes the section's
 * device addresses from a base, and writes it into the bank 2 buffer. Read_Network compiles each
 * device at its file position, checks the image totals and stores them in the settings block, then
 * calls Place_Device_Section. Put_Device_Section must run after placing, since it writes at the
 * addresses placing computed. The layout is: header, ten rules, each rule's input and output
 * position lists, then the parameter, expected-submodule and IOCR tables. Each table has ten list
 * addresses, then per-device record address lists ending in 0, then the records.
 */
#include "core/image/device_section.h"

#include "core/image/image_layout.h"

#include "core/gsdml/gsdml_model.h"
#include "core/image/compile_error.h"
#include "core/image/device_context.h"
#include "core/image/settings_block.h"
#include "core/messages/message_numbers.h"
#include "core/network/device_settings.h"
#include "core/network/network_file.h"
#include "core/shell/paths.h"
#include "core/shell/text_rules.h"

#include <algorithm>
#include <system_error>

namespace cfq {

// Everything goes back to its default: no records, and every address 0.
void Clear_Device_Tables(TDevice_Section& section) { section = TDevice_Section{}; }

namespace {

// A description copy is named by its plain file name inside the GSDML folder;
// a name that would lead elsewhere names no copy.
bool Description_Copy_Exists(const std::filesystem::path& gsdml_folder, const std::string& file_name,
                             std::filesystem::path& copy)
{
    const std::filesystem::path name = Path_From_Utf8(file_name);
    // Names with a folder part are rejected: "sub/x.xml" has the file name "x.xml", which differs
    // from the whole name.
    if (name.empty() || name != name.filename() || name == "." || name == "..") return false;
    copy = gsdml_folder / name;
    std::error_code ec;
    // With the error_code overload, a path that cannot be examined counts as missing instead of
    // throwing.
    return std::filesystem::is_regular_file(copy, ec);
}

}  // namespace

std::uint32_t Read_Network(TDevice_Section& section, TSettings_Block& settings,
                           const std::filesystem::path& network_file, const std::filesystem::path& gsdml_folder,
                           std::uint32_t base, std::vector<TMessage_Text>& warnings, std::vector<TDevice_Place>* places)
{
    const std::vector<network::TStored_Device> devices = network::Read_Stored_Network(network_file);
    // The tables have ten places: an eleventh device (a hand-edited file) has
    // none, and leaving it out would drop it unannounced.
    if (devices.size() > kMax_Devices)
        throw Compile_Error(msg::kToo_Many_Devices,
                            {Utf8_From_Path(network_file), std::to_string(kMax_Devices + 1),
                             devices[kMax_Devices].Text("DeviceName"), std::to_string(kMax_Devices)});

    std::uint32_t compiled = 0;
    TNetwork_Totals totals;
    for (std::size_t p = 0; p < devices.size(); ++p) {
        const auto& device = devices[p];
        const std::string gsdml_name = device.Text("GSDML_FileName");
        const std::string device_name = device.Text("DeviceName");
        // A device lacking its name or its description file name is skipped without a warning, and
        // its place stays empty.
        if (device_name.empty() || gsdml_name.empty()) continue;
        TDevice_Context context{network_file, p, network::Device_Ref(p, device.Text("NameOfStation"), device_name).Name,
                                &warnings};
        std::filesystem::path copy;
        if (!Description_Copy_Exists(gsdml_folder, gsdml_name, copy)) {
            context.Warn(msg::kDevice_Copy_Missing, {gsdml_name});
            continue;
        }
        gsdml::TGSDML gsdml;
        const std::string folder =
            Utf8_From_Path(gsdml_folder) + static_cast<char>(std::filesystem::path::preferred_separator);
        // The folder is passed as UTF-8 text ending in the platform separator.
        if (!gsdml.Decode_GSDML(folder, gsdml_name)) {  // not well-formed XML throws
            context.Warn(msg::kDevice_Copy_Not_Decoded, {gsdml_name, gsdml.Decode_Failure()});
            continue;
        }
        // Compile_Device as shown always returns true; failures arrive as exceptions.
        if (!Compile_Device(section, totals, device, gsdml, context)) continue;
        ++compiled;
        if (places)
            places->push_back(Device_Place_Of_Compile(device, gsdml, section.Rules[p], static_cast<int>(p) + 1));
    }

    // Checked once after all devices, so the sums cover the whole network; only the first problem
    // throws.
    for (const auto& problem : network::Image_Totals_Problems({totals.Input_Sum, totals.Output_Sum}))
        throw Compile_Error(problem.Number, problem.Args);
    // The settings block stores these little-endian, unlike the big-endian record data.
    settings.Bytes.put_u32le(settings_field::PROFINET_Input_Length, totals.Input_Sum);
    settings.Bytes.put_u32le(settings_field::PROFINET_Output_Length, totals.Output_Sum);
    // Placing needs every record already built, because sizes depend on record counts and data
    // lengths.
    Place_Device_Section(section, base);
    return compiled;
}

namespace {

// Bank 2 ends at device address 0x50000 + 262144 = 0x90000.
constexpr std::uint64_t kBank2_End_Address = std::uint64_t{kBank2_Device_Address} + kBank2_Capacity;

template <typename Record>
void Place_Record_Table(std::array<TDevice_Record_List<Record>, kMax_Devices>& lists, std::uint32_t& table_address,
                        std::uint64_t& a)
{
    table_address = static_cast<std::uint32_t>(a);
    a += kRecord_Table_Size;
    for (auto& list : lists) {
        list.Address = static_cast<std::uint32_t>(a);
        // One address per record plus a terminating 0: 2 records take 12 bytes.
        a += kRecord_Address_Size * (list.Records.size() + 1);
        for (auto& record : list.Records) {
            record.Address = static_cast<std::uint32_t>(a);
            // Header size plus Len data bytes: an expected-submodule record with Len 34 takes 38
            // bytes.
            a += kRecord_Size<Record> + record.Data_Size();
            // Stops as soon as the end is passed and leaves later addresses unset; the caller then
            // throws.
            if (a > kBank2_End_Address) return;
        }
    }
}

}  // namespace

void Place_Device_Section(TDevice_Section& section, std::uint32_t base)
{
    std::uint64_t a = base;
    section.Base = base;
    section.Header[Rule_Table] = static_cast<std::uint32_t>(a + kSection_Header_Size);
    // All ten rules are reserved, used or not.
    a += kSection_Header_Size + kMax_Devices * kRule_Size;
    for (auto& rule : section.Rules) {
        rule.Pos_Add_In = static_cast<std::uint32_t>(a);
        // The output list follows the input list and its end entry: 3 input entries give (3+1)*16
        // = 64 bytes before it.
        rule.Pos_Add_Out = static_cast<std::uint32_t>(a + kPosition_Entry_Size * (rule.Pos_In_Arr.size() + 1));
        // Each list has a 16-byte end entry, hence +2. Even an empty place takes 32 bytes.
        a += kPosition_Entry_Size * (rule.Pos_In_Arr.size() + rule.Pos_Out_Arr.size() + 2);
    }
    Place_Record_Table(section.wr_Data, section.Header[Parameter_Table], a);
    if (a <= kBank2_End_Address) Place_Record_Table(section.ESMB, section.Header[ESMB_Table], a);
    if (a <= kBank2_End_Address) Place_Record_Table(section.IOCR, section.Header[IOCR_Table], a);
    // The size reported is counted in bytes from base.
    if (a > kBank2_End_Address)
        throw Compile_Error(msg::kDevice_Section_Too_Big, {std::to_string(a - base), std::to_string(kBank2_Capacity)});
    section.End_Address = static_cast<std::uint32_t>(a);
}

namespace {

// Turns a device address into a bank 2 offset: 0x58000 gives 0x8000.
std::size_t Offset_Of(std::uint32_t device_address) { return device_address - kBank2_Device_Address; }

void Put_Position_List(const std::vector<TPosition_Rule>& entries, Byte_Buffer& bank, std::size_t at)
{
    for (const auto& e : entries) {
        Put_Record(bank, at, e);
        at += kPosition_Entry_Size;
    }
    for (std::size_t i = 0; i < kPosition_Entry_Size; ++i) bank.put_u8(at + i, kPosition_List_End_Byte);
}

template <typename Record>
void Put_Record_Table(const std::array<TDevice_Record_List<Record>, kMax_Devices>& lists, std::uint32_t table_address,
                      Byte_Buffer& bank)
{
    std::size_t at = Offset_Of(table_address);
    for (const auto& list : lists) {
        Put_Value(bank, at, list.Address);
        at += kRecord_Address_Size;
    }
    for (const auto& list : lists) {
        at = Offset_Of(list.Address);
        for (const auto& record : list.Records) {
            Put_Value(bank, at, record.Address);
            at += kRecord_Address_Size;
        }
        // Each record address list is closed by a u32 0.
        Put_Value(bank, at, std::uint32_t{0});
        for (const auto& record : list.Records) {
            const std::size_t r = Offset_Of(record.Address);
            Put_Record(bank, r, record);
            const std::size_t data = r + kRecord_Size<Record>;
            // Data beyond Len is not written, and Data shorter than Len is padded with zeros up to
            // Len.
            const std::size_t n = std::min(record.Data.size(), record.Data_Size());
            bank.put_bytes(data, record.Data.data(), n);
            for (std::size_t i = n; i < record.Data_Size(); ++i) bank.put_u8(data + i, 0);
        }
    }
}

}  // namespace

std::size_t Put_Device_Section(const TDevice_Section& section, Byte_Buffer& bank2)
{
    const std::size_t end = Offset_Of(section.End_Address);
    bank2.resize(end);  // keeps the CAN table before the section

    // The four table addresses go at the section's base.
    Put_Value(bank2, Offset_Of(section.Base), section.Header);

    for (std::size_t i = 0; i < kMax_Devices; ++i) {
        const auto& rule = section.Rules[i];
        // All ten rules are written, empty places included, each with its end-marked position
        // lists.
        Put_Record(bank2, Offset_Of(section.Header[Rule_Table]) + i * kRule_Size, rule);
        Put_Position_List(rule.Pos_In_Arr, bank2, Offset_Of(rule.Pos_Add_In));
        Put_Position_List(rule.Pos_Out_Arr, bank2, Offset_Of(rule.Pos_Add_Out));
    }

    Put_Record_Table(section.wr_Data, section.Header[Parameter_Table], bank2);
    Put_Record_Table(section.ESMB, section.Header[ESMB_Table], bank2);
    Put_Record_Table(section.IOCR, section.Header[IOCR_Table], bank2);
    return end;
}

}  // namespace cfq
