// What replacing the project's copy of a device description does to the
// network: the devices as the project reads them once the new file is its
// copy, and every stored choice that reading drops.
#pragma once

#include "core/messages/message_catalog.h"
#include "core/network/network_file.h"
#include "core/network/network_model.h"

#include <filesystem>
#include <vector>

namespace cfq::network {

struct TDescription_Replacement {
    TPROFINET_Device_List Devices;  // the network rebuilt with the new copy
    std::vector<TNetwork_Loss> Losses;
};

// Writes `devices` as the network file and reads them back, in a temporary
// folder where `source_file` stands for the project's copy of that name and
// the other devices' copies are those of `gsdml_folder`. Nothing in the
// project changes. Throws File_Read_Error or File_Write_Error naming the
// file when a copy cannot be made.
TDescription_Replacement Preview_Description_Replacement(const TPROFINET_Device_List& devices,
                                                         const std::filesystem::path& gsdml_folder,
                                                         const std::filesystem::path& source_file,
                                                         const TMessage_Catalog& catalog);

// The losses for the user, one "- text" line each.
std::string Loss_Lines(const std::vector<TNetwork_Loss>& losses);

}  // namespace cfq::network
