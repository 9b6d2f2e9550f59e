/*
 * Lists the project files written after the banks were made. The reference time is the older of
 * the two bank files' write times. The candidate files are the four project files named by
 * TApp_State::Set_Files, plus the regular files in GSDML in sorted order. Each candidate with a
 * later write time is kept. Errors end quietly: a missing bank gives an empty list, and a file
 * whose time cannot be read is skipped.
 */
#include "core/project/project_replay.h"

#include "core/shell/app_state.h"

#include <algorithm>
#include <system_error>

namespace cfq::project {

std::vector<std::filesystem::path> Files_Newer_Than_Banks(const std::filesystem::path& project_folder,
                                                          const std::filesystem::path& banks_folder)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto time1 = fs::last_write_time(banks_folder / "bank1.bin", ec);
    if (ec) return {};
    const auto time2 = fs::last_write_time(banks_folder / "bank2.bin", ec);
    if (ec) return {};
    // Taking the older time means a file written between the two bank writes still counts as
    // newer.
    const auto banks = std::min(time1, time2);

    TApp_State state;
    state.Project_Folder = project_folder;
    state.Set_Files();
    std::vector<fs::path> files = {state.Files.ParGen_File, state.Files.Network_File, state.Files.CAN_Rec_File,
                                   state.Files.CAN_Send_File};
    std::vector<fs::path> descriptions;
    // A missing or unreadable GSDML folder sets ec and ends the loop with no descriptions; ec is
    // overwritten by each later call.
    for (fs::directory_iterator it(project_folder / "GSDML", ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) descriptions.push_back(it->path());
    std::sort(descriptions.begin(), descriptions.end());
    files.insert(files.end(), descriptions.begin(), descriptions.end());

    std::vector<fs::path> newer;
    for (const auto& file : files) {
        const auto time = fs::last_write_time(file, ec);
        // Only a strictly later time counts; a file with the same time as the banks is not listed.
        if (!ec && time > banks) newer.push_back(file);
    }
    return newer;
}

}  // namespace cfq::project
