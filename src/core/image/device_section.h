// Bank 2, second part: the PROFINET device section. Ten places, one per
// device position of the network file: the device rules with their position
// lists, and three tables of records (parameter records, expected-submodule
// and IOCR descriptions). Every pointer inside is a device address; the
// section is loaded at 0x58000.
#pragma once

#include "core/image/record_layout.h"
#include "core/shell/byte_buffer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace cfq {

namespace gsdml {
class TGSDML;
}
namespace network {
struct TStored_Device;
}
struct TDevice_Context;
struct TMessage_Text;
struct TSettings_Block;
struct TDevice_Place;

inline constexpr std::size_t kMax_Devices = 10;
inline constexpr std::uint32_t kDevice_Section_Address = 0x58000;
inline constexpr std::uint32_t kBank2_Device_Address = 0x50000;  // where bank 2 is loaded
inline constexpr std::size_t kDevice_Section_Offset = kDevice_Section_Address - kBank2_Device_Address;
inline constexpr std::size_t kDevice_Name_Size = 32;
inline constexpr std::size_t kBank2_Capacity = 262144;

struct TPosition_Rule {
    std::int32_t Start = 0;
    std::int32_t Quantity = 0;
    std::int32_t Offset = 0;
    std::int32_t Options = 0;  // bit 0: Status "Y", bit 1: Word_Pos "Y"
    bool operator==(const TPosition_Rule&) const = default;
};

// Position entry, 16 bytes. A list of entries ends with 16 bytes 0xFF.
template <>
struct TRecord_Layout<TPosition_Rule> {
    static constexpr std::size_t kSize = 16;
    static constexpr auto kFields = std::tuple{Field(0, &TPosition_Rule::Start), Field(4, &TPosition_Rule::Quantity),
                                               Field(8, &TPosition_Rule::Offset), Field(12, &TPosition_Rule::Options)};
};
inline constexpr std::uint8_t kPosition_List_End_Byte = 0xFF;

struct TPROFINET_Master_Rule {
    std::array<std::uint8_t, 4> IP_Address{};
    std::uint32_t Pos_Add_In = 0;
    std::vector<TPosition_Rule> Pos_In_Arr;
    std::uint32_t Pos_Add_Out = 0;
    std::vector<TPosition_Rule> Pos_Out_Arr;
    std::array<std::uint8_t, kDevice_Name_Size> PROFINET_Device_Name{};
    std::uint16_t PROFINET_Len_In = 0;
    std::uint16_t PROFINET_Len_Out = 0;
    std::uint32_t Time_Poll = 0;
    std::uint32_t Options = 0;  // bit 0: NewSessionSPI
    bool operator==(const TPROFINET_Master_Rule&) const = default;
};

// Rule, 56 bytes; the position lists lie elsewhere, at Pos_Add_In and Pos_Add_Out.
template <>
struct TRecord_Layout<TPROFINET_Master_Rule> {
    static constexpr std::size_t kSize = 56;
    static constexpr auto kFields = std::tuple{
        Field(0, &TPROFINET_Master_Rule::IP_Address),       Field(4, &TPROFINET_Master_Rule::Pos_Add_In),
        Field(8, &TPROFINET_Master_Rule::Pos_Add_Out),      Field(12, &TPROFINET_Master_Rule::PROFINET_Device_Name),
        Field(44, &TPROFINET_Master_Rule::PROFINET_Len_In), Field(46, &TPROFINET_Master_Rule::PROFINET_Len_Out),
        Field(48, &TPROFINET_Master_Rule::Time_Poll),       Field(52, &TPROFINET_Master_Rule::Options)};
};

// One parameter record to write at connection set-up; Data is the record as
// on the wire (big-endian content), copied unchanged.
struct TData_Prm_Description {
    std::uint32_t Len = 0;
    std::uint32_t API = 0;
    std::uint16_t Slot = 0;
    std::uint16_t Subslot = 0;
    std::uint16_t Index = 0;
    std::vector<std::uint8_t> Data;
    std::uint32_t Address = 0;

    std::size_t Data_Size() const { return Len; }
    bool operator==(const TData_Prm_Description&) const = default;
};

// Parameter record header, 14 bytes, followed by the Len data bytes.
template <>
struct TRecord_Layout<TData_Prm_Description> {
    static constexpr std::size_t kSize = 14;
    static constexpr auto kFields =
        std::tuple{Field(0, &TData_Prm_Description::Len), Field(4, &TData_Prm_Description::API),
                   Field(8, &TData_Prm_Description::Slot), Field(10, &TData_Prm_Description::Subslot),
                   Field(12, &TData_Prm_Description::Index)};
};

// One expected-submodule block (the API sections of one slot).
struct TESMB_API_Description {
    std::uint16_t Len = 0;
    std::uint16_t NumerofApi = 0;
    std::vector<std::uint8_t> Data;
    std::uint32_t Address = 0;

    std::size_t Data_Size() const { return Len; }
    bool operator==(const TESMB_API_Description&) const = default;
};

// Expected-submodule record header, 4 bytes, followed by the Len data bytes.
template <>
struct TRecord_Layout<TESMB_API_Description> {
    static constexpr std::size_t kSize = 4;
    static constexpr auto kFields =
        std::tuple{Field(0, &TESMB_API_Description::Len), Field(2, &TESMB_API_Description::NumerofApi)};
};

// One IOCR description (input or output connection of a device).
struct TIOCR_API_Description {
    std::uint16_t Len = 0;
    std::uint16_t IOCR = 0;
    std::uint16_t FrameID = 0;
    std::uint16_t SendClockFactor = 0;
    std::uint16_t ReductionRate = 0;
    std::uint16_t WatchDogRatio = 0;
    std::uint16_t DataHoldFactor = 0;
    std::uint16_t IOCRTagHeader = 0;
    std::uint16_t Num_Api = 0;
    std::vector<std::uint8_t> Data;
    std::uint32_t Address = 0;

    std::size_t Data_Size() const { return Len; }
    bool operator==(const TIOCR_API_Description&) const = default;
};

// IOCR record header, 18 bytes, followed by the Len data bytes.
template <>
struct TRecord_Layout<TIOCR_API_Description> {
    static constexpr std::size_t kSize = 18;
    static constexpr auto kFields = std::tuple{Field(0, &TIOCR_API_Description::Len),
                                               Field(2, &TIOCR_API_Description::IOCR),
                                               Field(4, &TIOCR_API_Description::FrameID),
                                               Field(6, &TIOCR_API_Description::SendClockFactor),
                                               Field(8, &TIOCR_API_Description::ReductionRate),
                                               Field(10, &TIOCR_API_Description::WatchDogRatio),
                                               Field(12, &TIOCR_API_Description::DataHoldFactor),
                                               Field(14, &TIOCR_API_Description::IOCRTagHeader),
                                               Field(16, &TIOCR_API_Description::Num_Api)};
};

// The records of one device position and the address of its record address list.
template <typename Record>
struct TDevice_Record_List {
    std::vector<Record> Records;
    std::uint32_t Address = 0;
    bool operator==(const TDevice_Record_List&) const = default;
};
using TDevice_wr_Data = TDevice_Record_List<TData_Prm_Description>;
using TDevice_ESMB = TDevice_Record_List<TESMB_API_Description>;
using TDevice_IOCR = TDevice_Record_List<TIOCR_API_Description>;

// A record table: one u32 list address per device position; each list is one
// u32 record address per record and a u32 0, followed by the records.
inline constexpr std::size_t kRecord_Address_Size = 4;
inline constexpr std::size_t kRecord_Table_Size = kMax_Devices * kRecord_Address_Size;

inline constexpr std::size_t kRule_Size = kRecord_Size<TPROFINET_Master_Rule>;
inline constexpr std::size_t kPosition_Entry_Size = kRecord_Size<TPosition_Rule>;
static_assert(Fields_Fill_Record<TPosition_Rule>());
static_assert(Fields_Fill_Record<TPROFINET_Master_Rule>());
static_assert(Fields_Fill_Record<TData_Prm_Description>());
static_assert(Fields_Fill_Record<TESMB_API_Description>());
static_assert(Fields_Fill_Record<TIOCR_API_Description>());

// Section header: the device addresses of the four tables, in this order.
enum TSection_Table : std::size_t { Rule_Table = 0, Parameter_Table = 1, ESMB_Table = 2, IOCR_Table = 3 };
using TSection_Header = std::array<std::uint32_t, 4>;
inline constexpr std::size_t kSection_Header_Size = kStored_Size<TSection_Header>;

struct TDevice_Section {
    std::uint32_t Base = 0;  // device address of the header
    TSection_Header Header{};
    std::array<TPROFINET_Master_Rule, kMax_Devices> Rules;
    std::array<TDevice_wr_Data, kMax_Devices> wr_Data;
    std::array<TDevice_ESMB, kMax_Devices> ESMB;
    std::array<TDevice_IOCR, kMax_Devices> IOCR;
    std::uint32_t End_Address = 0;  // device address after the last table
    bool operator==(const TDevice_Section&) const = default;
};

// Running totals over the devices of one compile.
struct TNetwork_Totals {
    std::uint32_t Input_Offset = 0;
    std::uint32_t Output_Offset = 0;
    std::uint32_t Input_Sum = 0;
    std::uint32_t Output_Sum = 0;
};

// The ten rules, record lists and the header emptied.
void Clear_Device_Tables(TDevice_Section& section);

// The device stage: compiles the devices of the network file into the section
// and places it at `base`. Stores the process image totals in the settings
// block and returns the number of devices compiled. A device left out (its
// description copy missing or not decodable) keeps its place empty and adds
// a warning, as do values of its parameters that cannot be encoded. Throws
// Xml_Error or Compile_Error.
// When `places` is given, the place of each compiled device is added to it.
std::uint32_t Read_Network(TDevice_Section& section, TSettings_Block& settings,
                           const std::filesystem::path& network_file, const std::filesystem::path& gsdml_folder,
                           std::uint32_t base, std::vector<TMessage_Text>& warnings,
                           std::vector<TDevice_Place>* places = nullptr);

// Builds the rule and records of the device at `context.Position` from its
// stored element and its decoded description copy; true when compiled.
bool Compile_Device(TDevice_Section& section, TNetwork_Totals& totals, const network::TStored_Device& device,
                    const gsdml::TGSDML& gsdml, const TDevice_Context& context);

// Computes every device address of the section from `base`: header, list
// addresses, record addresses and the end address. Throws Compile_Error when
// the section would not fit bank 2.
void Place_Device_Section(TDevice_Section& section, std::uint32_t base);

// Writes the placed section into bank 2 at the addresses computed by
// Place_Device_Section; returns the bank's new used length.
std::size_t Put_Device_Section(const TDevice_Section& section, Byte_Buffer& bank2);

}  // namespace cfq
