// A fresh folder below the system's temporary folder, removed at the end.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace cfq::test {

class Temp_Folder {
public:
    Temp_Folder();
    ~Temp_Folder();
    Temp_Folder(const Temp_Folder&) = delete;
    Temp_Folder& operator=(const Temp_Folder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& p) const { return path_ / p; }

private:
    std::filesystem::path path_;
};

void Write_Text(const std::filesystem::path& file, std::string_view text);
std::string Read_Text(const std::filesystem::path& file);
// Replaces the first place of `from` in the file by `to`; a failed test
// assertion when the file does not hold it.
void Edit_Text(const std::filesystem::path& file, const std::string& from, const std::string& to);

}  // namespace cfq::test
