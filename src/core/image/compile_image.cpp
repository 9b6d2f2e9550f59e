/*
 * Runs the image compile. It reads the ParGen, network and both CAN files into fresh working
 * tables, stores the resulting addresses and counts in the settings block, and then serializes
 * bank 1 and bank 2. Compile_Image catches any failure and records the English text, the catalog
 * text and the file being read at the time. Compile_And_Write_Banks adds writing both bank files
 * as one unit. Device_Layout runs the network stage alone.
 */
#include "core/image/compile_image.h"

#include "core/image/can_table.h"
#include "core/image/compile_error.h"
#include "core/image/device_section.h"
#include "core/image/settings_block.h"
#include "core/messages/error_message.h"
#include "core/messages/message_numbers.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"
#include "core/shell/xml_file.h"

#include <system_error>

namespace cfq {

// Uses TApp_State::Set_Files for the same file set the dialogs use; the GSDML folder is the
// project's GSDML subfolder.
TCompile_Input TCompile_Input::For_Project(const std::filesystem::path& project_folder)
{
    TApp_State state;
    state.Project_Folder = project_folder;
    state.Set_Files();
    return {state.Files, project_folder / "GSDML"};
}

namespace {

// The compiler's working tables; one per compile.
struct TImage_Compiler {
    TSettings_Block Settings;
    TDevice_Section Devices;
    TCAN_Table CAN;
};

// Runs the stages; `reading` names the project file each reading stage is
// about while it runs, so that a failure there can say which file it is.
TBank_Images Run_Stages(const TCompile_Input& input, std::vector<TCompile_Warning>& warnings,
                        std::filesystem::path& reading)
{
    TImage_Compiler c;
    Init_Settings_Block(c.Settings);
    Clear_Device_Tables(c.Devices);
    Init_CAN_Table(c.CAN);

    const auto& files = input.Files;
    // `reading` is set before each reading stage, so a throw leaves it naming that file. It is
    // cleared after the last reading stage, so a failure while building the banks names no file.
    reading = files.ParGen_File;
    Read_ParGen(c.Settings, files.ParGen_File);

    // The same fixed section address is passed to Read_Network as the base where it places the
    // devices.
    c.Settings.Bytes.put_u32le(settings_field::Device_Section_Address, kDevice_Section_Address);
    reading = files.Network_File;
    std::vector<TMessage_Text> device_warnings;
    TBank_Images banks;
    const std::uint32_t devices = Read_Network(c.Devices, c.Settings, files.Network_File, input.GSDML_Folder,
                                               kDevice_Section_Address, device_warnings, &banks.Layout.Devices);
    // Every warning of the device stage is about a device of the network file.
    for (auto& w : device_warnings) warnings.push_back({std::move(w), files.Network_File});
    c.Settings.Bytes.put_u32le(settings_field::Device_Count, devices);

    c.Settings.Bytes.put_u32le(settings_field::CAN_Table_Address, kCAN_Table_Device_Address);
    reading = files.CAN_Rec_File;
    // Received frames start at entry 0 and sent frames continue from the received count; both add
    // their places to the layout.
    std::uint32_t frames =
        Read_CAN_Frame_File_Into(c.CAN, Receive_CAN_Desc(), files.CAN_Rec_File, 0, &banks.Layout.Frames);
    reading = files.CAN_Send_File;
    frames = Read_CAN_Frame_File_Into(c.CAN, Transmit_CAN_Desc(), files.CAN_Send_File, frames, &banks.Layout.Frames);
    c.Settings.Bytes.put_u32le(settings_field::CAN_Count, frames);
    reading.clear();

    // Bank 2 gets the CAN table at offset 0, followed by the device section.
    Put_Settings_Block(c.Settings, banks.Bank1);
    Put_CAN_Table(c.CAN, banks.Bank2, 0);
    Put_Device_Section(c.Devices, banks.Bank2);
    banks.CAN_Entries = frames;
    banks.Devices = devices;
    return banks;
}

}  // namespace

namespace {

// Leaves no banks and no warnings. Error_Text is filled only for a Message_Error and otherwise has
// Number 0, which makes Error_Message fall back to the English text. Error_File is cleared here;
// the caller sets it where it applies.
void Set_Failure(TCompile_Result& result, const std::exception& e)
{
    result.Banks.reset();
    result.Warnings.clear();
    result.Error_File.clear();
    result.Error = e.what();
    const auto* m = dynamic_cast<const Message_Error*>(&e);
    result.Error_Text = m ? m->Text() : TMessage_Text{};
}

}  // namespace

std::string TCompile_Result::Error_Message(const TMessage_Catalog& catalog) const
{
    return Error_Text.Number ? Message_Text(catalog, Error_Text) : Error;
}

std::vector<std::string> TCompile_Result::Warning_Messages(const TMessage_Catalog& catalog) const
{
    std::vector<std::string> out;
    for (const auto& w : Warnings) out.push_back(Message_Text(catalog, w));
    return out;
}

TCompile_Result Compile_Image(const TCompile_Input& input)
{
    TCompile_Result result;
    std::filesystem::path reading;
    try {
        // Warnings go straight into the result, and Set_Failure drops them on failure.
        result.Banks = Run_Stages(input, result.Warnings, reading);
    } catch (const std::exception& e) {
        Set_Failure(result, e);
        // Set after Set_Failure, which clears it; a write failure in Compile_And_Write_Banks
        // leaves it empty.
        result.Error_File = reading;
    }
    return result;
}

// Runs the compile's device stage in its own tables. Its warnings are dropped, and any exception
// gives an empty list with Devices_Known false.
TImage_Layout Device_Layout(const TCompile_Input& input)
{
    TImage_Layout layout;
    try {
        TImage_Compiler c;
        Init_Settings_Block(c.Settings);
        Clear_Device_Tables(c.Devices);
        std::vector<TMessage_Text> warnings;
        Read_Network(c.Devices, c.Settings, input.Files.Network_File, input.GSDML_Folder, kDevice_Section_Address,
                     warnings, &layout.Devices);
    } catch (const std::exception&) {
        layout.Devices.clear();
        layout.Devices_Known = false;
    }
    return layout;
}

void Write_Bank_Files(const TBank_Images& banks, const TProject_Files& files)
{
    // Folders for both files are created before either file is written, so a folder failure leaves
    // both files untouched.
    for (const auto* file : {&files.Bank1_File, &files.Bank2_File}) {
        const auto folder = file->parent_path();
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) {
            std::filesystem::create_directories(folder, ec);
            if (ec)
                throw File_Write_Error(
                    *file, ec.message(),
                    {msg::kFolder_Not_Created, {Utf8_From_Path(*file), Utf8_From_Path(folder), ec.message()}},
                    "The file " + Utf8_From_Path(*file) + " could not be written: its folder " +
                        Utf8_From_Path(folder) + " could not be created (" + ec.message() + ").");
        }
    }
    // Both banks or neither: a new bank 1 never stands beside an old bank 2.
    Write_Files_Atomic({{files.Bank1_File, banks.Bank1.view()}, {files.Bank2_File, banks.Bank2.view()}});
}

bool Check_Bank_Files(const TProject_Files& files, TMessage_Text& problem)
{
    return Check_Files_Together({files.Bank1_File, files.Bank2_File}, problem);
}

TCompile_Result Compile_And_Write_Banks(const TCompile_Input& input)
{
    TCompile_Result result = Compile_Image(input);
    // A failed compile is returned as it is, with its Error_File.
    if (!result.Ok()) return result;
    try {
        Write_Bank_Files(*result.Banks, input.Files);
    } catch (const std::exception& e) {
        // A write failure discards the compiled banks, so Ok() is true only when both files were
        // written.
        Set_Failure(result, e);
    }
    return result;
}

}  // namespace cfq
