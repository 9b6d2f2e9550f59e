/*
 * Builds what a modules dialog shows for a device's slots: grouped drop-down choices, slot-table
 * rows with their descriptions, parameter rows with their shown values, and checks of typed
 * values. Choice_Texts is the single source of choice texts. Module_Choice_Groups,
 * Module_Choice_Text and Module_Choice_Index each rebuild those texts from the slot, so a text and
 * its index stay in step. Slot_Rows gives positions that Slot_Row_Descriptions and
 * Slot_Row_Full_Descriptions read back, so they must be given the same slots vector.
 */
#include "core/network/modules_edit.h"

#include "core/gsdml/gsdml_values.h"
#include "core/messages/message_numbers.h"
#include "core/shell/text_rules.h"

#include <algorithm>

#include <map>

namespace cfq::network {

namespace {

// The choice text of every module the slot offers, by position.
std::vector<std::string> Choice_Texts(const TPROFINET_Slot& slot)
{
    std::vector<std::string> texts;
    texts.reserve(slot.ModulesList.size());
    // Texts are counted whole, after the order number is added. Two "DI (X)" become "DI (X) [id1]"
    // and "DI (X) [id2]", while a plain "DI" keeps its text.
    std::map<std::string, int, std::less<>> count;
    for (const auto* module : slot.ModulesList) {
        std::string text = module->Name;
        if (!module->OrderNumber.empty()) text += " (" + module->OrderNumber + ")";
        ++count[text];
        texts.push_back(std::move(text));
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (count[texts[i]] > 1) texts[i] += " [" + slot.ModulesList[i]->ID + "]";
    return texts;
}

}  // namespace

std::vector<TModule_Choice_Group> Module_Choice_Groups(const TPROFINET_Slot& slot)
{
    std::vector<TModule_Choice_Group> groups;
    // Collected apart and appended after the loop, so it is always the last group.
    TModule_Choice_Group without;  // the modules without a category
    const auto texts = Choice_Texts(slot);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string& category = slot.ModulesList[i]->Category;
        // The choice keeps its module's position in ModulesList, not its place in the group.
        TModule_Choice choice{static_cast<int>(i), texts[i]};
        if (category.empty()) {
            without.Choices.push_back(std::move(choice));
            continue;
        }
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const TModule_Choice_Group& g) { return g.Category == category; });
        // A new category goes to the end, so groups keep the order in which the slot first offers
        // them.
        if (group == groups.end()) group = groups.insert(groups.end(), TModule_Choice_Group{category, {}});
        group->Choices.push_back(std::move(choice));
    }
    if (!without.Choices.empty()) groups.push_back(std::move(without));
    return groups;
}

std::string Module_Choice_Text(const TPROFINET_Slot& slot, const TPROFINET_Module& module)
{
    // Modules are matched by address, so a copy equal to a listed module is not found.
    const auto at = std::find(slot.ModulesList.begin(), slot.ModulesList.end(), &module);
    if (at == slot.ModulesList.end()) return module.Name;
    return Choice_Texts(slot)[static_cast<std::size_t>(at - slot.ModulesList.begin())];
}

int Module_Choice_Index(const TPROFINET_Slot& slot, std::string_view text)
{
    const auto texts = Choice_Texts(slot);
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (texts[i] == text) return static_cast<int>(i);
    // No choice text matched, so the text is handed to the slot's own lookup.
    return slot.GetIndexModule(text);
}

std::vector<TSlot_Row> Slot_Rows(const std::vector<TPROFINET_Slot>& slots)
{
    std::vector<TSlot_Row> rows;
    for (std::size_t s = 0; s < slots.size(); ++s) {
        const auto& slot = slots[s];
        // A slot without module, or whose module has no subslots, still gets
        // its row, so that its module can be seen and changed.
        if (!slot.Selected_Module || slot.SubSlotList.empty()) {
            // Subslot -1 marks the single row of such a slot.
            rows.push_back({static_cast<int>(s), -1});
            continue;
        }
        // Each subslot gets a row, whether or not a submodule is chosen in it.
        for (std::size_t u = 0; u < slot.SubSlotList.size(); ++u)
            rows.push_back({static_cast<int>(s), static_cast<int>(u)});
    }
    return rows;
}

TSlot_Row_Descriptions Slot_Row_Full_Descriptions(const std::vector<TPROFINET_Slot>& slots, const TSlot_Row& row)
{
    TSlot_Row_Descriptions d;
    // A row outside the slots gives both descriptions empty.
    if (row.Slot < 0 || static_cast<std::size_t>(row.Slot) >= slots.size()) return d;
    const auto& slot = slots[static_cast<std::size_t>(row.Slot)];
    if (slot.Selected_Module) d.Module = slot.Selected_Module->Info;
    // A row with Subslot -1, or one past the list, shows only the module's description.
    if (row.Subslot >= 0 && static_cast<std::size_t>(row.Subslot) < slot.SubSlotList.size())
        if (const auto* sub = slot.SubSlotList[static_cast<std::size_t>(row.Subslot)].Selected_SubModule)
            d.Submodule = sub->Info;
    return d;
}

std::vector<TSlot_Row_Descriptions> Slot_Row_Descriptions(const std::vector<TPROFINET_Slot>& slots,
                                                          const std::vector<TSlot_Row>& rows)
{
    std::vector<TSlot_Row_Descriptions> shown;
    shown.reserve(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto d = Slot_Row_Full_Descriptions(slots, rows[r]);
        // The row above is compared by its full description, not what it shows, so three rows with
        // the same submodule show it only on the first.
        if (r > 0 && rows[r - 1].Slot == rows[r].Slot) {
            d.Module.clear();
            const auto above = Slot_Row_Full_Descriptions(slots, rows[r - 1]);
            if (above.Submodule == d.Submodule) d.Submodule.clear();
        }
        shown.push_back(std::move(d));
    }
    return shown;
}

std::vector<TParam_Row> Param_Rows(const TPROFINET_Subslot& subslot)
{
    std::vector<TParam_Row> rows;
    for (std::size_t g = 0; g < subslot.ParametersList.size(); ++g) {
        // A group row with Param -1 comes before its parameters: groups of 2 and 0 parameters give
        // (0,-1), (0,0), (0,1), (1,-1).
        rows.push_back({static_cast<int>(g), -1});
        for (std::size_t p = 0; p < subslot.ParametersList[g].Parameters_List.size(); ++p)
            rows.push_back({static_cast<int>(g), static_cast<int>(p)});
    }
    return rows;
}

TParam_Display Param_Value_Display(const TParam& param)
{
    // A value of blanks only counts as empty and shows the default.
    const bool is_default = Trim_View(param.Value).empty();
    const std::string& value = is_default ? param.DefaultValue : param.Value;
    if (param.DiscreteList.empty()) return {value, is_default};
    // Text that is not a number is looked up as choice 0.
    return {param.GetDiscreteByValue(Str_To_Int_Def(value, 0)), is_default};
}

std::optional<TMessage_Text> Param_Value_Problem(const TParam& p)
{
    const auto encoded =
        gsdml::Encode_Value({p.DataType, p.Value, p.AllowedValues, p.BitLength, p.Length});  // empty: the default
    if (!encoded.Problem) return std::nullopt;
    const auto& problem = *encoded.Problem;
    // Each fault maps to its message, with the type, bounds, allowed values or lengths as
    // arguments.
    switch (problem.Fault) {
    case gsdml::TValue_Fault::Not_Number: return TMessage_Text{msg::kMod_Value_Not_Number, {p.DataType}};
    case gsdml::TValue_Fault::Out_Of_Range:
        return TMessage_Text{msg::kMod_Value_Out_Of_Type, {p.DataType, problem.Lowest, problem.Highest}};
    case gsdml::TValue_Fault::Not_Allowed: return TMessage_Text{msg::kMod_Value_Not_Allowed, {p.AllowedValues}};
    case gsdml::TValue_Fault::Too_Long:
        return TMessage_Text{msg::kMod_Value_Too_Long,
                             {std::to_string(problem.Characters), std::to_string(problem.Length)}};
    case gsdml::TValue_Fault::Character_Not_Byte:
        return TMessage_Text{msg::kMod_Value_Not_Byte_Character, {p.DataType}};
    }
    // Reached only for a fault value the switch does not list.
    return std::nullopt;
}

bool Subslot_Settings_Editable(const TPROFINET_Subslot* subslot)
{
    return subslot != nullptr && subslot->Selected_SubModule != nullptr;
}

}  // namespace cfq::network
