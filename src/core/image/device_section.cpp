#include "core/image/device_section.h"

#include "core/image/compile_error.h"
#include "core/language/message_numbers.h"
#include "core/image/settings_block.h"
#include "core/shell/paths.h"
#include "core/shell/xml_file.h"

#include <pugixml.hpp>

#include <algorithm>
#include <system_error>

namespace cfq {

void TData_Prm_Description::Put_Header(Byte_Buffer& bank, std::size_t at) const
{
    bank.put_u32le(at + 0, Len);
    bank.put_u32le(at + 4, API);
    bank.put_u16le(at + 8, Slot);
    bank.put_u16le(at + 10, Subslot);
    bank.put_u16le(at + 12, Index);
}

TData_Prm_Description TData_Prm_Description::Get_Header(const Byte_Buffer& bank, std::size_t at)
{
    TData_Prm_Description r;
    r.Len = bank.u32le(at + 0);
    r.API = bank.u32le(at + 4);
    r.Slot = bank.u16le(at + 8);
    r.Subslot = bank.u16le(at + 10);
    r.Index = bank.u16le(at + 12);
    return r;
}

void TESMB_API_Description::Put_Header(Byte_Buffer& bank, std::size_t at) const
{
    bank.put_u16le(at + 0, Len);
    bank.put_u16le(at + 2, NumerofApi);
}

TESMB_API_Description TESMB_API_Description::Get_Header(const Byte_Buffer& bank, std::size_t at)
{
    TESMB_API_Description r;
    r.Len = bank.u16le(at + 0);
    r.NumerofApi = bank.u16le(at + 2);
    return r;
}

void TIOCR_API_Description::Put_Header(Byte_Buffer& bank, std::size_t at) const
{
    const std::uint16_t fields[] = {Len,           IOCR,           FrameID,       SendClockFactor, ReductionRate,
                                    WatchDogRatio, DataHoldFactor, IOCRTagHeader, Num_Api};
    for (std::size_t i = 0; i < std::size(fields); ++i) bank.put_u16le(at + 2 * i, fields[i]);
}

TIOCR_API_Description TIOCR_API_Description::Get_Header(const Byte_Buffer& bank, std::size_t at)
{
    TIOCR_API_Description r;
    std::uint16_t* fields[] = {&r.Len,           &r.IOCR,           &r.FrameID,       &r.SendClockFactor, &r.ReductionRate,
                               &r.WatchDogRatio, &r.DataHoldFactor, &r.IOCRTagHeader, &r.Num_Api};
    for (std::size_t i = 0; i < std::size(fields); ++i) *fields[i] = bank.u16le(at + 2 * i);
    return r;
}

void Clear_Device_Tables(TDevice_Section& section) { section = TDevice_Section{}; }

namespace {

// A description copy is named by its plain file name inside the GSDML folder;
// a name that would lead elsewhere names no copy.
bool Description_Copy_Exists(const std::filesystem::path& gsdml_folder, const std::string& file_name,
                             std::filesystem::path& copy)
{
    const std::filesystem::path name = Path_From_Utf8(file_name);
    if (name.empty() || name != name.filename() || name == "." || name == "..") return false;
    copy = gsdml_folder / name;
    std::error_code ec;
    return std::filesystem::is_regular_file(copy, ec);
}

}  // namespace

std::uint32_t Read_Network(TDevice_Section& section, TSettings_Block& settings,
                           const std::filesystem::path& network_file, const std::filesystem::path& gsdml_folder,
                           std::uint32_t base)
{
    std::uint32_t compiled = 0;
    TNetwork_Totals totals;
    std::error_code ec;
    pugi::xml_document doc;
    pugi::xml_node network;
    if (std::filesystem::exists(network_file, ec)) {
        Load_Xml_File(doc, network_file);
        network = Child(Child(doc, "PROFINET_Master_Network"), "Network");
    }

    std::size_t position = 0;
    for (const pugi::xml_node device : network.children()) {
        if (device.type() != pugi::node_element) continue;
        const std::size_t p = position++;
        const std::string gsdml_name = device.attribute("GSDML_FileName").value();
        const std::string device_name = device.attribute("DeviceName").value();
        std::filesystem::path copy;
        if (device_name.empty() || gsdml_name.empty() || !Description_Copy_Exists(gsdml_folder, gsdml_name, copy))
            continue;
        if (p >= kMax_Devices)
            throw Compile_Error(msg::kToo_Many_Devices, {Utf8_From_Path(network_file), std::to_string(p + 1),
                                                        device_name, std::to_string(kMax_Devices)});
        if (Compile_Device(section, totals, device, p, copy, network_file)) ++compiled;
    }

    settings.Bytes.put_u32le(settings_field::PROFINET_Input_Length, totals.Input_Sum);
    settings.Bytes.put_u32le(settings_field::PROFINET_Output_Length, totals.Output_Sum);
    Place_Device_Section(section, base);
    return compiled;
}

namespace {

constexpr std::uint64_t kBank2_End_Address = std::uint64_t{kBank2_Device_Address} + kBank2_Capacity;

template <typename Record>
void Place_Record_Table(std::array<TDevice_Record_List<Record>, kMax_Devices>& lists, std::uint32_t& table_address,
                        std::uint64_t& a)
{
    table_address = static_cast<std::uint32_t>(a);
    a += 4 * kMax_Devices;
    for (auto& list : lists) {
        list.Address = static_cast<std::uint32_t>(a);
        a += 4 * (list.Records.size() + 1);
        for (auto& record : list.Records) {
            record.Address = static_cast<std::uint32_t>(a);
            a += Record::kHeader_Size + record.Data_Size();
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
    a += kSection_Header_Size + kMax_Devices * kRule_Size;
    for (auto& rule : section.Rules) {
        rule.Pos_Add_In = static_cast<std::uint32_t>(a);
        rule.Pos_Add_Out = static_cast<std::uint32_t>(a + kPosition_Entry_Size * (rule.Pos_In_Arr.size() + 1));
        a += kPosition_Entry_Size * (rule.Pos_In_Arr.size() + rule.Pos_Out_Arr.size() + 2);
    }
    Place_Record_Table(section.wr_Data, section.Header[Parameter_Table], a);
    if (a <= kBank2_End_Address) Place_Record_Table(section.ESMB, section.Header[ESMB_Table], a);
    if (a <= kBank2_End_Address) Place_Record_Table(section.IOCR, section.Header[IOCR_Table], a);
    if (a > kBank2_End_Address)
        throw Compile_Error(msg::kDevice_Section_Too_Big,
                            {std::to_string(a - base), std::to_string(kBank2_Capacity)});
    section.End_Address = static_cast<std::uint32_t>(a);
}

namespace {

std::size_t Offset_Of(std::uint32_t device_address) { return device_address - kBank2_Device_Address; }

void Put_Position_List(const std::vector<TPosition_Rule>& entries, Byte_Buffer& bank, std::size_t at)
{
    for (const auto& e : entries) {
        bank.put_u32le(at + 0, static_cast<std::uint32_t>(e.Start));
        bank.put_u32le(at + 4, static_cast<std::uint32_t>(e.Quantity));
        bank.put_u32le(at + 8, static_cast<std::uint32_t>(e.Offset));
        bank.put_u32le(at + 12, static_cast<std::uint32_t>(e.Options));
        at += kPosition_Entry_Size;
    }
    for (std::size_t i = 0; i < kPosition_Entry_Size; ++i) bank.put_u8(at + i, 0xFF);
}

template <typename Record>
void Put_Record_Table(const std::array<TDevice_Record_List<Record>, kMax_Devices>& lists,
                      std::uint32_t table_address, Byte_Buffer& bank)
{
    std::size_t at = Offset_Of(table_address);
    for (const auto& list : lists) {
        bank.put_u32le(at, list.Address);
        at += 4;
    }
    for (const auto& list : lists) {
        at = Offset_Of(list.Address);
        for (const auto& record : list.Records) {
            bank.put_u32le(at, record.Address);
            at += 4;
        }
        bank.put_u32le(at, 0);
        for (const auto& record : list.Records) {
            const std::size_t r = Offset_Of(record.Address);
            record.Put_Header(bank, r);
            const std::size_t n = std::min(record.Data.size(), record.Data_Size());
            bank.put_bytes(r + Record::kHeader_Size, record.Data.data(), n);
            for (std::size_t i = n; i < record.Data_Size(); ++i) bank.put_u8(r + Record::kHeader_Size + i, 0);
        }
    }
}

}  // namespace

std::size_t Put_Device_Section(const TDevice_Section& section, Byte_Buffer& bank2)
{
    const std::size_t end = Offset_Of(section.End_Address);
    bank2.resize(end);  // keeps the CAN table before the section

    const std::size_t header = Offset_Of(section.Base);
    for (std::size_t i = 0; i < section.Header.size(); ++i) bank2.put_u32le(header + 4 * i, section.Header[i]);

    for (std::size_t i = 0; i < kMax_Devices; ++i) {
        const auto& rule = section.Rules[i];
        const std::size_t at = Offset_Of(section.Header[Rule_Table]) + i * kRule_Size;
        bank2.put_bytes(at + 0, rule.IP_Address.data(), rule.IP_Address.size());
        bank2.put_u32le(at + 4, rule.Pos_Add_In);
        bank2.put_u32le(at + 8, rule.Pos_Add_Out);
        bank2.put_bytes(at + 12, rule.PROFINET_Device_Name.data(), rule.PROFINET_Device_Name.size());
        bank2.put_u16le(at + 44, rule.PROFINET_Len_In);
        bank2.put_u16le(at + 46, rule.PROFINET_Len_Out);
        bank2.put_u32le(at + 48, rule.Time_Poll);
        bank2.put_u32le(at + 52, rule.Options);
        Put_Position_List(rule.Pos_In_Arr, bank2, Offset_Of(rule.Pos_Add_In));
        Put_Position_List(rule.Pos_Out_Arr, bank2, Offset_Of(rule.Pos_Add_Out));
    }

    Put_Record_Table(section.wr_Data, section.Header[Parameter_Table], bank2);
    Put_Record_Table(section.ESMB, section.Header[ESMB_Table], bank2);
    Put_Record_Table(section.IOCR, section.Header[IOCR_Table], bank2);
    return end;
}

}  // namespace cfq
