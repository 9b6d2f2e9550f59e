/*
 * Provides the dialog base. Execute runs FormShow, then restores the remembered window place, then
 * enters the modal loop. done stores the place before closing, and reject asks before discarding
 * changes. The helpers build the shared header row and the OK/Cancel row for subclasses.
 */
#include "gui/common/form.h"

#include "core/messages/message_numbers.h"
#include "gui/common/message_box.h"
#include "gui/common/window_place.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace cfq::gui {

TForm::TForm(TGui_Context& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
}

int TForm::Execute()
{
    FormShow();
    // Only runs when Remember_Place gave a name; the place is restored after FormShow has loaded
    // the data and before exec shows the dialog.
    if (!place_name_.empty()) Restore_Window_Place(*this, ctx_.state, place_name_, true);
    return exec();
}

void TForm::done(int result)
{
    // isVisible keeps a dialog that is not on screen from overwriting the stored place.
    if (!place_name_.empty() && isVisible()) Store_Window_Place(*this, ctx_.state, place_name_);
    QDialog::done(result);
}

void TForm::reject()
{
    // Returning without calling QDialog::reject keeps the dialog open when the user answers No.
    if (Has_Changes() && !Ask_Confirmation(this, Discard_Question())) return;
    QDialog::reject();
}

QString TForm::Discard_Question() const { return ctx_.Msg(msg::kForm_Discard_Changes); }

QLabel* TForm::Add_Header(QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    auto* code = new QLabel(QString::fromLatin1(kSoftwareCode), this);
    code->setObjectName("L_Code");
    QFont f = code->font();
    f.setPointSizeF(f.pointSizeF() * 1.8);
    f.setBold(true);
    code->setFont(f);
    auto* line = new QLabel(this);
    line->setObjectName("L_Header");
    QFont hf = line->font();
    hf.setBold(true);
    line->setFont(hf);
    row->addWidget(code);
    row->addSpacing(16);
    row->addWidget(line, 1);
    layout->addLayout(row);
    return line;
}

void TForm::Add_OK_Cancel_Row(QVBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel)
{
    auto* buttons = new QHBoxLayout;
    ok = new QPushButton(this);
    ok->setObjectName("Btn_OK");
    cancel = new QPushButton(this);
    cancel->setObjectName("Btn_Cancel");
    for (auto* b : {ok, cancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

}  // namespace cfq::gui
