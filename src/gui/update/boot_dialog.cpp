/*
 * Builds the device update window and drives one update run from it. The constructor lays out four
 * address fields, the converter button, the options box, the read-back box and a hidden status
 * line, and points the process starter and both clocks at the dialog's own instances until
 * Set_Process_Starter or Set_Clocks swaps them. FormShow reloads the project's known addresses and
 * the saved choices, and typing in any field relabels where the address comes from.
 * Btn_UpdateClick runs Perform_Update with busy_ set, which blocks Cancel, Escape and closing,
 * then reads the addresses again and shows the report.
 */
#include "gui/update/boot_dialog.h"

#include "core/messages/error_message.h"
#include "core/messages/message_numbers.h"
#include "core/shell/text_rules.h"
#include "core/update/system_echo.h"
#include "gui/common/message_box.h"
#include "gui/update/event_clock.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace cfq::gui {

// The raw pointers start on the owned objects. This works only because the own_ members are
// declared before starter_, ping_clock_ and wait_clock_ in the class, which makes them initialized
// first.
TFBoot::TFBoot(TGui_Context& ctx, QWidget* parent)
    : TForm(ctx, parent),
      echo_factory_(&Make_System_Echo_Client),
      own_starter_(std::make_unique<TSystem_Process_Starter>()),
      own_ping_clock_(std::make_unique<TEvent_Clock>()),
      own_wait_clock_(std::make_unique<TEvent_Clock>()),
      starter_(own_starter_.get()),
      ping_clock_(own_ping_clock_.get()),
      wait_clock_(own_wait_clock_.get())
{
    setObjectName("TFBoot");
    auto* layout = new QVBoxLayout(this);
    L_Header_ = Add_Header(layout);

    auto* grid = new QGridLayout;
    L_IP_ = new QLabel(this);
    grid->addWidget(L_IP_, 0, 0);
    auto* ip_row = new QHBoxLayout;
    // Each field starts at "0" and is named E_IP1 to E_IP4. The event filter sends its "." key to
    // eventFilter, and every edit relabels the address source.
    for (std::size_t i = 0; i < E_IP_.size(); ++i) {
        auto* e = new QLineEdit(QStringLiteral("0"), this);
        e->setObjectName(QStringLiteral("E_IP%1").arg(i + 1));
        e->setMaximumWidth(60);
        e->installEventFilter(this);
        E_IP_[i] = e;
        connect(e, &QLineEdit::textChanged, this, &TFBoot::Show_Address_Source);
        // A dot label goes between neighbouring fields, so four fields get three dots.
        if (i > 0) ip_row->addWidget(new QLabel(QStringLiteral("."), this));
        ip_row->addWidget(e);
    }
    L_Address_Source_ = new QLabel(this);
    L_Address_Source_->setObjectName("L_Address_Source");
    ip_row->addWidget(L_Address_Source_);
    ip_row->addStretch(1);
    grid->addLayout(ip_row, 0, 1);
    Btn_Use_Converter_ = new QPushButton(this);
    Btn_Use_Converter_->setObjectName("Btn_Use_Converter");
    Btn_Use_Converter_->setAutoDefault(false);
    // The button stays hidden until FormShow finds a converter address.
    Btn_Use_Converter_->setVisible(false);
    // The lambda reads addresses_ at click time, so it uses whatever the last FormShow or update
    // loaded.
    connect(Btn_Use_Converter_, &QPushButton::clicked, this, [this] { Show_Address(addresses_.converter); });
    auto* converter_row = new QHBoxLayout;
    converter_row->addWidget(Btn_Use_Converter_);
    converter_row->addStretch(1);
    grid->addLayout(converter_row, 1, 1);

    L_Options_ = new QLabel(this);
    grid->addWidget(L_Options_, 2, 0);
    CB_Update_Options_ = new QComboBox(this);
    CB_Update_Options_->setObjectName("CB_Update_Options");
    grid->addWidget(CB_Update_Options_, 2, 1);
    CB_Read_Back_ = new QCheckBox(this);
    CB_Read_Back_->setObjectName("CB_Read_Back");
    grid->addWidget(CB_Read_Back_, 3, 1);
    layout->addLayout(grid);

    // What the updater is doing: its running time, then how it ended.
    L_Status_ = new QLabel(this);
    L_Status_->setObjectName("L_Status");
    L_Status_->setWordWrap(true);
    L_Status_->setVisible(false);
    layout->addWidget(L_Status_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Btn_Cancel_ = new QPushButton(this);
    Btn_Cancel_->setObjectName("Btn_Cancel");
    Btn_Cancel_->setAutoDefault(false);
    Btn_Update_ = new QPushButton(this);
    Btn_Update_->setObjectName("Btn_Update");
    Btn_Update_->setAutoDefault(false);
    buttons->addWidget(Btn_Cancel_);
    buttons->addWidget(Btn_Update_);
    layout->addLayout(buttons);

    connect(Btn_Cancel_, &QPushButton::clicked, this, &TFBoot::reject);
    connect(Btn_Update_, &QPushButton::clicked, this, &TFBoot::Btn_UpdateClick);
    // Every text is set before the first showing. FormShow calls Set_Lang again once the project's
    // addresses are known.
    Set_Lang();
}

TFBoot::~TFBoot() = default;

// A null argument goes back to the dialog's own starter. A passed starter is only stored, never
// deleted, so it must outlive the dialog's use of it.
void TFBoot::Set_Process_Starter(TProcess_Starter* starter) { starter_ = starter ? starter : own_starter_.get(); }

void TFBoot::Set_Clocks(TClock* ping_clock, TClock* wait_clock)
{
    ping_clock_ = ping_clock ? ping_clock : own_ping_clock_.get();
    wait_clock_ = wait_clock ? wait_clock : own_wait_clock_.get();
}

void TFBoot::Set_Lang()
{
    setWindowTitle(ctx_.Msg(msg::kBoot_Caption));
    L_Header_->setText(ctx_.Msg(msg::kBoot_Title));
    L_IP_->setText(ctx_.Msg(msg::kBoot_IP));
    constexpr std::array<int, 4> kIP_Hints = {msg::kBoot_IP1_Hint, msg::kBoot_IP2_Hint, msg::kBoot_IP3_Hint,
                                              msg::kBoot_IP4_Hint};
    // The hints line up with the fields by position, so both arrays hold four entries.
    for (std::size_t i = 0; i < E_IP_.size(); ++i) E_IP_[i]->setToolTip(ctx_.Msg(kIP_Hints[i]));
    L_Options_->setText(ctx_.Msg(msg::kBoot_Options));
    // Refilling resets the selection to the first item. FormShow therefore restores the saved
    // option only after calling Set_Lang.
    CB_Update_Options_->clear();
    CB_Update_Options_->addItems({ctx_.Msg(msg::kBoot_Option_Both), ctx_.Msg(msg::kBoot_Option_Firmware),
                                  ctx_.Msg(msg::kBoot_Option_Configuration)});
    CB_Update_Options_->setCurrentIndex(0);
    CB_Update_Options_->setToolTip(ctx_.Msg(msg::kBoot_Options_Hint));
    CB_Read_Back_->setText(ctx_.Msg(msg::kBoot_Read_Back));
    CB_Read_Back_->setToolTip(ctx_.Msg(msg::kBoot_Read_Back_Hint));
    Btn_Cancel_->setText(ctx_.Msg(msg::kBoot_Cancel));
    Btn_Cancel_->setToolTip(ctx_.Msg(msg::kBoot_Cancel_Hint));
    Btn_Update_->setText(ctx_.Msg(msg::kBoot_Update));
    Btn_Update_->setToolTip(ctx_.Msg(msg::kBoot_Update_Hint));
    // The converter's address is a message argument here, so this text has to be rebuilt whenever
    // addresses_ changes.
    Btn_Use_Converter_->setText(Q(Message_Text(ctx_.catalog, {msg::kBoot_Use_Converter, {addresses_.converter}})));
    Btn_Use_Converter_->setToolTip(ctx_.Msg(msg::kBoot_Use_Converter_Hint));
    Show_Address_Source();
}

void TFBoot::FormShow()
{
    const auto& state = ctx_.state;
    // The address this project's converter answers at, as far as it is known.
    addresses_ = Read_Update_Addresses(state.Project_Folder);
    Set_Lang();
    // If the proposed address does not split into four parts, Show_Address returns early and the
    // fields keep their text.
    Show_Address(addresses_.Address(addresses_.Proposed_Source()));
    Btn_Use_Converter_->setVisible(!addresses_.converter.empty());
    const int option = state.Update_Option_Index;
    // A saved index outside the list is ignored, and the first item chosen by Set_Lang stays
    // selected.
    if (option >= 0 && option < CB_Update_Options_->count()) CB_Update_Options_->setCurrentIndex(option);
    CB_Read_Back_->setChecked(state.Update_Read_Back);
    // Hiding the status keeps an earlier run's result from showing when the window opens again.
    L_Status_->clear();
    L_Status_->setVisible(false);
    E_IP_[0]->setFocus();
}

void TFBoot::Show_Address(const std::string& address)
{
    const auto split = Split_IP_Text(address);
    if (!split.valid) return;
    // Each setText fires textChanged and relabels the source. Only the last call sees the complete
    // new address.
    for (std::size_t i = 0; i < E_IP_.size(); ++i) E_IP_[i]->setText(Q(split.parts[i]));
}

void TFBoot::Show_Address_Source()
{
    // Source_Of matches the joined field text. No match, as for a typed address, leaves the label
    // empty.
    const auto source = addresses_.Source_Of(Address_Text());
    L_Address_Source_->setText(source ? QStringLiteral("(%1)").arg(ctx_.Msg(Address_Source_Message(*source)))
                                      : QString());
}

void TFBoot::Show_Waiting(std::int64_t elapsed_ms)
{
    const QString text = Q(Updater_Running_Text(elapsed_ms, ctx_.catalog));
    // The callback repeats while the updater runs. Skipping an unchanged, visible text avoids a
    // relayout on every call.
    if (L_Status_->text() == text && L_Status_->isVisible()) return;
    Show_Status(text);
}

void TFBoot::Show_Status(const QString& text)
{
    L_Status_->setText(text);
    L_Status_->setVisible(true);
    // A longer text wraps onto more lines: the window grows to show them all.
    layout()->activate();
    const int needed =
        layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width()) : layout()->totalSizeHint().height();
    if (needed > height()) resize(width(), needed);
}

std::string TFBoot::Address_Text() const
{
    std::string text;
    for (std::size_t i = 0; i < E_IP_.size(); ++i) {
        if (i > 0) text += '.';
        text += U8(E_IP_[i]->text());
    }
    return text;
}

void TFBoot::Btn_UpdateClick()
{
    // Perform_Update serves window events while it pauses through the event clocks, so a second
    // click can arrive mid-run. This guard ignores it.
    if (busy_) return;
    busy_ = true;
    Btn_Update_->setEnabled(false);
    Btn_Cancel_->setEnabled(false);
    L_Status_->clear();
    L_Status_->setVisible(false);
    TUpdate_Services services{echo_factory_, *ping_clock_, *starter_, *wait_clock_,
                              [this](std::int64_t elapsed_ms) { Show_Waiting(elapsed_ms); }};
    // The request is a snapshot of the fields and choices taken at click time.
    const TUpdate_Request request{Address_Text(), CB_Update_Options_->currentIndex(), CB_Read_Back_->isChecked()};
    last_report_ = Perform_Update(ctx_.state, request, services);
    // The addresses are read again so the source label and the converter button reflect what the
    // run left in the project folder.
    addresses_ = Read_Update_Addresses(ctx_.state.Project_Folder);
    Show_Address_Source();
    Btn_Update_->setEnabled(true);
    Btn_Cancel_->setEnabled(true);
    // busy_ is cleared before any message box, so the dialog can be closed once the report is
    // shown.
    busy_ = false;

    const QString text = Q(Update_Report_Text(last_report_, ctx_.catalog));
    // A warning about the address comes first, before the message about the outcome.
    if (last_report_.address_not_kept)
        Show_Warning(this, Q(Message_Text(ctx_.catalog, *last_report_.address_not_kept)));
    switch (last_report_.outcome) {
    case Update_Outcome::Device_Not_Found: Show_Warning(this, text); break;
    case Update_Outcome::Firmware_Missing:
    case Update_Outcome::Address_Error:
    case Update_Outcome::No_Echo_Method:
    case Update_Outcome::Job_Not_Written:
    case Update_Outcome::Updater_Not_Started: Show_Error(this, text); break;
    case Update_Outcome::Updater_Ended:
    case Update_Outcome::Updater_Still_Running:
        Show_Status(text);
        // Only an ended updater with status 0 counts as success. A missing exit code becomes -1,
        // so a still-running updater or any other status gets a warning.
        if (last_report_.outcome == Update_Outcome::Updater_Ended && last_report_.exit_code.value_or(-1) == 0)
            Show_Information(this, text);
        else
            Show_Warning(this, text);
        break;
    }
}

void TFBoot::reject()
{
    // The window stays while an update runs (the echo test and the wait for
    // the updater serve events).
    if (busy_) return;
    TForm::reject();
}

// Closing the window follows the same busy_ rule as reject.
void TFBoot::closeEvent(QCloseEvent* event)
{
    if (busy_) {
        event->ignore();
        return;
    }
    TForm::closeEvent(event);
}

bool TFBoot::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is installed only on the four address fields. A "." moves focus to the next field
    // and selects its text so that typing replaces it. In the last field focus stays put, but the
    // key is still swallowed.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == QStringLiteral(".")) {
        for (std::size_t i = 0; i + 1 < E_IP_.size(); ++i) {
            if (watched == E_IP_[i]) {
                E_IP_[i + 1]->setFocus();
                E_IP_[i + 1]->selectAll();
                break;
            }
        }
        return true;  // a "." is never typed into an address field
    }
    return TForm::eventFilter(watched, event);
}

}  // namespace cfq::gui
