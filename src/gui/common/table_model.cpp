/*
 * Adapts TTable_Data to Qt's table model. Data row 0 holds the headers, so every method shifts
 * rows by one, and table column 0 is a read-only row-number column. An optional callback decides
 * which cells are editable, and an optional callback is told of each change before views are
 * notified. Drop-down item lists become cached Qt string-list models.
 */
#include "gui/common/table_model.h"

namespace cfq::gui {

TTable_Model::TTable_Model(TTable_Data& table, QObject* parent) : QAbstractTableModel(parent), data_(table) {}

// Data row 0 is the header row, so a table with Row_Count 6 shows 5 model rows; valid parents have
// no children because the table is flat.
int TTable_Model::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : data_.Row_Count() - 1; }

int TTable_Model::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : data_.Col_Count(); }

QVariant TTable_Model::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const int row = index.row() + 1;
    const int col = index.column();
    const std::string& text = data_.Cell(row, col);
    // Column 0 is always treated as read-only text, whatever its column spec says.
    const auto kind = col == 0 ? TCell_Kind::Read_Only : data_.Column(col).kind;
    if (kind == TCell_Kind::Check) {
        // A check cell that is not editable answers no check state, so the view draws no check box
        // at all.
        if (role == Qt::CheckStateRole && !Editable(row, col)) return {};
        if (role == Qt::CheckStateRole) return Cell_Is_Ticked(text) ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::EditRole) return QString::fromStdString(text);
    } else {
        if (role == Qt::DisplayRole || role == Qt::EditRole) return QString::fromStdString(text);
        if (role == Qt::TextAlignmentRole && col == 0) return int(Qt::AlignCenter);
    }
    // Roles not answered above go to the look callback; display, edit and check-state roles never
    // do, so it cannot override the cell text.
    if (look_ && role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::CheckStateRole)
        return look_(row, col, role);
    return {};
}

bool TTable_Model::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() == 0) return false;
    const int row = index.row() + 1;
    const int col = index.column();
    const auto kind = data_.Column(col).kind;
    if (kind == TCell_Kind::Read_Only || !Editable(row, col)) return false;
    std::string text;
    // A check box click stores 'Y' or 'N'; a check column takes text only through EditRole, and
    // any other role is refused.
    if (kind == TCell_Kind::Check && role == Qt::CheckStateRole)
        text.push_back(value.toInt() == Qt::Checked ? 'Y' : 'N');
    else if (role == Qt::EditRole)
        text = value.toString().toStdString();
    else
        return false;
    // An unchanged value returns true without calling edited_ or emitting dataChanged, so no
    // change is reported for it.
    if (text == data_.Cell(row, col)) return true;
    std::string before = data_.Cell(row, col);
    data_.Set_Cell(row, col, text);
    if (edited_) edited_(row, col, before, text);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole, Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags TTable_Model::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0 || !Editable(index.row() + 1, index.column())) return f;
    switch (data_.Column(index.column()).kind) {
    case TCell_Kind::Check: return f | Qt::ItemIsUserCheckable;
    case TCell_Kind::List:
    case TCell_Kind::Text: return f | Qt::ItemIsEditable;
    case TCell_Kind::Read_Only: return f;
    }
    return f;
}

QVariant TTable_Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= data_.Col_Count()) return {};
    if (role == Qt::DisplayRole) return QString::fromStdString(data_.Cell(0, section));
    if (role == Qt::ToolTipRole && section > 0) {
        const auto& hint = data_.Column(section).hint;
        if (!hint.empty()) return QString::fromStdString(hint);
    }
    return {};
}

void TTable_Model::Set_Items_Model(int column, QAbstractItemModel* items, int popup_width)
{
    own_items_.push_back({column, items, popup_width});
}

int TTable_Model::Items_Popup_Width(int column) const
{
    // The first list registered for a column wins, since Set_Items_Model only appends.
    for (const auto& own : own_items_)
        if (own.column == column) return own.popup_width;
    return 0;
}

QAbstractItemModel* TTable_Model::Items_Model(int column)
{
    for (const auto& own : own_items_)
        if (own.column == column) return own.items;
    const auto& items = data_.Column(column).items;
    if (!items) return nullptr;
    // Cached by the address of the source vector: one Qt model per list, shared by every column
    // pointing at that same list.
    for (std::size_t i = 0; i < item_sources_.size(); ++i)
        if (item_sources_[i] == items.get()) return item_models_[i].get();
    QStringList list;
    list.reserve(static_cast<qsizetype>(items->size()));
    for (const auto& s : *items) list.append(QString::fromStdString(s));
    item_models_.push_back(std::make_unique<QStringListModel>(list));
    item_sources_.push_back(items.get());
    return item_models_.back().get();
}

void TTable_Model::Reload()
{
    beginResetModel();
    // Item lists may have been rebuilt; their Qt copies follow.
    item_models_.clear();
    item_sources_.clear();
    endResetModel();
}

void TTable_Model::Rows_Changed(int first, int last)
{
    if (first > last) return;
    // Data rows are 1-based and model rows 0-based, so data rows 2 to 4 become model rows 1 to 3,
    // across all columns.
    emit dataChanged(index(first - 1, 0), index(last - 1, columnCount() - 1));
}

}  // namespace cfq::gui
