// The sample device description that comes with the program: a fictional
// modular IO device ("KIO-M8"), carried inside the executable so that a new
// user can build a whole project at once, wherever the program was copied.
#pragma once

#include <filesystem>
#include <string_view>

namespace cfq::network {

// The description's bytes and its file name.
std::string_view Sample_GSDML_Bytes();
std::string_view Sample_GSDML_File_Name();

// Writes the sample into `catalog_folder` when that folder exists and holds
// no description file (*.xml) yet: at the first start, and after the user
// emptied it. True when the sample was written; a folder that cannot be read
// or written is left as it is (false).
bool Provide_Sample_Device(const std::filesystem::path& catalog_folder);

}  // namespace cfq::network
