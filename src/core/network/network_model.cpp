/*
 * Implements the lookups and choices of the PROFINET model. Parameter choices map a value to its
 * text and back. Slots and subslots select a template and replace their working copies with copies
 * of that template's subslots or parameter groups. A device takes over its description and picks
 * the default station name from an access point. It also turns a flat update-time index into a
 * send clock and reduction ratio pair, and Update_Time_Pair is the shared step under the labels,
 * CheckUpdateTime and CheckAnswerTime.
 */
#include "core/network/network_model.h"

#include "core/messages/message_numbers.h"

#include <algorithm>
#include <cstdio>

namespace cfq::network {

std::string TParam::GetDiscreteByValue(int value) const
{
    // The first match wins, so a later choice with the same value is never returned; no match
    // gives an empty string.
    for (const auto& item : DiscreteList)
        if (item.Value == value) return item.Text;
    return {};
}

std::vector<std::string> TParam::Discrete_Texts() const
{
    std::vector<std::string> texts;
    texts.reserve(DiscreteList.size());
    for (const auto& item : DiscreteList) texts.push_back(item.Text);
    return texts;
}

int TParam::GetValueByDiscrete(std::string_view discrete) const
{
    for (const auto& item : DiscreteList)
        if (item.Text == discrete) return item.Value;
    // With duplicate texts, the earliest choice's value is returned; -1 means no choice has
    // exactly this text.
    return -1;
}

int TPROFINET_Subslot::GetIndexSubmodule(std::string_view NameSubmodule) const
{
    for (std::size_t i = 0; i < SubmodulesList.size(); ++i)
        if (SubmodulesList[i]->Name == NameSubmodule) return static_cast<int>(i);
    return -1;
}

void TPROFINET_Subslot::Select_Submodule(const TPROFINET_Submodule* submodule)
{
    // A null submodule clears the groups, so no parameter values of an earlier submodule stay
    // behind.
    Selected_SubModule = submodule;
    if (submodule)
        CopySubmoduleParamGroupList(submodule->ParametersList);
    else
        Clear_SubmoduleParamGroup_List();
}

int TPROFINET_Slot::GetIndexModule(std::string_view NameModule) const
{
    for (std::size_t i = 0; i < ModulesList.size(); ++i)
        if (ModulesList[i]->Name == NameModule) return static_cast<int>(i);
    return -1;
}

void TPROFINET_Slot::Select_Module(const TPROFINET_Module* module)
{
    // The whole subslot list is replaced, so submodule choices and values edited under the
    // previous module are dropped.
    Selected_Module = module;
    if (module)
        Copy_SubSlot_List(module->SubslotsList);
    else
        Clear_SubSlot_List();
}

TPROFINET_Device::TPROFINET_Device() = default;
TPROFINET_Device::~TPROFINET_Device() = default;

std::string TPROFINET_Device::GSDML_FileName() const { return gsdml_ ? gsdml_->GSDML_FileName : std::string(); }

void TPROFINET_Device::Set_GSDML(std::unique_ptr<gsdml::TGSDML> gsdml)
{
    // Ownership moves first, so a null or list-less description still replaces the old one, and
    // the station name then stays as it was.
    gsdml_ = std::move(gsdml);
    if (!gsdml_ || !gsdml_->ProfileBody.ApplicationProcess.DeviceAccessPointList) return;
    const auto& daps = gsdml_->ProfileBody.ApplicationProcess.DeviceAccessPointList->DevAccPointItemList;
    // Only an exact ID match sets the name and returns; an ID that matches no access point falls
    // through to the name search.
    if (!DAP_ID.empty()) {
        for (const auto& dap : daps)
            if (dap.ID == DAP_ID) {
                // The DNS-compatible name goes through Valid_Station_Name with the
                // kMax_Station_Name_Chars limit.
                NameOfStation = Valid_Station_Name(dap.DNS_CompatibleName.view(), kMax_Station_Name_Chars);
                return;
            }
    }
    // Without the ID: the last access point of that name gives the default.
    for (const auto& dap : daps)
        if (gsdml_->GetString_ExternalTextList(dap.ModuleInfo.Name) == DeviceName)
            NameOfStation = Valid_Station_Name(dap.DNS_CompatibleName.view(), kMax_Station_Name_Chars);
}

void TPROFINET_Device::Warn(int message, std::string subject)
{
    // Both fields must match, so the same message with another subject is kept as a separate
    // warning.
    for (const auto& w : Warnings)
        if (w.Message == message && w.Subject == subject) return;
    Warnings.push_back({message, std::move(subject)});
}

std::optional<TPROFINET_Device::TUpdate_Time_Pair> TPROFINET_Device::Update_Time_Pair(int Index) const
{
    // The index is row-major: send clock Index / n, ratio Index % n. With 2 clocks and 3 ratios,
    // Index 4 gives clock 1 and ratio 1, and Index 6 is refused. With either list empty the bound
    // is 0, so no division by zero is reached.
    const auto n = static_cast<int>(Values_ReductionRadio.size());
    if (Index < 0 || Index >= static_cast<int>(Values_SendClock.size()) * n) return std::nullopt;
    return TUpdate_Time_Pair{Values_SendClock[static_cast<std::size_t>(Index / n)],
                             Values_ReductionRadio[static_cast<std::size_t>(Index % n)]};
}

std::vector<TMessage_Text> TPROFINET_Device::Update_Time_Labels() const
{
    std::vector<TMessage_Text> labels;
    labels.reserve(UpdateTimeVal.size());
    for (std::size_t k = 0; k < UpdateTimeVal.size(); ++k) {
        const auto& time = UpdateTimeVal[k];
        // A time counts as shared when it appears more than once; then every entry with it gets
        // the pair label.
        const bool shared = std::count(UpdateTimeVal.begin(), UpdateTimeVal.end(), time) > 1;
        const auto pair = Update_Time_Pair(static_cast<int>(k));
        // A shared time with no pair, meaning UpdateTimeVal is longer than the offered pairs,
        // falls back to the plain label.
        if (shared && pair)
            labels.push_back({msg::kNet_Update_Time_Pair,
                              {time, std::to_string(pair->SendClock), std::to_string(pair->ReductionRadio)}});
        else
            labels.push_back({msg::kNet_Time_Ms, {time}});
    }
    return labels;
}

bool TPROFINET_Device::CheckUpdateTime(int Index)
{
    const auto pair = Update_Time_Pair(Index);
    if (!pair) return false;
    // The product is taken in long long against int overflow; for example, clock 32 with ratio 2
    // is 64 and is refused when MinDevInterval is 128.
    if (static_cast<long long>(pair->SendClock) * pair->ReductionRadio < MinDevInterval) return false;
    SendClock = pair->SendClock;
    ReductionRadio = pair->ReductionRadio;
    return true;
}

bool TPROFINET_Device::CheckAnswerTime(int Index, long double& AnsTime) const
{
    // The pair comes from the UpdateTime index; SendClock and ReductionRadio are used only when
    // that index names no offered pair.
    const auto pair = Update_Time_Pair(UpdateTime);
    AnsTime = pair ? Answer_Time_ms(pair->SendClock, pair->ReductionRadio, Index)
                   : Answer_Time_ms(SendClock, ReductionRadio, Index);
    return Answer_Time_Fits(AnsTime);
}

bool TPROFINET_Device::Take_Slot_Choices(const std::vector<TPROFINET_Slot>& working)
{
    // The size check comes before any write, so false leaves every slot as it was.
    if (working.size() != SlotList.size()) return false;
    for (std::size_t i = 0; i < SlotList.size(); ++i) {
        auto& slot = SlotList[i];
        const auto& work = working[i];
        const TPROFINET_Module* chosen = nullptr;
        if (work.Selected_Module) {
            // The choice is mapped by position: the index of the chosen module in the working list
            // picks this device's template at the same index.
            const auto at = std::find(work.ModulesList.begin(), work.ModulesList.end(), work.Selected_Module);
            const auto pos = static_cast<std::size_t>(at - work.ModulesList.begin());
            // If the choice is not in the working list, or its position is past this slot's list,
            // the pointer is kept only when it already is one of this slot's templates or its
            // current choice; otherwise the slot ends up with no module.
            if (at != work.ModulesList.end() && pos < slot.ModulesList.size())
                chosen = slot.ModulesList[pos];
            else if (std::find(slot.ModulesList.begin(), slot.ModulesList.end(), work.Selected_Module) !=
                         slot.ModulesList.end() ||
                     work.Selected_Module == slot.Selected_Module)
                chosen = work.Selected_Module;
        }
        slot.Selected_Module = chosen;
        // The subslots come from the working copy, not from the template, so edited submodule
        // choices and values carry over.
        if (chosen)
            slot.Copy_SubSlot_List(work.SubSlotList);
        else
            slot.Clear_SubSlot_List();
    }
    return true;
}

std::unique_ptr<TPROFINET_Device> Build_PROFINET_Device(std::unique_ptr<gsdml::TGSDML> gsdml, std::string DeviceName,
                                                        std::string DeviceCategoryRef, std::string DAP_ID)
{
    auto device = std::make_unique<TPROFINET_Device>();
    device->DeviceName = std::move(DeviceName);
    device->DeviceCategoryRef = std::move(DeviceCategoryRef);
    device->DAP_ID = std::move(DAP_ID);
    // Set_GSDML reads DAP_ID and DeviceName, so those fields are set before it, and
    // ReadInfoFromGSDML runs last.
    device->Set_GSDML(std::move(gsdml));
    device->ReadInfoFromGSDML();
    return device;
}

std::unique_ptr<TPROFINET_Device> Build_PROFINET_Device(std::unique_ptr<gsdml::TGSDML> gsdml,
                                                        const gsdml::TDeviceAccessPointItem& dap)
{
    // The texts and ID are read before `gsdml` is moved into the other overload.
    auto name = gsdml->GetString_ExternalTextList(dap.ModuleInfo.Name);
    auto category = gsdml->GetString_ExternalTextList(dap.ModuleInfo.CategoryRef);
    auto id = dap.ID.str();
    return Build_PROFINET_Device(std::move(gsdml), std::move(name), std::move(category), std::move(id));
}

const gsdml::TDeviceAccessPointItem* Find_DAP(const gsdml::TGSDML& gsdml, std::string_view dap_id,
                                              std::string_view name, std::string_view category)
{
    const auto& list = gsdml.ProfileBody.ApplicationProcess.DeviceAccessPointList;
    if (!list) return nullptr;
    // An ID absent from the description falls back to the lookup by name and category.
    if (!dap_id.empty())
        for (const auto& dap : list->DevAccPointItemList)
            if (dap.ID == dap_id) return &dap;
    return list->Get_DeviceAccessPointItem(name, category, gsdml);
}

std::string Time_Text(long double ms, char decimal_separator)
{
    char buf[64];
    // %.12Lg gives at most 12 significant digits without trailing zeros, for example 0.25 as
    // "0.25" and 512.0 as "512". Very large or small values take exponent form.
    std::snprintf(buf, sizeof buf, "%.12Lg", ms);
    std::string text = buf;
    // Only '.' is replaced, so with ',' the value 0.25 becomes "0,25".
    if (decimal_separator != '.') std::replace(text.begin(), text.end(), '.', decimal_separator);
    return text;
}

}  // namespace cfq::network
