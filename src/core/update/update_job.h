// The update job file Ethernet_Update.xml that the external updater reads,
// and where the updater and its job live.
#pragma once

#include "core/platform/process.h"

#include <pugixml.hpp>

#include <filesystem>
#include <string>

namespace cfq {

// Update options, by their index in the update dialog's list.
enum Update_Option : int {
    kUpdate_Firmware_And_Configuration = 0,
    kUpdate_Firmware = 1,
    kUpdate_Configuration = 2,
};

inline constexpr const char* kUpdate_Job_File_Name = "Ethernet_Update.xml";
inline constexpr const char* kFirmware_Image_Name = "SimQ4410.sim";
inline constexpr const char* kUpdater_Program_Name =
    platform::kPrograms_End_In_Exe ? "Ethernet_Update.exe" : "Ethernet_Update";

struct TUpdate_Job {
    std::string ip_address;  // the four address fields joined with "." as typed
    int option_index = kUpdate_Firmware_And_Configuration;
    bool read_back = true;
    std::filesystem::path master_folder;   // holds the firmware image
    std::filesystem::path project_folder;  // holds bin/bank1.bin and bin/bank2.bin
};

// Fills `doc` with the job; throws std::invalid_argument for an option index
// outside 0..2.
void Build_Update_Job(const TUpdate_Job& job, pugi::xml_document& doc);

// Writes the job file whole or not at all; throws File_Write_Error.
void Compile_XML_Parameter(const TUpdate_Job& job, const std::filesystem::path& file);

inline std::filesystem::path Update_Job_File(const std::filesystem::path& program_folder)
{
    return program_folder / kUpdate_Job_File_Name;
}
inline std::filesystem::path Updater_Program(const std::filesystem::path& program_folder)
{
    return program_folder / kUpdater_Program_Name;
}

}  // namespace cfq
