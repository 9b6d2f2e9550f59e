/*
 * Writes and reads the network file with pugixml. PROFINET_Network_Xml turns each device into a
 * Device element, with Slots, Subslots and Parameters nested below it, every value held as
 * attribute text. Load_PROFINET_Network_Project parses the file and hands each Device element to
 * one TNetwork_Reader. The reader decodes the project's copy of the description, builds the device
 * and lays the stored choices over it by position. A mismatch becomes a loss and the rest is still
 * read, while an unreadable number stops the whole reading. Read_Stored_Network returns the
 * attributes as they stand, without building any device.
 */
#include "core/network/network_file.h"

#include "core/messages/message_numbers.h"
#include "core/messages/message_text.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"
#include "core/shell/text_rules.h"
#include "core/shell/version.h"
#include "core/shell/xml_file.h"

#include <pugixml.hpp>

#include <algorithm>

#include <system_error>

namespace cfq::network {

namespace {

// ---- writing ------------------------------------------------------------------

void Put(pugi::xml_node& node, const char* name, const std::string& value)
{
    // append_attribute adds a new attribute on every call, so each name must be written only once
    // per element, or it appears twice.
    node.append_attribute(name).set_value(value.c_str());
}
// Numbers are stored as decimal text, with a minus sign when negative, as Required later expects.
void Put(pugi::xml_node& node, const char* name, long long value) { Put(node, name, std::to_string(value)); }
// The reader compares with "Y", so any other text in the file reads back as false.
void Put_Flag(pugi::xml_node& node, const char* name, bool value) { Put(node, name, value ? "Y" : "N"); }

void Write_Subslot(pugi::xml_node& parent, const TPROFINET_Subslot& subslot)
{
    // When no submodule is chosen, its fields are written as empty or zero, so the element has the
    // same attributes either way.
    auto e = parent.append_child("Subslot");
    const auto* sub = subslot.Selected_SubModule;
    Put(e, "SubslotNumber", subslot.SubslotNum);
    Put(e, "Submodule_ID", sub ? sub->ID : std::string());
    Put(e, "Submodule_IdentNumber", sub ? sub->IdentNumber : 0);
    Put(e, "Submodule_LenIN", sub ? sub->DataLenIn : 0);
    Put(e, "Submodule_LenOUT", sub ? sub->DataLenOut : 0);
    Put(e, "API", sub ? sub->API : 0);
    // Written as "true"/"false", not Y/N; TNetwork_Reader never reads it back, so it reaches only
    // the stored-attribute readers.
    Put(e, "ParameterizationDisallowed", std::string(sub && sub->ParameterizationDisallowed ? "true" : "false"));
    Put(e, "StartAddIn", subslot.StartAddIn);
    Put(e, "QuantityIn", subslot.QuantityIn);
    Put(e, "StartAddOut", subslot.StartAddOut);
    Put(e, "QuantityOut", subslot.QuantityOut);
    Put_Flag(e, "Status", subslot.Status);
    Put_Flag(e, "Word_Pos", subslot.Word_Pos);
    Put(e, "Mnemonic", subslot.Mnemonic);
    // A subslot without groups gets no Parameters element; on reading, a missing Parameters child
    // leaves the built groups untouched.
    if (subslot.ParametersList.empty()) return;
    auto groups = e.append_child("Parameters");
    for (const auto& group : subslot.ParametersList) {
        auto g = groups.append_child("ParamGroup");
        Put(g, "GroupName", group.GroupName);
        Put(g, "Index", group.Ind);
        Put(g, "DataConst", group.DataConst);
        Put(g, "DataByteOffset", group.DataByteOffset);
        Put(g, "Length", group.Length);
        for (const auto& param : group.Parameters_List) {
            auto p = g.append_child("Param");
            Put(p, "Value", param.Value);
            Put(p, "Mnemonic", param.Mnemonic);
            Put(p, "ByteOffset", param.ByteOffset);
            Put(p, "BitOffset", param.BitOffset);
            Put(p, "BitLength", param.BitLength);
            Put(p, "Name", param.Name);
            Put(p, "Length", param.Length);
            Put(p, "DataType", param.DataType);
            Put(p, "DefaultValue", param.DefaultValue);
            Put(p, "AllowedValues", param.AllowedValues);  // for the compile's check of the value
        }
    }
}

void Write_Device(pugi::xml_node& network, const TPROFINET_Device& device)
{
    auto e = network.append_child("Device");
    Put(e, "GSDML_FileName", device.GSDML_FileName());
    Put(e, "NameOfStation", device.NameOfStation);
    Put(e, "DeviceName", device.DeviceName);
    Put(e, "DeviceCategoryRef", device.DeviceCategoryRef);
    Put(e, "IPAddress", device.IPAddress);
    // Reading sets the flag only for exactly "1".
    Put(e, "NewSessionSPI", std::string(device.NewSessionSPI ? "1" : "0"));
    Put(e, "UpdateTime", device.UpdateTime);
    Put(e, "SendClock", device.SendClock);
    Put(e, "ReductionRadio", device.ReductionRadio);
    Put(e, "AnswerTime", device.AnswerTime);
    // The access point's ID finds it again where name and category do not
    // tell two access points apart; readers that do not know it ignore it.
    Put(e, "DAP_ID", device.DAP_ID);
    // A device without slots gets no Slots element, and reading then keeps every slot as the
    // description builds it.
    if (device.SlotList.empty()) return;
    auto slots = e.append_child("Slots");
    for (const auto& slot : device.SlotList) {
        auto s = slots.append_child("Slot");
        Put(s, "Module_ID", slot.Selected_Module ? slot.Selected_Module->ID : std::string());
        Put(s, "ModuleIdentNumber", slot.Selected_Module ? slot.Selected_Module->ModuleIdentNumber : 0);
        Put(s, "SlotNumber", slot.SlotNum);
        // A slot without a module keeps only its three attributes, with an empty Module_ID, which
        // reading turns back into "no module".
        if (!slot.Selected_Module || slot.SubSlotList.empty()) continue;
        auto subslots = s.append_child("Subslots");
        for (const auto& subslot : slot.SubSlotList) Write_Subslot(subslots, subslot);
    }
}

// ---- reading ------------------------------------------------------------------

// Stops the reading: the place and what is wrong there.
struct Read_Stop {
    std::string text;
};

// Only element children are counted, so comments or text between elements never shift the
// positions that reading pairs by. A null node gives an empty list.
std::vector<pugi::xml_node> Elements(const pugi::xml_node& node)
{
    std::vector<pugi::xml_node> out;
    for (const auto child : node.children())
        if (child.type() == pugi::node_element) out.push_back(child);
    return out;
}

// For example, 5 stored and 4 rebuilt gives "5, 4": the file's count first.
std::string Count_Pair(std::size_t stored, std::size_t now)
{
    return std::to_string(stored) + ", " + std::to_string(now);
}

// One reader serves the whole file. Read_Device resets the per-device fields, and Place and Who
// report on the device last read, which the loader uses for that device's warnings.
class TNetwork_Reader {
public:
    TNetwork_Reader(const std::filesystem::path& gsdml_folder, const TMessage_Catalog& catalog,
                    TNetwork_Load_Result& result)
        : folder_(gsdml_folder), catalog_(catalog), result_(result)
    {
    }

    // The device of element `e` at file position `position`; null when it is
    // left out (a loss says why).
    std::unique_ptr<TPROFINET_Device> Read_Device(const pugi::xml_node& e, int position)
    {
        // These are set before any Lose call, so every loss of this device names it.
        position_ = position;
        file_name_ = e.attribute("GSDML_FileName").value();
        device_name_ = e.attribute("DeviceName").value();

        const auto name_path = Path_From_Utf8(file_name_);
        std::error_code ec;
        // An empty name, a name with a directory part, or anything that is not a regular file
        // inside the folder counts as no copy. Errors of the check land in ec and read as false.
        if (file_name_.empty() || name_path.has_parent_path() ||
            !std::filesystem::is_regular_file(folder_ / name_path, ec)) {
            Lose(-1, -1, msg::kNet_Loss_No_Copy, file_name_);
            return nullptr;
        }
        auto gsdml = std::make_unique<gsdml::TGSDML>();
        std::string failure;
        try {
            // Decode_GSDML takes the folder as text ending in the separator, with the file name
            // passed separately.
            const std::string folder =
                Utf8_From_Path(folder_) + static_cast<char>(std::filesystem::path::preferred_separator);
            if (!gsdml->Decode_GSDML(folder, file_name_)) failure = gsdml->Decode_Failure();
        } catch (const Xml_Error& error) {
            failure = error.what();
        }
        // A decode that reports no failure but yields no access point list is also refused. The
        // detail then ends with an empty reason after the file name.
        if (!failure.empty() || !gsdml->ProfileBody.ApplicationProcess.DeviceAccessPointList) {
            Lose(-1, -1, msg::kNet_Loss_Not_Decoded, file_name_ + ": " + failure);
            return nullptr;
        }

        // Attributes the element lacks read as empty text here, DAP_ID included.
        auto device = Build_PROFINET_Device(std::move(gsdml), device_name_, e.attribute("DeviceCategoryRef").value(),
                                            e.attribute("DAP_ID").value());

        device->NameOfStation = e.attribute("NameOfStation").value();
        device->IPAddress = e.attribute("IPAddress").value();
        device->NewSessionSPI = std::string_view(e.attribute("NewSessionSPI").value()) == "1";
        // Unlike a loss, a missing or non-numeric timing value throws Read_Stop, which ends the
        // reading of the whole file.
        device->UpdateTime = Required(e, "UpdateTime", -1, -1);
        device->SendClock = Required(e, "SendClock", -1, -1);
        device->ReductionRadio = Required(e, "ReductionRadio", -1, -1);
        device->AnswerTime = Required(e, "AnswerTime", -1, -1);

        // Set only while the slots are overlaid, so that Overlay_Subslots can attach warnings to
        // this device.
        device_ = device.get();
        if (const auto slots = Child(e, "Slots")) Overlay_Slots(*device, Elements(slots));
        device_ = nullptr;
        // Done after the overlay, so stored indices outside the ranges the rebuilt device offers
        // are reset to 0.
        Clamp_Timing(*device);
        return device;
    }

    std::string Place(int slot, int subslot) const
    {
        // Levels given as -1 are left out, so Place(-1, -1) names the device alone and Place(3,
        // -1) adds the slot text and "3".
        std::string text = catalog_.Message(msg::kNet_Where_Device) + std::to_string(position_);
        if (slot >= 0) text += catalog_.Message(msg::kNet_Where_Slot) + std::to_string(slot);
        if (subslot >= 0) text += catalog_.Message(msg::kNet_Where_Subslot) + std::to_string(subslot);
        return text;
    }

    // " (device name, file name)" of the device being read.
    std::string Who() const
    {
        std::string who = device_name_;
        // Name "IO1" and file "a.xml" give " (IO1, a.xml)". The file alone gives " (a.xml)", and
        // neither gives an empty text.
        if (!file_name_.empty()) who += who.empty() ? file_name_ : ", " + file_name_;
        return who.empty() ? who : " (" + who + ")";
    }

private:
    int Required(const pugi::xml_node& e, const char* name, int slot, int subslot) const
    {
        const auto attribute = e.attribute(name);
        const auto value = attribute ? Parse_Int_Text(attribute.value()) : std::nullopt;
        // A missing attribute and text Parse_Int_Text cannot read both stop the reading, naming
        // the place and the attribute.
        if (!value) throw Read_Stop{Place(slot, subslot) + ": " + catalog_.Message(msg::kNet_Not_A_Number) + name};
        return *value;
    }

    void Lose(int slot, int subslot, int reason, const std::string& detail)
    {
        TNetwork_Loss loss;
        loss.Device = position_;
        loss.GSDML_FileName = file_name_;
        loss.DeviceName = device_name_;
        loss.SlotNum = slot;
        loss.SubslotNum = subslot;
        // The text is the place, the device, the catalog's reason and the detail, joined in that
        // order.
        loss.Text = Place(slot, subslot) + Who() + ": " + catalog_.Message(reason) + detail;
        result_.Losses.push_back(std::move(loss));
    }

    void Overlay_Slots(TPROFINET_Device& device, const std::vector<pugi::xml_node>& stored)
    {
        // Slots are paired by position, so the counts must match exactly. On a mismatch every slot
        // keeps its built module, and one loss covers all of them. An empty Slots element with
        // rebuilt slots is dropped without any loss.
        if (stored.size() != device.SlotList.size()) {
            if (!stored.empty())
                Lose(-1, -1, msg::kNet_Loss_Slot_Count, Count_Pair(stored.size(), device.SlotList.size()));
            return;
        }
        for (std::size_t i = 0; i < stored.size(); ++i) {
            auto& slot = device.SlotList[i];
            const std::string module_id = stored[i].attribute("Module_ID").value();
            // A fixed choice whose description gives no ID is written with an
            // empty ID too: that is the fixed choice, not "no module".
            const bool fixed_without_id = slot.Fixed && slot.Selected_Module && slot.Selected_Module->ID.empty();
            if (module_id.empty() && !fixed_without_id) {
                slot.Select_Module(nullptr);
                continue;
            }
            const TPROFINET_Module* module = nullptr;
            // The first offered module with that ID is taken.
            for (const auto* offered : slot.ModulesList)
                if (offered->ID == module_id) {
                    module = offered;
                    break;
                }
            if (!module) {
                // The stored subslots belong to that module: none of them is
                // laid over the default module the slot keeps.
                Lose(slot.SlotNum, -1, msg::kNet_Loss_Module, module_id);
                continue;
            }
            slot.Select_Module(module);
            // The module is selected before the subslots are read, so the stored subslots are laid
            // over the slot's subslot list as it is after that selection.
            if (const auto subslots = Child(stored[i], "Subslots")) Overlay_Subslots(slot, Elements(subslots));
        }
    }

    void Overlay_Subslots(TPROFINET_Slot& slot, const std::vector<pugi::xml_node>& stored)
    {
        // With equal counts the pairing is by position, and subslot numbers are not compared.
        if (stored.size() == slot.SubSlotList.size()) {
            for (std::size_t j = 0; j < stored.size(); ++j) Overlay_Subslot(slot, slot.SubSlotList[j], stored[j]);
            return;
        }
        // Another count (a file written when a description's subslot list
        // was read short): each stored subslot goes onto the rebuilt subslot
        // of its number; rebuilt subslots the file lacks keep their defaults.
        std::vector<std::pair<TPROFINET_Subslot*, const pugi::xml_node*>> pairs;
        // Every stored subslot is matched before any is overlaid, so one stored number that is
        // absent or unreadable drops the whole slot's subslots, leaving none half-applied. If two
        // subslots share a number, the last one wins.
        for (const auto& e : stored) {
            const auto number = Parse_Int_Text(e.attribute("SubslotNumber").value());
            TPROFINET_Subslot* match = nullptr;
            for (auto& subslot : slot.SubSlotList)
                if (number && subslot.SubslotNum == *number) match = &subslot;
            if (!match) {
                Lose(slot.SlotNum, -1, msg::kNet_Loss_Subslot_Count,
                     Count_Pair(stored.size(), slot.SubSlotList.size()));
                return;
            }
            pairs.emplace_back(match, &e);
        }
        for (const auto& [subslot, e] : pairs) Overlay_Subslot(slot, *subslot, *e);
        // For example, stored numbers 1 and 2 against rebuilt 1, 2 and 3 overlay 1 and 2 and then
        // report "3" as added.
        std::string added;
        for (const auto& subslot : slot.SubSlotList)
            if (std::none_of(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == &subslot; }))
                added += (added.empty() ? "" : ", ") + std::to_string(subslot.SubslotNum);
        // Outside Read_Device, device_ is null and the warning is skipped.
        if (!added.empty() && device_)
            device_->Warn(msg::kNet_Subslots_Added, std::to_string(slot.SlotNum) + ": " + added);
    }

    void Overlay_Subslot(TPROFINET_Slot& slot, TPROFINET_Subslot& subslot, const pugi::xml_node& e)
    {
        const std::string submodule_id = e.attribute("Submodule_ID").value();
        bool values_belong_here = true;
        const bool fixed_without_id =
            subslot.Fixed && subslot.Selected_SubModule && subslot.Selected_SubModule->ID.empty();
        if (submodule_id.empty() && !fixed_without_id) {
            subslot.Select_Submodule(nullptr);
        } else {
            const TPROFINET_Submodule* submodule = nullptr;
            for (const auto* offered : subslot.SubmodulesList)
                if (offered->ID == submodule_id) {
                    submodule = offered;
                    break;
                }
            if (submodule) {
                subslot.Select_Submodule(submodule);
            } else {
                // The subslot's own flags and mnemonic still apply; the
                // parameter values were those of the stored submodule.
                Lose(slot.SlotNum, subslot.SubslotNum, msg::kNet_Loss_Submodule, submodule_id);
                values_belong_here = false;
            }
        }
        // With no submodule, the stored addresses, flags and values are ignored. After an unknown
        // ID the built submodule stays selected and still takes the addresses and flags.
        if (!subslot.Selected_SubModule) return;
        // A bad number here also stops the reading of the whole file, not just this subslot.
        subslot.StartAddIn = Required(e, "StartAddIn", slot.SlotNum, subslot.SubslotNum);
        subslot.QuantityIn = Required(e, "QuantityIn", slot.SlotNum, subslot.SubslotNum);
        subslot.StartAddOut = Required(e, "StartAddOut", slot.SlotNum, subslot.SubslotNum);
        subslot.QuantityOut = Required(e, "QuantityOut", slot.SlotNum, subslot.SubslotNum);
        subslot.Status = std::string_view(e.attribute("Status").value()) == "Y";
        subslot.Word_Pos = std::string_view(e.attribute("Word_Pos").value()) == "Y";
        subslot.Mnemonic = e.attribute("Mnemonic").value();
        // Values stored for an unknown submodule are never laid over the submodule the subslot
        // kept.
        if (values_belong_here)
            if (const auto groups = Child(e, "Parameters")) Overlay_Groups(slot, subslot, Elements(groups));
    }

    void Overlay_Groups(const TPROFINET_Slot& slot, TPROFINET_Subslot& subslot,
                        const std::vector<pugi::xml_node>& stored)
    {
        // Groups are paired by position. A count mismatch keeps every built group and gives one
        // loss, and an empty Parameters element gives none.
        if (stored.size() != subslot.ParametersList.size()) {
            if (!stored.empty())
                Lose(slot.SlotNum, subslot.SubslotNum, msg::kNet_Loss_Group_Count,
                     Count_Pair(stored.size(), subslot.ParametersList.size()));
            return;
        }
        for (std::size_t k = 0; k < stored.size(); ++k) {
            auto& group = subslot.ParametersList[k];
            // Every element child counts as a parameter, whatever its name.
            const auto params = Elements(stored[k]);
            // A group whose parameter count differs is lost alone, and the other groups are still
            // overlaid.
            if (params.size() != group.Parameters_List.size()) {
                Lose(slot.SlotNum, subslot.SubslotNum, msg::kNet_Loss_Param_Count,
                     group.GroupName + ", " + Count_Pair(params.size(), group.Parameters_List.size()));
                continue;
            }
            for (std::size_t m = 0; m < params.size(); ++m) {
                // Only Value and Mnemonic come from the file; names, offsets and types stay as the
                // description builds them.
                group.Parameters_List[m].Value = params[m].attribute("Value").value();
                group.Parameters_List[m].Mnemonic = params[m].attribute("Mnemonic").value();
            }
        }
    }

    static void Clamp_Timing(TPROFINET_Device& device)
    {
        const auto offered = static_cast<int>(device.UpdateTimeVal.size());
        // UpdateTime is an index into UpdateTimeVal. For example, with 4 times offered a stored 7
        // is warned about and becomes 0. With none offered, only 0 is kept.
        if (offered > 0 ? device.UpdateTime < 0 || device.UpdateTime >= offered : device.UpdateTime != 0) {
            device.Warn(msg::kNet_Update_Time_Clamped, std::to_string(device.UpdateTime));
            device.UpdateTime = 0;
        }
        // AnswerTime must index one of the kAnswer_Time_Count factors; anything else becomes 0,
        // with a warning naming the stored value.
        if (device.AnswerTime < 0 || device.AnswerTime >= kAnswer_Time_Count) {
            device.Warn(msg::kNet_Answer_Time_Clamped, std::to_string(device.AnswerTime));
            device.AnswerTime = 0;
        }
    }

    std::filesystem::path folder_;
    const TMessage_Catalog& catalog_;
    TNetwork_Load_Result& result_;
    // The position of the current Device element, from 1, used by Place and by every loss.
    int position_ = 0;
    // Non-null only while Read_Device overlays slots.
    TPROFINET_Device* device_ = nullptr;  // the device being read
    std::string file_name_;
    std::string device_name_;
};

}  // namespace

std::string PROFINET_Network_Xml(const TPROFINET_Device_List& devices)
{
    pugi::xml_document doc;
    auto root = doc.append_child("PROFINET_Master_Network");
    auto network = root.append_child("Network");
    for (const auto& device : devices) Write_Device(network, *device);
    // The version comment is appended to the document after the root element, outside it.
    doc.append_child(pugi::node_comment).set_value(kSoftwareVersionComment);
    return Xml_To_String(doc);
}

void Save_PROFINET_Network_Project(const std::filesystem::path& network_file, const TPROFINET_Device_List& devices)
{
    // The text is built whole before Write_File_Atomic writes it.
    Write_File_Atomic(network_file, PROFINET_Network_Xml(devices));
}

void Save_PROFINET_Network_Over(const std::filesystem::path& network_file, const TPROFINET_Device_List& devices,
                                const TNetwork_Load_Result& result)
{
    std::error_code ec;
    // A backup is kept only when reading left data behind and a file is there to keep. An error in
    // the existence check counts as no file.
    if (Read_Left_Data_Behind(result) && std::filesystem::exists(network_file, ec)) Keep_Backup(network_file);
    Save_PROFINET_Network_Project(network_file, devices);
}

TNetwork_Load_Result Load_PROFINET_Network_Project(const std::filesystem::path& network_file,
                                                   const std::filesystem::path& gsdml_folder,
                                                   const TMessage_Catalog& catalog)
{
    TNetwork_Load_Result result;
    std::error_code ec;
    // No file gives an empty result that is still Complete.
    if (!std::filesystem::exists(network_file, ec)) return result;
    // The lambda moves result out, so each use must return its value at once. The devices already
    // read go out with it.
    const auto stop = [&](const std::string& what) {
        result.Complete = false;
        result.Error = catalog.Message(msg::kNet_Read_Error) + Utf8_From_Path(network_file) + " - " + what;
        return std::move(result);  // every use returns it at once
    };
    pugi::xml_document doc;
    try {
        Load_Xml_File(doc, network_file);
    } catch (const Xml_Error& error) {
        return stop(error.what());
    }
    const auto root = doc.child("PROFINET_Master_Network");
    if (!root) return stop(catalog.Message(msg::kNet_Missing_Element) + "PROFINET_Master_Network");
    const auto network = Child(root, "Network");
    if (!network) return stop(catalog.Message(msg::kNet_Missing_Element) + "Network");

    TNetwork_Reader reader(gsdml_folder, catalog, result);
    int position = 0;
    // The count includes devices dropped whole, so positions and losses match the element's place
    // in the file.
    for (const auto& e : Elements(network)) {
        // Each device is rebuilt whole from its description: a file of
        // thousands would take memory without bound.
        if (++position > kMax_Devices_Read)
            return stop(
                Fill_Message(catalog.Message(msg::kNet_Too_Many_Devices_Read), {std::to_string(kMax_Devices_Read)}));
        try {
            if (auto device = reader.Read_Device(e, position)) {
                // Place(-1, -1) and Who still describe the device Read_Device just returned, so
                // each warning names its device.
                for (const auto& w : device->Warnings)
                    result.Warnings.push_back(reader.Place(-1, -1) + reader.Who() + ": " + Warning_Text(w, catalog));
                result.Devices.push_back({position, std::move(device)});
            }
        } catch (const Read_Stop& why) {
            return stop(why.text);
        }
    }
    return result;
}

TPROFINET_Device_List Take_Devices(TNetwork_Load_Result& result)
{
    TPROFINET_Device_List devices;
    devices.reserve(result.Devices.size());
    // Positions are dropped: the list is in file order, with no gaps.
    for (auto& read : result.Devices) devices.push_back(std::move(read.Device));
    // The moved-from entries are cleared so the result holds no empty pointers.
    result.Devices.clear();
    return devices;
}

const std::string* TStored_Attributes::Find(std::string_view name) const
{
    // A linear search that returns the first attribute of the name in file order.
    for (const auto& [key, value] : List)
        if (key == name) return &value;
    return nullptr;
}

std::string TStored_Attributes::Text(std::string_view name) const
{
    const auto* value = Find(name);
    return value ? *value : std::string();
}

namespace {

void Store_Attributes(const pugi::xml_node& e, TStored_Attributes& stored)
{
    // Attributes are appended in document order, duplicates included, so Find sees the first of
    // them.
    for (const auto a : e.attributes()) stored.List.emplace_back(a.name(), a.value());
}

template <class Stored>
std::vector<Stored> Stored_Children(const pugi::xml_node& node)
{
    std::vector<Stored> out;
    // One entry per element child, each filled in place right after it is added.
    for (const auto& e : Elements(node)) Store_Attributes(e, out.emplace_back());
    return out;
}

}  // namespace

std::vector<TStored_Device> Read_Stored_Network(const std::filesystem::path& network_file)
{
    std::vector<TStored_Device> devices;
    std::error_code ec;
    if (!std::filesystem::exists(network_file, ec)) return devices;
    pugi::xml_document doc;
    // Not caught here: a file that is not well-formed XML throws to the caller.
    Load_Xml_File(doc, network_file);
    const auto network = Child(doc.child("PROFINET_Master_Network"), "Network");
    for (const auto& e : Elements(network)) {
        auto& device = devices.emplace_back();
        Store_Attributes(e, device);
        const auto slots = Child(e, "Slots");
        // Set from the node itself, so an empty Slots element still counts as having slots.
        device.Has_Slots = static_cast<bool>(slots);
        for (const auto& s : Elements(slots)) {
            auto& slot = device.Slots.emplace_back();
            Store_Attributes(s, slot);
            for (const auto& ss : Elements(Child(s, "Subslots"))) {
                auto& subslot = slot.Subslots.emplace_back();
                Store_Attributes(ss, subslot);
                for (const auto& g : Elements(Child(ss, "Parameters"))) {
                    auto& group = subslot.Groups.emplace_back();
                    Store_Attributes(g, group);
                    group.Params = Stored_Children<TStored_Attributes>(g);
                }
            }
        }
    }
    return devices;
}

std::string Warning_Text(const TNetwork_Warning& warning, const TMessage_Catalog& catalog)
{
    // The subject is appended straight after the catalog text, with no separator added.
    return catalog.Message(warning.Message) + warning.Subject;
}

}  // namespace cfq::network
