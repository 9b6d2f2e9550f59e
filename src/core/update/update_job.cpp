/*
 * Writes the job file for the external updater. Build_Update_Job checks the option, then fills a
 * fresh document with fixed settings and the device address, followed by the operations the option
 * needs: a firmware operation, then two bank operations from the project's bin folder.
 * Compile_XML_Parameter builds that document and saves it to the given file.
 */
#include "core/update/update_job.h"

#include "core/shell/paths.h"
#include "core/shell/xml_file.h"

#include <stdexcept>

namespace cfq {

namespace {

enum class Operation_Kind { Firmware, Bank1, Bank2 };

// An empty text still adds the element, leaving it present but empty.
void Add_Text(pugi::xml_node parent, const char* name, const std::string& text)
{
    auto node = parent.append_child(name);
    if (!text.empty()) node.text().set(text.c_str());
}

void Add_Operation(pugi::xml_node operations, Operation_Kind kind, const TUpdate_Job& job)
{
    const bool firmware = kind == Operation_Kind::Firmware;
    std::filesystem::path file;
    // These defaults serve both bank operations; Bank2 changes only its file, its start and
    // GoToApp_After.
    const char* start = "";
    const char* bank_type = "2";
    std::string go_to_app_after = "0";
    switch (kind) {
    case Operation_Kind::Firmware:
        file = job.master_folder / kFirmware_Image_Name;
        start = "0x8000";
        bank_type = "1";
        // The operation list always ends with GoToApp_After "1". Firmware alone sets it on the
        // firmware operation. When banks follow, the firmware operation gets "0" and Bank2, the
        // last operation, carries the "1".
        go_to_app_after = job.option_index == kUpdate_Firmware ? "1" : "0";
        break;
    case Operation_Kind::Bank1:
        file = job.project_folder / "bin" / "bank1.bin";
        start = "0x68000";
        break;
    case Operation_Kind::Bank2:
        file = job.project_folder / "bin" / "bank2.bin";
        start = "0x50000";
        go_to_app_after = "1";
        break;
    }
    auto op = operations.append_child("Operation");
    Add_Text(op, "Ope_Protection_Enabled", "");
    Add_Text(op, "Ope_GoToBoot_Before", "0");
    Add_Text(op, "Ope_GoToApp_Before", "0");
    Add_Text(op, "Ope_IP_Address", "");
    Add_Text(op, "Ope_Port", "2008");
    Add_Text(op, "Ope_Port_Sec", "2007");
    Add_Text(op, "Ope_Erase_Memory", "0");
    // The file path is written as UTF-8 text.
    Add_Text(op, "Ope_FileName", Utf8_From_Path(file));
    Add_Text(op, "Ope_Start_Address", start);
    Add_Text(op, "Ope_Memory_Type", "0");
    Add_Text(op, "Ope_Bank_Type", bank_type);
    Add_Text(op, "Ope_Read_Back", job.read_back ? "1" : "0");
    Add_Text(op, "Ope_Write_CSS", firmware ? "1" : "0");
    Add_Text(op, "Ope_Address_CSS", firmware ? "0x78100" : "0x50100");
    Add_Text(op, "Ope_Command_CSS", "0x0B");
    // Only the bank operations carry the WID elements.
    if (!firmware) {
        Add_Text(op, "Ope_Write_Internal_Data", "0");
        Add_Text(op, "Ope_WID_Address", "0x78200");
        Add_Text(op, "Ope_WID_Command", "0x0B");
        Add_Text(op, "Ope_WID_Data", "0x00, 0x00, 0x00, 0x01");
    }
    Add_Text(op, "Ope_GoToApp_After", go_to_app_after);
}

}  // namespace

void Build_Update_Job(const TUpdate_Job& job, pugi::xml_document& doc)
{
    // The check runs before the reset, so an invalid index throws and leaves `doc` untouched.
    if (job.option_index < kUpdate_Firmware_And_Configuration || job.option_index > kUpdate_Configuration)
        throw std::invalid_argument("update option index " + std::to_string(job.option_index) + " is not 0, 1 or 2");
    // The reset clears earlier content, so a reused document holds only this job.
    doc.reset();
    auto root = doc.append_child("Ethernet_Update");
    Add_Text(root, "Version", "1000");
    Add_Text(root, "Title", "Kelvaro - CFQ4410 Ethernet Update");
    Add_Text(root, "IP_Address_Dev", job.ip_address);
    Add_Text(root, "Application_Port", "5000");
    Add_Text(root, "Boot_Port", "2008");
    Add_Text(root, "Boot_Port_Sec", "2007");
    Add_Text(root, "Address_Protection", "0x78000");
    Add_Text(root.append_child("Protections"), "Protection", "0x23A");
    auto operations = root.append_child("Operations");
    // The firmware operation is left out only for configuration alone, and the banks are left out
    // only for firmware alone.
    if (job.option_index != kUpdate_Configuration) Add_Operation(operations, Operation_Kind::Firmware, job);
    if (job.option_index != kUpdate_Firmware) {
        Add_Operation(operations, Operation_Kind::Bank1, job);
        Add_Operation(operations, Operation_Kind::Bank2, job);
    }
}

void Compile_XML_Parameter(const TUpdate_Job& job, const std::filesystem::path& file)
{
    pugi::xml_document doc;
    Build_Update_Job(job, doc);
    // Nothing is saved when building throws.
    Save_Xml_File(doc, file);
}

}  // namespace cfq
