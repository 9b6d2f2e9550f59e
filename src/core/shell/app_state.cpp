#include "core/shell/app_state.h"

#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace cfq {

void TApp_State::Init_Folders(const std::filesystem::path& program_folder)
{
    Program_Folder = program_folder;
    Master_Folder = Program_Folder / "MASTER";
    Projects_Folder = Program_Folder / "PROJECTS";
    Language_Folder = Program_Folder / "LANGUAGE";
    Catalog_Folder = Program_Folder / "PROFINET_Catalog";
    for (const auto* folder : {&Master_Folder, &Projects_Folder, &Language_Folder, &Catalog_Folder}) {
        std::error_code ec;
        if (!std::filesystem::exists(*folder, ec)) std::filesystem::create_directory(*folder, ec);
    }
}

void TApp_State::Restore_Project()
{
    Project_Folder.clear();
    if (Project_Name.empty()) return;
    std::error_code ec;
    const auto folder = Projects_Folder / std::filesystem::path(std::u8string(Project_Name.begin(), Project_Name.end()));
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
#if defined(_WIN32)
    wchar_t buffer[32768];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, 32768);
    if (n > 0 && n < 32768) return std::filesystem::path(buffer).parent_path();
#elif defined(__linux__)
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self.parent_path();
#endif
    if (argv0 && *argv0) {
        auto p = std::filesystem::absolute(std::filesystem::path(argv0), ec);
        if (!ec) return std::filesystem::weakly_canonical(p, ec).parent_path();
    }
    return std::filesystem::current_path(ec);
}

}  // namespace cfq
