/*
 * Edits the converter's communication settings kept in the ParGen file: twelve address fields in a
 * three-row grid, a gateway switch, the station name and a CAN bit rate list, in two scrolled
 * panels. FormShow reads the file, or falls back to defaults with a warning when the XML is
 * damaged. Show_Settings then fills the widgets. OK rebuilds a TParGen from the widgets with
 * Current_Settings, lets the core Controllo_Dati check it, and writes the file. An event filter
 * turns "." into a jump between address fields, and a validator lower-cases what is typed into the
 * name.
 */
#include "gui/settings/pargen_dialog.h"

#include "core/messages/error_message.h"
#include "core/messages/message_numbers.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"
#include "core/shell/xml_file.h"
#include "gui/common/message_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>

namespace cfq::gui {

namespace {

// Past this length the validator refuses any edit that makes the name longer.
constexpr int kStation_Name_Typed_Limit = 15;

// Hints of the twelve address fields, in field order.
constexpr std::array<int, kParGen_Address_Fields> kAddress_Hints = {
    msg::kParGen_IP1_Hint, msg::kParGen_IP2_Hint, msg::kParGen_IP3_Hint, msg::kParGen_IP4_Hint,
    msg::kParGen_SM1_Hint, msg::kParGen_SM2_Hint, msg::kParGen_SM3_Hint, msg::kParGen_SM4_Hint,
    msg::kParGen_GW1_Hint, msg::kParGen_GW2_Hint, msg::kParGen_GW3_Hint, msg::kParGen_GW4_Hint};

}  // namespace

// Typed characters become lower case and typing stops at 15 characters. A
// longer name read from the file is shown and kept as it is: only edits that
// make the text longer than the limit are refused.
class TStation_Name_Validator : public QValidator {
public:
    // Parented to the line edit, the validator is deleted with it. Its textChanged connection is
    // made before the dialog's own.
    explicit TStation_Name_Validator(QLineEdit* edit) : QValidator(edit)
    {
        // The line edit validates its text after the change; the text before
        // it is the last one it showed.
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { shown_ = text; });
    }

    // Show_Settings turns checking off while it loads a stored name, so a name from the file with
    // capitals or over 15 characters appears unchanged.
    void Set_Active(bool active) { active_ = active; }

    State validate(QString& input, int& pos) const override
    {
        if (!active_) return Acceptable;
        const QString& old = shown_;
        // The typed part is what lies between the unchanged start and end.
        qsizetype prefix = 0;
        while (prefix < input.size() && prefix < old.size() && input[prefix] == old[prefix]) ++prefix;
        // The bound keeps the suffix from overlapping the prefix. For "plcA1" the suffix stops at
        // 1 ("1"). For the old text "aa" and the input "aaa", the prefix is 2 and the suffix 0, so
        // the typed part is a single "a", not counted twice.
        qsizetype suffix = 0;
        while (suffix < input.size() - prefix && suffix < old.size() - prefix &&
               input[input.size() - 1 - suffix] == old[old.size() - 1 - suffix])
            ++suffix;
        const QString typed = input.mid(prefix, input.size() - prefix - suffix);
        const QString lower = typed.toLower();
        if (lower != typed) {
            // Only the typed part is lowered, and the cursor goes right after it: "plcA1" becomes
            // "plca1" with pos 4.
            input = input.left(prefix) + lower + input.right(suffix);
            pos = static_cast<int>(prefix + lower.size());
        }
        // A text is refused only when it is both over 15 characters and longer than the shown one.
        // For a stored 18-character name, deleting a character (17) passes but typing one (19)
        // does not. Lower-casing alone keeps the length and passes.
        if (input.size() > kStation_Name_Typed_Limit && input.size() > old.size()) return Invalid;
        return Acceptable;
    }

private:
    // The last text the edit showed, which validate compares each new input with.
    QString shown_;
    bool active_ = true;
};

TFParGen::TFParGen(TGui_Context& ctx, QWidget* parent) : TForm(ctx, parent)
{
    setObjectName("FParGen");
    auto* layout = new QVBoxLayout(this);
    L_Header_ = Add_Header(layout);

    // The two titled panels, scrolled together (the wheel scrolls them).
    auto* panels = new QWidget;
    auto* panels_layout = new QVBoxLayout(panels);
    panels_layout->setContentsMargins(0, 0, 0, 0);

    CP_PROFINET_ = new QGroupBox(panels);
    CP_PROFINET_->setObjectName("CP_PROFINET");
    // Column 0 holds the row labels, and columns 1 to 4 hold the four bytes of each address.
    auto* grid = new QGridLayout(CP_PROFINET_);
    L_IP_ = new QLabel(CP_PROFINET_);
    L_SM_ = new QLabel(CP_PROFINET_);
    CB_Gateway_ = new QCheckBox(CP_PROFINET_);
    CB_Gateway_->setObjectName("CB_Gateway");
    grid->addWidget(L_IP_, 0, 0);
    grid->addWidget(L_SM_, 1, 0);
    grid->addWidget(CB_Gateway_, 2, 0);
    static constexpr const char* kNames[kParGen_Address_Fields] = {
        "E_PROFINET_Master_IP1",  "E_PROFINET_Master_IP2",  "E_PROFINET_Master_IP3",  "E_PROFINET_Master_IP4",
        "E_PROFINET_Master_SM1",  "E_PROFINET_Master_SM2",  "E_PROFINET_Master_SM3",  "E_PROFINET_Master_SM4",
        "E_PROFINET_Master_GAT1", "E_PROFINET_Master_GAT2", "E_PROFINET_Master_GAT3", "E_PROFINET_Master_GAT4"};
    for (int f = 0; f < kParGen_Address_Fields; ++f) {
        auto* e = new QLineEdit(CP_PROFINET_);
        e->setObjectName(kNames[f]);
        e->setMaximumWidth(60);
        // The dialog sees this field's key presses first, so a "." can be turned into a field
        // jump.
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this, [this] { Set_Changed(); });
        // Field f goes to row f / 4, column 1 + f % 4. Field 5, the second mask byte, lands at row
        // 1, column 2.
        grid->addWidget(e, f / 4, 1 + f % 4);
        address_[static_cast<std::size_t>(f)] = e;
    }
    L_Name_ = new QLabel(CP_PROFINET_);
    E_Name_ = new QLineEdit(CP_PROFINET_);
    E_Name_->setObjectName("E_PROFINET_Master_NAME_STA");
    name_validator_ = new TStation_Name_Validator(E_Name_);
    E_Name_->setValidator(name_validator_);
    connect(E_Name_, &QLineEdit::textChanged, this, [this] { Set_Changed(); });
    grid->addWidget(L_Name_, 3, 0);
    grid->addWidget(E_Name_, 3, 1, 1, 4);
    // clicked, not toggled: setChecked in Show_Settings emits no clicked, so loading never marks a
    // change.
    connect(CB_Gateway_, &QCheckBox::clicked, this, [this] { Set_Changed(); });

    CP_CAN_ = new QGroupBox(panels);
    CP_CAN_->setObjectName("CP_CAN");
    auto* can_row = new QHBoxLayout(CP_CAN_);
    L_Baudrate_ = new QLabel(CP_CAN_);
    CB_CAN_Baudrate_ = new QComboBox(CP_CAN_);
    CB_CAN_Baudrate_->setObjectName("CB_CAN_Baudrate");
    CB_CAN_Baudrate_->setEditable(false);
    for (const char* item : kCAN_Baudrate_Items) CB_CAN_Baudrate_->addItem(QString::fromLatin1(item));
    connect(CB_CAN_Baudrate_, &QComboBox::currentIndexChanged, this, [this] { Set_Changed(); });
    can_row->addWidget(L_Baudrate_);
    can_row->addWidget(CB_CAN_Baudrate_, 1);

    panels_layout->addWidget(CP_PROFINET_);
    panels_layout->addWidget(CP_CAN_);
    panels_layout->addStretch(1);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(panels);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(scroll, 1);

    Add_OK_Cancel_Row(layout, Btn_OK_, Btn_Cancel_);
    connect(Btn_OK_, &QPushButton::clicked, this, &TFParGen::Btn_OKClick);
    connect(Btn_Cancel_, &QPushButton::clicked, this, &TFParGen::Btn_CancelClick);

    // The texts are set before the width is measured, because their lengths shape the size hints.
    Set_Lang();
    // Resizable in height only.
    const int width = std::max(sizeHint().width(), panels->sizeHint().width() + 2 * layout->contentsMargins().left());
    // The width is the larger of the dialog's hint and the panels' hint plus the left margin
    // counted on both sides, so the panels fit with the horizontal bar turned off.
    setFixedWidth(width);
}

void TFParGen::Set_Lang()
{
    setWindowTitle(ctx_.Msg(msg::kParGen_Caption));
    L_Header_->setText(ctx_.Msg(msg::kParGen_Title));
    CP_PROFINET_->setTitle(QStringLiteral("1. ") + ctx_.Msg(msg::kParGen_PROFINET_Panel));
    CP_CAN_->setTitle(QStringLiteral("2. ") + ctx_.Msg(msg::kParGen_CAN_Panel));
    L_IP_->setText(ctx_.Msg(msg::kParGen_IP));
    L_SM_->setText(ctx_.Msg(msg::kParGen_SM));
    CB_Gateway_->setText(ctx_.Msg(msg::kParGen_Gateway));
    CB_Gateway_->setToolTip(ctx_.Msg(msg::kParGen_Gateway_Enable_Hint));
    for (std::size_t f = 0; f < address_.size(); ++f) address_[f]->setToolTip(ctx_.Msg(kAddress_Hints[f]));
    L_Name_->setText(ctx_.Msg(msg::kParGen_Name));
    E_Name_->setToolTip(ctx_.Msg(msg::kParGen_Name_Hint));
    L_Baudrate_->setText(ctx_.Msg(msg::kParGen_Baudrate));
    CB_CAN_Baudrate_->setToolTip(ctx_.Msg(msg::kParGen_Baudrate_Hint));
    Btn_OK_->setText(ctx_.Msg(msg::kParGen_OK));
    Btn_OK_->setToolTip(ctx_.Msg(msg::kParGen_OK_Hint));
    Btn_Cancel_->setText(ctx_.Msg(msg::kParGen_Cancel));
    Btn_Cancel_->setToolTip(ctx_.Msg(msg::kParGen_Cancel_Hint));
}

void TFParGen::Show_Settings(const TParGen& settings)
{
    for (std::size_t f = 0; f < address_.size(); ++f) address_[f]->setText(Q(settings.Address[f]));
    CB_Gateway_->setChecked(settings.Gateway_Enabled);
    name_validator_->Set_Active(false);
    E_Name_->setText(Q(settings.Station_Name));
    name_validator_->Set_Active(true);
    const int index = settings.Baudrate_Index;
    // A negative stored index, or one at or past the item count, shows no selection (-1).
    // Current_Settings then reads -1 back.
    CB_CAN_Baudrate_->setCurrentIndex(index >= 0 && index < CB_CAN_Baudrate_->count() ? index : -1);
}

void TFParGen::FormShow()
{
    TParGen settings;
    try {
        settings = Read_ParGen_File(ctx_.state.Files.ParGen_File);
    } catch (const Xml_Error& e) {
        // The fields start from the defaults; Cancel leaves the file as it is,
        // OK keeps it as <name>.bak before replacing it.
        const auto& file = ctx_.state.Files.ParGen_File;
        // The byte offset is added only when the parser could read the file.
        const std::string what = e.unreadable()
                                     ? e.parser_message()
                                     : e.parser_message() + " (at offset " + std::to_string(e.offset()) + ")";
        Show_Warning(this,
                     Q(Message_Text(ctx_.catalog, {msg::kParGen_File_Damaged,
                                                   {Utf8_From_Path(file), what, Utf8_From_Path(Backup_Path(file))}})));
        settings = TParGen{};
    }
    Show_Settings(settings);
    address_[0]->setFocus();
    // This is cleared after Show_Settings, whose setText and setCurrentIndex calls fire the
    // signals that set the flag.
    Is_Change_ = false;
}

TParGen TFParGen::Current_Settings() const
{
    TParGen settings;
    for (std::size_t f = 0; f < address_.size(); ++f) settings.Address[f] = U8(address_[f]->text());
    settings.Gateway_Enabled = CB_Gateway_->isChecked();
    settings.Station_Name = U8(E_Name_->text());
    settings.Baudrate_Index = CB_CAN_Baudrate_->currentIndex();
    return settings;
}

bool TFParGen::Controllo_Dati()
{
    const TParGen_Check check = cfq::Controllo_Dati(Current_Settings());
    if (check.ok) return true;
    Show_Error(this, ctx_.Msg(check.message));
    // check.field indexes address_ directly, so on failure the core must name a field from 0 to
    // 11.
    address_[static_cast<std::size_t>(check.field)]->setFocus();
    return false;
}

void TFParGen::Btn_OKClick()
{
    if (!Controllo_Dati()) return;
    try {
        // The keep step must see the old file before Write_ParGen_File replaces it.
        Keep_Damaged_Xml(ctx_.state.Files.ParGen_File);
        Write_ParGen_File(ctx_.state.Files.ParGen_File, Current_Settings());
    } catch (const File_Write_Error& e) {
        // The dialog stays open with the entered values, so OK can be tried again.
        Show_Error(this, Q(Error_Message(ctx_.catalog, e)));
        return;
    }
    accept();
}

void TFParGen::Btn_CancelClick() { reject(); }

QString TFParGen::Discard_Question() const { return ctx_.Msg(msg::kParGen_Exit_Unsaved); }

bool TFParGen::eventFilter(QObject* watched, QEvent* event)
{
    // Only a key press whose text is exactly "." is caught here. Other keys and other watched
    // objects go to TForm.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == QLatin1String(".")) {
        // "." moves to the next address field and is never entered.
        for (std::size_t f = 0; f < address_.size(); ++f) {
            if (address_[f] != watched) continue;
            // In the last field (the fourth gateway byte) the dot is still swallowed, and focus
            // stays put.
            if (f + 1 < address_.size()) address_[f + 1]->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return TForm::eventFilter(watched, event);
}

}  // namespace cfq::gui
