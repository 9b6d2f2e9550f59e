#include "gui/common/form.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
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
    return exec();
}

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

}  // namespace cfq::gui
