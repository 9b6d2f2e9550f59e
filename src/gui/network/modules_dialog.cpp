/*
 * Edits a working copy of one device's slot list in two tables: the upper table has one row per
 * slot or subslot, with module and submodule drop-downs and three subslot settings, and the lower
 * table lists the parameters of the current row's subslot, grouped. Row 0 of each table's data
 * holds the column headers, so a view row n is table row n + 1 throughout. FormShow copies nothing
 * itself but fills the slot table from SlotList. A change of current row refills the parameter
 * table, and single-cell edits arrive through dataChanged and are written back into SlotList.
 * Before any cell editor opens, TModules_Table asks Prepare_Editor to load that row's lists or to
 * refuse. The filling_ flag silences both signal handlers while a table is rebuilt, and a module
 * or submodule choice is queued so that the rebuild runs after the editor is gone.
 */
#include "gui/network/modules_dialog.h"

#include "core/messages/error_message.h"
#include "core/messages/message_numbers.h"
#include "core/network/modules_edit.h"
#include "core/network/network_edit.h"
#include "gui/common/message_box.h"
#include "gui/common/table_model.h"
#include "gui/common/table_view.h"

#include <QAbstractListModel>
#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMetaObject>
#include <QPalette>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace cfq::gui {

namespace {

using namespace cfq::network;

// Set_Lang reads the headers of kCol_Slot to kCol_Qty_Out as kModules_Slot + column, so this order
// must match the order of those message numbers; kSlot_Columns is the count.
enum Slot_Col {
    kCol_Slot = 0,
    kCol_Subslot,
    kCol_Module,
    kCol_Module_Desc,
    kCol_Submodule,
    kCol_Submodule_Desc,
    kCol_Add_In,
    kCol_Qty_In,
    kCol_Add_Out,
    kCol_Qty_Out,
    kCol_Status,
    kCol_Word_Pos,
    kCol_Input,
    kCol_Output,
    kCol_Mnemonic,
    kSlot_Columns
};
// As with the slot columns, the header of column c is message kModules_Parameter_Name + c, so the
// order must match the messages.
enum Param_Col { kPar_Name = 0, kPar_Value, kPar_Allowed, kPar_Default, kPar_Mnemonic, kParam_Columns };

// Both the object name and the key under which Remember_Place keeps the window's place.
constexpr const char* kPlace = "TFPROFINET_Modules_Def";

// Used by the constructor and by every refill, so each fresh table starts with these kinds and
// with no item lists; Prepare_Editor adds the lists later.
std::vector<TColumn_Spec> Slot_Columns()
{
    // Every column starts read-only, and only the columns changed below can be edited or ticked.
    std::vector<TColumn_Spec> c(kSlot_Columns, TColumn_Spec{TCell_Kind::Read_Only});
    c[kCol_Module].kind = TCell_Kind::List;
    c[kCol_Submodule].kind = TCell_Kind::List;
    // The address and quantity columns are still filled by Fill_Slot_Table; they are only hidden.
    for (int h : {kCol_Add_In, kCol_Qty_In, kCol_Add_Out, kCol_Qty_Out}) c[static_cast<std::size_t>(h)].hidden = true;
    c[kCol_Status].kind = TCell_Kind::Check;
    c[kCol_Word_Pos].kind = TCell_Kind::Check;
    c[kCol_Mnemonic].kind = TCell_Kind::Text;
    return c;
}

// Only the value and the mnemonic can be edited; Prepare_Editor switches the value column between
// text and list for each row.
std::vector<TColumn_Spec> Param_Columns()
{
    std::vector<TColumn_Spec> c(kParam_Columns, TColumn_Spec{TCell_Kind::Read_Only});
    c[kPar_Value].kind = TCell_Kind::Text;
    c[kPar_Mnemonic].kind = TCell_Kind::Text;
    return c;
}

// An item list with an empty entry first.
std::shared_ptr<const std::vector<std::string>> With_Empty(const std::vector<std::string>& names)
{
    // For names {"A", "B"} this returns {"", "A", "B"}, so the drop-down can also pick an empty
    // text.
    auto items = std::make_shared<std::vector<std::string>>();
    items->reserve(names.size() + 1);
    items->emplace_back();
    items->insert(items->end(), names.begin(), names.end());
    return items;
}

}  // namespace

// The items of the module column's drop-down for one slot: none first, then
// the slot's choices under a bold heading per category (headings cannot be
// picked and the keyboard passes over them); each choice takes its text as
// the cell's value.
class TModule_Choice_Items : public QAbstractListModel {
public:
    // rows_ already holds the empty first entry, so the list is never empty before Set_Choices.
    explicit TModule_Choice_Items(QObject* parent) : QAbstractListModel(parent) {}

    // Rebuilds the rows inside a model reset, so an open drop-down sees the new list.
    void Set_Choices(const std::vector<TModule_Choice_Group>& groups, const QString& no_category)
    {
        beginResetModel();
        // Row 0 stays the empty entry for none.
        rows_.assign(1, {});
        // A single group without a category needs no heading.
        const bool headed = groups.size() > 1 || (groups.size() == 1 && !groups.front().Category.empty());
        for (const auto& group : groups) {
            if (headed) rows_.push_back({group.Category.empty() ? no_category : Q(group.Category), true});
            for (const auto& choice : group.Choices) rows_.push_back({Q(choice.Text), false});
        }
        endResetModel();
    }

    // A flat list: only the root has children.
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Guards against indexes beyond the rows, which return no data.
        if (!index.isValid() || index.row() >= rowCount()) return {};
        const auto& row = rows_[static_cast<std::size_t>(index.row())];
        switch (role) {
        case Qt::DisplayRole: return row.text;
        // A heading yields no edit value, so it can never become the cell's text.
        case Qt::EditRole: return row.heading ? QVariant() : QVariant(row.text);
        case Qt::FontRole:
            if (row.heading) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        case Qt::ForegroundRole:
            // A heading reads as text, not greyed like an item that is off.
            if (row.heading) return QGuiApplication::palette().brush(QPalette::Active, QPalette::WindowText);
            return {};
        default: return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // No flags at all makes a heading neither enabled nor selectable.
        if (!index.isValid() || rows_[static_cast<std::size_t>(index.row())].heading) return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

private:
    struct TRow {
        QString text;
        bool heading = false;
    };
    // Invariant: row 0 is always the empty entry.
    std::vector<TRow> rows_{1};
};

// The tables of the dialog: each cell's editor is prepared by the dialog
// just before it opens (the lists of that row's slot, subslot or parameter).
class TModules_Table : public TTable_View {
public:
    // Keeps a reference to the dialog, which owns this view and deletes it in its destructor.
    TModules_Table(TGui_Context& ctx, TTable_Data& table, TFPROFINET_Modules_Def& dialog, QWidget* parent)
        : TTable_View(ctx, table, parent), dialog_(dialog)
    {
    }

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override
    {
        // The model index row is 0-based and the table data's row 0 is the header, hence + 1; a
        // refusal returns false before the base view opens any editor.
        if (index.isValid() && !dialog_.Prepare_Editor(this, index.row() + 1, index.column())) return false;
        return TTable_View::edit(index, trigger, event);
    }

private:
    TFPROFINET_Modules_Def& dialog_;
};

TFPROFINET_Modules_Def::TFPROFINET_Modules_Def(TGui_Context& ctx, QWidget* parent)
    : TForm(ctx, parent), slot_table_(2, Slot_Columns()), param_table_(2, Param_Columns())
{
    setObjectName(kPlace);
    auto* layout = new QVBoxLayout(this);
    L_Header_ = Add_Header(layout);

    auto* split = new QSplitter(Qt::Vertical, this);
    // Passing the dialog lets each edit call Prepare_Editor first.
    ASG_SlotModule_ = new TModules_Table(ctx, slot_table_, *this, split);
    ASG_SlotModule_->setObjectName("ASG_SlotModule");
    ASG_SlotModule_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Slot_Look only supplies tooltips.
    ASG_SlotModule_->Model().Set_Cell_Look([this](int row, int col, int role) { return Slot_Look(row, col, role); });
    module_items_ = new TModule_Choice_Items(this);
    ASG_SlotModule_->Model().Set_Items_Model(kCol_Module, module_items_, 0);
    // Status, word position and mnemonic depend on the row's subslot, which may be null for a slot
    // row without one; every other column passes here and is narrowed by its kind and by
    // Prepare_Editor.
    ASG_SlotModule_->Model().Set_Cell_Editable([this](int row, int col) {
        const bool subslot_setting = col == kCol_Status || col == kCol_Word_Pos || col == kCol_Mnemonic;
        return !subslot_setting || Subslot_Settings_Editable(Row_Subslot(row));
    });
    ASG_ModProp_ = new TModules_Table(ctx, param_table_, *this, split);
    ASG_ModProp_->setObjectName("ASG_ModProp");
    ASG_ModProp_->Model().Set_Cell_Look([this](int row, int col, int role) { return Param_Look(row, col, role); });
    ASG_ModProp_->horizontalHeader()->setStretchLastSection(true);
    split->addWidget(ASG_SlotModule_);
    split->addWidget(ASG_ModProp_);
    // The slot table gets three fifths of the height and the parameters two fifths.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);
    L_Totals_ = new QLabel(this);
    L_Totals_->setObjectName("L_Totals");
    layout->addWidget(L_Totals_);

    // Ignored during a refill; otherwise the parameters follow the current row, and an invalid
    // index, passed as 0, leaves the parameter table empty.
    connect(ASG_SlotModule_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (filling_) return;
                Show_Submodule_Parameters(current.isValid() ? current.row() + 1 : 0);
                Show_Totals();
            });
    // Only a single-cell change counts as an edit, and reloads during a refill are skipped; the
    // view row becomes a table row by + 1.
    connect(&ASG_SlotModule_->Model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                if (filling_ || from != to) return;
                changed_ = true;
                Slot_Cell_Changed(from.row() + 1, from.column());
            });
    connect(&ASG_ModProp_->Model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                if (filling_ || from != to) return;
                changed_ = true;
                Param_Cell_Changed(from.row() + 1, from.column());
            });

    Add_OK_Cancel_Row(layout, Btn_OK_, Btn_Cancel_);
    connect(Btn_OK_, &QPushButton::clicked, this, &TFPROFINET_Modules_Def::Btn_OKClick);
    // Cancel closes without the value checks that OK makes.
    connect(Btn_Cancel_, &QPushButton::clicked, this, &TFPROFINET_Modules_Def::reject);

    // Called once the widgets exist, since it writes header texts and reloads both views.
    Set_Lang();
    resize(1300, 600);
    Remember_Place(kPlace);
}

TFPROFINET_Modules_Def::~TFPROFINET_Modules_Def()
{
    // The table views read the tables, which go before the child widgets do.
    delete ASG_SlotModule_;
    delete ASG_ModProp_;
}

void TFPROFINET_Modules_Def::Set_Lang()
{
    using namespace msg;
    setWindowTitle(ctx_.Msg(kModules_Caption));
    L_Header_->setText(ctx_.Msg(kModules_Title));
    Btn_OK_->setText(ctx_.Msg(kModules_OK));
    Btn_OK_->setToolTip(ctx_.Msg(kModules_OK_Hint));
    Btn_Cancel_->setText(ctx_.Msg(kModules_Cancel));
    Btn_Cancel_->setToolTip(ctx_.Msg(kModules_Cancel_Hint));
    // Relies on consecutive message numbers, one per column in Slot_Col order.
    for (int c = kCol_Slot; c <= kCol_Qty_Out; ++c) slot_table_.Set_Cell(0, c, U8(ctx_.Msg(kModules_Slot + c)));
    slot_table_.Set_Cell(0, kCol_Status, U8(ctx_.Msg(kModules_Map_Only_Data)));
    slot_table_.Set_Cell(0, kCol_Word_Pos, U8(ctx_.Msg(kModules_Different_Word)));
    slot_table_.Set_Cell(0, kCol_Input, U8(ctx_.Msg(kModules_Input)));
    slot_table_.Set_Cell(0, kCol_Output, U8(ctx_.Msg(kModules_Output)));
    slot_table_.Set_Cell(0, kCol_Mnemonic, U8(ctx_.Msg(kModules_Mnemonic)));
    for (int c = 0; c < kParam_Columns; ++c) param_table_.Set_Cell(0, c, U8(ctx_.Msg(kModules_Parameter_Name + c)));
    // The header texts live in the table data, so both views must reload to show them.
    ASG_SlotModule_->Model().Reload();
    ASG_ModProp_->Model().Reload();
    Show_Totals();
}

void TFPROFINET_Modules_Def::Prepare_Temp_Data()
{
    // Templates are shared with the device; the slots and their subslots,
    // all that this dialog changes, are copies.
    SlotList = Device ? Device->SlotList : std::vector<TPROFINET_Slot>{};
}

void TFPROFINET_Modules_Def::Release_Working_Copy()
{
    // Both tables are rebuilt from the emptied list, so no row keeps pointing into the cleared
    // slots.
    Device = nullptr;
    SlotList.clear();
    Fill_Slot_Table();
    Show_Submodule_Parameters(0);
}

void TFPROFINET_Modules_Def::FormShow()
{
    // A fresh showing starts unchanged, with the slot table rebuilt and no parameters shown.
    changed_ = false;
    Fill_Slot_Table();
    Show_Submodule_Parameters(0);
    // pending_subslot_ is a one-shot request, cleared before the search whether or not a row is
    // found.
    if (!pending_subslot_) return;
    const auto [slot, subslot] = *pending_subslot_;
    pending_subslot_.reset();
    int row = 0;
    // The first row of the wanted slot is the fallback, and an exact subslot match replaces it.
    // For example, if slot 2 has rows 3 and 4 for subslots 1 and 2, a request for (2, 2) first
    // takes row 3 and then row 4; a request for (2, 5) stays on row 3; and a slot that is not
    // present selects nothing.
    for (std::size_t r = 0; r < slot_rows_.size(); ++r) {
        if (slot_rows_[r].Slot < 0) continue;
        const auto& s = SlotList[static_cast<std::size_t>(slot_rows_[r].Slot)];
        if (s.SlotNum != slot) continue;
        if (row == 0) row = static_cast<int>(r) + 1;
        if (slot_rows_[r].Subslot >= 0 &&
            s.SubSlotList[static_cast<std::size_t>(slot_rows_[r].Subslot)].SubslotNum == subslot) {
            row = static_cast<int>(r) + 1;
            break;
        }
    }
    if (row == 0) return;
    // Set_Current_Cell takes the 1-based table row and selectRow the 0-based view row; with
    // filling_ now false, the change of current row also shows that row's parameters.
    ASG_SlotModule_->Set_Current_Cell(row, kCol_Module);
    ASG_SlotModule_->selectRow(row - 1);
    ASG_SlotModule_->scrollTo(ASG_SlotModule_->currentIndex());
}

void TFPROFINET_Modules_Def::Fill_Slot_Table()
{
    // Silences the signal handlers while the table is replaced, until the end of this method.
    filling_ = true;
    // slot_rows_ maps each data row to a slot index and a subslot index (negative when the row has
    // no subslot), and the same order is used for the descriptions.
    slot_rows_ = Slot_Rows(SlotList);
    const auto descriptions = Slot_Row_Descriptions(SlotList, slot_rows_);
    TTable_Data fresh(static_cast<int>(slot_rows_.size()) + 1, Slot_Columns());
    // The headers written by Set_Lang are carried over into the new table.
    for (int c = 0; c < kSlot_Columns; ++c) fresh.Set_Cell(0, c, slot_table_.Cell(0, c));
    for (std::size_t r = 0; r < slot_rows_.size(); ++r) {
        const int row = static_cast<int>(r) + 1;
        const auto& slot = SlotList[static_cast<std::size_t>(slot_rows_[r].Slot)];
        fresh.Set_Cell(row, kCol_Slot, std::to_string(slot.SlotNum));
        // The flags read N unless a selected submodule sets them below.
        fresh.Set_Cell(row, kCol_Status, "N");
        fresh.Set_Cell(row, kCol_Word_Pos, "N");
        // A slot without a module shows only its number and the two N flags.
        if (!slot.Selected_Module) continue;
        fresh.Set_Cell(row, kCol_Module, Module_Choice_Text(slot, *slot.Selected_Module));
        fresh.Set_Cell(row, kCol_Module_Desc, descriptions[r].Module);
        if (slot_rows_[r].Subslot < 0) continue;
        const auto& sub = slot.SubSlotList[static_cast<std::size_t>(slot_rows_[r].Subslot)];
        // For example, a subslot numbered 1 shows "1 - " followed by its name.
        fresh.Set_Cell(row, kCol_Subslot, std::to_string(sub.SubslotNum) + " - " + sub.SubSlotName);
        if (!sub.Selected_SubModule) continue;
        fresh.Set_Cell(row, kCol_Submodule, sub.Selected_SubModule->Name);
        fresh.Set_Cell(row, kCol_Submodule_Desc, descriptions[r].Submodule);
        fresh.Set_Cell(row, kCol_Add_In, std::to_string(sub.StartAddIn));
        fresh.Set_Cell(row, kCol_Qty_In, std::to_string(sub.QuantityIn));
        fresh.Set_Cell(row, kCol_Add_Out, std::to_string(sub.StartAddOut));
        fresh.Set_Cell(row, kCol_Qty_Out, std::to_string(sub.QuantityOut));
        fresh.Set_Cell(row, kCol_Status, sub.Status ? "Y" : "N");
        fresh.Set_Cell(row, kCol_Word_Pos, sub.Word_Pos ? "Y" : "N");
        fresh.Set_Cell(row, kCol_Input, std::to_string(sub.Selected_SubModule->DataLenIn));
        fresh.Set_Cell(row, kCol_Output, std::to_string(sub.Selected_SubModule->DataLenOut));
        fresh.Set_Cell(row, kCol_Mnemonic, sub.Mnemonic);
    }
    // The new table has fresh column specs, so the item lists kept for the old one can go.
    slot_table_ = std::move(fresh);
    kept_lists_.clear();
    ASG_SlotModule_->Model().Reload();
    // Reapplied after the reload so that the address and quantity columns stay hidden.
    ASG_SlotModule_->Apply_Column_Visibility();
    ASG_SlotModule_->resizeColumnsToContents();
    // The descriptions share the room the other columns leave, no wider than
    // their texts and no narrower than their headers; a description cut short
    // has its whole text in its row's tip.
    std::vector<TTable_View::TElastic_Column> descriptions_room;
    // The minimum is the header's width and the maximum is the larger of the content width and the
    // header's width.
    for (const int c : {kCol_Module_Desc, kCol_Submodule_Desc})
        descriptions_room.push_back(
            {c, ASG_SlotModule_->horizontalHeader()->sectionSizeHint(c),
             std::max(ASG_SlotModule_->columnWidth(c), ASG_SlotModule_->horizontalHeader()->sectionSizeHint(c))});
    ASG_SlotModule_->Set_Elastic_Columns(std::move(descriptions_room));
    filling_ = false;
    Show_Totals();
}

QVariant TFPROFINET_Modules_Def::Slot_Look(int row, int col, int role) const
{
    // row is a table row, so the slot rows are indexed from row - 1, and the header row gets no
    // tip.
    const auto r = static_cast<std::size_t>(row - 1);
    if (role != Qt::ToolTipRole || row < 1 || r >= slot_rows_.size()) return {};
    const auto full = Slot_Row_Full_Descriptions(SlotList, slot_rows_[r]);
    // An empty full description gives no tip rather than an empty one.
    if (col == kCol_Module || col == kCol_Module_Desc) return full.Module.empty() ? QVariant() : Q(full.Module);
    if (col == kCol_Submodule || col == kCol_Submodule_Desc)
        return full.Submodule.empty() ? QVariant() : Q(full.Submodule);
    return {};
}

void TFPROFINET_Modules_Def::Size_Value_Column()
{
    // The longest value and the longest choice of a drop-down, with room for
    // the cell's margins and the drop-down's arrow; at most half the dialog.
    const QFontMetrics metrics = ASG_ModProp_->fontMetrics();
    // text ends as the widest value or choice of any parameter row, in pixels.
    int text = 0;
    for (int row = 1; row <= static_cast<int>(param_rows_.size()); ++row) {
        const TParam* p = Row_Param(row);
        if (!p) continue;
        text = std::max(text, metrics.horizontalAdvance(Q(Param_Value_Display(*p).Text)));
        for (const auto& choice : p->DiscreteList) text = std::max(text, metrics.horizontalAdvance(Q(choice.Text)));
    }
    // With no parameters, the width is left as it is.
    if (text == 0) return;
    // For example, a scroll bar extent of 16 and an average character width of 7 give room 30, so
    // 200 pixels of text want 230; with a dialog 800 wide the cap is 400, and a column already 250
    // wide is kept, because the width only grows.
    const int room = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * metrics.averageCharWidth();
    const int wanted = std::min(text + room, width() / 2);
    if (wanted > ASG_ModProp_->columnWidth(kPar_Value)) ASG_ModProp_->setColumnWidth(kPar_Value, wanted);
}

void TFPROFINET_Modules_Def::Show_Totals()
{
    // The slot of the current row, then the whole device.
    QString text;
    // The view row is used unchanged because slot_rows_ is indexed the same way, from 0.
    const int row = ASG_SlotModule_->currentIndex().isValid() ? ASG_SlotModule_->currentIndex().row() : -1;
    if (row >= 0 && static_cast<std::size_t>(row) < slot_rows_.size() &&
        slot_rows_[static_cast<std::size_t>(row)].Slot >= 0) {
        const auto& slot = SlotList[static_cast<std::size_t>(slot_rows_[static_cast<std::size_t>(row)].Slot)];
        const auto s = Slot_IO_Bytes(slot);
        // With a current slot row the label reads the slot's totals, a dash, then the device's
        // totals; otherwise only the device's totals.
        text = Q(Message_Text(ctx_.catalog,
                              {msg::kMod_Dlg_Slot_Totals,
                               {std::to_string(slot.SlotNum), std::to_string(s.In), std::to_string(s.Out)}})) +
               QStringLiteral(" - ");
    }
    const auto b = Slots_IO_Bytes(SlotList);
    L_Totals_->setText(
        text + Q(Message_Text(ctx_.catalog, {msg::kMod_Dlg_Totals, {std::to_string(b.In), std::to_string(b.Out)}})));
}

TPROFINET_Subslot* TFPROFINET_Modules_Def::Row_Subslot(int row)
{
    // Turns a table row into a pointer into SlotList: null for the header, for rows out of range,
    // and for slot rows without a subslot. The pointer dangles once SlotList is replaced or
    // cleared.
    const auto r = static_cast<std::size_t>(row - 1);
    if (row < 1 || r >= slot_rows_.size() || slot_rows_[r].Subslot < 0) return nullptr;
    auto& slot = SlotList[static_cast<std::size_t>(slot_rows_[r].Slot)];
    return &slot.SubSlotList[static_cast<std::size_t>(slot_rows_[r].Subslot)];
}

void TFPROFINET_Modules_Def::Show_Submodule_Parameters(int row)
{
    filling_ = true;
    // Row_Param finds its subslot through this row, so it must be set before the table is rebuilt.
    param_slot_row_ = row;
    const auto* sub = Row_Subslot(row);
    param_rows_ = sub ? Param_Rows(*sub) : std::vector<TParam_Row>{};
    // At least one data row: no parameters give 2 rows (header and empty), and 3 parameter rows
    // give 4.
    TTable_Data fresh(std::max<int>(1, static_cast<int>(param_rows_.size())) + 1, Param_Columns());
    for (int c = 0; c < kParam_Columns; ++c) fresh.Set_Cell(0, c, param_table_.Cell(0, c));
    // The empty row of a subslot without parameters carries no number.
    if (param_rows_.empty()) fresh.Set_Cell(1, 0, {});
    // Spans from the previous subslot's group rows would otherwise lie across the new rows.
    ASG_ModProp_->clearSpans();
    for (std::size_t r = 0; r < param_rows_.size(); ++r) {
        const int row_n = static_cast<int>(r) + 1;
        const auto& group = sub->ParametersList[static_cast<std::size_t>(param_rows_[r].Group)];
        // A group row carries only the group's name.
        if (param_rows_[r].Param < 0) {
            fresh.Set_Cell(row_n, kPar_Name, group.GroupName);
            continue;
        }
        const auto& p = group.Parameters_List[static_cast<std::size_t>(param_rows_[r].Param)];
        fresh.Set_Cell(row_n, kPar_Name, p.Name);
        fresh.Set_Cell(row_n, kPar_Value, Param_Value_Display(p).Text);
        fresh.Set_Cell(row_n, kPar_Allowed, p.AllowedValues);
        fresh.Set_Cell(row_n, kPar_Default, p.DefaultValue);
        fresh.Set_Cell(row_n, kPar_Mnemonic, p.Mnemonic);
    }
    param_table_ = std::move(fresh);
    // The lists kept for the old parameter table go with it.
    kept_lists_.clear();
    ASG_ModProp_->Model().Reload();
    // Spans are set after the reload, on view row r, which shows param_rows_[r].
    for (std::size_t r = 0; r < param_rows_.size(); ++r)
        if (param_rows_[r].Param < 0) ASG_ModProp_->setSpan(static_cast<int>(r), 0, 1, kParam_Columns);
    ASG_ModProp_->resizeColumnsToContents();
    Size_Value_Column();
    filling_ = false;
}

// Only valid while the parameter table shows the subslot of param_slot_row_; it returns null for
// the header, for group rows and for rows out of range.
TParam* TFPROFINET_Modules_Def::Row_Param(int row)
{
    auto* sub = Row_Subslot(param_slot_row_);
    const auto r = static_cast<std::size_t>(row - 1);
    if (!sub || row < 1 || r >= param_rows_.size() || param_rows_[r].Param < 0) return nullptr;
    auto& group = sub->ParametersList[static_cast<std::size_t>(param_rows_[r].Group)];
    return &group.Parameters_List[static_cast<std::size_t>(param_rows_[r].Param)];
}

int TFPROFINET_Modules_Def::Param_Row(const std::string& name) const
{
    // The first parameter row, not a group row, whose name matches wins; 0 means none. The size
    // check keeps r - 1 inside param_rows_.
    for (int r = 1; r < param_table_.Row_Count(); ++r)
        if (param_table_.Cell(r, kPar_Name) == name && param_rows_.size() >= static_cast<std::size_t>(r) &&
            param_rows_[static_cast<std::size_t>(r - 1)].Param >= 0)
            return r;
    return 0;
}

QVariant TFPROFINET_Modules_Def::Param_Look(int row, int col, int role) const
{
    const auto r = static_cast<std::size_t>(row - 1);
    if (row < 1 || r >= param_rows_.size()) return {};
    // Group rows are styled on every column, since their span covers them all.
    if (param_rows_[r].Param < 0) {
        // A group row: one highlighted cell over the whole row.
        if (role == Qt::BackgroundRole) return palette().brush(QPalette::AlternateBase);
        if (role == Qt::FontRole) {
            QFont f = font();
            f.setBold(true);
            return f;
        }
        return {};
    }
    if (col != kPar_Value) return {};
    // Row_Param is non-const, and here it is only used to read.
    auto* self = const_cast<TFPROFINET_Modules_Def*>(this);
    const TParam* p = self->Row_Param(row);
    if (!p) return {};
    // A value with a problem is marked red with the problem in its tip, and this takes precedence
    // over the greyed default look.
    if (const auto problem = Param_Value_Problem(*p)) {
        if (role == Qt::BackgroundRole) return QBrush(QColor(255, 190, 190));
        if (role == Qt::ToolTipRole)
            return ctx_.Msg(msg::kMod_Dlg_Value_Hint) + Q(Message_Text(ctx_.catalog, *problem));
        return {};
    }
    if (Param_Value_Display(*p).Is_Default) {
        if (role == Qt::ForegroundRole) return palette().brush(QPalette::Disabled, QPalette::Text);
        if (role == Qt::ToolTipRole) return ctx_.Msg(msg::kMod_Dlg_Default_Hint);
    }
    return {};
}

// Each opened list editor adds one list here, until the next refill of either table clears them.
TFPROFINET_Modules_Def::TItems TFPROFINET_Modules_Def::Keep(TItems items)
{
    // The tables know item lists by their address until they are reloaded.
    kept_lists_.push_back(items);
    return items;
}

// Called with a 1-based table row before any editor opens; false means no editor. For the
// parameter view only the value column needs setting up.
bool TFPROFINET_Modules_Def::Prepare_Editor(const TTable_View* view, int row, int col)
{
    if (view == ASG_SlotModule_) {
        const auto r = static_cast<std::size_t>(row - 1);
        // Also refuses the header row, whose r wraps around to a huge value.
        if (r >= slot_rows_.size()) return false;
        const auto& slot = SlotList[static_cast<std::size_t>(slot_rows_[r].Slot)];
        const auto* sub = Row_Subslot(row);
        switch (col) {
        case kCol_Module:
            if (slot.Fixed || slot.ModNameList.empty()) return false;
            // One item model serves the whole module column, so it is refilled with this slot's
            // groups before each drop-down opens.
            module_items_->Set_Choices(Module_Choice_Groups(slot), ctx_.Msg(msg::kModules_No_Category));
            return true;
        case kCol_Submodule:
            if (slot.Selected_Module && !sub) return false;  // a module without this subslot
            if (!sub || sub->Fixed) return false;
            // The submodule names of this subslot, with an empty entry first, are held by Keep
            // while the table refers to them.
            slot_table_.Column(kCol_Submodule).items = Keep(With_Empty(sub->SubModNameList));
            return true;
        // Matches the editable rule set in the constructor.
        case kCol_Mnemonic: return Subslot_Settings_Editable(sub);
        default: return true;
        }
    }
    const TParam* p = Row_Param(row);
    if (!p) return false;
    if (col == kPar_Value) {
        auto& value_column = param_table_.Column(kPar_Value);
        // The value column's spec is shared by all rows, so its kind and list are reset for the
        // row about to be edited; a parameter without discrete values gets a text editor.
        value_column.kind = p->DiscreteList.empty() ? TCell_Kind::Text : TCell_Kind::List;
        value_column.items = Keep(std::make_shared<const std::vector<std::string>>(p->Discrete_Texts()));
    }
    return true;
}

void TFPROFINET_Modules_Def::Slot_Cell_Changed(int row, int col)
{
    // Copied, because a queued lambda must not read a cell that a refill may have replaced.
    const std::string text = slot_table_.Cell(row, col);
    // Choosing refills the table: done once the editor has closed.
    if (col == kCol_Module || col == kCol_Submodule) {
        // The row and the text are captured by value for when the queued call runs.
        QMetaObject::invokeMethod(
            this,
            [this, row, col, text] { col == kCol_Module ? Choose_Module(row, text) : Choose_Submodule(row, text); },
            Qt::QueuedConnection);
        return;
    }
    auto* sub = Row_Subslot(row);
    if (!sub) return;
    // The subslot settings are written straight into the working copy.
    if (col == kCol_Status) sub->Status = Cell_Is_Ticked(text);
    if (col == kCol_Word_Pos) sub->Word_Pos = Cell_Is_Ticked(text);
    if (col == kCol_Mnemonic) sub->Mnemonic = text;
}

void TFPROFINET_Modules_Def::Choose_Module(int row, const std::string& text)
{
    const auto r = static_cast<std::size_t>(row - 1);
    // Guards the header row and stale rows, since this runs later through the queue.
    if (row < 1 || r >= slot_rows_.size()) return;
    changed_ = true;
    auto& slot = SlotList[static_cast<std::size_t>(slot_rows_[r].Slot)];
    const int at = Module_Choice_Index(slot, text);
    // A negative index selects no module.
    slot.Select_Module(at >= 0 ? slot.ModulesList[static_cast<std::size_t>(at)] : nullptr);
    // Saved before the refill, because the new module can change how many rows the slot takes.
    const int slot_index = slot_rows_[r].Slot;
    Fill_Slot_Table();
    // The row of the slot's first subslot stays selected.
    int keep = row;
    // For example, if the new module adds two subslots to a slot shown on row 3, the rows after it
    // shift down, and keep stays on row 3, the slot's first row.
    for (std::size_t i = 0; i < slot_rows_.size(); ++i)
        if (slot_rows_[i].Slot == slot_index) {
            keep = static_cast<int>(i) + 1;
            break;
        }
    ASG_SlotModule_->Set_Current_Cell(keep, kCol_Module);
    // Shown explicitly, so the parameters follow the kept row whether or not the current row
    // signal fires.
    Show_Submodule_Parameters(keep);
}

void TFPROFINET_Modules_Def::Choose_Submodule(int row, const std::string& text)
{
    auto* sub = Row_Subslot(row);
    if (!sub) return;
    changed_ = true;
    const int at = sub->GetIndexSubmodule(text);
    // A negative index selects no submodule.
    sub->Select_Submodule(at >= 0 ? sub->SubmodulesList[static_cast<std::size_t>(at)] : nullptr);
    Fill_Slot_Table();
    ASG_SlotModule_->Set_Current_Cell(row, kCol_Submodule);
    Show_Submodule_Parameters(row);
}

void TFPROFINET_Modules_Def::Param_Cell_Changed(int row, int col)
{
    auto* p = Row_Param(row);
    if (!p) return;
    const std::string& text = param_table_.Cell(row, col);
    if (col == kPar_Mnemonic) p->Mnemonic = text;
    // A discrete parameter stores the number that belongs to the chosen text, so a choice whose
    // number is 1 stores "1"; any other parameter stores the text as typed.
    if (col == kPar_Value) p->Value = p->DiscreteList.empty() ? text : std::to_string(p->GetValueByDiscrete(text));
}

void TFPROFINET_Modules_Def::Btn_OKClick()
{
    // Open editors are committed first, so their last values reach the working copy through
    // dataChanged before the check.
    ASG_SlotModule_->Commit_Edit();
    ASG_ModProp_->Commit_Edit();
    std::string lines;
    // Collects one line for each parameter with a problem, in any slot or subslot.
    for (const auto& slot : SlotList)
        for (const auto& sub : slot.SubSlotList)
            for (const auto& group : sub.ParametersList)
                for (const auto& p : group.Parameters_List)
                    if (const auto problem = Param_Value_Problem(p))
                        lines +=
                            Message_Text(ctx_.catalog, {msg::kMod_Value_Line,
                                                        {std::to_string(slot.SlotNum), std::to_string(sub.SubslotNum),
                                                         p.Name, p.Value, Message_Text(ctx_.catalog, *problem)}}) +
                            "\n";
    // With no problems the dialog accepts at once; a refused confirmation keeps it open.
    if (!lines.empty() && !Ask_Confirmation(this, Q(Message_Text(ctx_.catalog, {msg::kMod_Dlg_Value_Ask, {lines}}))))
        return;
    accept();
}

}  // namespace cfq::gui
