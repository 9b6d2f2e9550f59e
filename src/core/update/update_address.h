// The device address the update proposes for a project, and where it comes
// from. A new converter answers at its factory address; once updated with a
// project's configuration it answers at the address that configuration
// gives it. The address is remembered per project in the project folder
// (Update_Address.xml), so that it goes with the project when it is copied,
// moved or renamed, and the window and the command-line tool share it.
#pragma once

#include "core/shell/app_state.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cfq {

inline constexpr const char* kUpdate_Address_File_Name = "Update_Address.xml";

enum class TAddress_Source {
    Last_Used,          // remembered for this project
    Project_Converter,  // the converter's address in the project's ParGen.xml
    Factory,            // a new converter's address
};

struct TUpdate_Addresses {
    std::string last_used;  // remembered for the project; empty: none
    std::string converter;  // from ParGen.xml; empty: none there that is an address
    std::string factory = kDefaultDeviceAddress;

    // The remembered address when there is one, else the factory address.
    TAddress_Source Proposed_Source() const;
    const std::string& Address(TAddress_Source source) const;
    // Where an address shown to the user comes from; none for one typed.
    std::optional<TAddress_Source> Source_Of(std::string_view address) const;
};

// The catalog message that names a source.
int Address_Source_Message(TAddress_Source source);

// The addresses of the project in `project_folder`. A file missing, damaged
// or holding no address gives none of that kind.
TUpdate_Addresses Read_Update_Addresses(const std::filesystem::path& project_folder);

// Remembers `address` for the project (whole or not at all); throws
// File_Write_Error naming the file.
void Remember_Update_Address(const std::filesystem::path& project_folder, const std::string& address);

// The firmware image an update with `option_index` sends, when that file is
// missing; nothing when the option sends no firmware or the file is there.
std::optional<std::filesystem::path> Missing_Firmware_Image(const TApp_State& state, int option_index);

}  // namespace cfq
