// What the fuzz targets share: a scratch folder of the process for the readers
// that take a file, and a project folder whose GSDML folder holds the sample
// device description, for the targets that rebuild devices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace cfq::fuzz {

// A folder of this process under the temporary folder, made at the first call
// and removed when the process ends.
const std::filesystem::path& Scratch_Folder();

// Writes `bytes` to `file` (replacing it) and returns the file.
std::filesystem::path Put_File(const std::filesystem::path& file, std::string_view bytes);

// A project folder in the scratch folder whose GSDML folder holds a copy of
// the sample device description and links to the descriptions of the
// corpus (../shared/corpus/gsdml, when it is there); made once.
const std::filesystem::path& Project_Folder();

inline std::string_view Bytes_Of(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace cfq::fuzz
