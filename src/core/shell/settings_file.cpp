/*
 * Reads the application settings XML into TApp_State and writes them back, with one group element
 * per settings area and item elements holding text below it. Read_Settings first resets every
 * field to its default, so a missing file, a damaged file or a missing item leaves defaults in
 * place. Items are then read one by one. Save_Setting builds a fresh document from the state and
 * sets the old file aside only when it cannot be read. Window places have their own pair of
 * helpers for reading and writing.
 */
#include "core/shell/settings_file.h"

#include "core/messages/message_numbers.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"
#include "core/shell/text_rules.h"
#include "core/shell/xml_file.h"

#include <system_error>

namespace cfq {

namespace {

pugi::xml_node Group_Item(const pugi::xml_node& root, const char* group, const char* item)
{
    return Child(Child(root, group), item);
}

std::string Item_Text(const pugi::xml_node& root, const char* group, const char* item, const char* def)
{
    const auto node = Group_Item(root, group, item);
    // A missing group or item gives def. An item that is present but empty gives "" and not def.
    return node ? std::string(node.child_value()) : std::string(def);
}

bool Item_Flag(const pugi::xml_node& root, const char* item)
{
    const auto node = Group_Item(root, "lastinternet", item);
    // Only the exact text "1" reads as true. "true", " 1" and a missing item all give false.
    return node && std::string_view(node.child_value()) == "1";
}

void Add_Item(pugi::xml_node group, const char* item, const std::string& text)
{
    group.append_child(item).text().set(text.c_str());
}

// Window places: group "lastwindows", one element per window (named after
// it) with the texts "left", "top", "width" and "height". A window whose
// values are missing or unreadable has no stored place.
constexpr const char* kWindows_Group = "lastwindows";

void Read_Window_Places(const pugi::xml_node& root, TApp_State& state)
{
    // Places are rebuilt from the file alone, so a window absent from the file has no place after
    // reading.
    state.Window_Places.clear();
    for (const auto window : Child(root, kWindows_Group).children()) {
        // The element name is the window's key in the map. Text and comment nodes between the
        // elements are skipped.
        if (window.type() != pugi::node_element) continue;
        int values[4] = {};
        bool complete = true;
        int k = 0;
        for (const char* item : {"left", "top", "width", "height"}) {
            const auto node = Child(window, item);
            // A missing item and unparsable text both mark the window incomplete. k advances in
            // either case, so each value lands in its own slot.
            const auto value = node ? Parse_Int_Text(node.child_value()) : std::nullopt;
            if (!value)
                complete = false;
            else
                values[k] = *value;
            ++k;
        }
        // Width and height must be positive, so left -8, top 0, width 800, height 0 is dropped.
        // Negative left and top values are kept.
        if (complete && values[2] > 0 && values[3] > 0)
            state.Window_Places[window.name()] = TWindow_Place{values[0], values[1], values[2], values[3]};
    }
}

void Add_Window_Places(pugi::xml_node root, const TApp_State& state)
{
    // With no places the group is left out, which reads back as an empty map.
    if (state.Window_Places.empty()) return;
    auto group = root.append_child(kWindows_Group);
    for (const auto& [name, place] : state.Window_Places) {
        auto window = group.append_child(name.c_str());
        Add_Item(window, "left", std::to_string(place.left));
        Add_Item(window, "top", std::to_string(place.top));
        Add_Item(window, "width", std::to_string(place.width));
        Add_Item(window, "height", std::to_string(place.height));
    }
}

}  // namespace

bool Read_Settings(TApp_State& state, const std::filesystem::path& file)
{
    // Defaults come first, so each return below leaves a complete state.
    state.Project_Name.clear();
    state.Project_Folder.clear();
    state.Last_IP_Address = kDefaultDeviceAddress;
    state.Language_Name = "English";
    state.Enable_Internet = state.Enable_Update = false;
    state.Jump_Field_Tables = state.Double_Click_Auto_Size = false;
    state.Window_Places.clear();

    std::error_code ec;
    // A dangling link counts as present. An error from symlink_status makes exists false, so the
    // file is read as missing.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return true;
    pugi::xml_document doc;
    try {
        Load_Xml_File(doc, file);
    } catch (const Xml_Error& e) {
        // Read like a missing file; the user is told, and the file is kept
        // as <name>.bak before the settings are next saved over it.
        const std::string what = e.unreadable()
                                     ? e.parser_message()
                                     : e.parser_message() + " (at offset " + std::to_string(e.offset()) + ")";
        state.Start_Notices.push_back(
            {msg::kSettings_File_Damaged, {Utf8_From_Path(file), what, Utf8_From_Path(Backup_Path(file))}});
        return false;
    }
    const auto root = First_Node(doc);
    // The default is empty, meaning no project is remembered.
    state.Project_Name = Item_Text(root, "lastproj", "projectname", "");
    state.Last_IP_Address = Item_Text(root, "lastipadd", "ipaddress", kDefaultDeviceAddress);
    state.Language_Name = Item_Text(root, "lastlang", "language", "English");
    state.Enable_Internet = Item_Flag(root, "enable_internet");
    state.Enable_Update = Item_Flag(root, "enable_update");
    state.Jump_Field_Tables = Item_Flag(root, "enable_jump_field_tables");
    state.Double_Click_Auto_Size = Item_Flag(root, "Double_Click_Auto_Size");
    Read_Window_Places(root, state);
    return true;
}

void Save_Setting(const TApp_State& state, const std::filesystem::path& file)
{
    pugi::xml_document doc;
    auto root = doc.append_child("Conf_Settings");
    Add_Item(root.append_child("lastproj"), "projectname", state.Project_Name);
    Add_Item(root.append_child("lastipadd"), "ipaddress", state.Last_IP_Address);
    Add_Item(root.append_child("lastlang"), "language", state.Language_Name);
    auto internet = root.append_child("lastinternet");
    Add_Item(internet, "enable_internet", state.Enable_Internet ? "1" : "0");
    Add_Item(internet, "enable_update", state.Enable_Update ? "1" : "0");
    Add_Item(internet, "enable_jump_field_tables", state.Jump_Field_Tables ? "1" : "0");
    Add_Item(internet, "Double_Click_Auto_Size", state.Double_Click_Auto_Size ? "1" : "0");
    Add_Window_Places(root, state);
    // A file that cannot be read is set aside before the new one is written, as the notice from
    // Read_Settings announced.
    Keep_Damaged_Xml(file);
    Save_Xml_File(doc, file);
}

}  // namespace cfq
