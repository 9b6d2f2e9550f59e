/*
 * Converts TParGen to and from ParGen.xml with pugixml and checks its address fields. Reading and
 * writing use the same element-name tables in the same order, so a saved file reads back field for
 * field. The texts are stored as typed; only Controllo_Dati judges their values as numbers.
 */
#include "core/settings/pargen.h"

#include "core/messages/message_numbers.h"
#include "core/shell/text_rules.h"
#include "core/shell/version.h"
#include "core/shell/xml_file.h"

#include <pugixml.hpp>

#include <system_error>

namespace cfq {

TParGen::TParGen()
{
    // Each default is stored as decimal text, for example "192", the same way a typed value would
    // be held.
    for (int f = 0; f < kParGen_Address_Fields; ++f)
        Address[static_cast<std::size_t>(f)] = std::to_string(kParGen_Address_Defaults[static_cast<std::size_t>(f)]);
}

TParGen Read_ParGen_File(const std::filesystem::path& file)
{
    TParGen settings;
    std::error_code ec;
    // A missing file, or an error while testing whether it exists, gives the defaults without
    // reading anything.
    if (!std::filesystem::exists(file, ec)) return settings;

    pugi::xml_document doc;
    Load_Xml_File(doc, file, false, true);
    const pugi::xml_node root = First_Node(doc);

    for (std::size_t f = 0; f < settings.Address.size(); ++f)
        settings.Address[f] = Child_Text(root, kParGen_Address_Elements[f], settings.Address[f]);
    // Only the exact text "1" enables the gateway; any other text, or a missing element, leaves it
    // disabled.
    settings.Gateway_Enabled = Child_Text(root, kParGen_Gateway_Element, "0") == "1";
    settings.Station_Name = Child_Text(root, kParGen_Name_Element, settings.Station_Name);
    const pugi::xml_node rate = Child(root, kParGen_Baudrate_Element);
    // A present element whose text is not an integer gives index 9. The range against
    // kCAN_Baudrate_Items is not checked here.
    if (rate) settings.Baudrate_Index = Str_To_Int_Def(rate.child_value(), kParGen_Default_Baudrate_Index);
    return settings;
}

namespace {

void Build_Document(pugi::xml_document& doc, const TParGen& settings)
{
    pugi::xml_node root = doc.append_child(kParGen_Root);
    // The version comment is appended to the document after the root element, as its sibling and
    // not inside it.
    doc.append_child(pugi::node_comment).set_value(kSoftwareVersionComment);
    auto add = [&root](const char* name, const std::string& value) {
        root.append_child(name).append_child(pugi::node_pcdata).set_value(value.c_str());
    };
    for (std::size_t f = 0; f < settings.Address.size(); ++f) add(kParGen_Address_Elements[f], settings.Address[f]);
    add(kParGen_Gateway_Element, settings.Gateway_Enabled ? "1" : "0");
    add(kParGen_Name_Element, settings.Station_Name);
    add(kParGen_Baudrate_Element, std::to_string(settings.Baudrate_Index));
}

}  // namespace

std::string Converter_IP_Text(const TParGen& settings)
{
    return settings.Address[0] + "." + settings.Address[1] + "." + settings.Address[2] + "." + settings.Address[3];
}

std::string ParGen_Xml_Text(const TParGen& settings)
{
    pugi::xml_document doc;
    Build_Document(doc, settings);
    return Xml_To_String(doc);
}

void Write_ParGen_File(const std::filesystem::path& file, const TParGen& settings)
{
    pugi::xml_document doc;
    Build_Document(doc, settings);
    Save_Xml_File(doc, file);
}

namespace {

// The message of each address field that is not an integer 0..255.
constexpr std::array<int, kParGen_Address_Fields> kAddress_Errors = {
    msg::kParGen_IP1_Error, msg::kParGen_IP2_Error, msg::kParGen_IP3_Error, msg::kParGen_IP4_Error,
    msg::kParGen_SM1_Error, msg::kParGen_SM2_Error, msg::kParGen_SM3_Error, msg::kParGen_SM4_Error,
    msg::kParGen_GW1_Error, msg::kParGen_GW2_Error, msg::kParGen_GW3_Error, msg::kParGen_GW4_Error};

}  // namespace

TParGen_Check Controllo_Dati(const TParGen& settings)
{
    // Without the gateway the loop stops at field 8, so only the IP and mask fields 0..7 are
    // checked. Text that is not an integer reads as -1 and fails. For example, "256" in field 5
    // returns {false, 5, kParGen_SM2_Error}.
    const int last = settings.Gateway_Enabled ? kParGen_Address_Fields : kParGen_GAT_First;
    for (int f = 0; f < last; ++f) {
        const int value = Str_To_Int_Def(settings.Address[static_cast<std::size_t>(f)], -1);
        if (value < 0 || value > 255) return {false, f, kAddress_Errors[static_cast<std::size_t>(f)]};
    }
    return {};
}

}  // namespace cfq
