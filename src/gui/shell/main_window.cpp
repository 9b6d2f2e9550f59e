/*
 * Builds and runs the configurator's main window: a header, the open project's status, a catalog
 * load indicator, an update link and a grid of numbered step buttons, all routed through one click
 * handler to dialogs created once during construction. The constructor runs project start-up on
 * the shared state, then sets the texts, creates the dialogs and fixes the size. The first show
 * starts the background catalog loader and queues the project lock and start notices. Whether the
 * catalog indicator is hidden is the flag that tells other methods the catalog is still loading. A
 * timer looks for a newer version, and closing stores the window place and the settings.
 */
#include "gui/shell/main_window.h"

#include "core/catalog/catalog_loader.h"
#include "core/language/language_file.h"
#include "core/messages/echo_value.h"
#include "core/messages/error_message.h"
#include "core/messages/message_catalog.h"
#include "core/messages/message_numbers.h"
#include "core/project/project_start.h"
#include "core/project/project_update.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"
#include "core/shell/projects.h"
#include "core/shell/settings_file.h"
#include "gui/can/receive_can_dialog.h"
#include "gui/can/transmit_can_dialog.h"
#include "gui/catalog/catalog_dialog.h"
#include "gui/catalog/catalog_loader_thread.h"
#include "gui/common/message_box.h"
#include "gui/common/window_place.h"
#include "gui/image/process_image_dialog.h"
#include "gui/network/network_dialog.h"
#include "gui/options/soft_options_dialog.h"
#include "gui/options/version_service.h"
#include "gui/settings/pargen_dialog.h"
#include "gui/shell/about_box.h"
#include "gui/shell/project_dialogs.h"
#include "gui/update/boot_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <array>

namespace cfq::gui {

namespace {

// QTimer intervals are in milliseconds; Timer_UpdateTimer switches from this first wait to the
// longer one after its first run.
constexpr int kFirstCheckInterval = 60000;                 // one minute after start
constexpr int kLaterCheckInterval = 7200000;               // then every two hours
constexpr const char* kMain_Place = "TFOrvaneleFirmWare";  // its place in the settings

// The button is a child of parent, so Qt deletes it with that widget; the minimum size keeps every
// step at least 200 by 30 pixels.
QPushButton* Make_Step_Button(QWidget* parent, const char* name)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setMinimumWidth(200);
    b->setMinimumHeight(30);
    return b;
}

// The icon comes from the parent's style, so it matches the platform; auto-raise draws the button
// flat until the pointer is over it.
QToolButton* Make_Tool_Button(QWidget* parent, const char* name, QStyle::StandardPixmap icon)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setIconSize(QSize(28, 28));
    b->setAutoRaise(true);
    return b;
}

}  // namespace

// version_check_ wraps the configured version service by default and can be replaced through
// Set_Version_Check; catalog_ starts empty and is filled by the loader that showEvent starts.
TFOrvaneleFirmWare::TFOrvaneleFirmWare(TGui_Context& ctx, const std::filesystem::path& program_folder, QWidget* parent)
    : QWidget(parent),
      ctx_(ctx),
      version_check_([this] { return Check_Version(ctx_.hosts.version_service); }),
      catalog_(std::make_unique<catalog::TPROFINET_Catalog>())
{
    setObjectName("TFOrvaneleFirmWare");
    Build_Controls();

    // Start_Up runs on the shared state before the timer, the texts and the dialogs below read
    // that state and its messages.
    TApp_State& state = ctx_.state;
    project::Start_Up(state, ctx_.catalog, program_folder);
    Enable_Update_Timer_By_Settings();

    L_Code_->setText(QString::fromLatin1(kSoftwareCode));
    L_Description_->setText(QString::fromLatin1(kProductDescription));
    Set_Lang();

    // Create_Dialogs needs catalog_, which the initializer list has already created.
    Create_Dialogs();
    Show_Web_Links();

    // The size follows the texts; the place is the last one when a screen
    // still shows it, else the middle of the screen.
    Fit_To_Texts();
    // The size is fixed by Fit_To_Texts, so maximizing is switched off.
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    // When no place is restored, the window's centre is put on the centre of the available area:
    // for an area of 1920 by 1040 at the origin and a 600 by 400 window, the centres are (959,
    // 519) and (299, 199), so the top-left corner lands at (660, 320).
    if (!Restore_Window_Place(*this, state, kMain_Place, false)) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            move(area.center() - rect().center());
        }
    }
    Btn_New_->setFocus();
}

TFOrvaneleFirmWare::~TFOrvaneleFirmWare()
{
    // The loader ends before the catalog it fills.
    delete cat_load_;
    // Nulling the pointer makes Catalog_Load_Ended, which checks it, skip reading a result from a
    // deleted loader.
    cat_load_ = nullptr;
}

void TFOrvaneleFirmWare::Build_Controls()
{
    // Giving the layout this widget makes it the window's layout, so every widget added below is
    // parented to and deleted with the window.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(18, 14, 18, 14);

    // Header: code, description, the three small buttons.
    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    L_Code_ = new QLabel(this);
    L_Code_->setObjectName("L_Code");
    QFont code_font = L_Code_->font();
    // The product code is drawn at 2.4 times the default size, so a 9 pt default becomes 21.6 pt.
    code_font.setPointSizeF(code_font.pointSizeF() * 2.4);
    code_font.setBold(true);
    L_Code_->setFont(code_font);
    L_Description_ = new QLabel(this);
    L_Description_->setObjectName("L_Description");
    QFont desc_font = L_Description_->font();
    desc_font.setPointSizeF(desc_font.pointSizeF() * 1.2);
    L_Description_->setFont(desc_font);
    titles->addWidget(L_Code_);
    titles->addWidget(L_Description_);
    // Stretch 1 gives the titles all the spare width, which keeps the three tool buttons against
    // the right edge.
    header->addLayout(titles, 1);
    Btn_Info_ = Make_Tool_Button(this, "Btn_Info", QStyle::SP_MessageBoxInformation);
    Btn_Options_ = Make_Tool_Button(this, "Btn_Options", QStyle::SP_FileDialogDetailedView);
    Btn_Close_ = Make_Tool_Button(this, "Btn_Close", QStyle::SP_DialogCloseButton);
    header->addWidget(Btn_Info_, 0, Qt::AlignTop);
    header->addWidget(Btn_Options_, 0, Qt::AlignTop);
    header->addWidget(Btn_Close_, 0, Qt::AlignTop);
    outer->addLayout(header);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line);

    // The open project.
    L_Begin_ = new QLabel(this);
    L_Begin_->setObjectName("L_Begin");
    // This bold font is copied from L_Begin_ and reused for the second status line and for every
    // step label.
    QFont bold = L_Begin_->font();
    bold.setBold(true);
    L_Begin_->setFont(bold);
    L_Status1_ = new QLabel(this);
    L_Status1_->setObjectName("L_Status1");
    L_Status2_ = new QLabel(this);
    L_Status2_->setObjectName("L_Status2");
    L_Status2_->setFont(bold);
    outer->addWidget(L_Begin_);
    outer->addWidget(L_Status1_);
    outer->addWidget(L_Status2_);

    // The catalog indicator and the update link.
    auto* indicator_row = new QHBoxLayout;
    Catalog_Indicator_ = new QWidget(this);
    Catalog_Indicator_->setObjectName("Catalog_Indicator");
    auto* ind_layout = new QHBoxLayout(Catalog_Indicator_);
    ind_layout->setContentsMargins(0, 0, 0, 0);
    Catalog_Progress_ = new QProgressBar(Catalog_Indicator_);
    Catalog_Progress_->setRange(0, 0);  // an endless, animated bar
    Catalog_Progress_->setTextVisible(false);
    Catalog_Progress_->setMaximumWidth(120);
    Catalog_Progress_->setMaximumHeight(14);
    ind_layout->addWidget(Catalog_Progress_);
    L_Loading_ = new QLabel(Catalog_Indicator_);
    L_Loading_->setObjectName("L_Loading");
    ind_layout->addWidget(L_Loading_);
    // Its place stays when it hides, so that the steps below never move
    // under the pointer while the catalog loads.
    QSizePolicy keep_place = Catalog_Indicator_->sizePolicy();
    keep_place.setRetainSizeWhenHidden(true);
    Catalog_Indicator_->setSizePolicy(keep_place);
    indicator_row->addWidget(Catalog_Indicator_);
    indicator_row->addStretch(1);
    Update_Link_ = new QLabel(this);
    Update_Link_->setObjectName("Update_Link");
    Update_Link_->setOpenExternalLinks(true);
    // The link stays hidden until a version check finds a newer release; Set_Lang refreshes its
    // text only while it is shown.
    Update_Link_->setVisible(false);
    indicator_row->addWidget(Update_Link_);
    outer->addLayout(indicator_row);

    // The six steps.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(8);
    Btn_New_ = Make_Step_Button(this, "Btn_New");
    Btn_Open_ = Make_Step_Button(this, "Btn_Open");
    Btn_Communication_ = Make_Step_Button(this, "Btn_Communication");
    Btn_PROFINET_ = Make_Step_Button(this, "Btn_PROFINET");
    Btn_Receive_ = Make_Step_Button(this, "Btn_Receive");
    Btn_Send_ = Make_Step_Button(this, "Btn_Send");
    Btn_Update_ = Make_Step_Button(this, "Btn_Update");
    Btn_Image_ = Make_Step_Button(this, "Btn_ProcessImage");
    // Row i gets the label L_Step(i+1) in column 0 and its buttons from column 1 on, so the first
    // row has New at column 1 and Open at column 2, and the other five rows have one button each.
    const std::vector<std::vector<QPushButton*>> rows = {{Btn_New_, Btn_Open_}, {Btn_Communication_}, {Btn_PROFINET_},
                                                         {Btn_Receive_},        {Btn_Send_},          {Btn_Update_}};
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QString("L_Step%1").arg(i + 1));
        label->setFont(bold);
        step_labels_.push_back(label);
        grid->addWidget(label, i, 0);
        int col = 1;
        for (auto* b : rows[static_cast<std::size_t>(i)]) grid->addWidget(b, i, col++);
    }
    // The process image beside the frame steps that map its bytes.
    grid->addWidget(Btn_Image_, 4, 2);
    L_Maker_Link_ = new QLabel(this);
    L_Maker_Link_->setObjectName("L_Maker_Link");
    L_Maker_Link_->setOpenExternalLinks(true);
    grid->addWidget(L_Maker_Link_, 5, 2, Qt::AlignRight);
    // The empty column 3 takes any extra width, so the buttons keep their size when the window is
    // wider than they need.
    grid->setColumnStretch(3, 1);
    outer->addLayout(grid);
    outer->addStretch(1);

    // Each lambda captures its own button, so Btn_Click can tell the eleven buttons apart by
    // pointer.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             Btn_New_, Btn_Open_, Btn_Communication_, Btn_PROFINET_, Btn_Receive_, Btn_Send_, Btn_Update_, Btn_Image_,
             Btn_Info_, Btn_Options_, Btn_Close_})
        connect(b, &QAbstractButton::clicked, this, [this, b] { Btn_Click(b); });

    // The timer is created stopped with the one-minute interval; Enable_Update_Timer_By_Settings
    // is what starts it.
    Update_Timer_ = new QTimer(this);
    Update_Timer_->setObjectName("Update_Timer");
    Update_Timer_->setInterval(kFirstCheckInterval);
    connect(Update_Timer_, &QTimer::timeout, this, &TFOrvaneleFirmWare::Timer_UpdateTimer);
}

// Each dialog is parented to this window and added to dialogs_ so that Change_Language can reach
// it; the catalog dialog must come before the network dialog, which is given a reference to it.
void TFOrvaneleFirmWare::Create_Dialogs()
{
    new_project_ = new TFNew_Project(ctx_, this);
    dialogs_.push_back(new_project_);
    open_project_ = new TFOpenConf(ctx_, this);
    dialogs_.push_back(open_project_);
    about_ = new TFAbout(ctx_, this);
    dialogs_.push_back(about_);
    options_ = new TFSoftOptions(ctx_, this);
    options_->Set_Change_Language([this] { Change_Language(); });
    // The lambda reads version_check_ each time it is called, so a check set later through
    // Set_Version_Check is used; an empty function counts as no newer version.
    options_->Set_Version_Check([this] { return version_check_ ? version_check_() : false; });
    dialogs_.push_back(options_);
    boot_ = new TFBoot(ctx_, this);
    dialogs_.push_back(boot_);
    pargen_ = new TFParGen(ctx_, this);
    dialogs_.push_back(pargen_);
    receive_can_ = new TFReceiveCAN(ctx_, this);
    dialogs_.push_back(receive_can_);
    transmit_can_ = new TFTransmitCAN(ctx_, this);
    dialogs_.push_back(transmit_can_);
    catalog_dialog_ = new TFPROFINETCatalog(ctx_, *catalog_, this);
    dialogs_.push_back(catalog_dialog_);
    network_dialog_ = new TFPROFINET_Network_Access(ctx_, *catalog_dialog_, this);
    dialogs_.push_back(network_dialog_);
    // Step 3 and the frame dialogs open the process-image window.
    const auto show_image = [this](QWidget* over, bool unsaved) { Show_Process_Image(over, unsaved); };
    receive_can_->Set_Show_Process_Image(show_image);
    transmit_can_->Set_Show_Process_Image(show_image);
    network_dialog_->Set_Show_Process_Image(show_image);
    // The dialogs with tables or trees open where the user left them.
    for (TForm* dialog :
         {static_cast<TForm*>(receive_can_), static_cast<TForm*>(transmit_can_), static_cast<TForm*>(catalog_dialog_)})
        dialog->Remember_Place(U8(dialog->objectName()));
}

void TFOrvaneleFirmWare::Show_Web_Links()
{
    // Links to the maker's web site only when the site is known.
    const QString home = QString::fromStdString(Home_Page_Url(ctx_.hosts.web_site));
    // The label text is built even when home is empty, but the label is then hidden.
    L_Maker_Link_->setText(Link_Text(home, QString::fromStdString(ctx_.hosts.web_site)));
    L_Maker_Link_->setVisible(!home.isEmpty());
}

QString TFOrvaneleFirmWare::Update_Link_Text() const
{
    // With an empty download link, the label shows the newer-version message.
    const QString link = Download_Page_Link(ctx_.hosts.web_site);
    return Link_Text(link, ctx_.Msg(link.isEmpty() ? msg::kNewer_Version_Available : 19));
}

// Steps 1 to 6 map to the first button of each grid row; Open and the process-image button cannot
// be reached this way, and any other number gives nullptr.
QPushButton* TFOrvaneleFirmWare::Step_Button(int step) const
{
    switch (step) {
    case 1: return Btn_New_;
    case 2: return Btn_Communication_;
    case 3: return Btn_PROFINET_;
    case 4: return Btn_Receive_;
    case 5: return Btn_Send_;
    case 6: return Btn_Update_;
    default: return nullptr;
    }
}

// Reads every text again from the message catalog; it runs in the constructor and again on each
// language change.
void TFOrvaneleFirmWare::Set_Lang()
{
    L_Begin_->setText(ctx_.Msg(msg::kMain_Begin));
    L_Loading_->setText(ctx_.Msg(msg::kLoading_Catalog));
    Show_Project_Status();
    Btn_Info_->setToolTip(ctx_.Msg(msg::kMain_Info_Hint));
    Btn_Options_->setToolTip(ctx_.Msg(msg::kMain_Options_Hint));
    Btn_Close_->setToolTip(ctx_.Msg(msg::kMain_Close_Hint));
    constexpr std::array<int, 8> kSteps = {msg::kMain_Step1, msg::kMain_Step2, msg::kMain_Step3, msg::kMain_Step4,
                                           msg::kMain_Step5, msg::kMain_Step6, msg::kMain_Step7, msg::kMain_Step8};
    // kSteps holds eight message numbers, but only as many as there are step labels (six) are
    // used; at() would throw if there were more labels than entries.
    for (std::size_t i = 0; i < step_labels_.size(); ++i) step_labels_[i]->setText(ctx_.Msg(kSteps.at(i)));
    Btn_New_->setText(ctx_.Msg(msg::kMain_New));
    Btn_New_->setToolTip(ctx_.Msg(msg::kMain_New_Hint));
    Btn_Open_->setText(ctx_.Msg(msg::kMain_Open));
    Btn_Open_->setToolTip(ctx_.Msg(msg::kMain_Open_Hint));
    Btn_Communication_->setText(ctx_.Msg(msg::kMain_Communication));
    Btn_Communication_->setToolTip(ctx_.Msg(msg::kMain_Communication_Hint));
    Btn_PROFINET_->setText(ctx_.Msg(msg::kMain_PROFINET));
    Btn_PROFINET_->setToolTip(ctx_.Msg(msg::kMain_PROFINET_Hint));
    Btn_Receive_->setText(ctx_.Msg(msg::kMain_Receive));
    Btn_Receive_->setToolTip(ctx_.Msg(msg::kMain_Receive_Hint));
    Btn_Send_->setText(ctx_.Msg(msg::kMain_Send));
    Btn_Send_->setToolTip(ctx_.Msg(msg::kMain_Send_Hint));
    Btn_Update_->setText(ctx_.Msg(msg::kMain_Update));
    Btn_Update_->setToolTip(ctx_.Msg(msg::kMain_Update_Hint));
    Btn_Image_->setText(ctx_.Msg(msg::kImage_Button));
    Btn_Image_->setToolTip(ctx_.Msg(msg::kImage_Button_Hint));
    // isHidden rather than isVisible, so the text is refreshed even before the window is first
    // shown.
    if (!Update_Link_->isHidden()) Update_Link_->setText(Update_Link_Text());
}

// The read-only mark is appended both to the second status line and to the window title.
void TFOrvaneleFirmWare::Show_Project_Status()
{
    // The title names the open project too.
    if (ctx_.state.Project_Open()) {
        L_Status1_->setText(ctx_.Msg(msg::kMain_Opened_Configuration));
        const QString mark = Project_Read_Only() ? " " + ctx_.Msg(msg::kProject_Read_Only_Mark) : QString();
        L_Status2_->setText(Q(Echo_Value(ctx_.state.Project_Name)) + mark);
        setWindowTitle(QString::fromLatin1(kWindowTitle) + QStringLiteral("- ") +
                       Q(Echo_Value(ctx_.state.Project_Name)) + mark);
    } else {
        L_Status1_->setText(ctx_.Msg(msg::kMain_No_Configuration));
        L_Status2_->setText(ctx_.Msg(msg::kMain_No_Configuration_Hint));
        setWindowTitle(QString::fromLatin1(kWindowTitle).trimmed());
    }
}

void TFOrvaneleFirmWare::Change_Language()
{
    Set_Lang();
    for (TForm* dialog : dialogs_) dialog->Set_Lang();
    // Another language has other lengths: the window grows or shrinks so
    // that every step button shows its whole text.
    Fit_To_Texts();
}

// The earlier fixed size has to be lifted first; otherwise adjustSize stays clamped to the old
// size, and the window could neither grow nor shrink for the new texts.
void TFOrvaneleFirmWare::Fit_To_Texts()
{
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    adjustSize();
    setFixedSize(sizeHint());
}

// New, Open, Close, Info and Options work without a project; every other button first needs an
// open project whose folder still exists.
void TFOrvaneleFirmWare::Btn_Click(QObject* sender)
{
    if (sender == Btn_New_) return Create_New_Project();
    if (sender == Btn_Open_) return Open_Project();
    if (sender == Btn_Close_) {
        close();
        return;
    }
    if (sender == Btn_Info_) {
        about_->Execute();
        return;
    }
    if (sender == Btn_Options_) return Show_Options();
    if (!ctx_.state.Project_Open()) {
        Show_Error(this, ctx_.Msg(msg::kMain_Project_Not_Valid) + "\n" + ctx_.Msg(msg::kMain_Open_Project_First));
        return;
    }
    // A project folder deleted or moved away while open: nothing may be read
    // from defaults or compiled into a re-created folder.
    const auto folder = ctx_.state.Project_Folder;
    if (!Project_Folder_Present(ctx_.state)) {
        Show_Project_Status();
        Show_Error(this, ctx_.Msg(msg::kProject_Folder_Missing) + Q(Echo_Value(Utf8_From_Path(folder))));
        return;
    }
    // The network dialog works on the catalog, so it stays closed until the loader has finished.
    if (sender == Btn_PROFINET_) {
        if (Catalog_Loading()) {
            Show_Information(this, ctx_.Msg(msg::kMain_Wait_Catalog));
            return;
        }
        network_dialog_->Execute();
        return;
    }
    if (sender == Btn_Communication_) {
        pargen_->Execute();
        return;
    }
    if (sender == Btn_Receive_) {
        receive_can_->Execute();
        return;
    }
    if (sender == Btn_Send_) {
        transmit_can_->Execute();
        return;
    }
    if (sender == Btn_Update_) return Update_Device();
    if (sender == Btn_Image_) return Show_Process_Image(this, false);
    // Steps whose dialogs do not exist yet do nothing.
}

// A cancelled dialog changes nothing; an accepted one has already created the project on the
// shared state in its OK handler, so only the lock and the status remain to update.
void TFOrvaneleFirmWare::Create_New_Project()
{
    if (new_project_->Execute() != QDialog::Accepted) return;
    Take_Project_Lock();
    Show_Project_Status();
}

void TFOrvaneleFirmWare::Open_Project()
{
    if (open_project_->Execute() != QDialog::Accepted) return;
    cfq::Open_Project(ctx_.state, open_project_->Name_Conf());
    Take_Project_Lock();
    Show_Project_Status();
}

// The previous project's lock is released and its read-only mark cleared before anything else, so
// switching projects never keeps a hold on the old folder.
void TFOrvaneleFirmWare::Take_Project_Lock()
{
    project_lock_.Release();
    if (!read_only_folder_.empty()) Clear_Read_Only_Folder(read_only_folder_);
    read_only_folder_.clear();
    if (!ctx_.state.Project_Open()) return;
    const auto folder = ctx_.state.Project_Folder;
    auto taken = Lock_Project(folder, "cfq4410");
    // When the lock is taken, it is kept in project_lock_ until the next change of project.
    if (taken.lock.Held()) {
        project_lock_ = std::move(taken.lock);
        return;
    }
    // When a holder is reported, its description is both shown and used as the read-only reason;
    // otherwise the lock error's message serves both purposes.
    const std::string who = taken.holder ? Holder_Text(*taken.holder, ctx_.catalog) : std::string();
    const std::string told = taken.holder ? Project_Locked_Text(folder, *taken.holder, ctx_.catalog)
                                          : Message_Text(ctx_.catalog, *taken.error);
    // Accepting marks the folder read-only with that reason and records it, which is what
    // Project_Read_Only reports; declining calls Open_Project again with an empty name.
    if (Ask_Confirmation(this, Q(told) + "\n\n" + ctx_.Msg(msg::kProject_Open_Read_Only))) {
        Set_Read_Only_Folder(folder, Fill_Message(ctx_.catalog.Message(msg::kProject_Read_Only),
                                                  {taken.holder ? who : Message_Text(ctx_.catalog, *taken.error)}));
        read_only_folder_ = folder;
    } else {
        cfq::Open_Project(ctx_.state, "");
    }
}

// Only an accepted options dialog saves the settings and applies the update-check setting to the
// timer again.
void TFOrvaneleFirmWare::Show_Options()
{
    if (options_->Execute() != QDialog::Accepted) return;
    Save_Settings_Reporting();
    Enable_Update_Timer_By_Settings();
}

void TFOrvaneleFirmWare::Update_Device()
{
    // The update dialog opens only on banks of this compile: a failure to
    // compile or to write them is reported and nothing is sent. The warnings
    // are shown before anything is written or sent, with the question
    // whether to go on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // While the warnings question is open, the callback lifts the wait cursor and then sets it
    // again; its answer decides whether the banks are written.
    const auto made = project::Make_Banks(ctx_.state.Project_Folder, ctx_.catalog, [this](const auto& warnings) {
        QApplication::restoreOverrideCursor();
        const bool go_on = Ask_Confirmation(this, Q(project::Warnings_Question(warnings, ctx_.catalog)));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return go_on;
    });
    QApplication::restoreOverrideCursor();
    // Only Written reaches the boot dialog; for the two failures, the text of the last finding is
    // shown as the reason.
    switch (made.Outcome) {
    case project::TBanks_Outcome::Compile_Failed:
        Show_Error(this, ctx_.Msg(msg::kCompile_Failed) + Q(Echo_Value(made.Findings.back().Text)));
        return;
    case project::TBanks_Outcome::Not_Written:
        Show_Error(this, ctx_.Msg(msg::kBanks_Not_Written) + Q(Echo_Value(made.Findings.back().Text)));
        return;
    case project::TBanks_Outcome::Declined: return;
    case project::TBanks_Outcome::Written: break;
    }
    boot_->Set_Form_Type(1);
    boot_->Execute();
}

// The window lives on the stack and Execute blocks until it closes, so the lambda's reference to
// it stays valid for every call it can receive.
void TFOrvaneleFirmWare::Show_Process_Image(QWidget* over, bool unsaved)
{
    TFProcessImage window(ctx_, over ? over : this);
    window.Set_Unsaved_Note(unsaved);
    window.Set_Open_Target([this, &window](const TImage_Target& target) { Open_Image_Target(window, target); });
    window.Execute();
}

// A Send_Row target opens the transmit dialog and every other row kind opens the receive dialog; a
// dialog already visible under the image window is returned to instead of being opened again.
void TFOrvaneleFirmWare::Open_Image_Target(TFProcessImage& window, const TImage_Target& target)
{
    if (target.Kind != TImage_Target::TKind::Device_Slot) {
        TFCAN_Frames* frames = target.Kind == TImage_Target::TKind::Send_Row ? static_cast<TFCAN_Frames*>(transmit_can_)
                                                                             : static_cast<TFCAN_Frames*>(receive_can_);
        if (frames->isVisible()) {
            window.accept();
            frames->Go_To_Row(target.Row, target.Can_Byte);
            return;
        }
        // The frames dialog runs on top of the image window, and FormShow runs on the image window
        // again once that dialog returns.
        frames->Execute_At_Row(target.Row, target.Can_Byte);
        window.FormShow();
        return;
    }
    if (network_dialog_->isVisible()) {
        window.accept();
        // The call is queued so that it runs only after the image window has been accepted; with
        // network_dialog_ as the context object, Qt drops the call if that dialog is deleted
        // first.
        QTimer::singleShot(0, network_dialog_, [dialog = network_dialog_, target] {
            dialog->Open_Modules_At(target.Device, target.Slot, target.Subslot);
        });
        return;
    }
    // The catalog wait applies only when the network dialog has to be opened fresh, and the
    // message is shown over the image window.
    if (Catalog_Loading()) {
        Show_Information(&window, ctx_.Msg(msg::kMain_Wait_Catalog));
        return;
    }
    network_dialog_->Execute_At_Slot(target.Device, target.Slot, target.Subslot);
    window.FormShow();
}

void TFOrvaneleFirmWare::Enable_Update_Timer_By_Settings()
{
    // A running timer keeps its countdown; a stopped one starts with its
    // current interval.
    if (ctx_.state.Update_Check_Enabled()) {
        if (!Update_Timer_->isActive()) Update_Timer_->start();
    } else {
        Update_Timer_->stop();
    }
}

// The timer is stopped during the check and restarted after it, so the next two-hour wait counts
// from the end of this check; after the first run, the one-minute interval is never used again.
void TFOrvaneleFirmWare::Timer_UpdateTimer()
{
    Update_Timer_->stop();
    // With no check function set, there is no newer version, and the link is hidden.
    const bool newer = version_check_ ? version_check_() : false;
    if (newer) {
        Update_Link_->setText(Update_Link_Text());
        Update_Link_->setVisible(true);
    } else {
        Update_Link_->setVisible(false);
    }
    Update_Timer_->setInterval(kLaterCheckInterval);
    Update_Timer_->start();
}

void TFOrvaneleFirmWare::Catalog_Load_Started()
{
    // The range 0 to 0 makes the bar animate again, so any counts from a previous run are dropped.
    Catalog_Progress_->setRange(0, 0);  // endless until the first file is counted
    Catalog_Indicator_->setVisible(true);
}

// Traced: done 3 and found 40 show "3 / 40"; found 0 sets the range back to 0 to 0, which shows
// the endless animation again.
void TFOrvaneleFirmWare::Catalog_Load_Progress(std::size_t done, std::size_t found)
{
    Catalog_Progress_->setRange(0, static_cast<int>(found));
    Catalog_Progress_->setValue(static_cast<int>(done));
    Catalog_Progress_->setFormat(QStringLiteral("%v / %m"));
    Catalog_Progress_->setTextVisible(true);
}

// Hiding the indicator is what makes Catalog_Loading return false, so the network dialog can be
// opened again.
void TFOrvaneleFirmWare::Catalog_Load_Ended()
{
    Catalog_Indicator_->setVisible(false);
    if (cat_load_) catalog_dialog_->Set_Skipped(cat_load_->Result().Skipped);
}

// isHidden reflects only an explicit hide, so this is still correct while the window itself is not
// shown.
bool TFOrvaneleFirmWare::Catalog_Loading() const { return !Catalog_Indicator_->isHidden(); }

void TFOrvaneleFirmWare::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show starts the loader; later shows after minimize or restore do nothing
    // more.
    if (shown_once_) return;
    shown_once_ = true;
    // The loader is created with new and deleted in the destructor before catalog_, which it
    // fills.
    cat_load_ =
        new TPROFINETCatLoad(*catalog_, ctx_.state.Catalog_Folder, project::Catalog_Load_Options(ctx_.state),
                             {[this] { Catalog_Load_Started(); },
                              [this](std::size_t done, std::size_t found) { Catalog_Load_Progress(done, found); },
                              [this] { Catalog_Load_Ended(); }});
    cat_load_->start();
    // Deferred to the event loop, so the message boxes appear over a window that is already on
    // screen.
    QTimer::singleShot(0, this, &TFOrvaneleFirmWare::Show_Start_Notices);
}

void TFOrvaneleFirmWare::Show_Start_Notices()
{
    // The project reopened at start-up is locked here, once the window shows.
    Take_Project_Lock();
    Show_Project_Status();
    // A moved-from vector is valid but unspecified; clearing it makes sure each notice is shown
    // only once.
    const auto notices = std::move(ctx_.state.Start_Notices);
    ctx_.state.Start_Notices.clear();
    for (const auto& n : notices) Show_Warning(this, Q(Message_Text(ctx_.catalog, n)));
}

void TFOrvaneleFirmWare::Save_Settings_Reporting()
{
    // Only File_Write_Error is caught and reported; any other exception passes to the caller.
    try {
        Save_Setting(ctx_.state, ctx_.state.Settings_File());
    } catch (const File_Write_Error& e) {
        Show_Error(this, ctx_.Msg(msg::kSettings_Not_Saved) + Q(Echo_Value(Utf8_From_Path(e.file()))) + "\n" +
                             Q(Echo_Value(e.reason())));
    }
}

void TFOrvaneleFirmWare::closeEvent(QCloseEvent* event)
{
    // The place is put into the state before the settings are saved, so it reaches the saved file;
    // the close goes ahead even if saving fails.
    Store_Window_Place(*this, ctx_.state, kMain_Place);
    Save_Settings_Reporting();
    event->accept();
}

}  // namespace cfq::gui
