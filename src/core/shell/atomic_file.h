// Every file the program writes is written whole or not at all: the bytes go
// to a temporary file in the same folder, which then replaces the target.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cfq {

// A file that could not be written; what() names the file and the reason.
class File_Write_Error : public std::runtime_error {
public:
    File_Write_Error(const std::filesystem::path& file, const std::string& reason);
    const std::filesystem::path& file() const noexcept { return file_; }
    const std::string& reason() const noexcept { return reason_; }

private:
    std::filesystem::path file_;
    std::string reason_;
};

// Writes the bytes to `target` through a temporary file and a rename.
// Throws File_Write_Error; the target is then unchanged.
void Write_File_Atomic(const std::filesystem::path& target, std::string_view bytes);

// Writes several files as one step: every file goes to its temporary file
// first, and only when all of them are complete are they renamed over their
// targets. A failure while writing leaves every target unchanged.
struct File_Content {
    std::filesystem::path target;
    std::string_view bytes;
};
void Write_Files_Atomic(std::initializer_list<File_Content> files);

// Reads a whole file; throws std::runtime_error naming the file when it cannot.
std::string Read_Whole_File(const std::filesystem::path& file);

}  // namespace cfq
