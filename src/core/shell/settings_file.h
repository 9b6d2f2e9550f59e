// Orvanel.xml, the application settings file in the program folder.
#pragma once

#include "core/shell/app_state.h"

#include <filesystem>

namespace cfq {

// Reads the settings into the state, item by item with their defaults.
// A missing file, or one that cannot be read or is not well-formed XML, gives
// every default; for a file that is there but cannot be read, a notice for
// the user is added to state.Start_Notices and false is returned. The
// remembered project name is kept as it stands; Restore_Project opens it only
// when the new-project rule accepts it.
bool Read_Settings(TApp_State& state, const std::filesystem::path& file);

// Writes the four groups in their order; throws File_Write_Error when the
// file cannot be written (the old file then stays as it was). A file there
// that cannot be read is first kept as <name>.bak.
void Save_Setting(const TApp_State& state, const std::filesystem::path& file);

}  // namespace cfq
