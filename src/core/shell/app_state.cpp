/*
 * Decides where the configurator keeps its data and derives every folder and project file path
 * from that choice. Choose_Program_Folder picks a named folder, the executable's folder, or a
 * per-user folder. Init_Folders builds the subfolders under that folder, Restore_Project turns
 * Project_Name into Project_Folder, and Set_Files builds the file paths from Project_Folder, so
 * each of these must run after the one before it. Take_Program_Folder_Option removes the folder
 * option and its value from the arguments and returns the folder.
 */
#include "core/shell/app_state.h"

#include "core/platform/files.h"
#include "core/platform/process.h"
#include "core/shell/paths.h"
#include "core/shell/projects.h"

#include <fstream>
#include <system_error>

namespace cfq {

void TApp_State::Init_Folders(const std::filesystem::path& program_folder)
{
    Program_Folder = program_folder;
    // An Install_Folder that is already set is kept; otherwise the program folder stands in for
    // it.
    if (Install_Folder.empty()) Install_Folder = program_folder;
    Master_Folder = Program_Folder / "MASTER";
    Projects_Folder = Program_Folder / "PROJECTS";
    Language_Folder = Program_Folder / "LANGUAGE";
    Catalog_Folder = Program_Folder / "PROFINET_Catalog";
    // Missing subfolders are created, and errors are swallowed through ec, so a folder that cannot
    // be created stays missing.
    for (const auto* folder : {&Master_Folder, &Projects_Folder, &Language_Folder, &Catalog_Folder}) {
        std::error_code ec;
        if (!std::filesystem::exists(*folder, ec)) std::filesystem::create_directory(*folder, ec);
    }
    // A system-wide install ships the firmware beside the program.
    const auto installed_master = Install_Folder / "MASTER";
    std::error_code ec;
    // Master_Folder switches to the install folder's MASTER only when the program folder's MASTER
    // lacks the firmware file and the install folder's has it. Projects, language and catalog
    // always stay under the program folder.
    if (installed_master != Master_Folder && !std::filesystem::exists(Master_Folder / kFirmware_File_Name, ec) &&
        std::filesystem::exists(installed_master / kFirmware_File_Name, ec))
        Master_Folder = installed_master;
}

std::filesystem::path TApp_State::File_Dialog_Folder() const
{
    std::error_code ec;
    // If the last folder is not a directory, the open project's folder is used next; when neither
    // exists as a directory the result is an empty path.
    if (!Last_File_Folder.empty() && std::filesystem::is_directory(Last_File_Folder, ec)) return Last_File_Folder;
    if (Project_Open() && std::filesystem::is_directory(Project_Folder, ec)) return Project_Folder;
    return {};
}

void TApp_State::File_Chosen(const std::filesystem::path& file)
{
    // An empty path leaves the remembered folder as it was.
    if (!file.empty()) Last_File_Folder = file.parent_path();
}

void TApp_State::Restore_Project()
{
    // The folder is cleared first, so a rejected name or a missing folder leaves no project open.
    Project_Folder.clear();
    // Only a name the new-project rule accepts names a folder below Projects_Folder.
    if (!Is_Safe_Project_Name(Project_Name)) return;
    std::error_code ec;
    const auto folder = Projects_Folder / Path_From_Utf8(Project_Name);
    if (std::filesystem::is_directory(folder, ec)) Project_Folder = folder;
}

void TApp_State::Set_Files()
{
    Files.ParGen_File = Project_Folder / "ParGen.xml";
    Files.Network_File = Project_Folder / "PROFINET_Master_Network.xml";
    Files.CAN_Rec_File = Project_Folder / "CAN_Rec_Frames.xml";
    Files.CAN_Send_File = Project_Folder / "CAN_Send_Frames.xml";
    Files.Bank1_File = Project_Folder / "bin" / "bank1.bin";
    Files.Bank2_File = Project_Folder / "bin" / "bank2.bin";
}

std::filesystem::path Executable_Folder(const char* argv0)
{
    std::error_code ec;
    // The order is the platform's own query for the running program, then argv0 made absolute and
    // canonical, then the current directory.
    if (const auto self = platform::Running_Program_File(); !self.empty()) return self.parent_path();
    if (argv0 && *argv0) {
        auto p = std::filesystem::absolute(std::filesystem::path(argv0), ec);
        if (!ec) return std::filesystem::weakly_canonical(p, ec).parent_path();
    }
    return std::filesystem::current_path(ec);
}

}  // namespace cfq

namespace cfq {

std::filesystem::path User_Data_Folder()
{
    if (const auto root = platform::User_Data_Root(); !root.empty()) return root / "cfq4410";
    std::error_code ec;
    return std::filesystem::temp_directory_path(ec) / "cfq4410";
}

bool Is_Writable_Folder(const std::filesystem::path& folder)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return false;
    // The probe name carries the process id, so two running instances do not test with the same
    // file. The probe is removed whether or not it could be opened.
    const auto probe = folder / (".cfq4410-write-test-" + std::to_string(platform::Own_Process_Id()));
    bool ok = false;
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        ok = static_cast<bool>(out);
    }
    std::filesystem::remove(probe, ec);
    return ok;
}

std::filesystem::path Installed_Files_Folder(const std::filesystem::path& executable_folder)
{
    // A path ending in a separator normalizes to an empty filename, so its parent is used instead.
    // For example, /usr/bin gives /usr/lib/cfq4410 when that directory exists; otherwise the
    // result is empty.
    const auto folder = executable_folder.lexically_normal();
    const auto bin = folder.has_filename() ? folder : folder.parent_path();
    if (bin.filename() != "bin") return {};
    const auto files = bin.parent_path() / "lib" / "cfq4410";
    std::error_code ec;
    if (!std::filesystem::is_directory(files, ec)) return {};
    return files;
}

std::filesystem::path Install_Folder_For(const std::filesystem::path& executable_folder)
{
    auto files = Installed_Files_Folder(executable_folder);
    return files.empty() ? executable_folder : files;
}

std::filesystem::path Choose_Program_Folder(const std::filesystem::path& executable_folder,
                                            const std::filesystem::path& named)
{
    std::error_code ec;
    if (!named.empty()) {
        // A named folder is made absolute, a trailing separator is dropped, and the folder is
        // created; creation errors are ignored.
        auto folder = std::filesystem::absolute(named, ec).lexically_normal();
        if (!folder.has_filename()) folder = folder.parent_path();
        std::filesystem::create_directories(folder, ec);
        return folder;
    }
    // The executable's folder is used only when it is not an install layout and it is writable.
    // Otherwise the per-user folder is created and used.
    if (Installed_Files_Folder(executable_folder).empty() && Is_Writable_Folder(executable_folder))
        return executable_folder;
    const auto user = User_Data_Folder();
    std::filesystem::create_directories(user, ec);
    return user;
}

std::filesystem::path Take_Program_Folder_Option(std::vector<std::string>& args, std::string& error)
{
    const std::string option = kProgram_Folder_Option;
    std::filesystem::path folder;
    // Both "option value" and "option=value" forms are handled. Each occurrence is erased without
    // advancing i, and the last one wins. When the value is missing, error is set and only the
    // option itself is erased.
    for (std::size_t i = 0; i < args.size();) {
        const std::string& a = args[i];
        if (a == option) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = option + " needs a folder";
                args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            folder = Path_From_Utf8(args[i + 1]);
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                       args.begin() + static_cast<std::ptrdiff_t>(i + 2));
            continue;
        }
        if (a.rfind(option + "=", 0) == 0) {
            folder = Path_From_Utf8(a.substr(option.size() + 1));
            if (folder.empty()) error = option + " needs a folder";
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    return folder;
}

}  // namespace cfq
