/*
 * Brings TApp_State and the message catalog to their starting state in a fixed order. The folders
 * come first, because the catalog, settings and language paths derive from them. The project is
 * restored before Set_Files, because the file paths are built from Project_Folder.
 */
#include "core/project/project_start.h"

#include "core/language/language_file.h"
#include "core/network/sample_device.h"
#include "core/shell/settings_file.h"

namespace cfq::project {

void Start_Up(TApp_State& state, TMessage_Catalog& catalog, const std::filesystem::path& program_folder)
{
    state.Init_Folders(program_folder);
    network::Provide_Sample_Device(state.Catalog_Folder);  // a new or emptied catalog gets the sample device
    // Project_Name is cleared before the settings are read, so any name Restore_Project uses can
    // only come from those settings.
    state.Project_Name.clear();
    state.Update_Read_Back = true;
    Read_Settings(state, state.Settings_File());
    Load_Language(catalog, state.Language_Folder, state.Language_Name);
    state.Restore_Project();
    state.Set_Files();
    state.Row_Clipboard.clear();
}

catalog::TLoad_Options Catalog_Load_Options(const TApp_State& state)
{
    catalog::TLoad_Options options;
    options.Cache_File = catalog::Catalog_Cache_File(state.Catalog_Folder);
    return options;
}

}  // namespace cfq::project
