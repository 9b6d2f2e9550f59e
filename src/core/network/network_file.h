// PROFINET_Master_Network.xml: the project's devices with their identity,
// station settings, timing and, per slot and subslot, the chosen module and
// submodule, the subslot flags and the parameter values. Reading rebuilds
// every device from the project's copy of its description and lays the
// stored choices over it by position; what cannot be laid over is returned
// as a loss, so that nothing disappears from the file unannounced.
#pragma once

#include "core/messages/message_catalog.h"
#include "core/network/network_model.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cfq::network {

inline constexpr const char* kNetwork_File_Name = "PROFINET_Master_Network.xml";
inline constexpr const char* kGSDML_Folder_Name = "GSDML";

// Stored data that reading could not keep: a whole device, or the choices
// of one level of it.
struct TNetwork_Loss {
    int Device = 0;  // position of the "Device" element, from 1
    std::string GSDML_FileName;
    std::string DeviceName;
    int SlotNum = -1;     // -1: the whole device, or all of its slots
    int SubslotNum = -1;  // -1: the whole slot, or all of its subslots
    std::string Text;     // for the user: place, what was dropped and why
};

// A device as reading rebuilt it, with the place it was read from.
struct TRead_Device {
    int Position = 0;  // position of its "Device" element, from 1
    std::unique_ptr<TPROFINET_Device> Device;
};

struct TNetwork_Load_Result {
    // False when the reading stopped at an unreadable part (Error says where);
    // the devices read before it are in the list.
    bool Complete = true;
    std::string Error;
    // The devices read, in file order; a device dropped whole leaves a gap in
    // the positions (its loss names it).
    std::vector<TRead_Device> Devices;
    std::vector<TNetwork_Loss> Losses;
    // The warnings of the devices as the user reads them, each naming its device.
    std::vector<std::string> Warnings;
};

// The most devices a network file is read with: far more than the converter
// drives (a file with too many can still be opened and put right, and a
// description's every access point can be tried in one network), and few
// enough that reading stays within bounded memory.
inline constexpr int kMax_Devices_Read = 256;

// Rebuilds the devices of the file (no file: an empty network). Each device
// is decoded from `gsdml_folder`. Warnings of the devices stay with them.
TNetwork_Load_Result Load_PROFINET_Network_Project(const std::filesystem::path& network_file,
                                                   const std::filesystem::path& gsdml_folder,
                                                   const TMessage_Catalog& catalog);

// The devices read, in order, as a network to edit and save; `result` keeps
// no device afterwards.
TPROFINET_Device_List Take_Devices(TNetwork_Load_Result& result);

// The whole network as the file holds it (no validation).
std::string PROFINET_Network_Xml(const TPROFINET_Device_List& devices);

// Writes the file whole or not at all; throws File_Write_Error naming it.
void Save_PROFINET_Network_Project(const std::filesystem::path& network_file, const TPROFINET_Device_List& devices);

// Whether the file holds more than reading kept (reading stopped early or
// dropped stored data): a save over it then keeps the old file first.
inline bool Read_Left_Data_Behind(const TNetwork_Load_Result& result)
{
    return !result.Complete || !result.Losses.empty();
}

// Saves over a network file read with `result`: when reading left data
// behind, the file there is first kept as <name>.bak, and nothing is saved
// when that copy cannot be made. Throws File_Write_Error naming the file
// that could not be written (the copy or the network file).
void Save_PROFINET_Network_Over(const std::filesystem::path& network_file, const TPROFINET_Device_List& devices,
                                const TNetwork_Load_Result& result);

// ---- the file as stored ----------------------------------------------------------

// The attributes of one stored element, texts unchanged, in file order.
struct TStored_Attributes {
    std::vector<std::pair<std::string, std::string>> List;

    // Null when the element has no such attribute.
    const std::string* Find(std::string_view name) const;
    // The attribute's text; empty when absent.
    std::string Text(std::string_view name) const;
};

struct TStored_Group : TStored_Attributes {
    std::vector<TStored_Attributes> Params;  // every element child, in order
};
struct TStored_Subslot : TStored_Attributes {
    std::vector<TStored_Group> Groups;  // the element children of "Parameters"
};
struct TStored_Slot : TStored_Attributes {
    std::vector<TStored_Subslot> Subslots;  // the element children of "Subslots"
};
struct TStored_Device : TStored_Attributes {
    bool Has_Slots = false;           // the element has a "Slots" child
    std::vector<TStored_Slot> Slots;  // its element children
};

// Every element child of "Network", in file order, as stored: what the image
// compiler reads, without rebuilding any device from its description. No
// file, or a file without "PROFINET_Master_Network" or "Network": no
// devices. Throws Xml_Error when the file is not well-formed XML.
std::vector<TStored_Device> Read_Stored_Network(const std::filesystem::path& network_file);

// A warning of a device as the user reads it.
std::string Warning_Text(const TNetwork_Warning& warning, const TMessage_Catalog& catalog);

}  // namespace cfq::network
