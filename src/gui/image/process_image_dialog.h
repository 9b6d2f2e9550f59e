// The process-image window: the open project's map as the compile lays it
// out, each image as a grid of coloured positions (one colour per device and
// per CAN frame) and as a table of positions with their writers, readers and
// flags, filtered by device and by frame, with the map's findings below. A
// double-click on a position asks the opener to show the CAN row or the
// device slot behind it.
#pragma once

#include "core/image/replay.h"
#include "core/project/project_map.h"
#include "gui/common/form.h"

#include <QColor>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QModelIndex;
class QPushButton;
class QSlider;
class QStackedWidget;
class QTabBar;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace cfq::gui {

class TImage_Grid_Model;
class TOutput_Plot;
class TImage_Rows_Model;

// What a position leads to: a row of a CAN table or a device's subslot.
struct TImage_Target {
    enum class TKind { Receive_Row, Send_Row, Device_Slot };
    TKind Kind = TKind::Receive_Row;
    int Row = 0;       // CAN: the table row, from 1
    int Can_Byte = 0;  // CAN: the data byte, 1 to 8
    int Device = 0;    // device: its place in the network file, from 0
    int Slot = 0;      // device: slot and subslot numbers
    int Subslot = 0;
    bool operator==(const TImage_Target&) const = default;
};

class TFProcessImage : public TForm {
    Q_OBJECT
public:
    explicit TFProcessImage(TGui_Context& ctx, QWidget* parent = nullptr);
    ~TFProcessImage() override;

    void Set_Lang() override;
    // Compiles the open project in memory and shows its map, or why it does
    // not compile.
    void FormShow() override;

    // The opener has changes not yet saved, which the window does not show.
    void Set_Unsaved_Note(bool unsaved);
    // Who shows a CAN row or a device slot on a double-click (none: nothing happens).
    using TOpen_Target = std::function<void(const TImage_Target&)>;
    void Set_Open_Target(TOpen_Target open);

    // The image shown: input (true) or output.
    void Show_Image(bool input);
    bool Input_Shown() const { return input_; }
    // What a double-click on a position does; `writer` picks the writer or
    // the reader behind it, none prefers a CAN rule.
    void Open_Position(int position, std::optional<bool> writer = std::nullopt);
    // Selects a position in the grid and, when the filters show it, in the table.
    void Go_To_Position(int position);

    const std::optional<TImage_Map>& Map() const { return map_; }
    // The colour of device `index` and of frame `index` of the map's layout.
    static QColor Device_Colour(int index);
    static QColor Frame_Colour(int index);

    QTabBar* Image_Tabs() const { return TB_Image_; }
    QComboBox* CB_Device() const { return CB_Device_; }
    QComboBox* CB_Frame() const { return CB_Frame_; }
    QTableView* Grid() const { return ACG_Grid_; }
    QTableView* Table() const { return ACG_Positions_; }
    QTreeWidget* Findings() const { return TV_Findings_; }
    QLabel* Failure() const { return L_Failure_; }
    QLabel* Unsaved_Note() const { return L_Unsaved_; }
    // The positions the table lists, in order.
    const std::vector<int>& Table_Positions() const;

    // Replays a CAN log through the map shown (the core's dry run): the
    // output image is shown with each position's value after the frame the
    // slider picks, the bytes that frame changed marked, and a device's output
    // data over time below. False (with the reason shown) when the file cannot
    // be read or no map is shown.
    bool Load_Log(const std::filesystem::path& file);
    // Shows the output image after frame `step` (from 0) of the log.
    void Show_Step(int step);
    const TOutput_History& History() const { return history_; }
    // The value shown at a position of the grid, empty without a log.
    QString Grid_Value(int position) const;
    QSlider* Step_Slider() const { return S_Step_; }
    QLabel* Step_Label() const { return L_Step_; }
    QComboBox* CB_Plot() const { return CB_Plot_; }
    TOutput_Plot* Plot() const { return W_Plot_; }

private:
    void Show_Map();
    void Fill_Filters();
    void Apply_Filters();
    void Show_Findings();
    void Finding_Activated(QTreeWidgetItem* item);
    void Grid_Double_Clicked(const QModelIndex& index);
    void Table_Double_Clicked(const QModelIndex& index);
    void Size_Grid();
    void Open_Log();
    void Show_Plot();

    std::optional<TImage_Map> map_;
    bool input_ = true;
    TOpen_Target open_;
    TImage_Grid_Model* grid_model_ = nullptr;
    TImage_Rows_Model* rows_model_ = nullptr;

    QLabel* L_Header_ = nullptr;
    QLabel* L_Unsaved_ = nullptr;
    QStackedWidget* SW_Pages_ = nullptr;
    QLabel* L_Failure_ = nullptr;
    QTabBar* TB_Image_ = nullptr;
    QLabel* L_Device_ = nullptr;
    QComboBox* CB_Device_ = nullptr;
    QLabel* L_Frame_ = nullptr;
    QComboBox* CB_Frame_ = nullptr;
    QTableView* ACG_Grid_ = nullptr;
    QTableView* ACG_Positions_ = nullptr;
    QLabel* L_Hint_ = nullptr;
    QLabel* L_Findings_ = nullptr;
    QTreeWidget* TV_Findings_ = nullptr;
    QPushButton* Btn_Close_ = nullptr;

    // The log replayed, with the output image after the frame shown.
    std::optional<TReplay> replay_;
    TOutput_History history_;
    std::vector<std::uint8_t> values_;
    std::vector<char> changed_;
    int cell_size_ = 12;
    QPushButton* Btn_Open_Log_ = nullptr;
    QSlider* S_Step_ = nullptr;
    QLabel* L_Step_ = nullptr;
    QWidget* P_Plot_ = nullptr;
    QLabel* L_Plot_ = nullptr;
    QComboBox* CB_Plot_ = nullptr;
    TOutput_Plot* W_Plot_ = nullptr;
};

// A device subslot's output bytes over the log's time, one line per byte
// (0 to 255 upwards), the moment shown as a vertical line.
class TOutput_Plot : public QWidget {
public:
    explicit TOutput_Plot(QWidget* parent = nullptr);
    using TSeries = std::vector<std::vector<std::pair<std::int64_t, std::uint8_t>>>;
    void Set(TSeries series, std::int64_t start, std::int64_t end, std::int64_t cursor);
    const TSeries& Series() const { return series_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TSeries series_;
    std::int64_t start_ = 0;
    std::int64_t end_ = 0;
    std::int64_t cursor_ = 0;
};

}  // namespace cfq::gui
