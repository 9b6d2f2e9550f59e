/*
 * Edits the project's list of PROFINET devices. Each showing loads the network file into devices_.
 * A read-only table lists one device per row, and a side panel edits the station name, address,
 * session flag and timing of the device whose index is in shown_. Steps that change what the table
 * or its marks show call Fill_Table, which rebuilds the rows, recomputes marks_ (one entry of
 * problems and clashes per device) and the summary. A typed station name or address reaches the
 * device only when its edit loses focus or OK is pressed. The modules dialog edits a working copy
 * of one device's slots, so steps that replace or erase devices release that copy first.
 */
#include "gui/network/network_dialog.h"

#include "core/messages/error_message.h"
#include "core/messages/message_numbers.h"
#include "core/network/description_replace.h"
#include "core/settings/pargen.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"
#include "gui/catalog/catalog_dialog.h"
#include "gui/common/message_box.h"
#include "gui/common/table_model.h"
#include "gui/common/table_view.h"
#include "gui/network/modules_dialog.h"

#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace cfq::gui {

namespace {

using namespace cfq::network;

// "Device #", vendor, families, file, mnemonic, then the name of station and
// the address, shown after the number.
constexpr int kDevice_Columns = 8;
// Data column indices of the station name and the address; the constructor moves only their visual
// positions, so the data stays in this order.
constexpr int kCol_Station = 6;
constexpr int kCol_IP = 7;
// Serves both as the object name and as the key under which Remember_Place keeps the window's
// place.
constexpr const char* kPlace = "TFPROFINET_Network_Access";

// Every column is read-only: the station name and the address are edited in the side panel, never
// in the table.
std::vector<TColumn_Spec> Device_Columns()
{
    return std::vector<TColumn_Spec>(kDevice_Columns, TColumn_Spec{TCell_Kind::Read_Only});
}

}  // namespace

// table_ starts as a header row plus one empty row, the same shape Fill_Table gives an empty
// network.
TFPROFINET_Network_Access::TFPROFINET_Network_Access(TGui_Context& ctx, TFPROFINETCatalog& catalog_dialog,
                                                     QWidget* parent)
    : TForm(ctx, parent), catalog_dialog_(catalog_dialog), table_(2, Device_Columns())
{
    setObjectName(kPlace);
    modules_ = new TFPROFINET_Modules_Def(ctx, this);
    auto* layout = new QVBoxLayout(this);
    L_Header_ = Add_Header(layout);

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    ACG_ListDevice_ = new TTable_View(ctx, table_, this);
    ACG_ListDevice_->setObjectName("ACG_ListDevice");
    ACG_ListDevice_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Editing in the table is switched off as well, so a double click or key press reaches
    // eventFilter instead of opening a cell editor.
    ACG_ListDevice_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ACG_ListDevice_->horizontalHeader()->setStretchLastSection(true);
    // moveSection takes visual positions. The first move gives the visual order 0,6,1,2,3,4,5,7
    // and leaves column 7 at visual 7, so the second move yields 0,6,7,1,2,3,4,5: number, station,
    // address, then the rest.
    ACG_ListDevice_->horizontalHeader()->moveSection(kCol_Station, 1);
    ACG_ListDevice_->horizontalHeader()->moveSection(kCol_IP, 2);
    // Row_Look colours whole rows and gives their tips from marks_.
    ACG_ListDevice_->Model().Set_Cell_Look([this](int row, int col, int role) { return Row_Look(row, col, role); });
    // Key presses arrive at the view itself, while mouse double clicks arrive at its viewport, so
    // both need the filter.
    ACG_ListDevice_->installEventFilter(this);
    ACG_ListDevice_->viewport()->installEventFilter(this);
    // The view's row is the device index, so it feeds the panel directly; an invalid index (no
    // current row) shows an empty, disabled panel.
    connect(ACG_ListDevice_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { Show_Data_Device(current.isValid() ? current.row() : -1); });
    left->addWidget(ACG_ListDevice_, 1);
    L_Summary_ = new QLabel(this);
    L_Summary_->setObjectName("L_Summary");
    left->addWidget(L_Summary_);
    body->addLayout(left, 3);

    auto* right = new QVBoxLayout;
    CP_Properties_ = new QGroupBox(this);
    CP_Properties_->setObjectName("CP_Device_Properties");
    auto* grid = new QGridLayout(CP_Properties_);
    L_NameOfStation_ = new QLabel(CP_Properties_);
    E_NameOfStation_ = new QLineEdit(CP_Properties_);
    E_NameOfStation_->setObjectName("E_NameOfStation");
    L_IPAddress_ = new QLabel(CP_Properties_);
    E_IPAddress_ = new QLineEdit(CP_Properties_);
    E_IPAddress_->setObjectName("E_IPAddress");
    CB_NewSessionSPI_ = new QCheckBox(CP_Properties_);
    CB_NewSessionSPI_->setObjectName("CB_NewSessionSPI");
    L_Timing_ = new QLabel(CP_Properties_);
    QFont bold = L_Timing_->font();
    bold.setBold(true);
    L_Timing_->setFont(bold);
    L_UpdateTime_ = new QLabel(CP_Properties_);
    CB_UpdateTime_ = new QComboBox(CP_Properties_);
    CB_UpdateTime_->setObjectName("CB_UpdateTime");
    L_AnswerTime_ = new QLabel(CP_Properties_);
    CB_AnswerTime_ = new QComboBox(CP_Properties_);
    CB_AnswerTime_->setObjectName("CB_AnswerTime");
    // List position p shows the factor p + 3, e.g. position 0 shows 3; Show_Timing selects the
    // device's AnswerTime as a position in this list.
    for (int f = 3; f < 3 + kAnswer_Time_Count; ++f) CB_AnswerTime_->addItem(QString::number(f));
    CB_AnswerTime_->setMaxVisibleItems(20);
    E_AnswerTimeMs_ = new QLineEdit(CP_Properties_);
    E_AnswerTimeMs_->setObjectName("E_AnswerTimeMs");
    // Only displays the time-out in milliseconds that follows from the chosen factor; it takes no
    // input and no focus.
    E_AnswerTimeMs_->setReadOnly(true);
    E_AnswerTimeMs_->setFocusPolicy(Qt::NoFocus);
    E_AnswerTimeMs_->setMaximumWidth(90);
    grid->addWidget(L_NameOfStation_, 0, 0);
    grid->addWidget(E_NameOfStation_, 0, 1, 1, 2);
    grid->addWidget(L_IPAddress_, 1, 0);
    grid->addWidget(E_IPAddress_, 1, 1, 1, 2);
    grid->addWidget(CB_NewSessionSPI_, 2, 0, 1, 3);
    grid->addWidget(L_Timing_, 3, 0, 1, 3);
    grid->addWidget(L_UpdateTime_, 4, 0);
    grid->addWidget(CB_UpdateTime_, 4, 1, 1, 2);
    grid->addWidget(L_AnswerTime_, 5, 0);
    grid->addWidget(CB_AnswerTime_, 5, 1);
    grid->addWidget(E_AnswerTimeMs_, 5, 2);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(1, 1);
    right->addWidget(CP_Properties_, 1);
    body->addLayout(right, 2);
    layout->addLayout(body, 1);

    // Leaving either edit runs its exit check through eventFilter.
    for (auto* e : {E_NameOfStation_, E_IPAddress_}) e->installEventFilter(this);
    // The edit is at least as wide as half the longest allowed name written in 'm's.
    E_NameOfStation_->setMinimumWidth(fontMetrics().horizontalAdvance(QString(kMax_Station_Name_Chars, 'm')) / 2);
    // clicked fires only on a user click, not on setChecked, so Show_Data_Device can set the box
    // without writing back to the device.
    connect(CB_NewSessionSPI_, &QCheckBox::clicked, this, [this](bool on) {
        if (auto* d = Shown_Device()) d->NewSessionSPI = on;
    });
    // activated fires only on a user's choice, so the setCurrentIndex calls in Show_Timing and the
    // change handlers do not loop back here.
    connect(CB_UpdateTime_, &QComboBox::activated, this, &TFPROFINET_Network_Access::CB_UpdateTimeChange);
    connect(CB_AnswerTime_, &QComboBox::activated, this, &TFPROFINET_Network_Access::CB_AnswerTimeChange);

    auto* buttons = new QHBoxLayout;
    const auto make = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        b->setDefault(false);
        // Buttons do not take the focus: an edit keeps it until the button
        // itself takes the edit's value, and Cancel leaves without its check.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    Btn_Add_ = make("Btn_AddFromCatalog");
    Btn_Delete_ = make("Btn_DeleteDevice");
    Btn_Modules_ = make("Btn_Modules");
    Btn_Image_ = make("Btn_ProcessImage");
    // Stays hidden until Set_Show_Process_Image gives a function to call.
    Btn_Image_->setVisible(false);
    Btn_OK_ = make("Btn_OK");
    Btn_Cancel_ = make("Btn_Cancel");
    buttons->addWidget(Btn_Add_);
    buttons->addWidget(Btn_Delete_);
    buttons->addWidget(Btn_Modules_);
    buttons->addSpacing(12);
    buttons->addWidget(Btn_Image_);
    buttons->addStretch(1);
    buttons->addWidget(Btn_OK_);
    buttons->addWidget(Btn_Cancel_);
    layout->addLayout(buttons);
    connect(Btn_Add_, &QPushButton::clicked, this, &TFPROFINET_Network_Access::Add_Device);
    connect(Btn_Delete_, &QPushButton::clicked, this, &TFPROFINET_Network_Access::Delete_Device);
    connect(Btn_Modules_, &QPushButton::clicked, this, &TFPROFINET_Network_Access::Modules_Definition);
    connect(Btn_Image_, &QPushButton::clicked, this, [this] {
        // The callback learns whether the network has changes that are not yet saved.
        if (show_image_) show_image_(this, Has_Changes());
    });
    connect(Btn_OK_, &QPushButton::clicked, this, &TFPROFINET_Network_Access::Btn_OKClick);
    // Cancel goes through the reject override, so the focus it may take from an edit runs no exit
    // check.
    connect(Btn_Cancel_, &QPushButton::clicked, this, &TFPROFINET_Network_Access::reject);

    // Set_Lang must come first: Fill_Table copies its header row from the current table_, which
    // Set_Lang fills.
    Set_Lang();
    Fill_Table();
    resize(1180, 460);
    Remember_Place(kPlace);
}

TFPROFINET_Network_Access::~TFPROFINET_Network_Access()
{
    // The table view reads table_, which goes before the child widgets do.
    delete ACG_ListDevice_;
}

void TFPROFINET_Network_Access::Set_Lang()
{
    using namespace msg;
    setWindowTitle(ctx_.Msg(kNet_Caption));
    L_Header_->setText(ctx_.Msg(kNet_Title));
    // Header columns 0 to 5 take consecutive message numbers starting at kNet_Device_Number.
    for (int c = 0; c < kCol_Station; ++c) table_.Set_Cell(0, c, U8(ctx_.Msg(kNet_Device_Number + c)));
    table_.Set_Cell(0, kCol_Station, U8(ctx_.Msg(kNet_Col_Station)));
    table_.Set_Cell(0, kCol_IP, U8(ctx_.Msg(kNet_Col_IP)));
    // The view is reloaded so it shows the new header texts.
    ACG_ListDevice_->Model().Reload();
    CP_Properties_->setTitle(ctx_.Msg(kNet_Properties));
    L_NameOfStation_->setText(ctx_.Msg(kNet_Station_Name));
    E_NameOfStation_->setToolTip(ctx_.Msg(kNet_Station_Name_Hint));
    L_IPAddress_->setText(ctx_.Msg(kNet_IP));
    E_IPAddress_->setToolTip(ctx_.Msg(kNet_IP_Hint));
    CB_NewSessionSPI_->setText(ctx_.Msg(kNet_Auto_New_Session));
    CB_NewSessionSPI_->setToolTip(ctx_.Msg(kNet_Auto_New_Session_Hint));
    L_Timing_->setText(ctx_.Msg(kNet_Timing));
    L_UpdateTime_->setText(ctx_.Msg(kNet_Update_Time));
    CB_UpdateTime_->setToolTip(ctx_.Msg(kNet_Update_Time_Hint));
    L_AnswerTime_->setText(ctx_.Msg(kNet_Answer_Timeout));
    CB_AnswerTime_->setToolTip(ctx_.Msg(kNet_Answer_Timeout_Hint));
    // Each button's tip is the message numbered right after its caption.
    const std::pair<QPushButton*, int> buttons[] = {{Btn_Add_, kNet_Add},
                                                    {Btn_Delete_, kNet_Delete},
                                                    {Btn_Modules_, kNet_Modules},
                                                    {Btn_OK_, kNet_OK},
                                                    {Btn_Cancel_, kNet_Cancel}};
    for (const auto& [button, n] : buttons) {
        button->setText(ctx_.Msg(n));
        button->setToolTip(ctx_.Msg(n + 1));
    }
    Btn_Image_->setText(ctx_.Msg(kImage_Button));
    Btn_Image_->setToolTip(ctx_.Msg(kImage_Button_Hint));
    // The update time labels come from the device in the current language, so the list is rebuilt
    // with them.
    Show_Timing(Shown_Device());
    if (!devices_.empty() || L_Summary_) Show_Summary();
    // The modules dialog is a child kept across openings, so it is switched to the new language
    // here too.
    modules_->Set_Lang();
}

// Reads the converter's own address and station name from the ParGen file, for Mark_Devices to
// check the devices against.
network::TConverter_Identity TFPROFINET_Network_Access::Converter() const
{
    TConverter_Identity c;
    try {
        const TParGen settings = Read_ParGen_File(ctx_.state.Files.ParGen_File);
        c.IPAddress = Converter_IP_Text(settings);
        c.NameOfStation = settings.Station_Name;
    } catch (const std::exception&) {
        // An unreadable ParGen.xml is the communication step's to report.
    }
    return c;
}

void TFPROFINET_Network_Access::FormShow()
{
    // No device is shown while the devices are replaced, so Fill_Table's Mark_Row clears the
    // selection instead of pointing into the new list.
    shown_ = -1;
    converter_ = Converter();
    read_ = Load_PROFINET_Network_Project(ctx_.state.Files.Network_File, ctx_.state.Project_Folder / kGSDML_Folder_Name,
                                          ctx_.catalog);
    // The modules dialog's working copy refers into the devices replaced here.
    modules_->Release_Working_Copy();
    devices_ = Take_Devices(read_);
    // The serialized form of the devices as loaded is the baseline of Has_Changes.
    loaded_xml_ = PROFINET_Network_Xml(devices_);
    Fill_Table();
    // The first device, if any, is selected and shown in the panel.
    Select_Device(devices_.empty() ? -1 : 0);
    Report_Load(read_);
}

// Text typed into an edit but not yet taken counts as a change; otherwise the devices' serialized
// form is compared with the one from loading, so undoing an edit by hand leaves no change.
bool TFPROFINET_Network_Access::Has_Changes() const
{
    if (const auto* d = shown_ >= 0 && shown_ < static_cast<int>(devices_.size())
                            ? devices_[static_cast<std::size_t>(shown_)].get()
                            : nullptr;
        d && (U8(E_NameOfStation_->text()) != d->NameOfStation || U8(E_IPAddress_->text()) != d->IPAddress))
        return true;
    return PROFINET_Network_Xml(devices_) != loaded_xml_;
}

void TFPROFINET_Network_Access::reject()
{
    // The question takes the focus from an edit: that is no exit to check.
    checking_ = true;
    TForm::reject();
    // Cleared again after the base class has either closed the dialog or stayed open.
    checking_ = false;
}

// An incomplete read shows its error; parts dropped while loading are listed in a warning of their
// own, and both can appear.
void TFPROFINET_Network_Access::Report_Load(const TNetwork_Load_Result& result)
{
    if (!result.Complete) Show_Error(this, Q(result.Error));
    if (result.Losses.empty()) return;
    Show_Warning(this, Q(Message_Text(ctx_.catalog, {msg::kNet_Dlg_Losses, {Loss_Lines(result.Losses)}})));
}

void TFPROFINET_Network_Access::Fill_Table()
{
    // One header row plus at least one data row: 0 devices give 2 rows, 3 devices give 4.
    const int rows = std::max<int>(1, static_cast<int>(devices_.size())) + 1;
    // A fresh table replaces the old one whole, so rows of deleted devices do not linger.
    TTable_Data fresh(rows, Device_Columns());
    for (int c = 0; c < kDevice_Columns; ++c) fresh.Set_Cell(0, c, table_.Cell(0, c));
    // The empty row of an empty network is no device: it carries no number.
    if (devices_.empty()) fresh.Set_Cell(1, 0, {});
    for (std::size_t i = 0; i < devices_.size(); ++i) {
        const auto texts = Device_Row_Texts(*devices_[i]);
        const int r = static_cast<int>(i) + 1;
        // The number shown is the 1-based position in devices_, so it changes when an earlier
        // device is deleted.
        fresh.Set_Cell(r, 0, std::to_string(i + 1));
        fresh.Set_Cell(r, 1, texts.Vendor);
        fresh.Set_Cell(r, 2, texts.MainFamily);
        fresh.Set_Cell(r, 3, texts.ProductFamily);
        fresh.Set_Cell(r, 4, texts.GSDML_FileName);
        fresh.Set_Cell(r, kCol_Station, devices_[i]->NameOfStation);
        fresh.Set_Cell(r, kCol_IP, devices_[i]->IPAddress);
    }
    table_ = std::move(fresh);
    // Recomputed with every fill; Row_Look and Btn_OKClick read one entry per device, by the
    // device's index.
    marks_ = Mark_Devices(devices_, converter_);
    ACG_ListDevice_->Model().Reload();
    ACG_ListDevice_->resizeColumnsToContents();
    // Reloading drops the selection; the device in the panel stays selected.
    Mark_Row(shown_);
    Mark_Edits();
    Show_Summary();
}

// row is a table data row with the header at 0. For the header, row - 1 turns into the largest
// size_t and fails the bound, as does the empty row of an empty network, where marks_ is empty.
QVariant TFPROFINET_Network_Access::Row_Look(int row, int /*col*/, int role) const
{
    const auto i = static_cast<std::size_t>(row - 1);
    if (i >= marks_.size()) return {};
    const auto& marks = marks_[i];
    // A device the converter cannot use comes first: its problems in the tip.
    if (!marks.Problems.empty()) {
        // Problems are shown in red and take precedence over a clash, which is shown in orange
        // below.
        if (role == Qt::BackgroundRole) return QBrush(QColor(255, 190, 190));
        if (role == Qt::ToolTipRole) {
            std::string tip;
            // Each problem is one line of the tip.
            for (const auto& p : marks.Problems) tip += (tip.empty() ? "" : "\n") + Message_Text(ctx_.catalog, p);
            return Q(tip);
        }
        return {};
    }
    if (!marks.Clash.Any()) return {};
    if (role == Qt::BackgroundRole) return QBrush(QColor(255, 214, 160));
    if (role == Qt::ToolTipRole) return ctx_.Msg(msg::kNet_Dlg_Clash_Hint);
    return {};
}

void TFPROFINET_Network_Access::Show_Summary()
{
    L_Summary_->setText(Q(Message_Text(ctx_.catalog, Summary_Text(Summarize_Network(devices_)))));
}

// -1 both without a selection and when the selected row is no device, as the empty row of an empty
// network; callers that must tell these apart check the selection themselves.
int TFPROFINET_Network_Access::Selected_Device() const
{
    const auto rows = ACG_ListDevice_->selectionModel()->selectedRows();
    if (rows.isEmpty()) return -1;
    const int i = rows.front().row();
    return i < static_cast<int>(devices_.size()) ? i : -1;
}

// Mark_Row may already show the device through the currentRowChanged signal; the explicit call
// also fills the panel when the current row does not change or the index is -1.
void TFPROFINET_Network_Access::Select_Device(int index)
{
    Mark_Row(index);
    Show_Data_Device(index);
}

// The selection uses the view row, which is the device index, while Set_Current_Cell takes the
// data row, one more because of the header row.
void TFPROFINET_Network_Access::Mark_Row(int index)
{
    if (index >= 0 && index < static_cast<int>(devices_.size())) {
        ACG_ListDevice_->selectRow(index);
        ACG_ListDevice_->Set_Current_Cell(index + 1, 1);
    } else {
        ACG_ListDevice_->clearSelection();
    }
}

network::TPROFINET_Device* TFPROFINET_Network_Access::Shown_Device()
{
    return shown_ >= 0 && shown_ < static_cast<int>(devices_.size()) ? devices_[static_cast<std::size_t>(shown_)].get()
                                                                     : nullptr;
}

// Any index outside devices_ becomes -1, which empties and disables the panel.
void TFPROFINET_Network_Access::Show_Data_Device(int index)
{
    shown_ = index >= 0 && index < static_cast<int>(devices_.size()) ? index : -1;
    const auto* d = Shown_Device();
    E_NameOfStation_->setText(d ? Q(d->NameOfStation) : QString());
    E_IPAddress_->setText(d ? Q(d->IPAddress) : QString());
    // Checked only when a device is shown and its flag is set.
    CB_NewSessionSPI_->setChecked(d && d->NewSessionSPI);
    Show_Timing(d);
    CP_Properties_->setEnabled(d != nullptr);
    Mark_Edits();
}

void TFPROFINET_Network_Access::Show_Timing(const network::TPROFINET_Device* d)
{
    CB_UpdateTime_->clear();
    // The update time choices depend on the device, so the list is cleared and refilled for each
    // device shown, and stays empty when none is.
    if (d)
        for (const auto& label : d->Update_Time_Labels()) CB_UpdateTime_->addItem(Q(Message_Text(ctx_.catalog, label)));
    // An index of -1 leaves both lists with no choice shown.
    CB_UpdateTime_->setCurrentIndex(d ? d->UpdateTime : -1);
    CB_AnswerTime_->setCurrentIndex(d ? d->AnswerTime : -1);
    if (d) {
        long double ms = 0;
        // CheckAnswerTime writes the time-out in milliseconds for the kept factor into ms; only
        // that value is used here.
        d->CheckAnswerTime(d->AnswerTime, ms);
        Show_Answer_Time(ms);
    } else {
        E_AnswerTimeMs_->clear();
    }
}

// Marks the edits from the values stored in the device, not from the typed text, so a mark changes
// only once an edit's value has been taken.
void TFPROFINET_Network_Access::Mark_Edits()
{
    const auto* d = Shown_Device();
    const auto who = d ? Device_Ref(static_cast<std::size_t>(shown_), d->NameOfStation, d->DeviceName) : TDevice_Ref{};
    const auto name = d ? Station_Name_Problem(d->NameOfStation, who) : std::nullopt;
    const auto address = d ? IP_Address_Problem(d->IPAddress, who) : std::nullopt;
    // A problem turns the edit red and puts its text in the tip; without one, the style and the
    // tip are cleared.
    for (const auto& [edit, problem] : {std::pair{E_NameOfStation_, &name}, std::pair{E_IPAddress_, &address}}) {
        edit->setStyleSheet(*problem ? QStringLiteral("QLineEdit { background: #ffd0d0; }") : QString());
        edit->setToolTip(*problem ? Q(Message_Text(ctx_.catalog, **problem)) : QString());
    }
}

void TFPROFINET_Network_Access::Show_Answer_Time(long double ms)
{
    E_AnswerTimeMs_->setText(Q(Message_Text(ctx_.catalog, Time_Ms_Text(ms))));
}

// Returns false, with the focus back in the edit, when the name is refused; eventFilter and
// Btn_OKClick call it on leaving the edit or on OK.
bool TFPROFINET_Network_Access::E_NameOfStationExit()
{
    auto* d = Shown_Device();
    if (!d) return true;
    const std::string text = U8(E_NameOfStation_->text());
    // Leaving an edit without a change takes nothing and checks nothing.
    if (text == d->NameOfStation) return true;
    // Only a name that Station_Name_Fits refuses is rejected; other name problems are taken and
    // shown by Mark_Edits and the row marks.
    if (!Station_Name_Fits(text)) {
        Show_Error(this, ctx_.Msg(msg::kNet_Station_Name_Too_Long));
        E_NameOfStation_->setFocus();
        return false;
    }
    if (d->NameOfStation != text) {
        d->NameOfStation = text;
        // The table shows the new name, and clashes between station names are marked again.
        Fill_Table();
    }
    return true;
}

// Takes the typed address as E_NameOfStationExit takes the name: unchanged text passes, and only
// an address IP_Address_Valid refuses keeps the focus and returns false.
bool TFPROFINET_Network_Access::E_IPAddressExit()
{
    auto* d = Shown_Device();
    if (!d) return true;
    const std::string text = U8(E_IPAddress_->text());
    if (text == d->IPAddress) return true;
    if (!IP_Address_Valid(text)) {
        Show_Error(this, ctx_.Msg(msg::kNet_IP_Not_Valid));
        E_IPAddress_->setFocus();
        return false;
    }
    if (d->IPAddress != text) {
        d->IPAddress = text;
        Fill_Table();
    }
    return true;
}

// position is the chosen index in the update time list; Choose_Update_Time decides whether the
// device takes it and what time-out follows from it.
void TFPROFINET_Network_Access::CB_UpdateTimeChange(int position)
{
    auto* d = Shown_Device();
    if (!d) return;
    const auto choice = Choose_Update_Time(*d, position);
    if (!choice.taken) {
        Show_Error(this, Q(Message_Text(ctx_.catalog, Update_Time_Refusal(*d))));
        // A refused choice puts the list back on the update time the device keeps.
        CB_UpdateTime_->setCurrentIndex(d->UpdateTime);
        CB_UpdateTime_->setFocus();
    }
    // The update time can be taken and still make the answer time-out too long; the user is then
    // sent to the time-out list.
    if (choice.answer_too_long) {
        Show_Answer_Time(choice.answer_ms);
        Show_Error(this, Q(Answer_Limit_Text(ctx_.catalog, msg::kNet_Answer_Time_Too_Big)));
        CB_AnswerTime_->setFocus();
    }
    Show_Answer_Time(choice.answer_ms);
    // Runs whether or not the choice was taken.
    Fill_Table();  // the summary, and the mark of a time-out now too long
}

// position is the chosen factor's index in the list, so position 0 is the factor 3.
void TFPROFINET_Network_Access::CB_AnswerTimeChange(int position)
{
    auto* d = Shown_Device();
    if (!d) return;
    const auto choice = Choose_Answer_Time(*d, position);
    // The chosen time is shown before the error is raised and is replaced by the kept one after
    // it.
    Show_Answer_Time(choice.answer_ms);
    if (!choice.taken) {
        Show_Error(this, Q(Answer_Limit_Text(ctx_.catalog, msg::kNet_Answer_Time_Too_Big_2)));
        // The list and the time go back to the factor the device keeps.
        CB_AnswerTime_->setCurrentIndex(d->AnswerTime);
        CB_AnswerTime_->setFocus();
        long double kept = 0;
        d->CheckAnswerTime(d->AnswerTime, kept);
        Show_Answer_Time(kept);
    }
}

void TFPROFINET_Network_Access::Add_Device()
{
    // No catalog is opened once the network holds kMax_Devices devices.
    if (static_cast<int>(devices_.size()) >= kMax_Devices) {
        Show_Error(this, ctx_.Msg(msg::kNet_Too_Many_Devices));
        return;
    }
    // A function set in choose_ replaces running the catalog dialog; either way the choice is read
    // from the catalog dialog's selection.
    const bool picked = choose_ ? choose_() : catalog_dialog_.Execute() == QDialog::Accepted;
    if (!picked || !catalog_dialog_.Selected_GSDML) return;
    const auto& summary = catalog_dialog_.Selected_GSDML->GSDML;
    // A null result gives an empty ID to the device being added.
    const auto* dap = summary.Find_Dap(catalog_dialog_.Selected_Device, catalog_dialog_.Selected_CategoryRef);
    const auto source = Path_From_Utf8(summary.File());
    const auto folder = ctx_.state.Project_Folder / kGSDML_Folder_Name;
    const auto add = [&](TDescription_Copy copy) {
        return Add_Device_From_Description(devices_, source, folder, catalog_dialog_.Selected_Device,
                                           catalog_dialog_.Selected_CategoryRef, dap ? dap->ID : std::string(), copy);
    };
    TAdd_Outcome outcome;
    try {
        outcome = add(TDescription_Copy::Ask);
        // The project already holds a different copy of this description file; answering no keeps
        // that copy, answering yes replaces it.
        if (outcome == TAdd_Outcome::Copy_Differs) {
            const std::string name = Utf8_From_Path(source.filename());
            if (!Ask_Confirmation(this, Q(Message_Text(ctx_.catalog, {msg::kNet_Description_Differs, {name}})))) {
                outcome = add(TDescription_Copy::Keep_Project_Copy);
            } else {
                // The devices built from the old copy are rebuilt with the new
                // one, as the project will read them; what that drops is shown first.
                auto replacement = Preview_Description_Replacement(devices_, folder, source, ctx_.catalog);
                if (!replacement.Losses.empty() &&
                    !Ask_Confirmation(this, Q(Message_Text(ctx_.catalog, {msg::kNet_Description_Losses,
                                                                          {Loss_Lines(replacement.Losses)}}))))
                    return;
                // The modules dialog's working copy refers into the devices replaced here.
                modules_->Release_Working_Copy();
                devices_ = std::move(replacement.Devices);
                outcome = add(TDescription_Copy::Replace);
            }
        }
    } catch (const std::exception& e) {
        // The error is shown and the table is not refilled.
        Show_Error(this, Q(Error_Message(ctx_.catalog, e)));
        return;
    }
    Fill_Table();
    // A newly added device ends the list and is selected; any other outcome keeps the device that
    // was shown.
    Select_Device(outcome == TAdd_Outcome::Added ? static_cast<int>(devices_.size()) - 1 : shown_);
}

void TFPROFINET_Network_Access::Delete_Device()
{
    const int index = Selected_Device();
    // A selected row that is no device, as the empty row of an empty network, is ignored without a
    // message.
    if (ACG_ListDevice_->selectionModel()->selectedRows().isEmpty()) {
        Show_Error(this, ctx_.Msg(msg::kNet_Delete_No_Selection));
        return;
    }
    if (index < 0) return;
    // The modules dialog's working copy refers into the devices replaced here.
    modules_->Release_Working_Copy();
    devices_.erase(devices_.begin() + index);
    Fill_Table();
    // The next device takes the deleted one's place; deleting the last of 3 (index 2) selects
    // index 1, and deleting the only device gives -1 and an empty panel.
    Select_Device(std::min(index, static_cast<int>(devices_.size()) - 1));
}

void TFPROFINET_Network_Access::Set_Show_Process_Image(TShow_Image show)
{
    show_image_ = std::move(show);
    // The button shows only when a callable function was given.
    Btn_Image_->setVisible(static_cast<bool>(show_image_));
}

// An index outside devices_ does nothing; otherwise the device is selected, because
// Modules_Definition opens the selected device.
void TFPROFINET_Network_Access::Open_Modules_At(int device, int slot, int subslot)
{
    if (device < 0 || device >= static_cast<int>(devices_.size())) return;
    Select_Device(device);
    modules_->Show_Subslot_At_Opening(slot, subslot);
    Modules_Definition();
}

int TFPROFINET_Network_Access::Execute_At_Slot(int device, int slot, int subslot)
{
    // Kept for showEvent, which opens the modules once this dialog is on screen.
    pending_slot_ = {device, slot, subslot};
    return Execute();
}

void TFPROFINET_Network_Access::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    if (!pending_slot_) return;
    const auto at = *pending_slot_;  // device, slot, subslot
    // Cleared before scheduling, so a later showing of the dialog does not open the modules again.
    pending_slot_.reset();
    // Once the dialog shows, as when the user opens the modules.
    QTimer::singleShot(0, this, [this, at] { Open_Modules_At(at[0], at[1], at[2]); });
}

void TFPROFINET_Network_Access::Modules_Definition()
{
    const int index = Selected_Device();
    if (ACG_ListDevice_->selectionModel()->selectedRows().isEmpty()) {
        Show_Error(this, ctx_.Msg(msg::kNet_Modules_No_Selection));
        return;
    }
    if (index < 0) return;
    // The modules dialog gets a pointer into devices_; it stays valid only until the working copy
    // is released below.
    auto& device = *devices_[static_cast<std::size_t>(index)];
    modules_->Device = &device;
    modules_->Prepare_Temp_Data();
    const bool taken = modules_->Execute() == QDialog::Accepted;
    // The choices are taken only on OK, and never into a device that has no slots.
    if (taken && !device.SlotList.empty()) device.Take_Slot_Choices(modules_->SlotList);
    // Released after OK and after Cancel, so no working copy outlives this call.
    modules_->Release_Working_Copy();
    // Only the summary is refreshed here; the table rows and their marks are not rebuilt.
    if (taken) Show_Summary();
}

void TFPROFINET_Network_Access::Btn_OKClick()
{
    // A value typed but not yet taken is taken (and checked) now.
    if (QWidget::focusWidget() == E_NameOfStation_ && !E_NameOfStationExit()) return;
    // The buttons take no focus, so the edit being typed in still has it here.
    if (QWidget::focusWidget() == E_IPAddress_ && !E_IPAddressExit()) return;
    // Refills marks_ from the current devices, so its index i below is device i.
    Fill_Table();  // the marks of the settings as they are now
    std::string lines;
    for (std::size_t i = 0; i < marks_.size(); ++i) {
        const auto& d = *devices_[i];
        const auto& clash = marks_[i].Clash;
        // Clashing addresses and station names are only asked about, once, with one line per
        // clash.
        if (clash.IP)
            lines += Message_Text(ctx_.catalog, {msg::kNet_Dlg_Clash_IP, {std::to_string(i + 1), d.IPAddress}}) + "\n";
        if (clash.Station)
            lines +=
                Message_Text(ctx_.catalog, {msg::kNet_Dlg_Clash_Station, {std::to_string(i + 1), d.NameOfStation}}) +
                "\n";
    }
    if (!lines.empty() && !Ask_Confirmation(this, Q(Message_Text(ctx_.catalog, {msg::kNet_Dlg_Clash_Ask, {lines}}))))
        return;
    // An answer time-out the converter cannot keep is refused; other problems
    // are the user's to mend later, once asked.
    std::string problems;
    for (std::size_t i = 0; i < marks_.size(); ++i) {
        const auto& device_problems = marks_[i].Problems;
        // An answer time-out problem stops OK: the device is shown, only its time-out problems are
        // listed, and the focus goes to the time-out list.
        if (Has_Answer_Time_Problem(device_problems)) {
            Select_Device(static_cast<int>(i));
            for (const auto& p : device_problems)
                if (Has_Answer_Time_Problem({p})) Show_Error(this, Q(Message_Text(ctx_.catalog, p)));
            CB_AnswerTime_->setFocus();
            return;
        }
        // Every other problem becomes one line of a single question.
        for (const auto& p : device_problems) problems += "- " + Message_Text(ctx_.catalog, p) + "\n";
    }
    if (!problems.empty() &&
        !Ask_Confirmation(this, Q(Message_Text(ctx_.catalog, {msg::kNet_Dlg_Problems_Ask, {problems}}))))
        return;
    const auto& file = ctx_.state.Files.Network_File;
    // When the network file was not read completely, the user confirms replacing it, shown the
    // read error and the backup path.
    if (!read_.Complete &&
        !Ask_Confirmation(this, Q(Message_Text(ctx_.catalog, {msg::kNet_Replace_Incomplete,
                                                              {read_.Error, Utf8_From_Path(Backup_Path(file))}}))))
        return;
    try {
        // A failed save shows its error and leaves the dialog open with the edits kept.
        Save_PROFINET_Network_Over(file, devices_, read_);
    } catch (const std::exception& e) {
        Show_Error(this, Q(Error_Message(ctx_.catalog, e)));
        return;
    }
    // Only reached after every check and the save have passed.
    accept();
}

bool TFPROFINET_Network_Access::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    // No exit check runs while the dialog is hidden or while another check or the Cancel question
    // holds the focus.
    if (type == QEvent::FocusOut && !checking_ && isVisible() &&
        (watched == E_NameOfStation_ || watched == E_IPAddress_)) {
        // A message box taking the focus is part of the check, not a new exit.
        checking_ = true;
        // The result is not needed here: a refused value puts the focus back into its edit.
        if (watched == E_NameOfStation_)
            E_NameOfStationExit();
        else
            E_IPAddressExit();
        checking_ = false;
    }
    if (watched == ACG_ListDevice_ && type == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Delete removes the selected device only after a question naming its number and station;
        // the key is used up even when the answer is no.
        if (key->key() == Qt::Key_Delete && Selected_Device() >= 0) {
            const auto& d = *devices_[static_cast<std::size_t>(Selected_Device())];
            if (Ask_Confirmation(
                    this, Q(Message_Text(ctx_.catalog, {msg::kNet_Dlg_Delete_Ask,
                                                        {std::to_string(Selected_Device() + 1), d.NameOfStation}}))))
                Delete_Device();
            return true;
        }
        // Return and Enter open the modules of the selected device; without a selection
        // Modules_Definition shows its error.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Modules_Definition();
            return true;
        }
    }
    if (watched == ACG_ListDevice_->viewport() && type == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex at = ACG_ListDevice_->indexAt(mouse->position().toPoint());
        // A device row opens its modules; elsewhere (no device there) adds one.
        if (at.isValid() && at.row() < static_cast<int>(devices_.size())) {
            Select_Device(at.row());
            Modules_Definition();
        } else {
            Add_Device();
        }
        return true;
    }
    return TForm::eventFilter(watched, event);
}

}  // namespace cfq::gui
