// The modules dialog: one device's slots on a working copy, the module of
// every slot and the submodule of every subslot, the subslot flags and
// mnemonics, and the parameter values of the chosen submodules. The network
// dialog copies the working copy back on OK.
#pragma once

#include "core/network/modules_edit.h"
#include "core/shell/table_data.h"
#include "gui/common/form.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;

namespace cfq::gui {

class TTable_View;
class TModule_Choice_Items;

class TFPROFINET_Modules_Def : public TForm {
    Q_OBJECT
public:
    explicit TFPROFINET_Modules_Def(TGui_Context& ctx, QWidget* parent = nullptr);
    ~TFPROFINET_Modules_Def() override;

    void Set_Lang() override;
    void FormShow() override;

    // The device configured and its working copy (see Prepare_Temp_Data).
    network::TPROFINET_Device* Device = nullptr;
    std::vector<network::TPROFINET_Slot> SlotList;
    // A fresh working copy of Device's slots.
    void Prepare_Temp_Data();
    // Drops the working copy and empties the tables once the caller has
    // taken the choices: the copy refers to the device's templates, which
    // go when the device goes, while this dialog stays.
    void Release_Working_Copy();

    // The next opening shows that subslot's row (the slot's first row when
    // the subslot has none) current, with its parameters.
    void Show_Subslot_At_Opening(int slot, int subslot) { pending_subslot_ = {slot, subslot}; }

    // Fills the slot table from the working copy.
    void Fill_Slot_Table();
    // Fills the parameter table with the subslot of slot table row `row` (1-based).
    void Show_Submodule_Parameters(int row);

    // Picks as the user does in slot table row `row`: the module or submodule
    // named `text` (empty: none).
    void Choose_Module(int row, const std::string& text);
    void Choose_Submodule(int row, const std::string& text);

    // Takes pending edits, asks about values that do not fit, closes with OK.
    void Btn_OKClick();

    TTable_View* ASG_SlotModule() const { return ASG_SlotModule_; }
    TTable_View* ASG_ModProp() const { return ASG_ModProp_; }
    const TTable_Data& Slot_Table() const { return slot_table_; }
    const TTable_Data& Param_Table() const { return param_table_; }
    QLabel* L_Totals() const { return L_Totals_; }
    QPushButton* Btn_OK() const { return Btn_OK_; }
    QPushButton* Btn_Cancel() const { return Btn_Cancel_; }
    // Data row of the parameter table showing parameter `name` (0: none).
    int Param_Row(const std::string& name) const;

protected:
    bool Has_Changes() const override { return changed_; }

private:
    friend class TModules_Table;
    // Sets the editor of a cell before it opens; false when it takes no input.
    bool Prepare_Editor(const TTable_View* view, int row, int col);
    void Slot_Cell_Changed(int row, int col);
    void Param_Cell_Changed(int row, int col);
    network::TPROFINET_Subslot* Row_Subslot(int row);
    network::TParam* Row_Param(int row);
    QVariant Param_Look(int row, int col, int role) const;
    // The full module and submodule descriptions as the slot table's tips.
    QVariant Slot_Look(int row, int col, int role) const;
    // Widens the Value column to the longest value and choice of the shown parameters.
    void Size_Value_Column();
    void Show_Totals();
    using TItems = std::shared_ptr<const std::vector<std::string>>;
    TItems Keep(TItems items);

    TTable_Data slot_table_;
    TTable_Data param_table_;
    std::vector<network::TSlot_Row> slot_rows_;
    std::vector<network::TParam_Row> param_rows_;
    int param_slot_row_ = 0;  // the slot table row whose parameters are shown
    bool filling_ = false;
    bool changed_ = false;                                // a choice or cell was changed since FormShow
    std::optional<std::pair<int, int>> pending_subslot_;  // slot and subslot to show at the next opening
    std::vector<TItems> kept_lists_;                      // the lists of the editors opened since the last fill

    QLabel* L_Header_ = nullptr;
    TModule_Choice_Items* module_items_ = nullptr;  // the module column's drop-down
    TTable_View* ASG_SlotModule_ = nullptr;
    TTable_View* ASG_ModProp_ = nullptr;
    QLabel* L_Totals_ = nullptr;
    QPushButton* Btn_OK_ = nullptr;
    QPushButton* Btn_Cancel_ = nullptr;
};

}  // namespace cfq::gui
