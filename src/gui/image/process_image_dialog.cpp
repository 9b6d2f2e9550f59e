/*
 * Shows the compiled project's process image map as a grid of positions, fifty a row, beside a
 * table of the positions in use, for the input or the output image, both narrowed by a device
 * filter and a frame filter, with the map's findings below. FormShow compiles the map and resets
 * all views; Show_Image switches images, Fill_Filters rebuilds the two lists and Apply_Filters
 * hands their choice to both models. Clicks keep the grid and table selections in step, and double
 * clicks pass a TImage_Target to the callback given by Set_Open_Target. A loaded CAN log is
 * replayed into an output history whose steps the slider walks, painting byte values into the grid
 * and a chosen subslot's series into TOutput_Plot. Both models keep raw pointers into map_,
 * values_ and changed_, so each reset of those must be followed by new Set or Set_Values calls.
 */
#include "gui/image/process_image_dialog.h"

#include "core/messages/error_message.h"
#include "core/messages/message_numbers.h"
#include "core/messages/message_text.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"
#include "gui/common/file_dialog.h"
#include "gui/common/message_box.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <map>

namespace cfq::gui {

namespace {

// A grid row r holds positions r*50 to r*50+49, so position 123 sits in row 2, column 23; the
// click handlers and Go_To_Position use the same division and remainder.
constexpr int kGrid_Columns = 50;  // positions per grid row
// The smallest cell side; Load_Log may widen cell_size_ beyond it so that two hex digits fit, and
// Size_Grid then applies the larger value.
constexpr int kCell_Size = 12;     // pixels of a grid cell
// The same pixel size is used in Load_Log to measure "FF" when it works out how wide cells must
// be, so the paint font and the cell size agree.
constexpr int kValue_Pixels = 8;   // the height of the values a log replayed shows in the grid
// Used both as the form's object name and as the name handed to Remember_Place.
constexpr const char* kPlace = "TFProcessImage";

// Findings keep their frame and byte in the item's data.
constexpr int kFrame_Role = Qt::UserRole;
// Show_Findings writes -1 under the frame role when a finding has no frame; Finding_Activated
// treats that, or a byte outside 1 to 8, as nothing to go to.
constexpr int kByte_Role = Qt::UserRole + 1;

// Table columns.
enum TRows_Col { kCol_Position, kCol_Writer, kCol_Reader, kCol_Flags, kRows_Columns };

// Null when no map was compiled; otherwise a pointer into the map held by the optional, which
// stays valid only until map_ is reset or assigned again.
const TProcess_Image* Image_Of(const std::optional<TImage_Map>& map, bool input)
{
    if (!map) return nullptr;
    return input ? &map->Input : &map->Output;
}

// Only non-CAN ends count as device ends here, so a CAN rule's byte never matches a device filter
// even when the indexes happen to agree.
bool Has_Device(const TImage_Cell& cell, int device)
{
    for (const auto* ends : {&cell.Writers, &cell.Readers})
        for (const auto& e : *ends)
            if (!e.CAN && e.Device == device) return true;
    return false;
}

// The CAN counterpart of Has_Device: only ends flagged CAN are compared by frame.
bool Has_Frame(const TImage_Cell& cell, int frame)
{
    for (const auto* ends : {&cell.Writers, &cell.Readers})
        for (const auto& e : *ends)
            if (e.CAN && e.Frame == frame) return true;
    return false;
}

// The first end of a cell that is (or is not) a CAN rule's byte.
const TImage_End* First_End(const TImage_Cell& cell, bool can)
{
    // Writers are searched before readers, so a writer wins when both lists hold a matching end;
    // null when no end of that kind exists at all.
    for (const auto* ends : {&cell.Writers, &cell.Readers})
        for (const auto& e : *ends)
            if (e.CAN == can) return &e;
    return nullptr;
}

// A small square of a colour for the filter lists; made once per colour.
QIcon Swatch(const QColor& colour)
{
    // Icons are cached by the colour's RGB value for the life of the program; operator[] inserts
    // an empty icon for a new colour, which isNull then detects and fills.
    static std::map<QRgb, QIcon> made;
    auto& icon = made[colour.rgb()];
    if (icon.isNull()) {
        QPixmap pixmap(12, 12);
        pixmap.fill(colour);
        icon = QIcon(pixmap);
    }
    return icon;
}

}  // namespace

// The filters both views follow: a device and a frame (-1: any).
struct TImage_Filter {
    // -1 means any; the "all" entries of both lists carry -1 as their data, so Apply_Filters can
    // copy list data straight in.
    int Device = -1;
    int Frame = -1;
    bool Shows(const TImage_Cell& cell) const
    {
        // Both tests must pass: with device 2 and frame 5 chosen, only cells holding a device-2
        // end and also a frame-5 end are shown; with both at -1 every cell passes.
        return (Device < 0 || Has_Device(cell, Device)) && (Frame < 0 || Has_Frame(cell, Frame));
    }
};

// One image as a grid of kGrid_Columns positions a row; the delegate paints
// each cell in the colours of what writes and reads it.
class TImage_Grid_Model : public QAbstractTableModel {
public:
    // The context is kept for its catalog, which the tooltips and end texts need.
    TImage_Grid_Model(TGui_Context& ctx, QObject* parent) : QAbstractTableModel(parent), ctx_(ctx) {}

    // A full reset so the view asks for rowCount again, as the image size may differ between input
    // and output; the pointers are not owned and must outlive the model's use of them.
    void Set(const TImage_Map* map, const TProcess_Image* image)
    {
        beginResetModel();
        map_ = map;
        image_ = image;
        endResetModel();
    }
    // The values to show (a log replayed) and the positions the frame shown changed; none: nothing.
    void Set_Values(const std::vector<std::uint8_t>* values, const std::vector<char>* changed)
    {
        // Neither vector is owned; the dialog's values_ and changed_ are passed in. The grid's
        // shape does not change, so a dataChanged over every cell is enough to make the delegate
        // repaint.
        values_ = values;
        changed_ = changed;
        if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, kGrid_Columns - 1));
    }
    // The value at a position something writes or reads; empty elsewhere and without a log.
    QString Value(int position) const
    {
        // Without values, or for a position the log's image does not reach, no text is shown.
        if (!values_ || position < 0 || static_cast<std::size_t>(position) >= values_->size()) return {};
        // Unused positions stay blank even when the log holds a value for them, so only bytes the
        // map writes or reads carry numbers.
        if (const auto* cell = Cell(position); cell->Writers.empty() && cell->Readers.empty()) return {};
        // Two upper-case hex digits padded with zero: a value of 10 shows as "0A", 255 as "FF".
        return QStringLiteral("%1")
            .arg((*values_)[static_cast<std::size_t>(position)], 2, 16, QLatin1Char('0'))
            .toUpper();
    }
    // False when no changed vector is set or the position lies outside it, so painting never has
    // to check sizes itself.
    bool Changed(int position) const
    {
        return changed_ && position >= 0 && static_cast<std::size_t>(position) < changed_->size() &&
               (*changed_)[static_cast<std::size_t>(position)];
    }
    // Filtering only changes how cells are painted (Shown), not the grid's shape, so the same
    // whole-grid dataChanged is emitted instead of a reset.
    void Set_Filter(TImage_Filter filter)
    {
        filter_ = filter;
        if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, kGrid_Columns - 1));
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // Rows are the image size divided by fifty, rounded up: a size of 130 gives (130 + 49) /
        // 50 = 3 rows, the last holding only 30 positions.
        return parent.isValid() || !image_ ? 0 : (image_->Size + kGrid_Columns - 1) / kGrid_Columns;
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kGrid_Columns; }

    // The position of a cell, -1 past the image's end.
    int Position(const QModelIndex& index) const
    {
        if (!index.isValid() || !image_) return -1;
        // With a size of 130, row 2 column 40 gives 140, past the end, so -1 comes back and the
        // cell is treated as absent by flags, data and paint.
        const int p = index.row() * kGrid_Columns + index.column();
        return p < image_->Size ? p : -1;
    }
    const TImage_Cell* Cell(int position) const
    {
        // A negative position yields null; callers pass only results of Position or positions
        // already checked against the image size.
        return position >= 0 ? &image_->Cells[static_cast<std::size_t>(position)] : nullptr;
    }
    // A position of -1 is never shown, so cells past the end are not faded, as paint returns
    // before reaching them.
    bool Shown(int position) const { return position >= 0 && filter_.Shows(*Cell(position)); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // The display text is a replayed value (empty without a log); the tooltip names the
        // position and lists its writers and readers.
        const int p = Position(index);
        if (p >= 0 && role == Qt::DisplayRole) return Value(p);
        if (p < 0 || role != Qt::ToolTipRole) return {};
        const auto& cell = *Cell(p);
        const auto ends = [&](const std::vector<TImage_End>& list) {
            std::string text;
            // Each end goes on its own indented line after a line break, resolved against map_,
            // which Set always supplies together with an image from it.
            for (const auto& e : list) text += "\n    " + End_Text(*map_, e, ctx_.catalog);
            // An empty list shows the catalog's "nothing" message in place of an empty block.
            return list.empty() ? ctx_.catalog.Message(msg::kImage_Nothing) : text;
        };
        return Q(Message_Text(ctx_.catalog,
                              {msg::kImage_Cell_Tip, {std::to_string(p), ends(cell.Writers), ends(cell.Readers)}}));
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole) return {};
        // Each row header shows the row's first position, for example 150 for row 3, which the
        // fixed header width was measured for.
        if (orientation == Qt::Vertical) return section * kGrid_Columns;
        // Only every tenth column carries a number; the others get an empty string so their
        // sections stay blank.
        return section % 10 == 0 ? QVariant(section) : QVariant(QString());
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // Cells past the image's end are neither enabled nor selectable, so clicks there select
        // nothing.
        return Position(index) < 0 ? Qt::NoItemFlags : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

private:
    TGui_Context& ctx_;
    const TImage_Map* map_ = nullptr;
    const TProcess_Image* image_ = nullptr;
    TImage_Filter filter_;
    const std::vector<std::uint8_t>* values_ = nullptr;
    const std::vector<char>* changed_ = nullptr;
};

// Paints a grid cell: the device's colour (lighter for status bytes), a band
// in the frame's colour below when a CAN rule has the byte, faded when the
// filters leave it out.
class TImage_Grid_Delegate : public QStyledItemDelegate {
public:
    TImage_Grid_Delegate(TImage_Grid_Model& model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Cells past the image's end are left wholly unpainted, so the last row simply ends short.
        const int p = model_.Position(index);
        if (p < 0) return;
        const auto& cell = *model_.Cell(p);
        // A one-pixel inset leaves a gap between neighbouring cells, which stands in for the grid
        // lines the view has turned off.
        const QRect r = option.rect.adjusted(1, 1, -1, -1);
        painter->save();
        // The base colour goes down first so that positions nothing uses look plain.
        painter->fillRect(r, option.palette.base());
        if (const auto* device = First_End(cell, false)) {
            QColor colour = TFProcessImage::Device_Colour(device->Device);
            // Device ends whose role is not Data, the status bytes, get the same device colour
            // lightened to 140 percent.
            if (device->Role != network::TImage_Role::Data) colour = colour.lighter(140);
            painter->fillRect(r, colour);
        }
        if (const auto* can = First_End(cell, true)) {
            QRect band = r;
            // The frame's band covers the lower half of the cell, leaving the device colour
            // visible above it.
            band.setTop(r.top() + r.height() / 2);
            painter->fillRect(band, TFProcessImage::Frame_Colour(can->Frame));
        }
        // A mostly opaque white wash fades what the filters leave out, while keeping its colours
        // faintly visible.
        if (!model_.Shown(p)) painter->fillRect(r, QColor(255, 255, 255, 200));
        // The outline is drawn after the wash so faded cells keep a crisp border.
        painter->setPen(option.palette.mid().color());
        painter->drawRect(r.adjusted(0, 0, -1, -1));
        if (const QString value = model_.Value(p); !value.isEmpty()) {
            // A log replayed: the value on a light ground over the colours (the frame's band stays
            // visible under it), yellow with a red frame where the frame shown changed it.
            const bool changed = model_.Changed(p);
            // The text box stops three pixels above the cell's bottom so a strip of the frame's
            // band still shows under the value.
            const QRect text = r.adjusted(1, 1, -1, -3);
            painter->fillRect(text, changed ? QColor(255, 236, 100) : QColor(255, 255, 255, 190));
            QFont font = option.font;
            font.setPixelSize(kValue_Pixels);
            font.setBold(changed);
            painter->setFont(font);
            painter->setPen(option.palette.text().color());
            painter->drawText(text, Qt::AlignCenter, value);
            // The red outline is drawn over the ordinary one, marking positions the current step
            // changed.
            if (changed) {
                painter->setPen(QColor(210, 0, 0));
                painter->drawRect(r.adjusted(0, 0, -1, -1));
            }
        }
        // The selection frame is drawn last, over the values and colours, in the palette's
        // highlight colour two pixels wide.
        if (option.state & QStyle::State_Selected) {
            painter->setPen(QPen(option.palette.highlight().color(), 2));
            painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
        }
        // Undoes the save at the start, so fonts, pens and brushes set here do not leak into other
        // cells.
        painter->restore();
    }

private:
    TImage_Grid_Model& model_;
};

// The positions of one image that something writes or reads and the
// filters show, one a row: writers, readers and the flags of their subslots.
class TImage_Rows_Model : public QAbstractTableModel {
public:
    TImage_Rows_Model(TGui_Context& ctx, QObject* parent) : QAbstractTableModel(parent), ctx_(ctx) {}

    // Positions are collected in ascending order, only those with at least one end that also pass
    // the filter; Row_Of's binary search depends on that order.
    void Set(const TImage_Map* map, const TProcess_Image* image, TImage_Filter filter)
    {
        beginResetModel();
        map_ = map;
        positions_.clear();
        if (image)
            for (int p = 0; p < image->Size; ++p) {
                const auto& cell = image->Cells[static_cast<std::size_t>(p)];
                if ((!cell.Writers.empty() || !cell.Readers.empty()) && filter.Shows(cell)) positions_.push_back(p);
            }
        // A null image leaves the list empty, so the table shows no rows after a failed compile.
        image_ = image;
        endResetModel();
    }
    const std::vector<int>& Positions() const { return positions_; }
    int Row_Of(int position) const
    {
        // A position not in the list, because it is unused or filtered out, gives -1; callers then
        // leave or clear the table's selection.
        const auto it = std::lower_bound(positions_.begin(), positions_.end(), position);
        return it != positions_.end() && *it == position ? static_cast<int>(it - positions_.begin()) : -1;
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(positions_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kRows_Columns; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || !image_) return {};
        // Table rows map to image positions through positions_, so row 0 is the lowest position
        // listed.
        const int p = positions_[static_cast<std::size_t>(index.row())];
        const auto& cell = image_->Cells[static_cast<std::size_t>(p)];
        // The swatch in the position column prefers the device colour over the frame colour, the
        // same order the grid paints them in.
        if (role == Qt::DecorationRole && index.column() == kCol_Position) {
            if (const auto* device = First_End(cell, false)) return TFProcessImage::Device_Colour(device->Device);
            if (const auto* can = First_End(cell, true)) return TFProcessImage::Frame_Colour(can->Frame);
            return {};
        }
        // The tooltip repeats the display text, so writer and reader texts cut off by the
        // stretched columns can still be read whole.
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
        switch (index.column()) {
        case kCol_Position: return p;
        case kCol_Writer: return Ends(cell.Writers);
        case kCol_Reader: return Ends(cell.Readers);
        case kCol_Flags: return Flags(cell);
        default: return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        // The header order must match TRows_Col; at() throws for a section outside the four
        // columns.
        constexpr std::array<int, kRows_Columns> kHeaders = {msg::kImage_Col_Position, msg::kImage_Col_Writer,
                                                             msg::kImage_Col_Reader, msg::kImage_Col_Flags};
        return ctx_.Msg(kHeaders.at(static_cast<std::size_t>(section)));
    }

private:
    QString Ends(const std::vector<TImage_End>& ends) const
    {
        std::string text;
        // Ends are joined with "; " on one line, unlike the grid's tooltip which puts each end on
        // a line of its own.
        for (const auto& e : ends) text += (text.empty() ? "" : "; ") + End_Text(*map_, e, ctx_.catalog);
        return Q(text);
    }
    // The names of the flags set on the subslots of the position's device ends.
    QString Flags(const TImage_Cell& cell) const
    {
        // Options of every device end's subslot are ORed together; at() throws when a device or
        // subslot index lies outside the map's layout.
        int options = 0;
        for (const auto* ends : {&cell.Writers, &cell.Readers})
            for (const auto& e : *ends)
                if (!e.CAN)
                    options |= map_->Layout.Devices.at(static_cast<std::size_t>(e.Device))
                                   .Subslots.at(static_cast<std::size_t>(e.Subslot))
                                   .Options;
        QStringList names;
        // One name per option bit, joined with ", "; neither bit set gives an empty cell.
        if (options & kOption_Map_Only_Data) names << ctx_.Msg(msg::kModules_Map_Only_Data);
        if (options & kOption_Different_Word) names << ctx_.Msg(msg::kModules_Different_Word);
        return names.join(QStringLiteral(", "));
    }

    TGui_Context& ctx_;
    const TImage_Map* map_ = nullptr;
    const TProcess_Image* image_ = nullptr;
    std::vector<int> positions_;
};

QColor TFProcessImage::Device_Colour(int index)
{
    // Ten colours that stay apart, one per device the converter can drive.
    static const std::array<QColor, 10> kColours = {
        QColor(0x4e, 0x79, 0xa7), QColor(0xf2, 0x8e, 0x2b), QColor(0x59, 0xa1, 0x4f), QColor(0xb0, 0x7a, 0xa1),
        QColor(0xed, 0xc9, 0x48), QColor(0x76, 0xb7, 0xb2), QColor(0xe1, 0x57, 0x59), QColor(0x9c, 0x75, 0x5f),
        QColor(0xff, 0x9d, 0xa7), QColor(0xba, 0xb0, 0xac)};
    // The index wraps modulo the ten colours, so device 10 shares device 0's colour.
    return kColours[static_cast<std::size_t>(index) % kColours.size()];
}

// Worked hues: index 0 gives 200, index 1 gives (137 + 200) % 360 = 337, index 2 gives (274 + 200)
// % 360 = 114; saturation and value stay fixed at 200 and 150.
QColor TFProcessImage::Frame_Colour(int index)
{
    // Hues a golden angle apart: neighbouring frames never look alike.
    return QColor::fromHsv((index * 137 + 200) % 360, 200, 150);
}

// Builds the page of views and the failure page, the close button and all connections, then sets
// texts and sizes; the map itself is only computed in FormShow.
TFProcessImage::TFProcessImage(TGui_Context& ctx, QWidget* parent) : TForm(ctx, parent)
{
    setObjectName(kPlace);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto* layout = new QVBoxLayout(this);
    L_Header_ = Add_Header(layout);
    L_Unsaved_ = new QLabel(this);
    L_Unsaved_->setObjectName("L_Unsaved");
    L_Unsaved_->setWordWrap(true);
    L_Unsaved_->setStyleSheet(QStringLiteral("QLabel { background: #fff2c0; padding: 3px; }"));
    // Hidden until Set_Unsaved_Note(true) is called.
    L_Unsaved_->setVisible(false);
    layout->addWidget(L_Unsaved_);

    // Page 0 holds the filters, views, plot and findings; L_Failure_ replaces it when the project
    // does not compile.
    SW_Pages_ = new QStackedWidget(this);
    auto* page = new QWidget(SW_Pages_);
    auto* page_layout = new QVBoxLayout(page);
    page_layout->setContentsMargins(0, 0, 0, 0);

    auto* bar = new QHBoxLayout;
    TB_Image_ = new QTabBar(page);
    TB_Image_->setObjectName("TB_Image");
    // Tab 0 is the input image and tab 1 the output image, as the currentChanged handler passes
    // tab == 0 to Show_Image; the texts come from Set_Lang.
    TB_Image_->addTab(QString());
    TB_Image_->addTab(QString());
    TB_Image_->setExpanding(false);
    // The two tabs always show their whole texts; the filters give way.
    TB_Image_->setUsesScrollButtons(false);
    TB_Image_->setElideMode(Qt::ElideNone);
    TB_Image_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    bar->addWidget(TB_Image_);
    bar->addStretch(1);
    L_Device_ = new QLabel(page);
    CB_Device_ = new QComboBox(page);
    CB_Device_->setObjectName("CB_Device");
    L_Frame_ = new QLabel(page);
    CB_Frame_ = new QComboBox(page);
    CB_Frame_->setObjectName("CB_Frame");
    for (auto* combo : {CB_Device_, CB_Frame_}) {
        // The lists are sized for 22 characters plus the swatch rather than for their longest
        // item, so long station or frame texts do not widen the bar.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(22);
        combo->setMaxVisibleItems(20);
    }
    bar->addWidget(L_Device_);
    bar->addWidget(CB_Device_);
    bar->addSpacing(8);
    bar->addWidget(L_Frame_);
    bar->addWidget(CB_Frame_);
    page_layout->addLayout(bar);

    auto* replay_bar = new QHBoxLayout;
    Btn_Open_Log_ = new QPushButton(page);
    Btn_Open_Log_->setObjectName("Btn_Open_Log");
    Btn_Open_Log_->setAutoDefault(false);
    S_Step_ = new QSlider(Qt::Horizontal, page);
    S_Step_->setObjectName("S_Step");
    // Stays disabled until a log with at least one step is loaded.
    S_Step_->setEnabled(false);
    L_Step_ = new QLabel(page);
    L_Step_->setObjectName("L_Step");
    // Room for about 48 average characters, so the step text does not make the slider jump as it
    // changes.
    L_Step_->setMinimumWidth(fontMetrics().averageCharWidth() * 48);
    replay_bar->addWidget(Btn_Open_Log_);
    replay_bar->addWidget(S_Step_, 1);
    replay_bar->addWidget(L_Step_);
    page_layout->addLayout(replay_bar);

    // The vertical splitter ends up holding the views, the plot and the findings panel in that
    // order, whatever parent each was created with.
    auto* split = new QSplitter(Qt::Vertical, page);
    auto* views = new QSplitter(Qt::Horizontal, split);
    ACG_Grid_ = new QTableView(views);
    ACG_Grid_->setObjectName("ACG_Grid");
    grid_model_ = new TImage_Grid_Model(ctx_, this);
    ACG_Grid_->setModel(grid_model_);
    // The delegate is parented to the grid and does all of its painting, since the model gives no
    // colours itself.
    ACG_Grid_->setItemDelegate(new TImage_Grid_Delegate(*grid_model_, ACG_Grid_));
    ACG_Grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    ACG_Grid_->setShowGrid(false);
    // Both views are read-only; double clicks are taken by the connections below instead of
    // opening editors.
    ACG_Grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (auto* header : {ACG_Grid_->horizontalHeader(), ACG_Grid_->verticalHeader()}) {
        // Fixed sections make every cell square; Size_Grid later sets them to cell_size_, which a
        // loaded log may have enlarged.
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setMinimumSectionSize(kCell_Size);
        header->setDefaultSectionSize(kCell_Size);
        header->setHighlightSections(false);
        header->setSectionsClickable(false);
    }
    QFont small = ACG_Grid_->font();
    // Header numbers use four fifths of the grid's font so they fit cells of twelve pixels.
    small.setPointSizeF(small.pointSizeF() * 0.8);
    ACG_Grid_->horizontalHeader()->setFont(small);
    // The column numbers every ten columns run over into their neighbours.
    ACG_Grid_->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { padding: 0px; }"));
    ACG_Grid_->verticalHeader()->setFont(small);
    // The row numbers within rows one cell high: no padding above and below.
    ACG_Grid_->verticalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { padding: 0px 2px 0px 2px; }"));
    ACG_Grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ACG_Grid_->verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for the highest row start, whatever the image shown.
    ACG_Grid_->verticalHeader()->setFixedWidth(QFontMetrics(small).horizontalAdvance(QStringLiteral("00000")) + 8);

    ACG_Positions_ = new QTableView(views);
    ACG_Positions_->setObjectName("ACG_Positions");
    rows_model_ = new TImage_Rows_Model(ctx_, this);
    ACG_Positions_->setModel(rows_model_);
    ACG_Positions_->setSelectionBehavior(QAbstractItemView::SelectRows);
    ACG_Positions_->setSelectionMode(QAbstractItemView::SingleSelection);
    ACG_Positions_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ACG_Positions_->setWordWrap(false);
    ACG_Positions_->verticalHeader()->setVisible(false);
    ACG_Positions_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Table rows get a fixed height of the font's height plus six pixels, so all rows look alike.
    ACG_Positions_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // The writers and readers share the width; the whole texts are in the tips.
    auto* columns = ACG_Positions_->horizontalHeader();
    columns->setSectionResizeMode(kCol_Writer, QHeaderView::Stretch);
    columns->setSectionResizeMode(kCol_Reader, QHeaderView::Stretch);
    // Room for five digits plus forty pixels for the colour swatch drawn beside the number.
    ACG_Positions_->setColumnWidth(kCol_Position, fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 40);
    ACG_Positions_->setColumnWidth(kCol_Flags, fontMetrics().averageCharWidth() * 14);
    views->addWidget(ACG_Grid_);
    views->addWidget(ACG_Positions_);
    // Extra width goes to the table only, and the grid cannot be collapsed away by the splitter
    // handle.
    views->setStretchFactor(0, 0);
    views->setStretchFactor(1, 1);
    views->setCollapsible(0, false);

    auto* panel = new QWidget(split);
    auto* panel_layout = new QVBoxLayout(panel);
    panel_layout->setContentsMargins(0, 0, 0, 0);
    L_Hint_ = new QLabel(panel);
    L_Hint_->setObjectName("L_Hint");
    // Shown only while an open target is set, as the double clicks it describes do nothing
    // otherwise.
    L_Hint_->setVisible(false);
    L_Findings_ = new QLabel(panel);
    L_Findings_->setObjectName("L_Findings");
    // A flat, headerless list, one item per finding, with no expand decorations.
    TV_Findings_ = new QTreeWidget(panel);
    TV_Findings_->setObjectName("TV_Findings");
    TV_Findings_->setRootIsDecorated(false);
    TV_Findings_->setHeaderHidden(true);
    TV_Findings_->setColumnCount(1);
    TV_Findings_->setUniformRowHeights(true);
    panel_layout->addWidget(L_Hint_);
    panel_layout->addWidget(L_Findings_);
    panel_layout->addWidget(TV_Findings_, 1);
    P_Plot_ = new QWidget(split);
    P_Plot_->setObjectName("P_Plot");
    auto* plot_layout = new QVBoxLayout(P_Plot_);
    plot_layout->setContentsMargins(0, 0, 0, 0);
    auto* plot_bar = new QHBoxLayout;
    L_Plot_ = new QLabel(P_Plot_);
    CB_Plot_ = new QComboBox(P_Plot_);
    CB_Plot_->setObjectName("CB_Plot");
    CB_Plot_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    plot_bar->addWidget(L_Plot_);
    plot_bar->addWidget(CB_Plot_);
    plot_bar->addStretch(1);
    W_Plot_ = new TOutput_Plot(P_Plot_);
    W_Plot_->setObjectName("W_Plot");
    plot_layout->addLayout(plot_bar);
    plot_layout->addWidget(W_Plot_, 1);
    // Hidden until a loaded log yields at least one output subslot to plot.
    P_Plot_->setVisible(false);
    // Adding the widgets again sets the order views, plot, findings, and the stretch factors 4, 2
    // and 1 follow that order.
    split->addWidget(views);
    split->addWidget(P_Plot_);
    split->addWidget(panel);
    split->setStretchFactor(0, 4);
    split->setStretchFactor(1, 2);
    split->setStretchFactor(2, 1);
    page_layout->addWidget(split, 1);
    SW_Pages_->addWidget(page);

    L_Failure_ = new QLabel(SW_Pages_);
    L_Failure_->setObjectName("L_Failure");
    L_Failure_->setWordWrap(true);
    L_Failure_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    L_Failure_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    SW_Pages_->addWidget(L_Failure_);
    layout->addWidget(SW_Pages_, 1);

    auto* buttons = new QHBoxLayout;
    Btn_Close_ = new QPushButton(this);
    Btn_Close_->setObjectName("Btn_Close");
    Btn_Close_->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(Btn_Close_);
    layout->addLayout(buttons);

    // Closing rejects the dialog rather than accepting it, since nothing is edited here.
    connect(Btn_Close_, &QPushButton::clicked, this, &TFProcessImage::reject);
    connect(TB_Image_, &QTabBar::currentChanged, this, [this](int tab) { Show_Image(tab == 0); });
    // activated is emitted only for the user's own choices, so the programmatic changes in
    // Fill_Filters do not re-run the filters.
    connect(CB_Device_, &QComboBox::activated, this, [this] { Apply_Filters(); });
    connect(CB_Frame_, &QComboBox::activated, this, [this] { Apply_Filters(); });
    connect(ACG_Grid_, &QAbstractItemView::doubleClicked, this, &TFProcessImage::Grid_Double_Clicked);
    connect(ACG_Positions_, &QAbstractItemView::doubleClicked, this, &TFProcessImage::Table_Double_Clicked);
    // A grid click selects the matching table row; a position the table does not list gives -1 and
    // leaves the table's selection as it was.
    connect(ACG_Grid_, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        const int row = rows_model_->Row_Of(grid_model_->Position(index));
        if (row >= 0) ACG_Positions_->selectRow(row);
    });
    connect(ACG_Positions_, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        // A table row leads to its grid cell by division and remainder: position 123 becomes row
        // 2, column 23.
        const int p = rows_model_->Positions()[static_cast<std::size_t>(index.row())];
        ACG_Grid_->setCurrentIndex(grid_model_->index(p / kGrid_Columns, p % kGrid_Columns));
    });
    connect(Btn_Open_Log_, &QPushButton::clicked, this, &TFProcessImage::Open_Log);
    // Load_Log and Show_Step block this slider's signals when they set its value themselves, so
    // this connection runs only for moves made by the user.
    connect(S_Step_, &QSlider::valueChanged, this, &TFProcessImage::Show_Step);
    connect(CB_Plot_, &QComboBox::activated, this, [this] { Show_Plot(); });
    connect(TV_Findings_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { Finding_Activated(item); });

    // Texts first, then the grid's width, then a default size of 1300 by 720 bounded by the
    // primary screen's free area.
    Set_Lang();
    Size_Grid();
    QSize size(1300, 720);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) size = size.boundedTo(screen->availableSize());
    resize(size);
    Remember_Place(kPlace);
}

TFProcessImage::~TFProcessImage() = default;

// Fixes the grid's width to its fifty columns plus the row header, a two-pixel allowance, the
// vertical scroll bar and both frame edges; with cells of 12 the cells alone take 600 pixels.
void TFProcessImage::Size_Grid()
{
    // The grid as wide as its fifty columns; the table takes the rest.
    for (auto* header : {ACG_Grid_->horizontalHeader(), ACG_Grid_->verticalHeader()}) {
        // cell_size_ starts at the default and may have grown in Load_Log, so both headers are set
        // again on every call.
        header->setMinimumSectionSize(cell_size_);
        header->setDefaultSectionSize(cell_size_);
    }
    const int width = ACG_Grid_->verticalHeader()->minimumWidth() + kGrid_Columns * cell_size_ + 2 +
                      ACG_Grid_->verticalScrollBar()->sizeHint().width() + 2 * ACG_Grid_->frameWidth();
    ACG_Grid_->setMinimumWidth(width);
    ACG_Grid_->setMaximumWidth(width);
}

// Sets every text from the catalog; the tab texts show how many bytes are used against each
// image's full size, 0 used when there is no map.
void TFProcessImage::Set_Lang()
{
    using namespace msg;
    setWindowTitle(ctx_.Msg(kImage_Caption));
    L_Header_->setText(ctx_.Msg(kImage_Title));
    L_Unsaved_->setText(ctx_.Msg(kImage_Unsaved));
    L_Device_->setText(ctx_.Msg(kImage_Device_Filter));
    L_Frame_->setText(ctx_.Msg(kImage_Frame_Filter));
    L_Hint_->setText(ctx_.Msg(kImage_Double_Click_Hint));
    Btn_Close_->setText(ctx_.Msg(kImage_Close));
    Btn_Open_Log_->setText(ctx_.Msg(kReplay_Open_Log));
    L_Plot_->setText(ctx_.Msg(kReplay_Plot));
    const auto used = [&](const TProcess_Image* image, int size) {
        return std::vector<std::string>{std::to_string(image ? image->Used() : 0), std::to_string(size)};
    };
    TB_Image_->setTabText(0, Q(Message_Text(ctx_.catalog, {kImage_Input_Tab, used(Image_Of(map_, true),
                                                                                  network::kProcess_Image_In_Bytes)})));
    TB_Image_->setTabText(
        1, Q(Message_Text(ctx_.catalog,
                          {kImage_Output_Tab, used(Image_Of(map_, false), network::kProcess_Image_Out_Bytes)})));
    // Makes the table read its column headers again after the catalog's texts changed.
    emit rows_model_->headerDataChanged(Qt::Horizontal, 0, kRows_Columns - 1);
    // Filter lists and findings need the map, so without one they keep whatever they showed
    // before.
    if (map_) {
        Fill_Filters();
        Show_Findings();
    }
}

void TFProcessImage::Set_Unsaved_Note(bool unsaved) { L_Unsaved_->setVisible(unsaved); }

void TFProcessImage::Set_Open_Target(TOpen_Target open)
{
    // The hint appears exactly when the callback holds a target, since Open_Position returns early
    // without one.
    open_ = std::move(open);
    L_Hint_->setVisible(static_cast<bool>(open_));
}

// Compiles the project afresh each time the form is shown, with a wait cursor while Map_Project
// runs.
void TFProcessImage::FormShow()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto result = project::Map_Project(ctx_.state.Project_Folder, ctx_.catalog);
    QApplication::restoreOverrideCursor();
    // A log replayed through the map shown before is not replayed through the new one.
    replay_.reset();
    history_ = {};
    values_.clear();
    changed_.clear();
    grid_model_->Set_Values(nullptr, nullptr);
    S_Step_->setEnabled(false);
    L_Step_->clear();
    P_Plot_->setVisible(false);
    // On a failed compile both models are emptied, the failure page shows the compiler's error
    // text, and the tabs are relabelled with 0 used.
    if (!result.Map) {
        map_.reset();
        grid_model_->Set(nullptr, nullptr);
        rows_model_->Set(nullptr, nullptr, {});
        L_Failure_->setText(
            Q(Message_Text(ctx_.catalog, {msg::kImage_Not_Compiled, {result.Compile.Error_Message(ctx_.catalog)}})));
        SW_Pages_->setCurrentWidget(L_Failure_);
        Set_Lang();
        return;
    }
    map_ = std::move(result.Map);
    SW_Pages_->setCurrentIndex(0);
    // Set_Lang also fills the filters and findings, which need map_ already set, so it runs after
    // the move.
    Set_Lang();  // with the filter lists and the findings
    // input_ keeps its value across shows, so the image tab last viewed stays selected.
    grid_model_->Set(&*map_, Image_Of(map_, input_));
    Apply_Filters();
}

void TFProcessImage::Show_Image(bool input)
{
    input_ = input;
    {
        // The blocker keeps currentChanged from calling Show_Image again while the tab is set to
        // match.
        const QSignalBlocker block(TB_Image_);
        TB_Image_->setCurrentIndex(input ? 0 : 1);
    }
    grid_model_->Set(map_ ? &*map_ : nullptr, Image_Of(map_, input));
    // A log's values belong to the output image.
    grid_model_->Set_Values(!input && !values_.empty() ? &values_ : nullptr, &changed_);
    // The frame list depends on input_, so it is refilled on every switch of image.
    Fill_Filters();
    Apply_Filters();
}

void TFProcessImage::Fill_Filters()
{
    // Each list keeps its choice when the choice is still there.
    const int device = CB_Device_->currentIndex() > 0 ? CB_Device_->currentData().toInt() : -1;
    const int frame = CB_Frame_->currentIndex() > 0 ? CB_Frame_->currentData().toInt() : -1;
    // Signals stay blocked while both lists are cleared and refilled, so the rebuild never
    // triggers filter changes midway.
    const QSignalBlocker block_devices(CB_Device_);
    const QSignalBlocker block_frames(CB_Frame_);
    CB_Device_->clear();
    CB_Frame_->clear();
    CB_Device_->addItem(ctx_.Msg(msg::kImage_All_Devices), -1);
    CB_Frame_->addItem(ctx_.Msg(msg::kImage_All_Frames), -1);
    // Without a map only the two "all" entries remain.
    if (!map_) return;
    const auto& layout = map_->Layout;
    for (std::size_t d = 0; d < layout.Devices.size(); ++d) {
        const auto& place = layout.Devices[d];
        CB_Device_->addItem(
            Swatch(Device_Colour(static_cast<int>(d))),
            Q(Message_Text(ctx_.catalog, {msg::kImage_Device_Item, {std::to_string(place.Number), place.Station}})),
            static_cast<int>(d));
    }
    // The frames of the image shown: sent frames read the input image,
    // received frames fill the output image.
    for (std::size_t f = 0; f < layout.Frames.size(); ++f) {
        const auto& place = layout.Frames[f];
        // Only frames whose Send matches the image shown are listed, so the frame list differs
        // between the two tabs.
        if (place.Send != input_) continue;
        std::string text = Message_Text(
            ctx_.catalog, {place.Send ? msg::kMap_Rule_Send : msg::kMap_Rule_Receive,
                           {std::to_string(place.Row), Identifier_Text(place.Identifier, place.Extended)}});
        if (!place.Mnemonic.empty()) text += " " + place.Mnemonic;
        CB_Frame_->addItem(Swatch(Frame_Colour(static_cast<int>(f))), Q(text), static_cast<int>(f));
    }
    // findData gives -1 when the old choice is gone, and max turns that into the "all" entry:
    // frame 3 chosen on the output tab falls back to all frames on the input tab when frame 3 is
    // not listed there.
    CB_Device_->setCurrentIndex(std::max(0, CB_Device_->findData(device)));
    CB_Frame_->setCurrentIndex(std::max(0, CB_Frame_->findData(frame)));
}

void TFProcessImage::Apply_Filters()
{
    // The "all" entries carry -1, which TImage_Filter reads as any, so list data can be passed
    // through unchanged.
    const TImage_Filter filter{CB_Device_->currentData().toInt(), CB_Frame_->currentData().toInt()};
    grid_model_->Set_Filter(filter);
    // The grid is only repainted with the filter, while the table is rebuilt, because the table
    // lists only the positions the filter shows.
    rows_model_->Set(map_ ? &*map_ : nullptr, Image_Of(map_, input_), filter);
}

const std::vector<int>& TFProcessImage::Table_Positions() const { return rows_model_->Positions(); }

// Runs only with a map (both callers check); counts warnings and notes while building one item per
// finding and sets the summary label from both counts.
void TFProcessImage::Show_Findings()
{
    TV_Findings_->clear();
    int warnings = 0;
    int notes = 0;
    QList<QTreeWidgetItem*> items;
    const QIcon note_icon = style()->standardIcon(QStyle::SP_MessageBoxInformation);
    const QIcon warning_icon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (const auto& f : map_->Findings) {
        (f.Information ? notes : warnings)++;
        auto* item = new QTreeWidgetItem(QStringList{Q(Message_Text(ctx_.catalog, f.Text))});
        item->setIcon(0, f.Information ? note_icon : warning_icon);
        // Frame and byte stored on the item let a double click find the position later without the
        // finding itself.
        item->setData(0, kFrame_Role, f.Frame ? *f.Frame : -1);
        item->setData(0, kByte_Role, f.Can_Byte);
        items.append(item);
    }
    // All items are added in one call after the loop, rather than one at a time.
    TV_Findings_->addTopLevelItems(items);
    L_Findings_->setText(
        Q(Message_Text(ctx_.catalog, {msg::kImage_Findings, {std::to_string(warnings), std::to_string(notes)}})));
}

// Bytes 1 to 8 index the frame's positions from zero: byte 3 goes to Positions[2].
void TFProcessImage::Finding_Activated(QTreeWidgetItem* item)
{
    // A finding about a CAN rule's byte goes to that byte's position.
    const int f = item->data(0, kFrame_Role).toInt();
    const int byte = item->data(0, kByte_Role).toInt();
    if (!map_ || f < 0 || byte < 1 || byte > 8) return;
    const auto& frame = map_->Layout.Frames.at(static_cast<std::size_t>(f));
    const int p = frame.Positions[static_cast<std::size_t>(byte - 1)];
    // Switches to the image the frame uses before moving there, since the position belongs to that
    // image and not necessarily to the one shown.
    Show_Image(frame.Send);
    Go_To_Position(p);
}

void TFProcessImage::Go_To_Position(int position)
{
    // Positions outside the current image are ignored, so a stale or past-end position moves
    // nothing.
    const auto* image = Image_Of(map_, input_);
    if (!image || position < 0 || position >= image->Size) return;
    const auto index = grid_model_->index(position / kGrid_Columns, position % kGrid_Columns);
    ACG_Grid_->setCurrentIndex(index);
    ACG_Grid_->scrollTo(index);
    const int row = rows_model_->Row_Of(position);
    // When the table does not list the position, because it is unused or filtered out, its
    // selection is cleared rather than left on another row.
    if (row < 0) {
        ACG_Positions_->clearSelection();
        return;
    }
    ACG_Positions_->selectRow(row);
    ACG_Positions_->scrollTo(rows_model_->index(row, 0));
}

// A cell past the image's end gives -1, which Open_Position rejects.
void TFProcessImage::Grid_Double_Clicked(const QModelIndex& index) { Open_Position(grid_model_->Position(index)); }

void TFProcessImage::Table_Double_Clicked(const QModelIndex& index)
{
    if (!index.isValid()) return;
    const int p = rows_model_->Positions()[static_cast<std::size_t>(index.row())];
    // The writer column opens the first writer, the reader column the first reader; any other
    // column leaves it unset, as for the grid.
    std::optional<bool> writer;
    if (index.column() == kCol_Writer) writer = true;
    if (index.column() == kCol_Reader) writer = false;
    Open_Position(p, writer);
}

void TFProcessImage::Open_Position(int position, std::optional<bool> writer)
{
    const auto* image = Image_Of(map_, input_);
    // Nothing happens without an open callback or for a position outside the current image.
    if (!open_ || !image || position < 0 || position >= image->Size) return;
    const auto& cell = image->Cells[static_cast<std::size_t>(position)];
    const TImage_End* end = nullptr;
    if (writer) {
        const auto& ends = *writer ? cell.Writers : cell.Readers;
        if (!ends.empty()) end = &ends.front();
    } else {
        // With no column chosen a CAN end is preferred over a device end, the reverse of the
        // colour order used when painting.
        end = First_End(cell, true);
        if (!end) end = First_End(cell, false);
    }
    if (!end) return;
    TImage_Target target;
    // A CAN end opens its frame's send or receive row at the byte the end names.
    if (end->CAN) {
        const auto& frame = map_->Layout.Frames.at(static_cast<std::size_t>(end->Frame));
        target.Kind = frame.Send ? TImage_Target::TKind::Send_Row : TImage_Target::TKind::Receive_Row;
        target.Row = frame.Row;
        target.Can_Byte = end->Byte;
    } else {
        const auto& device = map_->Layout.Devices.at(static_cast<std::size_t>(end->Device));
        const auto& subslot = device.Subslots.at(static_cast<std::size_t>(end->Subslot));
        target.Kind = TImage_Target::TKind::Device_Slot;
        // The target's device index is the layout's device Number minus one.
        target.Device = device.Number - 1;
        target.Slot = subslot.Slot;
        target.Subslot = subslot.Subslot;
    }
    // The callback receives the target; what it opens is up to whoever called Set_Open_Target.
    open_(target);
}

// ---------------------------------------------------------------- a CAN log replayed

void TFProcessImage::Open_Log()
{
    // An empty name, when the dialog is cancelled, loads nothing.
    const QString file = Open_File_Name(this, ctx_, ctx_.Msg(msg::kReplay_Open_Log), ctx_.Msg(msg::kReplay_Log_Filter));
    if (!file.isEmpty()) Load_Log(Path_From_Utf8(file.toStdString()));
}

// Returns false without a map or when anything thrown while reading or replaying is caught; then
// the cursor is restored, the replay and any earlier history are dropped and the error is shown.
bool TFProcessImage::Load_Log(const std::filesystem::path& file)
{
    if (!map_) return false;
    TReplay_Result result;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // A new replay over the current map replaces any earlier one on every load.
        replay_.emplace(*map_);
        history_ = Output_History(*replay_, Read_Whole_File(file, kMax_Log_File_Bytes), {}, result);
        QApplication::restoreOverrideCursor();
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        replay_.reset();
        history_ = {};
        Show_Error(this, Q(Error_Message(ctx_.catalog, e)));
        return false;
    }
    // Room for the values in the grid's cells.
    QFont value_font = font();
    value_font.setPixelSize(kValue_Pixels);
    // Cells become wide enough for "FF" at the value font plus eight pixels, but never smaller
    // than the default twelve.
    cell_size_ = std::max(kCell_Size, QFontMetrics(value_font).horizontalAdvance(QStringLiteral("FF")) + 8);
    Size_Grid();
    // Values belong to the output image, so the output tab is shown after a log loads.
    Show_Image(false);
    {
        const QSignalBlocker block(CB_Plot_);
        CB_Plot_->clear();
        // One plot entry per output subslot, coloured like its device, with the subslot's index in
        // Output_Subslots as its data.
        for (std::size_t i = 0; i < replay_->Output_Subslots().size(); ++i) {
            const auto& s = replay_->Output_Subslots()[i];
            const auto& device = map_->Layout.Devices[static_cast<std::size_t>(s.Device)];
            CB_Plot_->addItem(
                Swatch(Device_Colour(s.Device)),
                Q(Subslot_Text(device, device.Subslots[static_cast<std::size_t>(s.Subslot)], ctx_.catalog)),
                static_cast<int>(i));
        }
    }
    // The plot appears only when the replay produced at least one output subslot.
    P_Plot_->setVisible(CB_Plot_->count() > 0);
    {
        const QSignalBlocker block(S_Step_);
        // The slider runs from 0 to the last step, and stays at 0 to 0 when there are no steps.
        S_Step_->setRange(0, std::max(0, static_cast<int>(history_.Steps.size()) - 1));
        S_Step_->setValue(0);
    }
    S_Step_->setEnabled(!history_.Steps.empty());
    // Draws the first step, or clears the values when the log yielded no steps.
    Show_Step(0);
    return true;
}

void TFProcessImage::Show_Step(int step)
{
    // An empty history or a step outside it clears the values, the grid's values and the step
    // text.
    if (history_.Steps.empty() || step < 0 || static_cast<std::size_t>(step) >= history_.Steps.size()) {
        values_.clear();
        changed_.clear();
        grid_model_->Set_Values(nullptr, nullptr);
        L_Step_->clear();
        return;
    }
    // The slider is brought in line when the step came from elsewhere, with signals blocked so
    // this function is not entered again.
    if (S_Step_->value() != step) {
        const QSignalBlocker block(S_Step_);
        S_Step_->setValue(step);
    }
    values_ = history_.Image_At(static_cast<std::size_t>(step));
    // changed_ has one entry per position of values_, set to 1 where this step changed the byte
    // and 0 elsewhere.
    changed_.assign(values_.size(), 0);
    const auto changed = history_.Changed_At(static_cast<std::size_t>(step));
    for (const int p : changed) changed_[static_cast<std::size_t>(p)] = 1;
    // The grid shows values only on the output tab; values_ is still updated, so Show_Image can
    // attach it later.
    if (!input_) grid_model_->Set_Values(&values_, &changed_);
    const auto& at = history_.Steps[static_cast<std::size_t>(step)];
    // The step text gives the 1-based step number, the number of steps, the step's time and how
    // many positions it changed.
    L_Step_->setText(Q(Message_Text(ctx_.catalog, {msg::kReplay_Step,
                                                   {std::to_string(step + 1), std::to_string(history_.Steps.size()),
                                                    at.Time, std::to_string(changed.size())}})));
    Show_Plot();
}

void TFProcessImage::Show_Plot()
{
    // With an empty list, or an index outside the replay's subslots, nothing is plotted and the
    // previous plot stays.
    const int i = CB_Plot_->currentData().toInt();
    if (!replay_ || history_.Steps.empty() || i < 0 || static_cast<std::size_t>(i) >= replay_->Output_Subslots().size())
        return;
    // The slider value is clamped into the history so the cursor always falls on an existing
    // step's time.
    const int step = std::clamp(S_Step_->value(), 0, static_cast<int>(history_.Steps.size()) - 1);
    W_Plot_->Set(history_.Series(replay_->Output_Subslots()[static_cast<std::size_t>(i)]),
                 history_.Steps.front().Micros, history_.Steps.back().Micros,
                 history_.Steps[static_cast<std::size_t>(step)].Micros);
}

// Gives the text the grid currently shows at a position, empty on the input tab or without a log.
QString TFProcessImage::Grid_Value(int position) const { return grid_model_->Value(position); }

TOutput_Plot::TOutput_Plot(QWidget* parent) : QWidget(parent)
{
    // At least 120 pixels high, painted on the palette's base colour behind the lines.
    setMinimumHeight(120);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

// Keeps the series and the time range with the cursor, then schedules a repaint; nothing is drawn
// here.
void TOutput_Plot::Set(TSeries series, std::int64_t start, std::int64_t end, std::int64_t cursor)
{
    series_ = std::move(series);
    start_ = start;
    end_ = end;
    cursor_ = cursor;
    update();
}

void TOutput_Plot::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QFontMetrics metrics(font());
    // The plot area leaves room on the left for the widest value label, "255", and below for the
    // time labels.
    const QRect area =
        rect().adjusted(metrics.horizontalAdvance(QStringLiteral("255")) + 10, 8, -10, -metrics.height() - 6);
    // A widget too small for any plot area draws nothing at all.
    if (area.width() <= 0 || area.height() <= 0) return;
    painter.setPen(palette().mid().color());
    painter.drawRect(area);
    painter.setPen(palette().text().color());
    for (const int value : {0, 128, 255}) {
        // Values map linearly with 0 at the bottom: with an area 100 pixels high, 128 lands 50
        // pixels above the bottom.
        const int y = area.bottom() - value * area.height() / 255;
        painter.drawText(QRect(0, y - metrics.height() / 2, area.left() - 4, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(value));
    }
    // The span is at least one time unit, so a log whose first and last steps share a time does
    // not divide by zero.
    const double span = static_cast<double>(std::max<std::int64_t>(1, end_ - start_));
    const auto x_of = [&](std::int64_t t) {
        // Times map linearly across the width: from 0 to 2,000,000 over 400 pixels, 500,000 lands
        // 100 pixels from the left edge.
        return area.left() + static_cast<int>(static_cast<double>(t - start_) / span * area.width());
    };
    const auto y_of = [&](int value) { return area.bottom() - value * area.height() / 255; };
    painter.drawText(QRect(area.left(), area.bottom() + 3, area.width(), metrics.height()), Qt::AlignLeft,
                     Q(Seconds_Text(start_)));
    painter.drawText(QRect(area.left(), area.bottom() + 3, area.width(), metrics.height()), Qt::AlignRight,
                     Q(Seconds_Text(end_)));
    for (std::size_t b = 0; b < series_.size(); ++b) {
        const auto& points = series_[b];
        if (points.empty()) continue;
        // Each series gets its own hue, 67 degrees on from the previous one, so adjacent series
        // differ.
        painter.setPen(QPen(QColor::fromHsv(static_cast<int>(b * 67 % 360), 220, 200), 2));
        QPolygon line;
        // Draws steps: each new point first extends the previous value horizontally to its time,
        // then jumps vertically to the new value.
        for (std::size_t k = 0; k < points.size(); ++k) {
            const int x = x_of(points[k].first);
            if (k > 0) line << QPoint(x, y_of(points[k - 1].second));
            line << QPoint(x, y_of(points[k].second));
        }
        // The last value is carried on to the right edge of the area, as it holds until the log
        // ends.
        line << QPoint(area.right(), y_of(points.back().second));
        painter.drawPolyline(line);
    }
    // A dashed red line marks the time of the step the slider is on.
    painter.setPen(QPen(QColor(200, 0, 0), 1, Qt::DashLine));
    painter.drawLine(x_of(cursor_), area.top(), x_of(cursor_), area.bottom());
}

}  // namespace cfq::gui
