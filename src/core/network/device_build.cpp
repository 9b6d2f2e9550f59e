// Building a device from its description: templates, the access point's
// slot with its fixed subslots, the physical slots, the placement of the
// usable modules and submodules, and the update times offered.
#include "core/messages/message_numbers.h"
#include "core/network/network_model.h"
#include "core/network/slot_list_text.h"
#include "core/shell/text_rules.h"

#include <unordered_map>

namespace cfq::network {

using namespace cfq::gsdml;

// A list of slots or subslots being built, with a lookup by number (the
// first of a number counts, as in a linear search).
template <class Item, int Item::*Number>
struct TNumbered_List {
    // The vector belongs to the caller. A reference from Find or Append is good only until the
    // next Append, which may reallocate it.
    std::vector<Item>& items;
    // Number to position. Only items added through Append are indexed.
    std::unordered_map<int, std::size_t> at{};

    Item* Find(int n)
    {
        const auto it = at.find(n);
        return it == at.end() ? nullptr : &items[it->second];
    }
    Item& Append(Item item)
    {
        // emplace keeps an existing key, so a second item with the same number is stored but Find
        // still gives the first. Appending subslot 1 twice leaves two items, and Find(1) returns
        // the earlier one.
        at.emplace(item.*Number, items.size());
        items.push_back(std::move(item));
        return items.back();
    }
    // The item of number n, appended (made by `make`) when there is none.
    template <class Make>
    Item& Find_Or_Append(int n, Make make)
    {
        if (auto* found = Find(n)) return *found;
        return Append(make());
    }
};

// The subslots of one module being built.
using TModule_Build = TNumbered_List<TPROFINET_Subslot, &TPROFINET_Subslot::SubslotNum>;

class TDevice_Builder {
public:
    // g_ must be non-null here, which ReadInfoFromGSDML checks. text_ holds views into the
    // description's strings, which live as long as g_.
    explicit TDevice_Builder(TPROFINET_Device& device) : d_(device), g_(*device.gsdml_)
    {
        // The primary language's texts by id, first definition of each, as
        // GetString_ExternalTextList finds them (without its linear search).
        if (const auto& texts = g_.ProfileBody.ApplicationProcess.ExternalTextList)
            for (const auto& item : texts->PrimaryLanguage.TextList)
                text_.emplace(item.TextId.view(), item.Value.view());
    }

    void Run()
    {
        // The defaults are set before any early return. A device without an access point keeps 32
        // and 2 and gets no update times.
        d_.Values_SendClock = {32};
        d_.Values_ReductionRadio = {2};
        std::string send_clock_text;
        std::string ratio_text;

        const auto* dap = Find_Access_Point();
        // Find_Access_Point has already warned, and the device keeps no slots.
        if (!dap) return;
        d_.dap_ = dap;
        // Kept for the subslot names looked up while modules are read below.
        dap_ = dap;
        d_.DAP_ID = dap->ID.str();
        d_.MinDevInterval = dap->MinDeviceInterval;

        // Only the texts are taken here; they are turned into numbers after the slots are built.
        if (const auto& sys = dap->SystemDefinedSubmoduleList) {
            const auto& relations = sys->InterfaceSubmoduleItem.ApplicationRelationsIntSubItem;
            if (relations && relations->TimingProperties) {
                send_clock_text = relations->TimingProperties->SendClock.str();
                ratio_text = relations->TimingProperties->ReductionRatio.str();
            }
        }

        const auto& process = g_.ProfileBody.ApplicationProcess;
        // Entries that As_Submodule does not give as submodule items get a bare submodule with
        // only an ID, so references to them still resolve.
        if (process.SubmoduleList)
            for (const auto& entry : process.SubmoduleList->SubmoduleList) {
                if (const auto* item = As_Submodule(entry)) {
                    d_.SubmoduleList.push_back(Read_Submodule(*item));
                } else {
                    auto port = std::make_unique<TPROFINET_Submodule>();
                    port->ID = Entry_ID(entry).str();
                    d_.SubmoduleList.push_back(std::move(port));
                }
                // The key views the ID inside a heap object owned by a unique_ptr, so it stays
                // valid as SubmoduleList grows. A repeated ID keeps the first submodule.
                submodule_by_id_.emplace(d_.SubmoduleList.back()->ID, d_.SubmoduleList.back().get());
            }
        if (process.ModuleList)
            for (const auto& item : process.ModuleList->ModuleItemList) {
                d_.ModulesList.push_back(Read_ModuleItem(item));
                module_by_id_.emplace(d_.ModulesList.back()->ID, d_.ModulesList.back().get());
            }

        // Must be set before Build_Access_Point_Slot, which gives the access point's slot this
        // number.
        d_.FixedInSlots = Str_To_Int_Def(dap->FixedInSlots, 0);
        // The access point's slot goes into slots_ first, so a PhysicalSlots entry with the same
        // number finds that slot and does not add another.
        Build_Access_Point_Slot(*dap);
        Create_Slots(dap->PhysicalSlots);
        if (dap->UseableModules)
            for (const auto& ref : dap->UseableModules->ModuleItemRefList) Import_Module(ref);

        // An empty timing text leaves the default set at the start of Run.
        Timing_Values(send_clock_text, d_.Values_SendClock, 32, msg::kNet_No_Send_Clock);
        Timing_Values(ratio_text, d_.Values_ReductionRadio, 2, msg::kNet_No_Reduction_Ratio);
        for (const int sc : d_.Values_SendClock)
            for (const int rr : d_.Values_ReductionRadio)
                d_.UpdateTimeVal.push_back(Time_Text(static_cast<long double>(sc) * rr / 32));
    }

private:
    std::string Text(std::string_view id) const
    {
        const auto it = text_.find(id);
        // An id without a text is shown as the id itself.
        return std::string(it == text_.end() ? id : it->second);
    }
    // An empty id gives an empty name without any lookup.
    std::string Subslot_Name_Text(std::string_view id) const { return id.empty() ? std::string() : Text(id); }

    const TDeviceAccessPointItem* Find_Access_Point()
    {
        const auto& list = g_.ProfileBody.ApplicationProcess.DeviceAccessPointList;
        if (!list) return nullptr;
        // The stored ID is tried first. If it is not found, the lookup by device name and category
        // is used, with a warning that the ID was not found. If that also fails, the warning names
        // the subject, as in "Name / Category (ID x)".
        if (!d_.DAP_ID.empty()) {
            for (const auto& dap : list->DevAccPointItemList)
                if (dap.ID == d_.DAP_ID) return &dap;
        }
        const auto* dap = list->Get_DeviceAccessPointItem(d_.DeviceName, d_.DeviceCategoryRef, g_);
        if (!d_.DAP_ID.empty() && dap) d_.Warn(msg::kNet_DAP_ID_Not_Found, d_.DAP_ID);
        if (!dap) {
            std::string subject = d_.DeviceName;
            if (!d_.DeviceCategoryRef.empty()) subject += " / " + d_.DeviceCategoryRef;
            if (!d_.DAP_ID.empty()) subject += " (ID " + d_.DAP_ID + ")";
            d_.Warn(msg::kNet_DAP_Not_Found, subject);
        }
        return dap;
    }

    // The numbers of a list text; a range left out for the cap is named in
    // a warning of the device.
    std::vector<int> Numbers(std::string_view text, std::string_view owner, const char* attribute)
    {
        // The warning names the owner, the attribute and the text, as in ModuleItem M1
        // PhysicalSubslots="…".
        auto list = Read_List_Text(text);
        if (list.Capped)
            d_.Warn(msg::kNet_Range_Not_Expanded,
                    std::string(owner) + " " + attribute + "=\"" + std::string(text) + "\"");
        return std::move(list.Numbers);
    }

    void Timing_Values(const std::string& text, std::vector<int>& values, int fallback, int warning)
    {
        if (text.empty()) return;
        // The numbers come back through g_.ArrValueList, which every call overwrites. They are
        // copied out at once, so the send-clock call is not disturbed by the ratio call.
        g_.GetValuesFromValueList(text);
        values.assign(g_.ArrValueList.begin(), g_.ArrValueList.end());
        // A text that gives no numbers falls back to the single default and warns, quoting the
        // text.
        if (values.empty()) {
            values = {fallback};
            d_.Warn(warning, "\"" + text + "\"");
        }
    }

    // ---- parameter groups ---------------------------------------------------

    std::vector<TParametersGroup> Groups(const TRecordDataList* records) const
    {
        std::vector<TParametersGroup> groups;
        // A submodule without record data has no parameter groups.
        if (!records) return groups;
        const auto& values = g_.ProfileBody.ApplicationProcess.ValueList;
        for (const auto& record : records->ParameterRecordDataItemList) {
            TParametersGroup group;
            group.GroupName = Text(record.Name);
            group.Ind = record.Index_;
            group.DataConst = record.ConstData.str();
            group.DataByteOffset = record.ByteOffset;
            group.Length = record.Length;
            for (const auto& ref : record.RecordDataReferenceList) {
                TParam p;
                p.ByteOffset = static_cast<int>(ref.ByteOffset);
                p.BitOffset = ref.BitOffset;
                p.BitLength = ref.BitLength;
                p.Name = Text(ref.TextId);
                p.Length = ref.Length;
                p.DataType = ref.DataType.str();
                p.DefaultValue = ref.DefaultValue.str();
                p.AllowedValues = ref.AllowedValues.str();
                // Uses the first value item whose ID matches and adds its assignments as number
                // and text pairs. A target with no matching item leaves the list empty.
                if (!ref.ValueItemTarget.empty() && values) {
                    for (const auto& item : values->ValueItemList) {
                        if (item.ID != ref.ValueItemTarget) continue;
                        for (const auto& assign : item.AssignmentsList)
                            p.DiscreteList.push_back({Str_To_Int_Def(assign.Content, 0), Text(assign.TextId)});
                        break;
                    }
                }
                group.Parameters_List.push_back(std::move(p));
            }
            groups.push_back(std::move(group));
        }
        return groups;
    }

    // ---- submodules -----------------------------------------------------------

    std::unique_ptr<TPROFINET_Submodule> Read_Submodule(const TSubmoduleItemBase& item) const
    {
        auto s = std::make_unique<TPROFINET_Submodule>();
        s->ID = item.ID.str();
        if (item.ModuleInfo) {
            s->Name = Text(item.ModuleInfo->Name);
            s->Info = Text(item.ModuleInfo->InfoText);
        }
        s->IdentNumber = item.SubmoduleIdentNumber;
        s->API = item.API;
        s->DataLenIn = item.IOData.Get_Input();
        s->DataLenOut = item.IOData.Get_Output();
        // Each submodule reads its own groups; none are shared between submodules.
        s->ParametersList = Groups(item.RecordDataList.get());
        return s;
    }

    // A submodule owned by the device for one module (virtual, interface, port).
    const TPROFINET_Submodule* Keep(std::unique_ptr<TPROFINET_Submodule> s)
    {
        // The device owns these. The pointer stays valid because the object lives on the heap.
        // Each call makes a separate submodule, unlike the shared ones in SubmoduleList.
        d_.fixed_submodules_.push_back(std::move(s));
        return d_.fixed_submodules_.back().get();
    }

    static TPROFINET_Subslot Fixed_Subslot(int number, std::string name, const TPROFINET_Submodule* submodule)
    {
        TPROFINET_Subslot subslot;
        subslot.Fixed = true;
        subslot.SubslotNum = number;
        subslot.SubSlotName = std::move(name);
        // A fixed subslot offers only its own submodule and has it selected.
        subslot.SubmodulesList = {submodule};
        subslot.Select_Submodule(submodule);
        return subslot;
    }

    // Interface and ports: a name from their text id, no info, no IO data.
    template <class Item>
    TPROFINET_Subslot System_Subslot(const Item& item, const TRecordDataList* records, std::uint32_t api)
    {
        auto s = std::make_unique<TPROFINET_Submodule>();
        s->ID = item.ID.str();
        s->Name = Text(item.TextId);
        s->IdentNumber = item.SubmoduleIdentNumber;
        s->API = api;
        s->ParameterizationDisallowed = item.ParameterizationDisallowed;
        s->ParametersList = Groups(records);
        const int number = item.SubslotNumber;
        // dap_ was set in Run before the access point's slot is built, so the subslot name comes
        // from the access point.
        return Fixed_Subslot(number, Subslot_Name_Text(dap_->Get_SubslotName(number)), Keep(std::move(s)));
    }

    static std::string Subslot_Name_Of(const TSubslotList* names, int number, const TDevice_Builder& b)
    {
        // The first item with the number supplies the name. With no list or no match, the name is
        // empty.
        if (names)
            for (const auto& item : names->SubslotItemList)
                if (item.SubslotNumber == number) return b.Subslot_Name_Text(item.TextId);
        return {};
    }

    void Create_Subslots(TModule_Build& m, std::string_view physical, const TSubslotList* names, std::string_view owner)
    {
        // Subslots that already exist keep their content, so a virtual subslot with a listed
        // number stays fixed.
        for (const int n : Numbers(physical, owner, "PhysicalSubslots")) Subslot_Or_New(m, n, names);
    }

    TPROFINET_Subslot& Subslot_Or_New(TModule_Build& m, int n, const TSubslotList* names)
    {
        return m.Find_Or_Append(n, [&] {
            TPROFINET_Subslot subslot;
            subslot.SubslotNum = n;
            subslot.SubSlotName = Subslot_Name_Of(names, n, *this);
            return subslot;
        });
    }

    void Import_Submodule(TModule_Build& m, const TSubmoduleItemRef& ref, const TSubslotList* names)
    {
        // A reference to an unknown submodule ID is ignored without a warning.
        const auto found = submodule_by_id_.find(ref.SubmoduleItemTarget.view());
        if (found == submodule_by_id_.end()) return;
        const TPROFINET_Submodule* submodule = found->second;
        const std::string owner = "SubmoduleItemRef " + ref.SubmoduleItemTarget.str();
        // FixedInSubslots wins over AllowedInSubslots. It replaces the subslot's whole list,
        // including submodules allowed by earlier references.
        if (!ref.FixedInSubslots.empty()) {
            for (const int n : Numbers(ref.FixedInSubslots, owner, "FixedInSubslots")) {
                auto& subslot = Subslot_Or_New(m, n, names);
                subslot.SubmodulesList = {submodule};
                subslot.SubModNameList = {submodule->Name};
                subslot.Select_Submodule(submodule);
            }
        } else if (!ref.AllowedInSubslots.empty()) {
            for (const int n : Numbers(ref.AllowedInSubslots, owner, "AllowedInSubslots")) {
                auto& subslot = Subslot_Or_New(m, n, names);
                subslot.SubmodulesList.push_back(submodule);
                subslot.SubModNameList.push_back(submodule->Name);
            }
            // UsedInSubslots is read only with AllowedInSubslots. It selects only in subslots that
            // already exist, so a number with no subslot is ignored.
            if (!ref.UsedInSubslots.empty())
                for (const int n : Numbers(ref.UsedInSubslots, owner, "UsedInSubslots"))
                    if (auto* subslot = m.Find(n)) subslot->Select_Submodule(submodule);
        }
    }

    // ---- modules --------------------------------------------------------------

    std::unique_ptr<TPROFINET_Module> Read_ModuleItem(const TModuleItem& item)
    {
        auto module = std::make_unique<TPROFINET_Module>();
        module->ID = item.ID.str();
        module->Name = Text(item.ModuleInfo.Name);
        module->Info = Text(item.ModuleInfo.InfoText);
        module->Category = g_.Category_Text(item.ModuleInfo.CategoryRef);
        module->OrderNumber = item.ModuleInfo.OrderNumber.str();
        module->ModuleIdentNumber = item.ModuleIdentNumber;
        TModule_Build m{module->SubslotsList};
        if (item.VirtualSubmoduleList)
            for (const auto& v : item.VirtualSubmoduleList->VirtualSubmoduleItelList) {
                // A virtual submodule goes to subslot 1 when its FixedInSubslots does not give a
                // number; 1 is the default passed to Str_To_Int_Def.
                const int n = Str_To_Int_Def(v.FixedInSubslots, 1);
                m.Append(Fixed_Subslot(n, Subslot_Name_Text(dap_->Get_SubslotName(n)), Keep(Read_Submodule(v))));
            }
        const std::string owner = "ModuleItem " + module->ID;
        // Unlike the access point, a module without PhysicalSubslots skips the call.
        if (!item.PhysicalSubslots.empty()) Create_Subslots(m, item.PhysicalSubslots, item.SubslotList.get(), owner);
        if (item.UseableSubmodules)
            for (const auto& ref : item.UseableSubmodules->SubmoduleItemRefList)
                Import_Submodule(m, ref, item.SubslotList.get());
        return module;
    }

    void Build_Access_Point_Slot(const TDeviceAccessPointItem& dap)
    {
        d_.dap_module_ = std::make_unique<TPROFINET_Module>();
        auto& module = *d_.dap_module_;
        module.ID = dap.ID.str();
        module.Name = Text(dap.ModuleInfo.Name);
        module.Info = Text(dap.ModuleInfo.InfoText);
        module.Category = g_.Category_Text(dap.ModuleInfo.CategoryRef);
        module.OrderNumber = dap.ModuleInfo.OrderNumber.str();
        // The access point's module always has ident number 0.
        module.ModuleIdentNumber = 0;
        TModule_Build m{module.SubslotsList};
        std::uint32_t api = 0;
        if (dap.VirtualSubmoduleList)
            for (const auto& v : dap.VirtualSubmoduleList->VirtualSubmoduleItelList) {
                const int n = Str_To_Int_Def(v.FixedInSubslots, 1);
                m.Append(Fixed_Subslot(n, Subslot_Name_Text(dap.Get_SubslotName(n)), Keep(Read_Submodule(v))));
                // The interface and ports take the API of the last virtual submodule, or 0 when
                // there are none.
                api = v.API;
            }
        if (const auto& sys = dap.SystemDefinedSubmoduleList) {
            // The interface and then the ports are appended after the virtual subslots, under the
            // subslot numbers their items give.
            m.Append(
                System_Subslot(sys->InterfaceSubmoduleItem, sys->InterfaceSubmoduleItem.RecordDataList.get(), api));
            for (const auto& port : sys->PortSubmoduleItemList)
                m.Append(System_Subslot(port, &port.RecordDataList, api));
        }
        const std::string owner = "DeviceAccessPointItem " + module.ID;
        Create_Subslots(m, dap.PhysicalSubslots, dap.SubslotList.get(), owner);
        if (dap.UseableSubmodules)
            for (const auto& ref : dap.UseableSubmodules->SubmoduleItemRefList)
                Import_Submodule(m, ref, dap.SubslotList.get());

        TPROFINET_Slot slot;
        slot.Fixed = true;
        slot.SlotNum = d_.FixedInSlots;
        slot.ModulesList = {&module};
        slot.Select_Module(&module);
        // Appended before Create_Slots, so this slot is the one found for its number.
        slots_.Append(std::move(slot));
    }

    // ---- slots ----------------------------------------------------------------

    TPROFINET_Slot& Slot_Or_New(int n)
    {
        return slots_.Find_Or_Append(n, [n] {
            TPROFINET_Slot slot;
            slot.SlotNum = n;
            return slot;
        });
    }

    void Create_Slots(std::string_view physical)
    {
        // The owner in any warning uses the access point's ID string.
        for (const int n : Numbers(physical, "DeviceAccessPointItem " + d_.DAP_ID, "PhysicalSlots")) Slot_Or_New(n);
    }

    void Import_Module(const TModulesItemRef& ref)
    {
        // A reference to an unknown module ID is ignored without a warning.
        const auto found = module_by_id_.find(ref.ModuleItemTarget.view());
        if (found == module_by_id_.end()) return;
        const TPROFINET_Module* module = found->second;
        const std::string owner = "ModuleItemRef " + ref.ModuleItemTarget.str();
        // FixedInSlots replaces the slot's whole list. Its numbers can include the access point's
        // slot, whose module is then replaced there.
        if (!ref.FixedInSlots.empty()) {
            for (const int n : Numbers(ref.FixedInSlots, owner, "FixedInSlots")) {
                auto& slot = Slot_Or_New(n);
                slot.ModulesList = {module};
                slot.ModNameList = {module->Name};
                slot.Select_Module(module);
            }
        } else if (!ref.AllowedInSlots.empty()) {
            for (const int n : Numbers(ref.AllowedInSlots, owner, "AllowedInSlots")) {
                auto& slot = Slot_Or_New(n);
                slot.ModulesList.push_back(module);
                slot.ModNameList.push_back(module->Name);
            }
            // UsedInSlots is read only with AllowedInSlots and selects only in slots that already
            // exist.
            if (!ref.UsedInSlots.empty())
                for (const int n : Numbers(ref.UsedInSlots, owner, "UsedInSlots"))
                    if (auto* slot = slots_.Find(n)) slot->Select_Module(module);
        }
    }

    TPROFINET_Device& d_;
    TGSDML& g_;
    // Read by System_Subslot and Read_ModuleItem, both of which run after Run sets it.
    const TDeviceAccessPointItem* dap_ = nullptr;
    // Its initializer uses d_, which is declared above and so is initialized first.
    TNumbered_List<TPROFINET_Slot, &TPROFINET_Slot::SlotNum> slots_{d_.SlotList};
    // First of each ID or text id, as the linear lookups of the description find them.
    std::unordered_map<std::string_view, std::string_view> text_;
    // The keys view IDs inside the heap submodules and modules of the device, so they outlive any
    // growth of its lists.
    std::unordered_map<std::string_view, const TPROFINET_Submodule*> submodule_by_id_;
    std::unordered_map<std::string_view, const TPROFINET_Module*> module_by_id_;
};

void TPROFINET_Device::ReadInfoFromGSDML()
{
    // Cleared so that reading again does not add to the old update times.
    UpdateTimeVal.clear();
    // Without a description, only the default timing values are set and nothing is built.
    if (!gsdml_) {
        Values_SendClock = {32};
        Values_ReductionRadio = {2};
        return;
    }
    // The builder is a temporary; everything it makes is left in the device.
    TDevice_Builder(*this).Run();
}

}  // namespace cfq::network
