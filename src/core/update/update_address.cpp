/*
 * Gathers a project's update addresses: the address remembered in Update_Address.xml, the
 * converter address from ParGen.xml and the factory default. It also writes the remembered address
 * and checks that the firmware image an update would send is present. Each address that is read
 * goes through a strict IPv4 check, and a read failure leaves only that address empty.
 */
#include "core/update/update_address.h"

#include "core/messages/message_numbers.h"
#include "core/settings/pargen.h"
#include "core/shell/text_rules.h"
#include "core/shell/xml_file.h"
#include "core/update/update_job.h"

#include <pugixml.hpp>

#include <system_error>

namespace cfq {

namespace {

constexpr const char* kRoot = "Update_Address";
constexpr const char* kAttribute = "IP_Address";

// Text that is not a strict dotted IPv4 address is treated as none.
std::string Address_Or_Empty(const std::string& text) { return Is_Strict_IPv4_Text(text) ? text : std::string(); }

}  // namespace

TAddress_Source TUpdate_Addresses::Proposed_Source() const
{
    // The converter address is never proposed here; it is only offered as a source.
    return last_used.empty() ? TAddress_Source::Factory : TAddress_Source::Last_Used;
}

const std::string& TUpdate_Addresses::Address(TAddress_Source source) const
{
    switch (source) {
    case TAddress_Source::Last_Used: return last_used;
    case TAddress_Source::Project_Converter: return converter;
    case TAddress_Source::Factory: return factory;
    }
    return factory;
}

std::optional<TAddress_Source> TUpdate_Addresses::Source_Of(std::string_view address) const
{
    // Sources are checked in this order and the first match wins when two hold the same address.
    // Empty entries are skipped, so an empty text never gets a source.
    for (const auto source : {TAddress_Source::Last_Used, TAddress_Source::Project_Converter, TAddress_Source::Factory})
        if (!Address(source).empty() && Address(source) == address) return source;
    return std::nullopt;
}

int Address_Source_Message(TAddress_Source source)
{
    switch (source) {
    case TAddress_Source::Last_Used: return msg::kBoot_Source_Last_Used;
    case TAddress_Source::Project_Converter: return msg::kBoot_Source_Converter;
    case TAddress_Source::Factory: return msg::kBoot_Source_Factory;
    }
    return msg::kBoot_Source_Factory;
}

TUpdate_Addresses Read_Update_Addresses(const std::filesystem::path& project_folder)
{
    TUpdate_Addresses a;
    try {
        pugi::xml_document doc;
        const auto file = project_folder / kUpdate_Address_File_Name;
        std::error_code ec;
        // A missing file, or an error while checking for it, leaves last_used empty without an
        // exception.
        if (std::filesystem::exists(file, ec)) {
            Load_Xml_File(doc, file);
            a.last_used = Address_Or_Empty(doc.child(kRoot).attribute(kAttribute).value());
        }
    } catch (const std::exception&) {
        // A damaged file remembers nothing; the next update replaces it.
    }
    // A separate try means a failure in one file does not lose the address read from the other.
    try {
        const TParGen settings = Read_ParGen_File(project_folder / "ParGen.xml");
        a.converter = Address_Or_Empty(Converter_IP_Text(settings));
    } catch (const std::exception&) {
        // An unreadable ParGen.xml is the communication step's to report.
    }
    return a;
}

void Remember_Update_Address(const std::filesystem::path& project_folder, const std::string& address)
{
    pugi::xml_document doc;
    // The file is rebuilt from scratch with one element and one attribute, replacing any earlier
    // content.
    doc.append_child(kRoot).append_attribute(kAttribute).set_value(address.c_str());
    Save_Xml_File(doc, project_folder / kUpdate_Address_File_Name);
}

std::optional<std::filesystem::path> Missing_Firmware_Image(const TApp_State& state, int option_index)
{
    // A configuration-only update sends no firmware, so nothing needs to be present.
    if (option_index == kUpdate_Configuration) return std::nullopt;
    const auto image = state.Master_Folder / kFirmware_Image_Name;
    std::error_code ec;
    // A folder, or a path that cannot be checked, counts as missing.
    if (std::filesystem::is_regular_file(image, ec)) return std::nullopt;
    return image;
}

}  // namespace cfq
