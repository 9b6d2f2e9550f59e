// The image compiler: turns the project files into bank 1 (settings block)
// and bank 2 (CAN table and PROFINET device section). Every compile builds
// its tables from scratch in state owned by the call.
#pragma once

#include "core/image/image_layout.h"
#include "core/messages/message_catalog.h"
#include "core/messages/message_text.h"
#include "core/shell/app_state.h"
#include "core/shell/byte_buffer.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cfq {

inline constexpr std::size_t kBank1_Capacity = 131072;

struct TCompile_Input {
    TProject_Files Files;                // ParGen, network and CAN files; the two bank files
    std::filesystem::path GSDML_Folder;  // the project's copies of the description files

    // The input of the project in `project_folder`, with the file set the
    // dialogs use.
    static TCompile_Input For_Project(const std::filesystem::path& project_folder);
};

struct TBank_Images {
    Byte_Buffer Bank1;  // the used length: always 2048 bytes
    Byte_Buffer Bank2;  // 32768 bytes of CAN table, then the device section
    std::uint32_t CAN_Entries = 0;
    std::uint32_t Devices = 0;
    TImage_Layout Layout;  // what the banks put where in the process images, with names
};

class TMessage_Catalog;

// A warning of the compile and the project file it is about.
struct TCompile_Warning : TMessage_Text {
    std::filesystem::path File;
};

// Either the two banks or the message that says why the project cannot be compiled.
struct TCompile_Result {
    std::optional<TBank_Images> Banks;
    std::string Error;         // in English
    TMessage_Text Error_Text;  // the same as a catalog message (Number 0: only Error)
    // The project file the failure is about; empty when it is about none
    // (a bank file that could not be written names itself).
    std::filesystem::path Error_File;
    // What the compile left out or changed without failing (devices left
    // out, parameter values not converted or cut); empty after a failure.
    std::vector<TCompile_Warning> Warnings;

    bool Ok() const { return Banks.has_value(); }

    // The failure in the catalog's language.
    std::string Error_Message(const TMessage_Catalog& catalog) const;
    // The warnings in the catalog's language, one text each.
    std::vector<std::string> Warning_Messages(const TMessage_Catalog& catalog) const;
};

// Runs the compile stages in their order. A file that is not well-formed XML,
// or content the converter cannot take, gives an error naming the file.
TCompile_Result Compile_Image(const TCompile_Input& input);

// The devices of the input's network file as the compile places them (its
// device stage alone); Devices_Known is false when that stage fails.
TImage_Layout Device_Layout(const TCompile_Input& input);

// Writes bank1.bin and bank2.bin (the `bin` folder is created when missing)
// as one unit: both are replaced or neither (see Write_Files_Atomic). Throws
// File_Write_Error naming the file and saying what became of the other.
void Write_Bank_Files(const TBank_Images& banks, const TProject_Files& files);

// False when bank1.bin and bank2.bin do not belong together because a write
// of the pair was interrupted; `problem` then holds the message to show.
// Nothing that sends or shows the banks should use them then.
bool Check_Bank_Files(const TProject_Files& files, TMessage_Text& problem);

// Compile_Image, then Write_Bank_Files: the update command's compile. The
// result holds the banks only when both files were written.
TCompile_Result Compile_And_Write_Banks(const TCompile_Input& input);

}  // namespace cfq
