// The global application state: program folders, the open project and its
// files, the stored settings and the shared row clipboard. One instance,
// owned by the application for the whole run.
#pragma once

#include "core/messages/message_text.h"
#include "core/shell/version.h"
#include "core/shell/window_place.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace cfq {

inline constexpr const char* kWindowTitle = "Kelvaro - Configurator CFQ4410 - PROFINET Master / CAN ";
inline constexpr const char* kSoftwareCode = "CFQ4410";
inline constexpr const char* kProductDescription = "PROFINET Master / CAN - Converter";
inline constexpr const char* kDocumentCode = "UGQ4410";
inline constexpr const char* kDefaultDeviceAddress = "192.168.2.205";
inline constexpr const char* kSettingsFileName = "Orvanel.xml";
inline constexpr const char* kFirmware_File_Name = "SimQ4410.sim";
inline constexpr const char* kProgram_Folder_Option = "--program-folder";

struct TProject_Files {
    std::filesystem::path ParGen_File;
    std::filesystem::path Network_File;
    std::filesystem::path CAN_Rec_File;
    std::filesystem::path CAN_Send_File;
    std::filesystem::path Bank1_File;
    std::filesystem::path Bank2_File;
};

class TApp_State {
public:
    // Folders, absolute, without a trailing separator. Program_Folder holds
    // the settings, the job file and the folders below; Install_Folder is
    // where the updater and the firmware are also looked for: the folder of
    // the executable, or <prefix>/lib/cfq4410 of an installed program
    // (Install_Folder_For).
    std::filesystem::path Install_Folder;
    std::filesystem::path Program_Folder;
    std::filesystem::path Master_Folder;
    std::filesystem::path Projects_Folder;
    std::filesystem::path Language_Folder;
    std::filesystem::path Catalog_Folder;

    // The open project: open exactly when Project_Folder is not empty.
    std::string Project_Name;
    std::filesystem::path Project_Folder;
    TProject_Files Files;

    // Stored settings.
    std::string Last_IP_Address = kDefaultDeviceAddress;
    std::string Language_Name = "English";
    bool Enable_Internet = false;
    bool Enable_Update = false;
    bool Jump_Field_Tables = false;
    bool Double_Click_Auto_Size = false;

    // The update dialog's choices for this run (not stored).
    int Update_Option_Index = 0;
    bool Update_Read_Back = true;

    // Data cells of the last copied table row, shared by every table.
    std::vector<std::string> Row_Clipboard;

    // The folder of the file last chosen in a file dialog in this run.
    std::filesystem::path Last_File_Folder;

    // Messages for the user found while starting (a damaged settings file);
    // the main window shows them once it is on screen.
    std::vector<TMessage_Text> Start_Notices;

    // Derives the folders below `program_folder` and creates the missing ones
    // (one level each; a failed creation is ignored). Install_Folder becomes
    // `program_folder` when it is still empty. MASTER is taken from
    // Install_Folder when only that one holds the firmware image.
    void Init_Folders(const std::filesystem::path& program_folder);

    bool Project_Open() const { return !Project_Folder.empty(); }

    // The folder a file dialog opens in: the folder of the file last chosen
    // while it still exists, else the open project's folder; empty when
    // neither (the dialog then opens in the user's home folder).
    std::filesystem::path File_Dialog_Folder() const;
    // Remembers the folder of a file chosen in a file dialog (an empty name: nothing).
    void File_Chosen(const std::filesystem::path& file);

    // Restores the remembered project when the new-project name rule accepts
    // its name (no path, no "..", no separator, no leading ".") and its folder
    // still exists.
    void Restore_Project();

    // Rebuilds the project file paths from Project_Folder (also when empty).
    void Set_Files();

    // The version check and its timer run only with both switches on.
    bool Update_Check_Enabled() const { return Enable_Internet && Enable_Update; }

    std::filesystem::path Settings_File() const { return Program_Folder / kSettingsFileName; }

    // Places of the main window and the table dialogs, by window name
    // (stored in the settings file after the other groups).
    std::map<std::string, TWindow_Place> Window_Places;
};

// The folder of the running executable (absolute), from argv[0] when the
// platform offers nothing better.
std::filesystem::path Executable_Folder(const char* argv0);

// The per-user data folder: $XDG_DATA_HOME/cfq4410 (~/.local/share/cfq4410
// when it is not set), on Windows %APPDATA%\cfq4410.
std::filesystem::path User_Data_Folder();

// True when a file can be created in the folder.
bool Is_Writable_Folder(const std::filesystem::path& folder);

// An installed program: the executable lies in <prefix>/bin and
// <prefix>/lib/cfq4410 exists beside it (the package's layout). Returns that
// folder, where the updater and MASTER/ with the firmware image are looked
// for; empty for any other place (a build folder, a folder copied whole).
std::filesystem::path Installed_Files_Folder(const std::filesystem::path& executable_folder);

// Where the updater and MASTER/ are looked for besides the program folder:
// the installed files folder, else the executable's folder.
std::filesystem::path Install_Folder_For(const std::filesystem::path& executable_folder);

// The folder the program keeps its files in: `named` when given (made
// absolute and created when missing), else, unless the program is installed
// (it never writes beside itself then), the executable's folder when a file
// can be created there, else the per-user data folder (created).
std::filesystem::path Choose_Program_Folder(const std::filesystem::path& executable_folder,
                                            const std::filesystem::path& named);

// Takes "--program-folder DIR" or "--program-folder=DIR" out of the
// arguments; returns DIR (empty when the option is absent). Sets `error` when
// the option has no value.
std::filesystem::path Take_Program_Folder_Option(std::vector<std::string>& args, std::string& error);

}  // namespace cfq
