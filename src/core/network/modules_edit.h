// What the modules dialog shows of a working copy of a device's slots: one
// row per subslot (or per slot without module), one row per parameter group
// and parameter, the value a parameter shows, and whether a typed value fits
// its parameter.
#pragma once

#include "core/messages/message_text.h"
#include "core/network/network_model.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cfq::network {

// A row of the slot table: the slot's position in the working copy and the
// subslot's position in it (-1: the slot has no module, or its module no
// subslot; such a slot has one row).
struct TSlot_Row {
    int Slot = -1;
    int Subslot = -1;
};
std::vector<TSlot_Row> Slot_Rows(const std::vector<TPROFINET_Slot>& slots);

// The descriptions the slot table shows on each of `rows`, so that a long
// text is not repeated down the table: a module's on the first row of its
// slot only, a submodule's unless the row above in the same slot holds a
// submodule of the same description. Empty where nothing is shown.
struct TSlot_Row_Descriptions {
    std::string Module;
    std::string Submodule;
};
std::vector<TSlot_Row_Descriptions> Slot_Row_Descriptions(const std::vector<TPROFINET_Slot>& slots,
                                                          const std::vector<TSlot_Row>& rows);
// The full descriptions of the module and submodule of one row (its tooltip).
TSlot_Row_Descriptions Slot_Row_Full_Descriptions(const std::vector<TPROFINET_Slot>& slots, const TSlot_Row& row);

// The modules offered for a slot as its drop-down shows them. Each choice
// names its module by position in the slot's ModulesList and reads as the
// module's name with its order number beside it ("DI 8x24VDC (6ES7 131-4BF00-
// 0AA0)"), so that two modules of one name can be told apart; where two
// choices of the slot would still read the same, the module's ID is added.
// Choices are grouped by the name of their module's category, groups in the
// order the slot first offers one of their modules, the modules of a group in
// the order the slot offers them; the modules without a category form the
// last group (Category empty). A slot offering no module has no groups.
struct TModule_Choice {
    int Module = -1;
    std::string Text;
};
struct TModule_Choice_Group {
    std::string Category;
    std::vector<TModule_Choice> Choices;
};
std::vector<TModule_Choice_Group> Module_Choice_Groups(const TPROFINET_Slot& slot);

// The text of the choice of `module` in `slot` (as Module_Choice_Groups
// gives it); the module's name when the slot does not offer it (a fixed
// module).
std::string Module_Choice_Text(const TPROFINET_Slot& slot, const TPROFINET_Module& module);

// The position in the slot's ModulesList of the module whose choice reads
// `text`, else of the first module named `text`; -1 when none.
int Module_Choice_Index(const TPROFINET_Slot& slot, std::string_view text);

// A row of the parameter table: a group row (Param -1) or a parameter row.
struct TParam_Row {
    int Group = -1;
    int Param = -1;
};
std::vector<TParam_Row> Param_Rows(const TPROFINET_Subslot& subslot);

// The value column of a parameter: its value, or for a parameter with
// choices the text of the choice it holds. A parameter whose value is empty
// shows what the converter is given, its default (the default's choice for
// a parameter with choices), marked as the default.
struct TParam_Display {
    std::string Text;
    bool Is_Default = false;
};
TParam_Display Param_Value_Display(const TParam& param);

// Why the typed value (an empty one lets the default apply) does not fit
// its parameter, by the value rules of gsdml_values.h that the compile
// writes with: not a number of its type, outside the type's range or the
// allowed values, a string longer than its length or with a character that
// has no byte. Types those rules do not write pass. Nothing when it fits.
std::optional<TMessage_Text> Param_Value_Problem(const TParam& param);

// Whether a subslot row takes its flags ("Map Only Data", "Different Word")
// and mnemonic: the network file keeps them only for a subslot with a
// submodule chosen, so a row without one (or without a subslot) takes none.
bool Subslot_Settings_Editable(const TPROFINET_Subslot* subslot);

}  // namespace cfq::network
