/*
 * Edits one CAN frame table, receive or send as its description says, and saves it to the project
 * file that `file_` picks. The constructor builds the table view above a findings panel, then the
 * button row, and the editing actions that serve both as keys and as the context menu. FormShow
 * loads the file, the other direction's file and the project's devices before any editing. Each
 * model change updates the status line at once and restarts a 150 ms single-shot timer whose
 * timeout runs Refresh_Findings. Refresh_Findings rebuilds `map_`, which Position_Text reads for
 * the drop-down texts and the byte cells' tips. Clear, paste, fill and import change the table
 * inside `table_->Edit`, on the view that holds `history_`, whose Undo and Redo the commands call.
 */
#include "gui/can/can_frames_form.h"

#include "core/can/can_check.h"
#include "core/can/can_dbc.h"
#include "core/can/can_dbc_rows.h"
#include "core/can/can_table_edit.h"
#include "core/can/can_table_text.h"
#include "core/messages/error_message.h"
#include "core/messages/message_numbers.h"
#include "core/messages/message_text.h"
#include "core/project/project_can.h"
#include "core/project/project_map.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"
#include "gui/can/dbc_import_dialog.h"
#include "gui/common/file_dialog.h"
#include "gui/common/message_box.h"
#include "gui/common/table_model.h"
#include "gui/common/table_view.h"
#include "gui/common/window_place.h"

#include <QAbstractItemDelegate>
#include <QAbstractListModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace cfq::gui {

namespace {

// Ties a button id to the object name its QPushButton gets.
struct Button_Def {
    TCAN_Button id;
    const char* name;
};

// The constructor stores each button at `buttons_[id]`, so the order here does not matter. Each id
// must appear exactly once, otherwise a slot stays nullptr and Set_Lang, which walks all of
// `buttons_`, would dereference it.
constexpr Button_Def kButtons[kCAN_Button_Count] = {
    {TCAN_Button::OK, "Btn_OK"},
    {TCAN_Button::Cancel, "Btn_Cancel"},
    {TCAN_Button::Delete_Row, "Btn_DelRow"},
    {TCAN_Button::Insert_Row, "Btn_InsRow"},
    {TCAN_Button::Copy_Row, "Btn_CopyRow"},
    {TCAN_Button::Paste_Row, "Btn_PasteRow"},
};

// The editing commands of the table, in the order of its context menu.
enum TAction { Cut, Copy, Paste, Clear, Undo_Action, Redo_Action };
// Indexed by TAction; it must stay parallel with the constructor's `keys` and `commands` arrays
// and with `actions_`.
constexpr std::array<int, 6> kAction_Msgs = {msg::kCAN_Action_Cut,   msg::kCAN_Action_Copy, msg::kCAN_Action_Paste,
                                             msg::kCAN_Action_Clear, msg::kCAN_Action_Undo, msg::kCAN_Action_Redo};

// The table rows shown without scrolling when the dialog opens.
constexpr int kRows_Shown = 20;

// Findings keep the cell to go to in the item's data.
constexpr int kRow_Role = Qt::UserRole;
// The finding's column, read back by Finding_Activated.
constexpr int kCol_Role = Qt::UserRole + 1;

// Lowercased so that ".DBC" and ".dbc" choose the same kind; a path with no extension gives an
// empty string and so counts as CSV.
QString Lower_Extension(const std::filesystem::path& file)
{
    return QString::fromStdString(Utf8_From_Path(file.extension())).toLower();
}

// The items of the byte columns' drop-down: "None", then every position;
// each takes the cell's value as its edit text and shows what the position
// holds.
class TPosition_Items : public QAbstractListModel {
public:
    // `text` is the form's Position_Text, so the shown texts follow whatever `map_` the last check
    // built.
    TPosition_Items(int max_byte, std::function<QString(int)> text, QObject* parent)
        : QAbstractListModel(parent), max_byte_(max_byte), text_(std::move(text))
    {
    }

    // One row for "None" plus one per position 0..max_byte-1; for example, max_byte 512 gives 513
    // rows, and row 512 is position 511.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : max_byte_ + 1; }

    // Only top-level rows carry data; any other role returns an empty QVariant.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid()) return {};
        const int row = index.row();
        // The edit text is what the cell stores. For example, row 13 writes "12" into the cell
        // while its list entry shows Position_Text(12).
        if (role == Qt::EditRole) return row == 0 ? QString::fromLatin1(kCAN_Byte_None) : QString::number(row - 1);
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return row == 0 ? QString::fromLatin1(kCAN_Byte_None) : text_(row - 1);
        return {};
    }

private:
    int max_byte_;
    std::function<QString(int)> text_;
};

}  // namespace

// `other_` gets the opposite direction's description, so CAN_Check_Conflicts and Map_Of_Tables can
// take the two tables in receive-then-send order.
TFCAN_Frames::TFCAN_Frames(TGui_Context& ctx, const TCAN_Frames_Desc& desc, std::filesystem::path TProject_Files::*file,
                           QWidget* parent)
    : TForm(ctx, parent), frames_(desc), other_(Other_CAN_Desc(desc)), file_(file)
{
    auto* layout = new QVBoxLayout(this);
    title_ = Add_Header(layout);

    auto* split = new QSplitter(Qt::Vertical, this);
    // The table is the splitter's first widget and so stretch index 0 below.
    table_ = new TTable_View(ctx_, frames_.Table(), split);
    table_->setObjectName(desc.table_name);
    table_->Allow_Range_Selection();
    // Undo and Redo act on this history; FormShow clears it after each load.
    table_->Set_History(&history_);
    // The row dimming is asked again on each repaint, so it follows edits without further signals.
    table_->Set_Row_Dimmed([this](int row) { return CAN_Row_Unused(frames_, row); });
    // The byte cells and their drop-down name what each position holds.
    table_->Model().Set_Cell_Look([this](int row, int col, int role) { return Cell_Look(row, col, role); });
    // One list model serves every byte column; it is parented to the form, so it outlives the
    // columns that share it.
    auto* positions = new TPosition_Items(
        desc.max_byte, [this](int position) { return Position_Text(position); }, this);
    // The list is about 110 average characters wide, so long position texts fit without cutting.
    const int popup_width = fontMetrics().averageCharWidth() * 110;
    // Table column c is described by `desc.columns[c-1]`; column 0 has no description and is sized
    // for a row number.
    for (int c = 1; c < desc.Col_Count(); ++c)
        if (desc.columns[static_cast<std::size_t>(c - 1)].field == TCAN_Field::Byte)
            table_->Model().Set_Items_Model(c, positions, popup_width);
    split->addWidget(table_);

    auto* panel = new QWidget(split);
    auto* panel_layout = new QVBoxLayout(panel);
    panel_layout->setContentsMargins(0, 0, 0, 0);
    findings_summary_ = new QLabel(panel);
    findings_summary_->setObjectName("L_Findings");
    findings_ = new QTreeWidget(panel);
    findings_->setObjectName("TV_Findings");
    findings_->setRootIsDecorated(false);
    findings_->setHeaderHidden(true);
    findings_->setColumnCount(1);
    findings_->setUniformRowHeights(true);
    // The map behind the findings, a click away.
    auto* summary_row = new QHBoxLayout;
    summary_row->addWidget(findings_summary_, 1);
    // Hidden until Set_Show_Process_Image gives a callback.
    image_ = new QPushButton(panel);
    image_->setObjectName("Btn_ProcessImage");
    // Keeps Enter from pressing this button once it has had the focus.
    image_->setAutoDefault(false);
    image_->setVisible(false);
    summary_row->addWidget(image_);
    panel_layout->addLayout(summary_row);
    panel_layout->addWidget(findings_, 1);
    split->addWidget(panel);
    // The table gets four parts of the height for each one part of the findings panel.
    split->setStretchFactor(0, 4);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);

    status_ = new QLabel(this);
    status_->setObjectName("L_Status");
    layout->addWidget(status_);

    auto* row = new QHBoxLayout;
    // Only creates and names the buttons; where each goes in the row is chosen below.
    for (const auto& def : kButtons) {
        auto* button = new QPushButton(this);
        button->setObjectName(def.name);
        button->setAutoDefault(false);
        buttons_[static_cast<std::size_t>(def.id)] = button;
    }
    fill_ = new QPushButton(this);
    fill_->setObjectName("Btn_Fill");
    import_ = new QPushButton(this);
    import_->setObjectName("Btn_Import");
    export_ = new QPushButton(this);
    export_->setObjectName("Btn_Export");
    for (auto* b : {fill_, import_, export_}) b->setAutoDefault(false);
    // Row buttons on the left, then Fill, Import and Export, and after the stretch OK and Cancel
    // on the right.
    for (const auto b :
         {TCAN_Button::Delete_Row, TCAN_Button::Insert_Row, TCAN_Button::Copy_Row, TCAN_Button::Paste_Row})
        row->addWidget(Button(b));
    row->addSpacing(12);
    row->addWidget(fill_);
    row->addWidget(import_);
    row->addWidget(export_);
    row->addStretch(1);
    row->addWidget(Button(TCAN_Button::OK));
    row->addWidget(Button(TCAN_Button::Cancel));
    layout->addLayout(row);

    connect(Button(TCAN_Button::OK), &QPushButton::clicked, this, &TFCAN_Frames::Btn_OKClick);
    connect(Button(TCAN_Button::Cancel), &QPushButton::clicked, this, &TFCAN_Frames::Btn_CancelClick);
    connect(Button(TCAN_Button::Delete_Row), &QPushButton::clicked, this, &TFCAN_Frames::Btn_DelRowClick);
    connect(Button(TCAN_Button::Insert_Row), &QPushButton::clicked, this, &TFCAN_Frames::Btn_InsRowClick);
    connect(Button(TCAN_Button::Copy_Row), &QPushButton::clicked, this, &TFCAN_Frames::Btn_CopyRowClick);
    connect(Button(TCAN_Button::Paste_Row), &QPushButton::clicked, this, &TFCAN_Frames::Btn_PasteRowClick);
    connect(fill_, &QPushButton::clicked, this, &TFCAN_Frames::Btn_FillClick);
    connect(import_, &QPushButton::clicked, this, &TFCAN_Frames::Btn_ImportClick);
    connect(export_, &QPushButton::clicked, this, &TFCAN_Frames::Btn_ExportClick);
    connect(image_, &QPushButton::clicked, this, &TFCAN_Frames::Btn_ProcessImageClick);
    // A double click jumps to the cell the finding names.
    connect(findings_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { Finding_Activated(item); });

    // The editing commands: keys while the table (not a cell editor) has the
    // focus (undo and redo anywhere in the window), and the table's context menu.
    const std::array<QList<QKeySequence>, 6> keys = {
        QList<QKeySequence>{QKeySequence::Cut},
        QList<QKeySequence>{QKeySequence::Copy},
        QList<QKeySequence>{QKeySequence::Paste},
        QList<QKeySequence>{QKeySequence(Qt::Key_Delete)},
        QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Z)},
        QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
    };
    // Parallel with `keys`, `kAction_Msgs` and TAction, so index i is the same command in all
    // four.
    const std::array<void (TFCAN_Frames::*)(), 6> commands = {
        &TFCAN_Frames::Cut_Selection,   &TFCAN_Frames::Copy_Selection, &TFCAN_Frames::Paste_Clipboard,
        &TFCAN_Frames::Clear_Selection, &TFCAN_Frames::Undo,           &TFCAN_Frames::Redo};
    // `actions_` has six slots, one per TAction.
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        auto* action = new QAction(table_);
        action->setShortcuts(keys[i]);
        // Undo and redo also right after a button (Insert Row, Fill
        // Positions..., Import...) took the focus; a cell editor keeps its
        // own undo while it is open.
        const bool whole_window = i == Undo_Action || i == Redo_Action;
        // The other four keys act only while the table widget itself has the focus; an open cell
        // editor is a different widget and keeps them.
        action->setShortcutContext(whole_window ? Qt::WindowShortcut : Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, commands[i]);
        // With ActionsContextMenu set below, the table's actions form its context menu, in the
        // order they are added.
        table_->addAction(action);
        actions_[i] = action;
    }
    // Separates the clipboard and undo commands from Fill in the context menu.
    auto* separator = new QAction(table_);
    separator->setSeparator(true);
    table_->addAction(separator);
    fill_action_ = new QAction(table_);
    connect(fill_action_, &QAction::triggered, this, &TFCAN_Frames::Btn_FillClick);
    table_->addAction(fill_action_);
    table_->setContextMenuPolicy(Qt::ActionsContextMenu);
    // See eventFilter, which routes stray key presses to the actions.
    table_->installEventFilter(this);

    // Every change of the data: the status line at once, the checks once the
    // user pauses.
    check_timer_ = new QTimer(this);
    // Single-shot and restarted by every change, so the checks run once, 150 ms after the last
    // edit.
    check_timer_->setSingleShot(true);
    check_timer_->setInterval(150);
    connect(check_timer_, &QTimer::timeout, this, &TFCAN_Frames::Refresh_Findings);
    connect(table_->model(), &QAbstractItemModel::dataChanged, this, &TFCAN_Frames::Table_Changed);
    // A reset, as after Reload, counts as a change too.
    connect(table_->model(), &QAbstractItemModel::modelReset, this, &TFCAN_Frames::Table_Changed);

    // Size_To_Columns measures row 0's header texts, so it runs after Set_Lang has applied the
    // catalog's texts.
    Set_Lang();
    Size_To_Columns();
}

TFCAN_Frames::~TFCAN_Frames()
{
    // The table view reads the table, which goes before the child widgets do
    // (a dialog still shown hides them as it goes).
    delete table_;
}

// Returning true consumes the key, so the table's own copy or delete handling never sees a key
// that a command owns.
bool TFCAN_Frames::eventFilter(QObject* watched, QEvent* event)
{
    // The commands' keys reach the table as key presses whenever no shortcut
    // took them first (e.g. while the window is not the active one); the
    // table's own copy of the current cell must not answer them.
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        for (auto* action : actions_)
            for (const auto& sequence : action->shortcuts())
                if (QKeySequence(key->keyCombination()) == sequence) {
                    action->trigger();
                    return true;
                }
    }
    return TForm::eventFilter(watched, event);
}

// Applies the current catalog to every text, including the table's headers, then redoes the status
// line and the findings because their messages come from the catalog.
void TFCAN_Frames::Set_Lang()
{
    const auto& desc = frames_.Desc();
    setWindowTitle(ctx_.Msg(desc.caption_msg));
    title_->setText(ctx_.Msg(desc.title_msg));
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setText(ctx_.Msg(desc.button_msgs[i]));
        buttons_[i]->setToolTip(ctx_.Msg(desc.button_hint_msgs[i]));
    }
    fill_->setText(ctx_.Msg(msg::kCAN_Fill_Button));
    fill_action_->setText(fill_->text());
    import_->setText(ctx_.Msg(msg::kCAN_Import_Button));
    export_->setText(ctx_.Msg(msg::kCAN_Export_Button));
    image_->setText(ctx_.Msg(msg::kImage_Button));
    image_->setToolTip(ctx_.Msg(msg::kImage_Button_Hint));
    for (std::size_t i = 0; i < actions_.size(); ++i) actions_[i]->setText(ctx_.Msg(kAction_Msgs[i]));
    frames_.Apply_Texts(ctx_.catalog);
    // Tells the view that all header cells changed, so the new header texts are shown.
    emit table_->model()->headerDataChanged(Qt::Horizontal, 0, frames_.Table().Col_Count() - 1);
    Update_Status();
    Refresh_Findings();
}

// For example, the total width is column 0 plus each column's width, plus the vertical scroll bar,
// both frames and 40 pixels. The description's client size is a lower bound for both width and
// height.
void TFCAN_Frames::Size_To_Columns()
{
    // Each column as wide as its header or its widest usual value; the dialog
    // as wide as all columns and as high as kRows_Shown rows, within the screen.
    const QFontMetrics fm = table_->fontMetrics();
    const auto& desc = frames_.Desc();
    const int pad = 18;
    int width = fm.horizontalAdvance(QStringLiteral("512")) + pad;
    table_->setColumnWidth(0, width);
    for (int c = 1; c < desc.Col_Count(); ++c) {
        // The sample is the widest text a column of that field usually holds; other fields use
        // "0000".
        const auto field = desc.columns[static_cast<std::size_t>(c - 1)].field;
        QString sample = QStringLiteral("0000");
        if (field == TCAN_Field::CobID) sample = QStringLiteral("0x1FFFFFFF");
        if (field == TCAN_Field::Type) sample = QString::fromLatin1(kCAN_Type_29) + QStringLiteral("WW");
        if (field == TCAN_Field::Time || field == TCAN_Field::TimeOut) sample = QStringLiteral("100000");
        if (field == TCAN_Field::Mnemonic) sample = QStringLiteral("Mnemonic of the frame");
        // Row 0 of the table holds the column headers.
        const QString header = QString::fromStdString(frames_.Table().Cell(0, c));
        int w = std::max(fm.horizontalAdvance(sample), fm.horizontalAdvance(header)) + pad;
        // A drop-down cell's editor shows its longest usual value whole.
        if (field == TCAN_Field::Byte)
            w = std::max(w, table_->List_Editor_Width(c, QString::fromLatin1(kCAN_Byte_None)));
        if (field == TCAN_Field::Type) w = std::max(w, table_->List_Editor_Width(c, QString::fromLatin1(kCAN_Type_29)));
        table_->setColumnWidth(c, w);
        width += w;
    }
    // The last column, the mnemonic, takes the room the others leave, down to its header's width.
    const int last = desc.Col_Count() - 1;
    // Only the last column stretches, with its header's width as its minimum.
    table_->Set_Elastic_Columns(
        {{last, fm.horizontalAdvance(QString::fromStdString(frames_.Table().Cell(0, last))) + pad, 0}});
    width += table_->verticalScrollBar()->sizeHint().width() + 2 * table_->frameWidth() + 40;
    const int row_height = table_->verticalHeader()->defaultSectionSize();
    const int table_height = table_->horizontalHeader()->sizeHint().height() + kRows_Shown * row_height +
                             table_->horizontalScrollBar()->sizeHint().height() + 2 * table_->frameWidth();
    // Room beyond the table for the findings panel, the status line and the button row.
    const int height = table_height + 300;
    // The whole window, frame included, within the screen's free area.
    Fit_Window_On_Screen(*this, std::max(width, desc.client_width), std::max(height, desc.client_height));
}

// `file_` is a member pointer, so the path is read from the current project state on each call.
std::filesystem::path TFCAN_Frames::File() const { return ctx_.state.Files.*file_; }

// A send table's counterpart is the receive file, and a receive table's counterpart is the send
// file.
std::filesystem::path TFCAN_Frames::Other_File() const
{
    return frames_.Desc().Sends() ? ctx_.state.Files.CAN_Rec_File : ctx_.state.Files.CAN_Send_File;
}

// `loaded_` is the snapshot Has_Changes compares against. The history is cleared so Undo cannot go
// back past the load. The other table and the devices load before Refresh_Findings because the map
// is built from them.
void TFCAN_Frames::FormShow()
{
    const auto file = File();
    const auto result = frames_.Load_File(file);
    loaded_ = frames_.Table();
    history_.Clear();
    Load_Other();
    Load_Devices();
    frames_.Apply_Texts(ctx_.catalog);
    table_->Reload();
    table_->Set_Current_Cell(1, 1);
    table_->scrollToTop();
    // The Paste Row button gets false until Copy Row is used again in this showing.
    do_copy_ = false;
    table_->setFocus();
    Refresh_Findings();
    // A cell asked for by Execute_At_Row is shown only now, after the rows exist.
    if (pending_cell_) {
        Go_To_Row(pending_cell_->first, pending_cell_->second);
        pending_cell_.reset();
    }

    // The messages come after the table is set up. For Truncated, the rows that were kept are
    // already shown.
    switch (result.status) {
    case TCAN_Load_Result::TStatus::Unreadable: Show_Error(this, Q(result.error)); break;
    case TCAN_Load_Result::TStatus::Truncated:
        Show_Warning(this, Q(frames_.Too_Many_Rows_Message(ctx_.catalog, file)));
        break;
    case TCAN_Load_Result::TStatus::No_File:
    case TCAN_Load_Result::TStatus::Loaded: break;
    }
}

// Reads Other_File again on each call, so a saved counterpart is picked up.
void TFCAN_Frames::Load_Other()
{
    // Only for the conflict warnings: a missing or unreadable file is an
    // empty table here (its own dialog reports it).
    if (Other_File().empty())
        other_.Reset();
    else
        other_.Load_File(Other_File());
}

// Without a project folder the layout is empty and `Devices_Known` is false.
void TFCAN_Frames::Load_Devices()
{
    if (ctx_.state.Project_Folder.empty()) {
        devices_ = {};
        devices_.Devices_Known = false;
        return;
    }
    devices_ = project::Project_Devices(ctx_.state.Project_Folder);
}

// Until the first Refresh_Findings builds `map_`, a position shows just its number.
QString TFCAN_Frames::Position_Text(int position) const
{
    if (!map_) return QString::number(position);
    return Q(cfq::Position_Text(*map_, frames_.Desc().Sends(), position, ctx_.catalog));
}

// Gives only tooltips, and only for byte columns; every other role and column returns an empty
// QVariant so the model's own look stands.
QVariant TFCAN_Frames::Cell_Look(int row, int col, int role) const
{
    const auto& desc = frames_.Desc();
    if (role != Qt::ToolTipRole || col < 1 || desc.columns[static_cast<std::size_t>(col - 1)].field != TCAN_Field::Byte)
        return {};
    std::string stored;
    // The tip is given only for a typed value that CAN_Position_Typed accepts and that is neither
    // empty nor "None", so `stored` holds a position number for std::stoi. For example, a cell
    // "12" shows Position_Text(12).
    if (CAN_Position_Typed(frames_.Table().Cell(row, col), desc.max_byte, &stored) != TTyped_Text::Acceptable ||
        stored.empty() || stored == kCAN_Byte_None)
        return {};
    return Position_Text(std::stoi(stored));
}

// Row 0 is the header, so rows below 1 or past the table are ignored.
void TFCAN_Frames::Go_To_Row(int row, int can_byte)
{
    if (row < 1 || row >= frames_.Table().Row_Count()) return;
    // For example, if the first byte column is 5, can_byte 3 gives column 7. A can_byte outside
    // 1..8 falls back to column 1.
    const int col = can_byte >= 1 && can_byte <= 8 ? frames_.Desc().Column_Of(TCAN_Field::Byte) + can_byte - 1 : 1;
    table_->Select_Block({row, row, col, col});
    table_->scrollTo(table_->currentIndex());
    table_->setFocus();
}

// FormShow, which runs before showing, reads and clears `pending_cell_`.
int TFCAN_Frames::Execute_At_Row(int row, int can_byte)
{
    pending_cell_ = {row, can_byte};
    return Execute();
}

// An empty callback hides the button again.
void TFCAN_Frames::Set_Show_Process_Image(TShow_Image show)
{
    show_image_ = std::move(show);
    image_->setVisible(static_cast<bool>(show_image_));
}

// The open cell editor is committed first so that Has_Changes sees the typed value.
void TFCAN_Frames::Btn_ProcessImageClick()
{
    if (!show_image_) return;
    table_->Commit_Edit();
    show_image_(this, Has_Changes());
    // What was opened from the window may have saved the other table or the network.
    Load_Other();
    Load_Devices();
    Refresh_Findings();
}

// The status line is cheap and updates at once; the full checks wait for the timer.
void TFCAN_Frames::Table_Changed()
{
    Update_Status();
    check_timer_->start();
}

// Fills the status message with rows in use, enabled rows, free positions and the total from
// max_byte.
void TFCAN_Frames::Update_Status()
{
    const auto counts = CAN_Table_Counts(frames_);
    status_->setText(Q(Fill_Message(ctx_.catalog.Message(msg::kCAN_Status),
                                    {std::to_string(counts.rows_in_use), std::to_string(counts.enabled),
                                     std::to_string(counts.free_positions), std::to_string(frames_.Desc().max_byte)})));
}

// Stopping the timer keeps a pending timeout from running the same checks again.
void TFCAN_Frames::Refresh_Findings()
{
    check_timer_->stop();
    std::vector<TCAN_Finding> findings = CAN_Check_All(frames_, ctx_.catalog);
    // Conflicts with the other table as its file held it when the dialog opened.
    const auto conflicts = frames_.Desc().Sends() ? CAN_Check_Conflicts(other_, frames_, ctx_.catalog)
                                                  : CAN_Check_Conflicts(frames_, other_, ctx_.catalog);
    // Conflicts are found in both tables; only those in this dialog's table are listed.
    for (const auto& finding : conflicts)
        if (finding.table->direction == frames_.Desc().direction) findings.push_back(finding);
    // Where the bytes of both tables go in the process images, over the devices.
    map_ = frames_.Desc().Sends() ? project::Map_Of_Tables(devices_, other_, frames_, ctx_.catalog)
                                  : project::Map_Of_Tables(devices_, frames_, other_, ctx_.catalog);
    for (auto& finding : project::Map_CAN_Findings(*map_, ctx_.catalog))
        if (finding.table->direction == frames_.Desc().direction) findings.push_back(std::move(finding));

    findings_->clear();
    int errors = 0;
    int warnings = 0;
    QList<QTreeWidgetItem*> items;
    for (const auto& finding : findings) {
        const bool error = finding.severity == TCAN_Severity::Error;
        (error ? errors : warnings)++;
        // The items are built first and added in one call after the list is cleared.
        auto* item = new QTreeWidgetItem(QStringList{Q(finding.message)});
        item->setIcon(0, style()->standardIcon(error ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxWarning));
        // The row and column go back to Finding_Activated through the item's data.
        item->setData(0, kRow_Role, finding.row);
        item->setData(0, kCol_Role, finding.col);
        items.append(item);
    }
    findings_->addTopLevelItems(items);
    findings_summary_->setText(Q(Fill_Message(ctx_.catalog.Message(msg::kCAN_Findings_Summary),
                                              {std::to_string(errors), std::to_string(warnings)})));
}

// A finding with no row below 1, such as one about the whole table, goes nowhere; a column below 1
// becomes column 1.
void TFCAN_Frames::Finding_Activated(QTreeWidgetItem* item)
{
    const int row = item->data(0, kRow_Role).toInt();
    const int col = item->data(0, kCol_Role).toInt();
    if (row < 1) return;
    table_->Set_Current_Cell(row, std::max(col, 1));
    table_->scrollTo(table_->currentIndex());
    table_->setFocus();
}

// Refresh_Findings runs first so the panel lists every problem. Controllo_Dati then points the
// cursor at one failing cell.
void TFCAN_Frames::Btn_OKClick()
{
    table_->Commit_Edit();
    Refresh_Findings();
    const auto check = frames_.Controllo_Dati(ctx_.catalog);
    if (!check.ok) {
        table_->Set_Current_Cell(check.row, check.col);
        Show_Error(this, Q(check.message));
        return;
    }
    const auto file = File();
    // Overwriting a file that could not be read needs the user's consent; declining leaves the
    // dialog open.
    if (frames_.Replaces_Unreadable_File() &&
        !Ask_Confirmation(this, Q(frames_.Replace_Unreadable_Message(ctx_.catalog, file))))
        return;
    try {
        frames_.Save_File(file);
    } catch (const File_Write_Error& e) {
        // A write failure leaves the dialog open, with the edits kept.
        Show_Error(this, Q(Error_Message(ctx_.catalog, e)));
        return;
    }
    accept();
}

void TFCAN_Frames::Btn_CancelClick() { reject(); }

// False before the first FormShow, when no snapshot exists yet.
bool TFCAN_Frames::Has_Changes() const { return loaded_ && !Same_Data_Cells(*loaded_, frames_.Table()); }

void TFCAN_Frames::Btn_DelRowClick()
{
    table_->Commit_Edit();
    const int row = table_->Current_Row();
    // The row number is appended to the confirmation text.
    if (!Ask_Confirmation(this, ctx_.Msg(frames_.Desc().delete_confirm_msg) + QString::number(row))) return;
    table_->Delete_Row_Confirmed(row);
}

void TFCAN_Frames::Btn_InsRowClick()
{
    table_->Commit_Edit();
    table_->Insert_Row(table_->Current_Row(), true);
}

void TFCAN_Frames::Btn_CopyRowClick()
{
    table_->Commit_Edit();
    table_->Copy_Row(table_->Current_Row());
    // From now on Paste Row gets true.
    do_copy_ = true;
}

void TFCAN_Frames::Btn_PasteRowClick()
{
    table_->Commit_Edit();
    table_->Paste_Row(table_->Current_Row(), do_copy_);
}

void TFCAN_Frames::Copy_Selection()
{
    table_->Commit_Edit();
    const auto block = table_->Selected_Block();
    // The block goes out as the text CAN_Copy_Block makes.
    QGuiApplication::clipboard()->setText(
        Q(CAN_Copy_Block(frames_, block.first_row, block.last_row, block.first_col, block.last_col)));
}

// Copies and then clears, so Undo restores the cut cells.
void TFCAN_Frames::Cut_Selection()
{
    Copy_Selection();
    Clear_Selection();
}

void TFCAN_Frames::Clear_Selection()
{
    table_->Commit_Edit();
    const auto block = table_->Selected_Block();
    // The clear runs inside Edit, so it can be undone.
    table_->Edit(
        [&] { Table_Clear_Cells(frames_.Table(), block.first_row, block.last_row, block.first_col, block.last_col); });
}

void TFCAN_Frames::Paste_Clipboard()
{
    table_->Commit_Edit();
    const std::string text = U8(QGuiApplication::clipboard()->text());
    // At the current cell, as a spreadsheet pastes.
    const int row = table_->Current_Row();
    // Without a current index the paste starts at column 1 of the current row.
    const int col = table_->currentIndex().isValid() ? table_->currentIndex().column() : 1;
    TCAN_Paste_Result result;
    table_->Edit([&] { result = CAN_Paste_Block(frames_, text, row, col, ctx_.catalog); });
    if (!result.ok) {
        Show_Error(this, Q(result.message));
        return;
    }
    // After a paste the pasted block is selected.
    table_->Select_Block({result.first_row, result.last_row, result.first_col, result.last_col});
}

void TFCAN_Frames::Undo() { table_->Undo(); }

void TFCAN_Frames::Redo() { table_->Redo(); }

// The highest start is max_byte-1. For example, with max_byte 512 the start is at most 511, even
// when CAN_First_Free_Position returns a larger number.
void TFCAN_Frames::Btn_FillClick()
{
    table_->Commit_Edit();
    const int last = frames_.Desc().max_byte - 1;
    const int start_default = std::min(CAN_First_Free_Position(frames_), last);
    const QString prompt = Q(Fill_Message(ctx_.catalog.Message(msg::kCAN_Fill_Prompt), {std::to_string(last)}));
    std::optional<int> start;
    // The test seam replaces the input dialog; either way a cancel leaves `start` empty and
    // nothing is filled.
    if (ask_number_) {
        start = ask_number_(prompt, start_default, last);
    } else {
        bool ok = false;
        const int value = QInputDialog::getInt(this, windowTitle(), prompt, start_default, 0, last, 1, &ok);
        if (ok) start = value;
    }
    if (!start) return;
    const auto rows = table_->Selected_Rows();
    try {
        // The fill acts on the selected rows inside Edit; a Message_Error is shown as an error.
        table_->Edit([&] { CAN_Fill_Positions(frames_, rows, *start); });
    } catch (const Message_Error& e) {
        Show_Error(this, Q(Error_Message(ctx_.catalog, e)));
    }
}

// An empty path means the user chose no file.
std::filesystem::path TFCAN_Frames::Chosen_File(bool for_saving)
{
    if (choose_file_) return choose_file_(for_saving);
    if (!for_saving) {
        const QString name = Open_File_Name(this, ctx_, import_->text(), ctx_.Msg(msg::kCAN_Import_Filter));
        return name.isEmpty() ? std::filesystem::path() : Path_From_Utf8(U8(name));
    }
    QString filter;
    const QString name = Save_File_Name(this, ctx_, export_->text(), ctx_.Msg(msg::kCAN_File_Filter), &filter);
    if (name.isEmpty()) return {};
    auto file = Path_From_Utf8(U8(name));
    // A name typed without extension takes the kind picked in the filter.
    if (!file.has_extension()) file += filter.contains(QStringLiteral("*.dbc")) ? ".dbc" : ".csv";
    return file;
}

void TFCAN_Frames::Btn_ImportClick()
{
    table_->Commit_Edit();
    if (const auto file = Chosen_File(false); !file.empty()) Import_File(file);
}

void TFCAN_Frames::Btn_ExportClick()
{
    table_->Commit_Edit();
    if (const auto file = Chosen_File(true); !file.empty()) Export_File(file);
}

// The outer catch also covers errors from reading the file and from Import_DBC.
void TFCAN_Frames::Import_File(const std::filesystem::path& file)
{
    try {
        if (Lower_Extension(file) == QStringLiteral(".dbc")) {
            Import_DBC(file);
            return;
        }
        const std::string text = Read_Whole_File(file);
        int rows = 0;
        try {
            // A file with no rows throws TCAN_Empty_File. If the user agrees, the import runs
            // again with Allow.
            table_->Edit([&] { rows = CAN_Import_CSV(frames_, text, ctx_.catalog); });
        } catch (const TCAN_Empty_File&) {
            if (!Ask_Confirmation(
                    this, Q(Fill_Message(ctx_.catalog.Message(msg::kCAN_Ask_Import_Empty), {Utf8_From_Path(file)}))))
                return;
            table_->Edit([&] { rows = CAN_Import_CSV(frames_, text, ctx_.catalog, TCAN_Empty_Import::Allow); });
        }
        Refresh_Findings();
        Show_Information(this, Q(Fill_Message(ctx_.catalog.Message(msg::kCAN_Imported),
                                              {std::to_string(rows), Utf8_From_Path(file)})));
    } catch (const std::exception& e) {
        Show_Error(this, Q(Error_Message(ctx_.catalog, e)));
    }
}

// The import dialog may choose either direction. `here` is true when that direction matches this
// form's own table.
void TFCAN_Frames::Import_DBC(const std::filesystem::path& file)
{
    const TDBC_File database = Read_DBC_File(file);
    TFCAN_DBC_Import pick(ctx_, database, frames_.Desc().Sends(), CAN_First_Free_Position(frames_), this);
    if (pick.Execute() != QDialog::Accepted) return;
    const bool to_send = pick.To_Send();
    const bool here = to_send == frames_.Desc().Sends();
    const auto messages = pick.Picked_Messages();
    if (messages.empty()) return;
    const TCAN_Frames_Desc& desc = to_send ? Transmit_CAN_Desc() : Receive_CAN_Desc();
    // The rows are built with the chosen direction's description, which may not be this form's.
    const auto rows = CAN_Rows_From_DBC(desc, messages, {pick.Start(), pick.From_Signals()});
    if (here) {
        int first = 0;
        table_->Edit([&] { first = CAN_Append_Rows(frames_, rows); });
        const int count = static_cast<int>(rows.size());
        // For example, 3 rows added at row 10 select rows 10..12 across columns 1 to the last.
        table_->Select_Block({first, first + count - 1, 1, frames_.Table().Col_Count() - 1});
        Refresh_Findings();
        return;
    }
    // The other direction's table lives in its own file: the rows are added
    // there and that file is saved at once.
    const auto other_file = Other_File();
    // This write goes to the other file at once. It is outside `history_`, so Undo does not reach
    // it.
    project::Add_Rows_To_Frame_File(other_file, desc, rows, ctx_.catalog);
    Load_Other();
    Refresh_Findings();
    Show_Information(this, Q(Fill_Message(ctx_.catalog.Message(msg::kDBC_Other_Saved),
                                          {std::to_string(rows.size()), Utf8_From_Path(other_file)})));
}

// Only the DBC export reports warnings. Rows_In_Use gives the count in the success message.
void TFCAN_Frames::Export_File(const std::filesystem::path& file)
{
    try {
        const bool dbc = Lower_Extension(file) == QStringLiteral(".dbc");
        std::vector<TMessage_Text> warnings;
        // The file is written whole through Write_File_Atomic, or it throws into the catch below.
        Write_File_Atomic(file, dbc ? CAN_Export_DBC(frames_, warnings) : CAN_Export_CSV(frames_));
        QString text = Q(Fill_Message(ctx_.catalog.Message(msg::kCAN_Exported),
                                      {std::to_string(frames_.Rows_In_Use()), Utf8_From_Path(file)}));
        // Characters the file's encoding does not hold were written as '?'.
        for (const auto& w : warnings) text += "\n" + Q(Message_Text(ctx_.catalog, w));
        if (warnings.empty())
            Show_Information(this, text);
        else
            Show_Warning(this, text);
    } catch (const std::exception& e) {
        Show_Error(this, Q(Error_Message(ctx_.catalog, e)));
    }
}

}  // namespace cfq::gui
