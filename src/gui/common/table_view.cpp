#include "gui/common/table_view.h"

#include "core/messages/message_numbers.h"
#include "gui/common/message_box.h"
#include "gui/common/table_model.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

namespace cfq::gui {

TTable_Delegate::TTable_Delegate(TTable_Model& model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

QWidget* TTable_Delegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    const int col = index.column();
    if (col > 0 && model_.Table().Column(col).kind == TCell_Kind::List) {
        auto* combo = new QComboBox(parent);
        combo->setObjectName("Table_Cell_List");
        if (auto* items = model_.Items_Model(col)) combo->setModel(items);
        combo->setMaxVisibleItems(20);
        // A pick ends the edit at once, as a grid's drop-down does.
        connect(combo, &QComboBox::activated, this, [this, combo] {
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
        combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void TTable_Delegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->currentIndex() >= 0) model->setData(index, combo->currentText(), Qt::EditRole);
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
    return index.isValid() ? index.row() + 1 : 1;
}

void TTable_View::Set_Current_Cell(int row, int col) { setCurrentIndex(model_->index(row - 1, col)); }

void TTable_View::Reload()
{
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
    if (!editor) return;
    emit delegate_->commitData(editor);
    emit delegate_->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TTable_View::Apply_Column_Visibility()
{
    for (int c = 1; c < data_.Col_Count(); ++c) setColumnHidden(c, data_.Column(c).hidden);
}

void TTable_View::Delete_Row_Confirmed(int row)
{
    Table_Delete_Row(data_, row);
    model_->Rows_Changed(row, data_.Row_Count() - 1);
}

void TTable_View::Insert_Row(int row, bool enabled)
{
    Table_Insert_Row(data_, row, enabled);
    model_->Rows_Changed(row, data_.Row_Count() - 1);
}

void TTable_View::Copy_Row(int row) { Table_Copy_Row(data_, row, ctx_.state.Row_Clipboard); }

bool TTable_View::Paste_Row(int row, bool copied)
{
    switch (Table_Paste_Check(data_, row, copied, ctx_.state.Row_Clipboard)) {
    case TPaste_Check::Not_Copied: Show_Error(this, ctx_.Msg(msg::kTable_Paste_Nothing_Copied)); return false;
    case TPaste_Check::Wrong_Columns: Show_Error(this, ctx_.Msg(msg::kTable_Paste_Invalid_Copy)); return false;
    case TPaste_Check::Row_In_Use:
        if (!Ask_Confirmation(this, ctx_.Msg(msg::kTable_Row_Overwrite))) return false;
        break;
    case TPaste_Check::Ready: break;
    }
    Table_Paste_Row(data_, row, ctx_.state.Row_Clipboard);
    model_->Rows_Changed(row, row);
    return true;
}

bool TTable_View::Jump_From_Current()
{
    const auto index = currentIndex();
    if (!index.isValid()) return false;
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
    if (ctx_.state.Double_Click_Auto_Size) resizeColumnToContents(column);
}

}  // namespace cfq::gui
