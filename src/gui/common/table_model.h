// A table model over TTable_Data: model row i is data row i+1, model column
// c is table column c (column 0 shows the row numbers and is not editable).
#pragma once

#include "core/shell/table_data.h"

#include <QAbstractTableModel>
#include <QStringListModel>

#include <functional>
#include <memory>
#include <vector>

namespace cfq::gui {

class TTable_Model : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TTable_Model(TTable_Data& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    TTable_Data& Table() { return data_; }
    // The item list of a drop-down column as a Qt model (built once per
    // list), or the dialog's own list for that column.
    QAbstractItemModel* Items_Model(int column);
    // A dialog's own list for a drop-down column: each item's edit text is
    // the value the cell takes, its display text what the open list shows
    // (at least `popup_width` pixels wide). The model stays the dialog's.
    void Set_Items_Model(int column, QAbstractItemModel* items, int popup_width);
    int Items_Popup_Width(int column) const;

    // What a dialog adds to a cell's look (colours, fonts, tooltips): called
    // for the roles the cells do not answer themselves, with data row and
    // table column; an invalid QVariant leaves the role unanswered.
    using TCell_Look = std::function<QVariant(int row, int col, int role)>;
    void Set_Cell_Look(TCell_Look look) { look_ = std::move(look); }

    // Whether a cell of an editable column takes input now (data row, table
    // column); a cell that does not is shown without editor or check box.
    using TCell_Editable = std::function<bool(int row, int col)>;
    void Set_Cell_Editable(TCell_Editable editable) { editable_ = std::move(editable); }

    // Told of every cell the user changes through the view (data row, table
    // column, text before and after), e.g. to record it for undo.
    using TCell_Edited = std::function<void(int row, int col, const std::string& before, const std::string& after)>;
    void Set_Cell_Edited(TCell_Edited edited) { edited_ = std::move(edited); }

    // Tells the views that the data changed outside the model.
    void Reload();
    // Tells the views that rows `first` to `last` (data rows, 1-based) changed.
    void Rows_Changed(int first, int last);

private:
    TTable_Data& data_;
    std::vector<std::unique_ptr<QStringListModel>> item_models_;
    std::vector<const std::vector<std::string>*> item_sources_;
    struct TOwn_Items {
        int column;
        QAbstractItemModel* items;
        int popup_width;
    };
    std::vector<TOwn_Items> own_items_;
    bool Editable(int row, int col) const { return !editable_ || editable_(row, col); }

    TCell_Look look_;
    TCell_Edited edited_;
    TCell_Editable editable_;
};

}  // namespace cfq::gui
