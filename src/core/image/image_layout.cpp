/*
 * Builds a TImage_Layout in two ways. Layout_From_Banks walks a decoded bank 2 and, for each rule
 * that holds a device, reads its big-endian input IOCR records to map input-frame offsets to API,
 * slot and subslot, and reads its expected-submodule records for ident numbers. It then walks the
 * paired input and output position lists, matching each entry to the subslot at the running frame
 * offset, and turns each non-empty CAN table entry into a frame numbered within its direction.
 * Device_Place_Of_Compile instead walks a stored device's slots alongside the position lists the
 * compile just filled, taking names and data items from the device's GSDML description. Bank data
 * that does not fit together throws Bank_Format_Error.
 */
#include "core/image/image_layout.h"

#include "core/gsdml/gsdml_model.h"
#include "core/image/device_compile.h"
#include "core/network/device_settings.h"
#include "core/network/network_model.h"
#include "core/shell/text_rules.h"

#include <map>
#include <optional>
#include <utility>

namespace cfq {

// Splits the entry's fields: the extended-frame bit is taken out of CobID into Extended, and of
// Direction only the sent bit and the three trigger flags are kept; row is stored as given.
TFrame_Place Frame_Place_Of_Entry(const TCAN_Frame_Entry& entry, int row)
{
    TFrame_Place f;
    f.Send = (entry.Direction & kCAN_Sent) != 0;
    f.Row = row;
    f.Identifier = entry.CobID & ~kCAN_Extended_Frame_Bit;
    f.Extended = (entry.CobID & kCAN_Extended_Frame_Bit) != 0;
    f.Dim = entry.Dim;
    f.Positions = entry.Position;
    f.Time = entry.Time;
    f.TimeOut = entry.TimeOut;
    f.Triggers = static_cast<std::uint8_t>(entry.Direction & (kCAN_On_Change | kCAN_On_Timer | kCAN_On_Command));
    return f;
}

namespace {

// Big-endian numbers of a record's data, as on the wire.
class TWire_Reader {
public:
    // Keeps a reference to data, so the vector must outlive the reader; what names the record in
    // the error text.
    TWire_Reader(const std::vector<std::uint8_t>& data, std::string what) : data_(data), what_(std::move(what)) {}
    bool At_End() const { return at_ == data_.size(); }
    // Reads two bytes high first, so 0x01 0x02 gives 0x0102, and moves past them.
    std::uint32_t U16()
    {
        Need(2);
        const std::uint32_t v = (std::uint32_t{data_[at_]} << 8) | data_[at_ + 1];
        at_ += 2;
        return v;
    }
    // The first U16 is read into high before the second call, so the earlier two bytes become the
    // upper half.
    std::uint32_t U32()
    {
        const std::uint32_t high = U16();
        return (high << 16) | U16();
    }
    void Skip(std::size_t n)
    {
        Need(n);
        at_ += n;
    }

private:
    // at_ never passes data_.size(), so the subtraction cannot wrap; a field cut short by the end
    // of the data throws instead of reading past it.
    void Need(std::size_t n) const
    {
        if (data_.size() - at_ < n) throw Bank_Format_Error("bank 2 " + what_ + " ends inside a field");
    }
    const std::vector<std::uint8_t>& data_;
    std::string what_;
    std::size_t at_ = 0;
};

// Where one frame entry of an input IOCR record points: its API, slot and subslot.
struct TFrame_Item {
    std::uint32_t API = 0;
    int Slot = 0;
    int Subslot = 0;
};

// The subslots of a device's input IOCR record by the frame offset where
// each of its entries lies.
std::map<int, TFrame_Item> Input_Frame_Items(const TDevice_IOCR& iocr, const std::string& what)
{
    std::map<int, TFrame_Item> items;
    for (const auto& record : iocr.Records) {
        // Only records whose IOCR value is 1, the input ones, are read.
        if (record.IOCR != 1) continue;
        TWire_Reader r(record.Data, what + " input IOCR record");
        // Each API block is a U32 API number followed by two counted lists, each a U16 count and
        // that many entries of slot, subslot and frame offset, all U16.
        for (std::uint32_t a = 0; a < record.Num_Api; ++a) {
            const std::uint32_t api = r.U32();
            for (int list = 0; list < 2; ++list) {  // data objects, then consumer statuses
                const std::uint32_t n = r.U16();
                for (std::uint32_t k = 0; k < n; ++k) {
                    // A braced initialiser evaluates its elements left to right, so slot is read
                    // before subslot, as on the wire.
                    TFrame_Item item{api, static_cast<int>(r.U16()), static_cast<int>(r.U16())};
                    // emplace keeps the first item at an offset, so at the same offset a data
                    // object wins over a consumer status, and an earlier record over a later one.
                    items.emplace(static_cast<int>(r.U16()), item);
                }
            }
        }
    }
    return items;
}

struct TIdents {
    std::uint32_t Module = 0;
    std::uint32_t Submodule = 0;
};

// Module and submodule ident numbers by (slot, subslot), from the expected-submodule records.
std::map<std::pair<int, int>, TIdents> Expected_Idents(const TDevice_ESMB& esmb, const std::string& what)
{
    // Bytes of each data description that follows a submodule; they are skipped, not read.
    constexpr std::size_t kData_Description_Size = 6;
    std::map<std::pair<int, int>, TIdents> idents;
    for (const auto& record : esmb.Records) {
        TWire_Reader r(record.Data, what + " expected-submodule record");
        // Per API: API, slot, module ident, module properties and a U16 count of submodules; the
        // API is read only to move past it, so the map key leaves it out.
        for (std::uint32_t a = 0; a < record.NumerofApi; ++a) {
            r.U32();  // API
            const int slot = static_cast<int>(r.U16());
            const std::uint32_t module = r.U32();
            r.U16();  // module properties
            const std::uint32_t n = r.U16();
            for (std::uint32_t k = 0; k < n; ++k) {
                const int subslot = static_cast<int>(r.U16());
                const std::uint32_t submodule = r.U32();
                const std::uint32_t properties = r.U16();
                // Properties with neither low bit set still carry one input description: 0, 1 or 2
                // skip 6 bytes, 3 skips 12.
                const bool input = (properties & 1u) != 0 || (properties & 3u) == 0;
                const bool output = (properties & 2u) != 0;
                r.Skip(kData_Description_Size * ((input ? 1 : 0) + (output ? 1 : 0)));
                // For a duplicate (slot, subslot) the first record's idents are kept.
                idents.emplace(std::pair{slot, subslot}, TIdents{module, submodule});
            }
        }
    }
    return idents;
}

// A rule counts as a device when its address, station name or either position list is set; an
// all-empty rule is passed over.
bool Is_Device(const TPROFINET_Master_Rule& rule)
{
    return rule.IP_Address != std::array<std::uint8_t, 4>{} || rule.PROFINET_Device_Name[0] != 0 ||
           !rule.Pos_In_Arr.empty() || !rule.Pos_Out_Arr.empty();
}

// Expects section.IOCR and section.ESMB to have an entry at p, as Layout_From_Banks reads all
// kMax_Devices rules.
TDevice_Place Device_Place_Of(const TDevice_Section& section, std::size_t p)
{
    const auto& rule = section.Rules[p];
    const std::string what = "device " + std::to_string(p + 1);
    TDevice_Place device;
    device.Number = static_cast<int>(p) + 1;
    // The station name ends at the first zero byte, or at the end of the array when it has none.
    for (const std::uint8_t ch : rule.PROFINET_Device_Name) {
        if (ch == 0) break;
        device.Station.push_back(static_cast<char>(ch));
    }
    // Each subslot takes one input and one output entry at the same index, so the two lists must
    // be equally long.
    if (rule.Pos_In_Arr.size() != rule.Pos_Out_Arr.size())
        throw Bank_Format_Error("bank 2 " + what + " has " + std::to_string(rule.Pos_In_Arr.size()) + " input and " +
                                std::to_string(rule.Pos_Out_Arr.size()) + " output position entries");
    const auto items = Input_Frame_Items(section.IOCR[p], what);
    const auto idents = Expected_Idents(section.ESMB[p], what);
    int frame = 0;  // where the entry's bytes start in the input frame
    // Entries are matched by where they fall in the input frame: with input quantities 4 and 2,
    // entry 1 needs an IOCR item at offset 0 and entry 2 one at offset 4.
    for (std::size_t j = 0; j < rule.Pos_In_Arr.size(); ++j) {
        const auto& in = rule.Pos_In_Arr[j];
        const auto& out = rule.Pos_Out_Arr[j];
        // The data lengths derive from the two quantities; when they give none, or no item lies at
        // the running offset, the bank cannot be read.
        const auto lengths = network::Subslot_Data_Lengths({in.Quantity, out.Quantity});
        const auto item = items.find(frame);
        if (!lengths || item == items.end())
            throw Bank_Format_Error("bank 2 " + what + " position entry " + std::to_string(j + 1) +
                                    " matches no subslot of its IOCR records");
        TSubslot_Place s;
        s.API = item->second.API;
        s.Slot = item->second.Slot;
        s.Subslot = item->second.Subslot;
        // A subslot absent from the expected-submodule records keeps both idents at 0; names and
        // data items stay empty since the banks do not hold them.
        if (const auto id = idents.find({s.Slot, s.Subslot}); id != idents.end()) {
            s.Module_Ident = id->second.Module;
            s.Submodule_Ident = id->second.Submodule;
        }
        s.Len_In = static_cast<int>(lengths->In);
        s.Len_Out = static_cast<int>(lengths->Out);
        s.In_Offset = in.Offset;
        s.Out_Offset = out.Offset;
        s.Options = in.Options;
        device.Subslots.push_back(std::move(s));
        frame += in.Quantity;
    }
    return device;
}

}  // namespace

TImage_Layout Layout_From_Banks(const TBank2_Contents& bank2)
{
    // Devices_Known keeps its default of true here.
    TImage_Layout layout;
    // Devices are numbered by their rule's index, so an empty rule leaves a gap in the numbers.
    for (std::size_t p = 0; p < kMax_Devices; ++p)
        if (Is_Device(bank2.Section.Rules[p])) layout.Devices.push_back(Device_Place_Of(bank2.Section, p));
    // Rows are counted apart for each direction and empty entries take no row: received, sent,
    // received gives rows 1, 1, 2.
    int received = 0;
    int sent = 0;
    for (const auto& entry : bank2.CAN_Entries) {
        if (Is_Empty_CAN_Entry(entry)) continue;
        const bool send = (entry.Direction & kCAN_Sent) != 0;
        layout.Frames.push_back(Frame_Place_Of_Entry(entry, send ? ++sent : ++received));
    }
    return layout;
}

// ---- the places of a compile -------------------------------------------------

namespace {

// Linear search by ID; a module without a virtual-submodule list finds nothing.
const gsdml::TSubmoduleItemBase* Find_Virtual(const gsdml::TVirtualSubmoduleList* list, std::string_view id)
{
    if (!list) return nullptr;
    for (const auto& item : list->VirtualSubmoduleItelList)
        if (item.ID.view() == id) return &item;
    return nullptr;
}

// The values of one direction's data, each data item in turn.
std::vector<TValue_Span> Value_Spans(const gsdml::TInputOutput* io, const gsdml::TGSDML& gsdml)
{
    std::vector<TValue_Span> spans;
    if (!io) return spans;
    // Items lie back to back: lengths 2 and 4 give spans at 0 (2 bytes) and at 2 (4 bytes).
    int at = 0;
    for (const auto& item : io->DataItemList) {
        const int n = item.GetLenData();
        if (n <= 0) return {};  // a value without a fixed length: the rest cannot be placed
        spans.push_back({at, n, gsdml.GetString_ExternalTextList(item.TextId)});
        at += n;
    }
    return spans;
}

// The module of a slot: the access point for the first slot, else the
// description's module of that ID; its name and virtual submodules.
struct TModule_Found {
    std::string Name;
    const gsdml::TVirtualSubmoduleList* Virtual = nullptr;
    const gsdml::TSystemDefinedSubmoduleList* System = nullptr;
    std::optional<std::uint32_t> Ident;  // the access point's; other slots store theirs
};

// The access point is taken only when the caller asks for it and a DAP was found; a module ID
// missing from the description still yields a module, named by the ID itself and with no submodule
// lists.
TModule_Found Find_Module(const gsdml::TGSDML& gsdml, const gsdml::TDeviceAccessPointItem* dap, bool access_point,
                          std::string_view module_id)
{
    if (access_point && dap)
        return {gsdml.GetString_ExternalTextList(dap->ModuleInfo.Name), dap->VirtualSubmoduleList.get(),
                dap->SystemDefinedSubmoduleList.get(), dap->ModuleIdentNumber};
    const auto& modules = gsdml.ProfileBody.ApplicationProcess.ModuleList;
    if (const auto* module = modules ? modules->Get_ModuleItem(module_id) : nullptr)
        return {gsdml.GetString_ExternalTextList(module->ModuleInfo.Name), module->VirtualSubmoduleList.get(), nullptr,
                std::nullopt};
    return {std::string(module_id), nullptr, nullptr, std::nullopt};
}

// A submodule's name and IO data: one of the module's own, the access
// point's interface or ports, or one of the description's submodule list.
void Name_Submodule(TSubslot_Place& place, const gsdml::TGSDML& gsdml, const TModule_Found& module, std::string_view id)
{
    // The module's own virtual submodules are searched first, then the description's shared
    // submodule list.
    const gsdml::TSubmoduleItemBase* item = Find_Virtual(module.Virtual, id);
    if (!item) {
        const auto& list = gsdml.ProfileBody.ApplicationProcess.SubmoduleList;
        if (const auto* entry = list ? list->Get_SubmoduleItem(id) : nullptr) item = gsdml::As_Submodule(*entry);
    }
    // Only a described submodule brings data items; the interface and port submodules below give a
    // name alone.
    if (item) {
        place.Submodule = item->ModuleInfo ? gsdml.GetString_ExternalTextList(item->ModuleInfo->Name) : std::string(id);
        place.In_Values = Value_Spans(item->IOData.Input.get(), gsdml);
        place.Out_Values = Value_Spans(item->IOData.Output.get(), gsdml);
        return;
    }
    // Find_Module sets System only for the access point, so interface and port names are found
    // only in its slot.
    if (module.System) {
        const auto& iface = module.System->InterfaceSubmoduleItem;
        if (iface.ID.view() == id) {
            place.Submodule = gsdml.GetString_ExternalTextList(iface.TextId);
            return;
        }
        for (const auto& port : module.System->PortSubmoduleItemList)
            if (port.ID.view() == id) {
                place.Submodule = gsdml.GetString_ExternalTextList(port.TextId);
                return;
            }
    }
    // When nothing matches, the submodule is named by its ID.
    place.Submodule = std::string(id);
}

}  // namespace

TDevice_Place Device_Place_Of_Compile(const network::TStored_Device& device, const gsdml::TGSDML& gsdml,
                                      const TPROFINET_Master_Rule& rule, int number)
{
    TDevice_Place place;
    place.Number = number;
    place.Station = Trim(device.Text("NameOfStation"));
    const auto* dap =
        network::Find_DAP(gsdml, device.Text("DAP_ID"), device.Text("DeviceName"), device.Text("DeviceCategoryRef"));
    // The first slot holding a module is taken as the access point; every later one is looked up
    // in the module list.
    bool first = true;
    std::size_t j = 0;  // the subslot's entry in the position lists
    for (const auto& slot : device.Slots) {
        if (!Has_Module(slot)) continue;
        const auto module = Find_Module(gsdml, dap, first, Trim(slot.Text("Module_ID")));
        first = false;
        for (const auto& subslot : slot.Subslots) {
            // j advances only for used subslots, and those beyond the input position list are
            // skipped, so the j-th usable subslot gets the j-th position entries.
            if (!Is_Usable_Subslot(subslot) || j >= rule.Pos_In_Arr.size()) continue;
            TSubslot_Place s;
            s.API = Stored_U32(subslot, "API");
            s.Slot = Stored_Int_Def(slot, "SlotNumber", 0);
            s.Subslot = Stored_Int_Def(subslot, "SubslotNumber", 0);
            // The access point's ident comes from the description; other slots use their stored
            // ident.
            s.Module_Ident = module.Ident.value_or(Stored_U32(slot, "ModuleIdentNumber"));
            s.Submodule_Ident = Stored_U32(subslot, "Submodule_IdentNumber");
            s.Module = module.Name;
            Name_Submodule(s, gsdml, module, Trim(subslot.Text("Submodule_ID")));
            // Negative stored lengths count as 0.
            s.Len_In = std::max(0, Stored_Int_Def(subslot, "Submodule_LenIN", 0));
            s.Len_Out = std::max(0, Stored_Int_Def(subslot, "Submodule_LenOUT", 0));
            s.In_Offset = rule.Pos_In_Arr[j].Offset;
            s.Out_Offset = rule.Pos_Out_Arr[j].Offset;
            s.Options = rule.Pos_In_Arr[j].Options;
            // Values are placed only where the description's data fills the subslot's data.
            const auto covers = [](const std::vector<TValue_Span>& v, int len) {
                // The spans run back to back, so the last one's end is their total: spans ending
                // at 6 on an 8-byte subslot are dropped, while an empty list always passes.
                return v.empty() || v.back().Offset + v.back().Length == len;
            };
            if (!covers(s.In_Values, s.Len_In)) s.In_Values.clear();
            if (!covers(s.Out_Values, s.Len_Out)) s.Out_Values.clear();
            place.Subslots.push_back(std::move(s));
            ++j;
        }
    }
    return place;
}

}  // namespace cfq
