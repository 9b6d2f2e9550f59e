// The one editable grid of the configurator: a view over TTable_Data with
// check boxes, drop-down lists created only while a cell is edited, free
// text, the Enter jump, the header double-click auto-size and the shared row
// commands with their messages.
#pragma once

#include "core/shell/table_data.h"
#include "core/shell/table_history.h"
#include "gui/common/gui_context.h"

#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>
#include <vector>

namespace cfq::gui {

class TTable_Model;

// Creates the editor of a cell kind only while that cell is edited.
class TTable_Delegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TTable_Delegate(TTable_Model& model, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // Rows drawn dimmed, check boxes greyed (data row, 1-based).
    std::function<bool(int row)> dimmed;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    TTable_Model& model_;
};

// The selected cells' bounding block in table terms (data rows, table
// columns), or the current cell when nothing is selected.
struct TTable_Block {
    int first_row = 1;
    int last_row = 1;
    int first_col = 1;
    int last_col = 1;
};

class TTable_View : public QTableView {
    Q_OBJECT
public:
    TTable_View(TGui_Context& ctx, TTable_Data& table, QWidget* parent = nullptr);

    TTable_Data& Data() { return data_; }
    TTable_Model& Model() { return *model_; }

    // Current data row (1-based); 1 when no cell is current.
    int Current_Row() const;
    // Makes table cell (row, col) current (row and col in table terms).
    void Set_Current_Cell(int row, int col);

    // The view shows the data again after it changed outside the view.
    void Reload();

    // Row commands. Delete asks nothing (the dialog asks first).
    void Delete_Row_Confirmed(int row);
    void Insert_Row(int row, bool enabled);
    void Copy_Row(int row);
    // Shows messages 902 or 901, asks 900 for a row in use; true when pasted.
    bool Paste_Row(int row, bool copied);

    // Writes a cell that is still being edited into the data and closes its
    // editor (before a dialog validates or saves).
    void Commit_Edit();

    // The width a drop-down column needs for its editor to show `text` whole.
    int List_Editor_Width(int col, const QString& text) const;

    // Re-applies the column hidden flags of the data.
    void Apply_Column_Visibility();

    // Columns that share the room the other visible columns leave in the
    // view, each no narrower than `least` and, when `most` is not 0, no wider
    // than `most`: applied now and whenever the view changes size, so that on
    // a narrow screen the other columns stay in view without scrolling
    // sideways.
    struct TElastic_Column {
        int col = 0;
        int least = 0;
        int most = 0;
    };
    void Set_Elastic_Columns(std::vector<TElastic_Column> columns);

    // Several rows and rectangular cell ranges can be selected.
    void Allow_Range_Selection();
    TTable_Block Selected_Block() const;
    // Data rows holding a selected cell (the current row when none), ascending.
    std::vector<int> Selected_Rows() const;
    void Select_Block(const TTable_Block& block);

    // From now on every change made through the view (cells typed, ticked or
    // picked, row commands, edits run by Edit) is one undo step in `history`.
    void Set_History(TTable_History* history);
    // Runs an edit of the data as one undo step and shows the rows it changed.
    void Edit(const std::function<void()>& edit);
    void Undo();
    void Redo();

    void Set_Row_Dimmed(std::function<bool(int row)> dimmed);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Also called when the viewport alone changes size (a scroll bar comes or goes).
    void resizeEvent(QResizeEvent* event) override;
    // A press on a row number (column 0) selects whole rows, as far as the
    // mouse is dragged or, with Shift, from the anchor row.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void Header_Double_Clicked(int column);
    bool Jump_From_Current();
    // Shows the rows an undo or redo changed, the first of them in view.
    void Show_Step(TRow_Span span);
    void Fit_Elastic_Columns();

    TGui_Context& ctx_;
    TTable_Data& data_;
    TTable_Model* model_;
    TTable_Delegate* delegate_;
    TTable_History* history_ = nullptr;
    bool selecting_rows_ = false;  // a press on a row number selects whole rows until released
    std::vector<TElastic_Column> elastic_;
};

}  // namespace cfq::gui
