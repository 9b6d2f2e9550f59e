// Conversions between UTF-8 texts (the program's inner text form) and paths.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace cfq {

inline std::filesystem::path Path_From_Utf8(std::string_view text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string Utf8_From_Path(const std::filesystem::path& path)
{
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

}  // namespace cfq
