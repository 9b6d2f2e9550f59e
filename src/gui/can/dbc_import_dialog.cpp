/*
 * Builds the dialog that lists each message of a CAN database with a tick box, and collects the
 * import choices: the direction, the first process-image position and the signals option. The
 * constructor adds one row per entry of database_.messages, in file order, so row i always stands
 * for messages[i]; Select All, Set_Lang and Picked_Messages all rely on that match. Messages that
 * DBC_Not_For_Converter rejects lose their tick box and get the reason in the note column.
 * Direction_Changed bounds the start spin box by the chosen frame table and runs again each time
 * the send button toggles.
 */
#include "gui/can/dbc_import_dialog.h"

#include "core/can/can_dbc_rows.h"
#include "core/can/can_frame_desc.h"
#include "core/messages/error_message.h"
#include "core/messages/message_numbers.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace cfq::gui {

namespace {

// Pads the hex identifier to 8 digits for an extended message and 3 otherwise, and upper-cases
// only the digits; id 26 gives 0x01A standard and 0x0000001A (29) extended.
QString Identifier_Text(const TDBC_Message& message)
{
    const QString hex = QStringLiteral("0x") +
                        QStringLiteral("%1").arg(message.id, message.extended ? 8 : 3, 16, QLatin1Char('0')).toUpper();
    return message.extended ? hex + QStringLiteral(" (29)") : hex;
}

}  // namespace

TFCAN_DBC_Import::TFCAN_DBC_Import(TGui_Context& ctx, const TDBC_File& database, bool to_send, int start,
                                   QWidget* parent)
    : TForm(ctx, parent), database_(database)
{
    setObjectName("FCAN_DBC_Import");
    auto* layout = new QVBoxLayout(this);
    title_ = Add_Header(layout);

    messages_ = new QTreeWidget(this);
    messages_->setObjectName("TV_Messages");
    messages_->setRootIsDecorated(false);
    messages_->setColumnCount(6);
    messages_->setUniformRowHeights(true);
    QList<QTreeWidgetItem*> items;
    for (const auto& message : database_.messages) {
        // Gives five texts for six columns, so the note column starts empty and Set_Lang fills it;
        // a missing or non-positive cycle time leaves its cell blank.
        auto* item = new QTreeWidgetItem(
            QStringList{Q(message.name), Identifier_Text(message), QString::number(message.dlc), Q(message.transmitter),
                        message.cycle_time.value_or(0) > 0 ? QString::number(*message.cycle_time) : QString()});
        // The check state is set first, so even a rejected row keeps an unticked box; clearing
        // ItemIsUserCheckable only stops the user from changing it.
        item->setCheckState(0, Qt::Unchecked);
        // A message the converter cannot take stays unticked, with the reason.
        if (DBC_Not_For_Converter(message)) item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        items.append(item);
    }
    messages_->addTopLevelItems(items);
    layout->addWidget(messages_, 1);
    warnings_ = new QLabel(this);
    warnings_->setObjectName("L_Warnings");
    warnings_->setWordWrap(true);
    // The label is hidden when the reader reported nothing; its text comes from Set_Lang.
    warnings_->setVisible(!database_.warnings.empty());
    layout->addWidget(warnings_);

    select_all_ = new QPushButton(this);
    select_all_->setObjectName("Btn_SelectAll");
    select_all_->setAutoDefault(false);
    // Only ticks boxes and never unticks them, skipping rejected messages by the same
    // row-to-message index.
    connect(select_all_, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < messages_->topLevelItemCount(); ++i)
            if (!DBC_Not_For_Converter(database_.messages[static_cast<std::size_t>(i)]))
                messages_->topLevelItem(i)->setCheckState(0, Qt::Checked);
    });
    auto* select_row = new QHBoxLayout;
    select_row->addWidget(select_all_);
    select_row->addStretch(1);
    layout->addLayout(select_row);

    auto* form = new QFormLayout;
    direction_ = new QLabel(this);
    to_receive_ = new QRadioButton(this);
    to_receive_->setObjectName("RB_Receive");
    to_send_ = new QRadioButton(this);
    to_send_->setObjectName("RB_Send");
    (to_send ? to_send_ : to_receive_)->setChecked(true);
    auto* directions = new QVBoxLayout;
    directions->addWidget(to_receive_);
    directions->addWidget(to_send_);
    form->addRow(direction_, directions);
    start_label_ = new QLabel(this);
    start_ = new QSpinBox(this);
    start_->setObjectName("SE_Start");
    // Leaves room for six digits plus the arrows.
    start_->setMinimumWidth(start_->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 40);
    start_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    form->addRow(start_label_, start_);
    from_signals_ = new QCheckBox(this);
    from_signals_->setObjectName("CB_FromSignals");
    from_signals_->setChecked(true);
    form->addRow(QString(), from_signals_);
    layout->addLayout(form);

    Add_OK_Cancel_Row(layout, ok_, cancel_);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(to_send_, &QRadioButton::toggled, this, &TFCAN_DBC_Import::Direction_Changed);

    // The range must come before setValue, because QSpinBox clamps to its range; with the default
    // 0..99, a start of 200 would become 99.
    Direction_Changed();
    start_->setValue(start);
    // Runs after the rows exist so the note texts are in place before the columns are sized to
    // their contents.
    Set_Lang();
    for (int c = 0; c < messages_->columnCount(); ++c) messages_->resizeColumnToContents(c);
    resize(700, 520);
}

void TFCAN_DBC_Import::Set_Lang()
{
    setWindowTitle(ctx_.Msg(msg::kDBC_Title));
    title_->setText(ctx_.Msg(msg::kDBC_Title));
    messages_->setHeaderLabels({ctx_.Msg(msg::kDBC_Col_Message), ctx_.Msg(msg::kDBC_Col_Identifier),
                                ctx_.Msg(msg::kDBC_Col_Length), ctx_.Msg(msg::kDBC_Col_Transmitter),
                                ctx_.Msg(msg::kDBC_Col_Cycle_Time), ctx_.Msg(msg::kDBC_Col_Note)});
    for (int i = 0; i < messages_->topLevelItemCount(); ++i)
        if (const auto why = DBC_Not_For_Converter(database_.messages[static_cast<std::size_t>(i)]))
            messages_->topLevelItem(i)->setText(5, QString::fromStdString(Message_Text(ctx_.catalog, *why)));
    QStringList warnings;
    for (const auto& warning : database_.warnings)
        warnings.append(QString::fromStdString(Message_Text(ctx_.catalog, warning.text)));
    warnings_->setText(warnings.join(QLatin1Char('\n')));
    select_all_->setText(ctx_.Msg(msg::kDBC_Select_All));
    direction_->setText(ctx_.Msg(msg::kDBC_Direction));
    to_receive_->setText(ctx_.Msg(msg::kDBC_To_Receive));
    to_send_->setText(ctx_.Msg(msg::kDBC_To_Send));
    start_label_->setText(ctx_.Msg(msg::kDBC_Start));
    from_signals_->setText(ctx_.Msg(msg::kDBC_From_Signals));
    ok_->setText(ctx_.Msg(msg::kRec_OK));
    cancel_->setText(ctx_.Msg(msg::kRec_Cancel));
}

// Allows positions 0 to max_byte - 1 of the chosen table; for a max_byte of 64 that is 0..63, and
// a switch can clamp the current start.
void TFCAN_DBC_Import::Direction_Changed()
{
    const auto& desc = To_Send() ? Transmit_CAN_Desc() : Receive_CAN_Desc();
    start_->setRange(0, desc.max_byte - 1);
}

// A row counts only if it is ticked and its message is accepted; the pointers point into
// database_, so they stay valid only as long as it does.
std::vector<const TDBC_Message*> TFCAN_DBC_Import::Picked_Messages() const
{
    std::vector<const TDBC_Message*> picked;
    for (int i = 0; i < messages_->topLevelItemCount(); ++i)
        if (messages_->topLevelItem(i)->checkState(0) == Qt::Checked &&
            !DBC_Not_For_Converter(database_.messages[static_cast<std::size_t>(i)]))
            picked.push_back(&database_.messages[static_cast<std::size_t>(i)]);
    return picked;
}

bool TFCAN_DBC_Import::To_Send() const { return to_send_->isChecked(); }

int TFCAN_DBC_Import::Start() const { return start_->value(); }

bool TFCAN_DBC_Import::From_Signals() const { return from_signals_->isChecked(); }

}  // namespace cfq::gui
