/*
 * Builds process-image maps in three ways: from a project compiled in memory, from a pair of bank
 * files on disk, or from the CAN tables under edit laid over the project's devices. Each way ends
 * in Build_Image_Map. The two finding converters then turn the map's findings into findings for
 * the project or for the CAN dialogs. Both use a finding's frame index to look up that frame's
 * place in map.Layout.Frames, which tells whether it is a send or receive frame and gives its row.
 * Map_Of_Tables expects the device layout that Project_Devices returns.
 */
#include "core/project/project_map.h"

#include "core/can/can_frame_file.h"
#include "core/image/bank_decode.h"
#include "core/image/can_table.h"
#include "core/messages/error_message.h"
#include "core/messages/message_numbers.h"
#include "core/shell/app_state.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"

#include <pugixml.hpp>

namespace cfq::project {

// Banks->Layout is read only after Ok(), so a failed compile leaves Map empty and keeps its
// failure in Compile.
TProject_Map Map_Project(const std::filesystem::path& project_folder, const TMessage_Catalog& catalog)
{
    TProject_Map result;
    result.Compile = Compile_Image(TCompile_Input::For_Project(project_folder));
    if (result.Compile.Ok()) result.Map = Build_Image_Map(result.Compile.Banks->Layout, catalog);
    return result;
}

namespace {

// The buffer has the file's exact size; an empty file gives a zero-size buffer, and put_bytes is
// skipped for it.
Byte_Buffer Read_Bank(const std::filesystem::path& file)
{
    const std::string bytes = Read_Whole_File(file);
    Byte_Buffer bank(bytes.size());
    if (!bytes.empty()) bank.put_bytes(0, bytes.data(), bytes.size());
    return bank;
}

// What `read` makes of the bank in `file`; a bank that is not one is reported with the file's name.
template <typename Read>
auto Read_Bank_File(const std::filesystem::path& file, Read read)
{
    // The file is read outside the try, so a failure to read the file itself passes through
    // unchanged. Only a Bank_Format_Error thrown by `read` is rethrown as a Catalog_Error that
    // names the file.
    const Byte_Buffer bank = Read_Bank(file);
    try {
        return read(bank);
    } catch (const Bank_Format_Error& e) {
        throw Catalog_Error(msg::kMap_Bank_Not_Read, {Utf8_From_Path(file), e.what()});
    }
}

}  // namespace

TImage_Map Map_Bank_Files(const std::filesystem::path& folder, const TMessage_Catalog& catalog)
{
    const auto bank1_file = folder / "bank1.bin";
    const auto bank2_file = folder / "bank2.bin";
    TMessage_Text problem;
    if (!Check_Files_Together({bank1_file, bank2_file}, problem))
        throw Message_Error(problem, Message_Text(TMessage_Catalog{}, problem));
    // Bank 1 is decoded too: a folder whose bank 1 is not one is not a bank pair.
    Read_Bank_File(bank1_file, [](const Byte_Buffer& bank) { return Decode_Bank1(bank); });
    // The map comes from bank 2 alone, through Layout_From_Banks; the result of decoding bank 1
    // above is discarded once it has not thrown.
    return Build_Image_Map(
        Read_Bank_File(bank2_file, [](const Byte_Buffer& bank) { return Layout_From_Banks(Decode_Bank2(bank)); }),
        catalog);
}

// Each map finding becomes a Warning or Information, never an Error, and first points at the
// network file. A finding that carries a frame index is moved to that frame's CAN file and row
// instead. For example, Can_Byte 3 gives the column "Byte3", while Can_Byte 0 leaves the column
// empty.
std::vector<TFinding> Map_Findings(const TImage_Map& map, const TProject_Files& files, const TMessage_Catalog& catalog)
{
    std::vector<TFinding> findings;
    for (const auto& f : map.Findings) {
        TFinding finding{f.Information ? TSeverity::Information : TSeverity::Warning,
                         files.Network_File,
                         0,
                         {},
                         Message_Text(catalog, f.Text)};
        if (f.Frame) {
            // at() throws std::out_of_range when the frame index lies outside the layout's frames.
            const auto& frame = map.Layout.Frames.at(static_cast<std::size_t>(*f.Frame));
            finding.File = frame.Send ? files.CAN_Send_File : files.CAN_Rec_File;
            finding.Row = frame.Row;
            if (f.Can_Byte > 0) finding.Column = "Byte" + std::to_string(f.Can_Byte);
        }
        findings.push_back(std::move(finding));
    }
    return findings;
}

TImage_Layout Project_Devices(const std::filesystem::path& project_folder)
{
    return Device_Layout(TCompile_Input::For_Project(project_folder));
}

namespace {

// The frames are turned into the XML document they would be saved as, and the rows are read back
// from it. This way the places follow the rows as the file would hold them.
std::vector<TFrame_Place> Places_Of(const TCAN_Frames& frames)
{
    pugi::xml_document doc;
    frames.Build_Document(doc);
    return Frame_Places_Of_Rows(frames.Desc(), CAN_File_Rows(frames.Desc(), doc));
}

}  // namespace

TImage_Map Map_Of_Tables(const TImage_Layout& devices, const TCAN_Frames& receive, const TCAN_Frames& send,
                         const TMessage_Catalog& catalog)
{
    TImage_Layout layout;
    layout.Devices = devices.Devices;
    layout.Devices_Known = devices.Devices_Known;
    // Receive places come first and send places are appended after them, so indices into Frames
    // follow that order.
    layout.Frames = Places_Of(receive);
    for (auto& place : Places_Of(send)) layout.Frames.push_back(std::move(place));
    return Build_Image_Map(std::move(layout), catalog);
}

// Only findings tied to a frame are kept; device findings are dropped, and every kept finding is a
// Warning, even one that was Information. The column is the Byte field's column plus Can_Byte
// minus 1. For example, a first byte column of 5 and Can_Byte 3 give column 7. Column 1 is used
// when there is no byte or the Byte column is not positive.
std::vector<TCAN_Finding> Map_CAN_Findings(const TImage_Map& map, const TMessage_Catalog& catalog)
{
    std::vector<TCAN_Finding> findings;
    for (const auto& f : map.Findings) {
        if (!f.Frame) continue;
        const auto& frame = map.Layout.Frames.at(static_cast<std::size_t>(*f.Frame));
        const auto& desc = frame.Send ? Transmit_CAN_Desc() : Receive_CAN_Desc();
        const int first_byte = desc.Column_Of(TCAN_Field::Byte);
        findings.push_back({TCAN_Severity::Warning, &desc, frame.Row,
                            f.Can_Byte > 0 && first_byte > 0 ? first_byte + f.Can_Byte - 1 : 1,
                            Message_Text(catalog, f.Text)});
    }
    return findings;
}

}  // namespace cfq::project
