// The image compiler: turns the project files into bank 1 (settings block)
// and bank 2 (CAN table and PROFINET device section). Every compile builds
// its tables from scratch in state owned by the call.
#pragma once

#include "core/language/message_catalog.h"
#include "core/shell/app_state.h"
#include "core/shell/byte_buffer.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace cfq {

inline constexpr std::size_t kBank1_Capacity = 131072;

struct TCompile_Input {
    TProject_Files Files;                // ParGen, network and CAN files; the two bank files
    std::filesystem::path GSDML_Folder;  // the project's copies of the description files
    // Texts of the compile's messages that the catalog holds; none: the
    // built-in English texts.
    const TMessage_Catalog* Catalog = nullptr;

    // The input of the project in `project_folder`, with the file set the
    // dialogs use.
    static TCompile_Input For_Project(const std::filesystem::path& project_folder);
};

struct TBank_Images {
    Byte_Buffer Bank1;  // the used length: always 2048 bytes
    Byte_Buffer Bank2;  // 32768 bytes of CAN table, then the device section
    std::uint32_t CAN_Entries = 0;
    std::uint32_t Devices = 0;
};

// Either the two banks or the message that says why the project cannot be compiled.
struct TCompile_Result {
    std::optional<TBank_Images> Banks;
    std::string Error;

    bool Ok() const { return Banks.has_value(); }
};

// Runs the compile stages in their order. A file that is not well-formed XML,
// or content the converter cannot take, gives an error naming the file.
TCompile_Result Compile_Image(const TCompile_Input& input);

// Writes bank1.bin and bank2.bin (the `bin` folder is created when missing),
// each whole or not at all. Throws File_Write_Error naming the file.
void Write_Bank_Files(const TBank_Images& banks, const TProject_Files& files);

// Compile_Image, then Write_Bank_Files: the update command's compile. The
// result holds the banks only when both files were written.
TCompile_Result Compile_And_Write_Banks(const TCompile_Input& input);

}  // namespace cfq
