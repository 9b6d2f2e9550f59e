// The converter's own communication settings as kept in ParGen.xml: the
// PROFINET Master address, mask, gateway and name of station and the CAN bit
// rate. Field values are the texts as typed; the file stores them unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace cfq {

// The twelve address fields in their order: IP 1..4, mask 1..4, gateway 1..4.
inline constexpr int kParGen_Address_Fields = 12;
inline constexpr int kParGen_IP_First = 0;
inline constexpr int kParGen_SM_First = 4;
inline constexpr int kParGen_GAT_First = 8;

// Element names of the address fields, in file order.
inline constexpr std::array<const char*, kParGen_Address_Fields> kParGen_Address_Elements = {
    "PROFINET_Master_IP1",  "PROFINET_Master_IP2",  "PROFINET_Master_IP3",  "PROFINET_Master_IP4",
    "PROFINET_Master_SM1",  "PROFINET_Master_SM2",  "PROFINET_Master_SM3",  "PROFINET_Master_SM4",
    "PROFINET_Master_GAT1", "PROFINET_Master_GAT2", "PROFINET_Master_GAT3", "PROFINET_Master_GAT4"};

// The value each address element stands for when it is missing.
inline constexpr std::array<int, kParGen_Address_Fields> kParGen_Address_Defaults = {192, 168, 0,   10,  255, 255,
                                                                                     255, 0,   192, 168, 0,   1};

inline constexpr const char* kParGen_Root = "Par_Gen";
inline constexpr const char* kParGen_Gateway_Element = "PROFINET_Master_EN_GAT";
inline constexpr const char* kParGen_Name_Element = "PROFINET_Master_NAME_STA";
inline constexpr const char* kParGen_Baudrate_Element = "CAN_BAUDRATE";
inline constexpr const char* kParGen_Default_Station_Name = "devicename1";
inline constexpr int kParGen_Default_Baudrate_Index = 9;

// Texts of the CAN bit rate list; the stored value is the index.
inline constexpr std::array<const char*, 10> kCAN_Baudrate_Items = {"10K",  "20K",  "50K",  "62.5K", "100K",
                                                                    "125K", "250K", "500K", "800K",  "1000K"};

struct TParGen {
    std::array<std::string, kParGen_Address_Fields> Address;  // as typed
    bool Gateway_Enabled = false;
    std::string Station_Name = kParGen_Default_Station_Name;  // as typed
    int Baudrate_Index = kParGen_Default_Baudrate_Index;      // -1: no selection

    // Every field at its default.
    TParGen();
};

// Reads ParGen.xml element by element: a present element gives its text as it
// stands, a missing one the field's default. A missing file gives all
// defaults. Throws Xml_Error when the file exists but is not well-formed XML.
TParGen Read_ParGen_File(const std::filesystem::path& file);

// Writes the settings in file order with the version comment after the root.
// Throws File_Write_Error; the file is then unchanged.
void Write_ParGen_File(const std::filesystem::path& file, const TParGen& settings);

// The file's text as Write_ParGen_File stores it.
std::string ParGen_Xml_Text(const TParGen& settings);

// The converter's own IP address as one dotted text of the four fields as
// typed (not checked).
std::string Converter_IP_Text(const TParGen& settings);

struct TParGen_Check {
    bool ok = true;
    int field = -1;   // failing address field 0..11
    int message = 0;  // its message: msg::kParGen_IP1_Error .. msg::kParGen_GW4_Error
};

// Every address field read as an integer (default -1) must lie in 0..255; the
// gateway fields only when the gateway is enabled. The first failure wins.
TParGen_Check Controllo_Dati(const TParGen& settings);

}  // namespace cfq
