// Orvanel.xml, the application settings file in the program folder.
#pragma once

#include "core/shell/app_state.h"

#include <filesystem>

namespace cfq {

// Reads the settings into the state, item by item with their defaults.
// A missing file, or one that is not well-formed XML, gives every default.
void Read_Settings(TApp_State& state, const std::filesystem::path& file);

// Writes the four groups in their order; throws File_Write_Error when the
// file cannot be written (the old file then stays as it was).
void Save_Setting(const TApp_State& state, const std::filesystem::path& file);

}  // namespace cfq
