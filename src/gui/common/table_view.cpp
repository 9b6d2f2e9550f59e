/*
 * Builds the configurator's grid on TTable_Model. TTable_Delegate supplies drop-down editors for
 * list columns, optionally with validated typed values, and greys dimmed rows. TTable_View adds
 * 1-based row addressing, elastic column widths, block and row selection, row copy and paste
 * through the shared row clipboard, and the Enter jump between fields. Row changes go through
 * Edit, which uses the optional history and then tells the model which rows to refresh. Undo and
 * Redo first commit an open editor.
 */
#include "gui/common/table_view.h"

#include "core/messages/message_numbers.h"
#include "gui/common/message_box.h"
#include "gui/common/table_model.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QValidator>

#include <algorithm>
#include <climits>
#include <set>

namespace cfq::gui {

namespace {

// Checks a typed list value with its column's rule as the user types.
class TTyped_Validator : public QValidator {
public:
    TTyped_Validator(const TColumn_Spec& column, QObject* parent) : QValidator(parent), column_(column) {}

    State validate(QString& input, int&) const override
    {
        // The column's typed rule judges the text without storing anything (null output), and its
        // verdict decides whether typing goes on, is incomplete, or is refused.
        switch (column_.typed(U8(input), nullptr)) {
        case TTyped_Text::Acceptable: return Acceptable;
        case TTyped_Text::Intermediate: return Intermediate;
        case TTyped_Text::Invalid: return Invalid;
        }
        return Invalid;
    }

private:
    const TColumn_Spec& column_;
};

}  // namespace

TTable_Delegate::TTable_Delegate(TTable_Model& model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

void TTable_Delegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // dimmed takes a 1-based data row; while it is unset no row is dimmed.
    if (dimmed && dimmed(index.row() + 1)) {
        // Drawn as a disabled item: grey text, greyed check box; still editable.
        option->state &= ~QStyle::State_Enabled;
        option->palette.setCurrentColorGroup(QPalette::Disabled);
    }
}

QWidget* TTable_Delegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    const int col = index.column();
    // Column 0, the row numbers, never gets a drop-down.
    if (col > 0 && model_.Table().Column(col).kind == TCell_Kind::List) {
        auto* combo = new QComboBox(parent);
        combo->setObjectName("Table_Cell_List");
        if (auto* items = model_.Items_Model(col)) combo->setModel(items);
        // A popup width of 0, which is what Items_Popup_Width returns for a column without a list
        // of its own, keeps Qt's width.
        if (const int width = model_.Items_Popup_Width(col)) combo->view()->setMinimumWidth(width);
        combo->setMaxVisibleItems(20);
        const auto& column = model_.Table().Column(col);
        if (column.typed) {
            // The list stays; a value may also be typed, checked as it is typed.
            combo->setEditable(true);
            // NoInsert keeps typed text out of the list, and without a completer the list items do
            // not overwrite what is being typed.
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setCompleter(nullptr);
            combo->setValidator(new TTyped_Validator(column, combo));
        }
        // A pick ends the edit at once, as a grid's drop-down does.
        connect(combo, &QComboBox::activated, this, [this, combo] {
            // The lambda lives in a const method, so const_cast is needed to emit the signals;
            // commitData comes first so the value is stored before the editor closes.
            auto* self = const_cast<TTable_Delegate*>(this);
            emit self->commitData(combo);
            emit self->closeEditor(combo, QAbstractItemDelegate::NoHint);
        });
        return combo;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void TTable_Delegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const QString text = index.data(Qt::EditRole).toString();
        // Items are found by the value they give the cell (their edit text).
        combo->setCurrentIndex(combo->findData(text, Qt::EditRole, Qt::MatchExactly));
        if (combo->isEditable()) combo->setEditText(text);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void TTable_Delegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->isEditable()) {
            // A typed value is stored only when the column takes it as it stands.
            std::string stored;
            const auto& column = model_.Table().Column(index.column());
            // Anything but Acceptable leaves the cell unchanged; when it is accepted, the text the
            // rule hands back in stored is what gets saved, not the raw typed text.
            if (column.typed(U8(combo->currentText()), &stored) == TTyped_Text::Acceptable)
                model->setData(index, Q(stored), Qt::EditRole);
            return;
        }
        // With no item chosen (index -1) the cell keeps its value; otherwise the item's edit text,
        // not its display text, is stored.
        if (combo->currentIndex() >= 0) model->setData(index, combo->currentData(Qt::EditRole), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

TTable_View::TTable_View(TGui_Context& ctx, TTable_Data& table, QWidget* parent)
    : QTableView(parent), ctx_(ctx), data_(table)
{
    model_ = new TTable_Model(data_, this);
    delegate_ = new TTable_Delegate(*model_, this);
    setModel(model_);
    setItemDelegate(delegate_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setVisible(false);
    // Rows are fixed at the font height plus 6 pixels, e.g. 22 for a 16-pixel font.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &TTable_View::Header_Double_Clicked);
    Apply_Column_Visibility();
}

int TTable_View::Current_Row() const
{
    const auto index = currentIndex();
    // With no current cell, row 1, the first data row, is reported.
    return index.isValid() ? index.row() + 1 : 1;
}

void TTable_View::Set_Current_Cell(int row, int col) { setCurrentIndex(model_->index(row - 1, col)); }

void TTable_View::Reload()
{
    // The current cell is remembered in model terms and restored after the reset, defaulting to
    // model row 0 and column 1; the column is clamped in case columns went away.
    const auto current = currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    const int col = current.isValid() ? current.column() : 1;
    model_->Reload();
    Apply_Column_Visibility();
    if (model_->rowCount() > 0) setCurrentIndex(model_->index(row, std::min(col, model_->columnCount() - 1)));
}

void TTable_View::Commit_Edit()
{
    QWidget* editor = indexWidget(currentIndex());
    // With no editor open on the current cell there is nothing to commit.
    if (!editor) return;
    emit delegate_->commitData(editor);
    emit delegate_->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TTable_View::Set_Elastic_Columns(std::vector<TElastic_Column> columns)
{
    // The narrowest limit first, so that a column held below its share by
    // its `most` leaves the rest to the others.
    std::sort(columns.begin(), columns.end(), [](const TElastic_Column& a, const TElastic_Column& b) {
        // A most of 0 means no limit and sorts last as INT_MAX; e.g. limits 0, 80 and 120 order as
        // 80, 120, 0.
        return (a.most == 0 ? INT_MAX : a.most) < (b.most == 0 ? INT_MAX : b.most);
    });
    elastic_ = std::move(columns);
    Fit_Elastic_Columns();
}

void TTable_View::Fit_Elastic_Columns()
{
    if (elastic_.empty()) return;
    const auto is_elastic = [&](int c) {
        return std::any_of(elastic_.begin(), elastic_.end(), [c](const TElastic_Column& e) { return e.col == c; });
    };
    int room = viewport()->width();
    for (int c = 0; c < model()->columnCount(); ++c)
        if (!isColumnHidden(c) && !is_elastic(c)) room -= columnWidth(c);
    // Example: 600 pixels of room and elastic columns with most 100 and then none. The first gets
    // min(300, 100) = 100, and the second gets the remaining 500 as its whole share.
    int left = static_cast<int>(elastic_.size());
    for (const auto& e : elastic_) {
        // left is at least 1 inside the loop; the guard only rules out a division by zero.
        const int share = left > 0 ? room / left : room;
        int width = e.most > 0 ? std::min(share, e.most) : share;
        // least beats both the share and most, so room may go negative and shrink the later
        // columns' shares down to their own least.
        width = std::max(width, e.least);
        setColumnWidth(e.col, width);
        room -= width;
        --left;
    }
}

void TTable_View::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // The base handler runs first so the viewport already has its new width.
    Fit_Elastic_Columns();
}

void TTable_View::Apply_Column_Visibility()
{
    for (int c = 1; c < data_.Col_Count(); ++c) setColumnHidden(c, data_.Column(c).hidden);
}

int TTable_View::List_Editor_Width(int col, const QString& text) const
{
    // As the editor is made: a drop-down, editable in a column that also
    // takes typed values, whose text field has a margin on either side.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = static_cast<bool>(data_.Column(col).typed);
    option.frame = true;
    const QFontMetrics fm(font());
    constexpr int kText_Margins = 2 * 2;
    // kText_Margins is 2 pixels on each side; e.g. text 50 pixels wide gives contents 54 wide,
    // which the style then grows by the combo's frame and arrow.
    const QSize contents(fm.horizontalAdvance(text) + kText_Margins, fm.height());
    const int grid_line = showGrid() ? 1 : 0;
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this).width() + grid_line;
}

void TTable_View::Delete_Row_Confirmed(int row)
{
    // Goes through Edit so the deletion reaches the history when there is one, and the views learn
    // which rows changed.
    Edit([&] { Table_Delete_Row(data_, row); });
}

void TTable_View::Insert_Row(int row, bool enabled)
{
    Edit([&] { Table_Insert_Row(data_, row, enabled); });
}

void TTable_View::Allow_Range_Selection() { setSelectionMode(QAbstractItemView::ExtendedSelection); }

TTable_Block TTable_View::Selected_Block() const
{
    const auto indexes = selectionModel()->selectedIndexes();
    // With nothing selected the block is the current cell, moved off column 0 to column 1.
    if (indexes.isEmpty()) {
        const int row = Current_Row();
        const int col = currentIndex().isValid() ? std::max(currentIndex().column(), 1) : 1;
        return {row, row, col, col};
    }
    // Seeded from the first index and widened to the bounding rectangle of every selected index,
    // so a scattered selection yields its enclosing block.
    TTable_Block block{indexes.front().row() + 1, indexes.front().row() + 1, indexes.front().column(),
                       indexes.front().column()};
    for (const auto& index : indexes) {
        block.first_row = std::min(block.first_row, index.row() + 1);
        block.last_row = std::max(block.last_row, index.row() + 1);
        block.first_col = std::min(block.first_col, index.column());
        block.last_col = std::max(block.last_col, index.column());
    }
    // Column 0 holds the row numbers: a block starting there means whole rows.
    if (block.first_col == 0) {
        block.first_col = 1;
        // Raises last_col to 1 when only column 0 was selected, so the block holds at least one
        // real column.
        block.last_col = std::max(block.last_col, 1);
    }
    return block;
}

std::vector<int> TTable_View::Selected_Rows() const
{
    std::set<int> rows;
    // The set drops duplicates (one entry per selected cell in a row) and yields the rows in
    // ascending order.
    for (const auto& index : selectionModel()->selectedIndexes()) rows.insert(index.row() + 1);
    if (rows.empty()) rows.insert(Current_Row());
    return {rows.begin(), rows.end()};
}

void TTable_View::Select_Block(const TTable_Block& block)
{
    const QItemSelection selection(model_->index(block.first_row - 1, block.first_col),
                                   model_->index(block.last_row - 1, block.last_col));
    // The current cell is set first, so ClearAndSelect has the last word on the selection.
    setCurrentIndex(model_->index(block.first_row - 1, block.first_col));
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void TTable_View::Set_History(TTable_History* history)
{
    history_ = history;
    if (!history_) {
        // Without a history no edited callback remains, so cell edits go unrecorded.
        model_->Set_Cell_Edited({});
        return;
    }
    model_->Set_Cell_Edited([this](int row, int col, const std::string& before, const std::string& after) {
        history_->Cell_Changed(row, col, before, after);
    });
}

void TTable_View::Edit(const std::function<void()>& edit)
{
    if (!history_) {
        edit();
        // Without a history the changed rows are unknown, so every data row, 1 to Row_Count()-1,
        // is refreshed.
        model_->Rows_Changed(1, data_.Row_Count() - 1);
        return;
    }
    // The history is handed the edit and returns the row span to refresh.
    const auto span = history_->Edit(data_, edit);
    model_->Rows_Changed(span.first, span.last);
}

void TTable_View::Undo()
{
    if (!history_) return;
    // An open editor is committed first, so its text is stored before the history steps.
    Commit_Edit();
    Show_Step(history_->Undo(data_));
}

void TTable_View::Redo()
{
    if (!history_) return;
    Commit_Edit();
    Show_Step(history_->Redo(data_));
}

void TTable_View::Show_Step(TRow_Span span)
{
    model_->Rows_Changed(span.first, span.last);
    // An empty span scrolls nowhere; otherwise the first changed row is scrolled into view in the
    // current column, at least column 1.
    if (!span.Empty()) scrollTo(model_->index(span.first - 1, std::max(currentIndex().column(), 1)));
}

void TTable_View::Set_Row_Dimmed(std::function<bool(int row)> dimmed)
{
    delegate_->dimmed = std::move(dimmed);
    // Changing the callback emits no model signal, so a repaint is requested here.
    viewport()->update();
}

void TTable_View::Copy_Row(int row) { Table_Copy_Row(data_, row, ctx_.state.Row_Clipboard); }

bool TTable_View::Paste_Row(int row, bool copied)
{
    // Not_Copied and Wrong_Columns stop with an error; Row_In_Use pastes only after the user
    // agrees to overwrite.
    switch (Table_Paste_Check(data_, row, copied, ctx_.state.Row_Clipboard)) {
    case TPaste_Check::Not_Copied: Show_Error(this, ctx_.Msg(msg::kTable_Paste_Nothing_Copied)); return false;
    case TPaste_Check::Wrong_Columns: Show_Error(this, ctx_.Msg(msg::kTable_Paste_Invalid_Copy)); return false;
    case TPaste_Check::Row_In_Use:
        if (!Ask_Confirmation(this, ctx_.Msg(msg::kTable_Row_Overwrite))) return false;
        break;
    case TPaste_Check::Ready: break;
    }
    Edit([&] { Table_Paste_Row(data_, row, ctx_.state.Row_Clipboard); });
    return true;
}

bool TTable_View::Jump_From_Current()
{
    const auto index = currentIndex();
    if (!index.isValid()) return false;
    // The target comes back as a 1-based data row and a table column and becomes the current cell.
    const TCell_Pos target = Table_Enter_Jump_Target(data_, {index.row() + 1, index.column()});
    Set_Current_Cell(target.row, target.col);
    return true;
}

void TTable_View::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && ctx_.state.Jump_Field_Tables) {
        // The key is consumed: it moves, and neither starts nor ends editing.
        if (state() != QAbstractItemView::EditingState) Jump_From_Current();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TTable_View::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // In range-selection mode, a press on column 0 switches to whole-row selection until the
    // release, so dragging down the row numbers selects whole rows.
    if (selectionMode() == QAbstractItemView::ExtendedSelection && index.isValid() && index.column() == 0) {
        selecting_rows_ = true;
        setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    QTableView::mousePressEvent(event);
}

void TTable_View::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    if (!selecting_rows_) return;
    selecting_rows_ = false;
    setSelectionBehavior(QAbstractItemView::SelectItems);
}

void TTable_View::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Enter inside a text editor commits it; with the jump switch on, it then
    // moves on like an Enter on the cell itself.
    const bool jump = hint == QAbstractItemDelegate::SubmitModelCache && ctx_.state.Jump_Field_Tables &&
                      qobject_cast<QLineEdit*>(editor) != nullptr;
    QTableView::closeEditor(editor, jump ? QAbstractItemDelegate::NoHint : hint);
    if (jump) Jump_From_Current();
}

void TTable_View::Header_Double_Clicked(int column)
{
    // Only with the Double_Click_Auto_Size switch on; the column then fits its contents.
    if (ctx_.state.Double_Click_Auto_Size) resizeColumnToContents(column);
}

}  // namespace cfq::gui
