// The dry run of a project's banks: which of the project's files changed
// after the banks were made, so that the banks may not hold them.
#pragma once

#include <filesystem>
#include <vector>

namespace cfq::project {

// The project files (the four project files and the descriptions in GSDML/)
// written after the older of bank1.bin and bank2.bin in `banks_folder`;
// nothing when a bank is missing.
std::vector<std::filesystem::path> Files_Newer_Than_Banks(const std::filesystem::path& project_folder,
                                                          const std::filesystem::path& banks_folder);

}  // namespace cfq::project
