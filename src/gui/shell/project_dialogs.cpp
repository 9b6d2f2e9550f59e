/*
 * Two project dialogs built on TForm. One asks for a name, creates the project on the shared
 * state, and stays open with the reason when that fails. The other lists the existing projects,
 * preselects one, and keeps the chosen name in Name_Conf_ for the caller to read after acceptance.
 * Both take their texts from the message catalog in Set_Lang, which their constructors also call.
 */
#include "gui/shell/project_dialogs.h"

#include "core/messages/error_message.h"
#include "core/messages/message_numbers.h"
#include "core/shell/paths.h"
#include "core/shell/projects.h"
#include "gui/common/message_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace cfq::gui {

namespace {

// The stretch pushes OK and Cancel against the right edge.
QHBoxLayout* Button_Row(QPushButton* ok, QPushButton* cancel)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

}  // namespace

TFNew_Project::TFNew_Project(TGui_Context& ctx, QWidget* parent) : TForm(ctx, parent)
{
    setObjectName("TFNew_Project");
    auto* layout = new QVBoxLayout(this);
    L_Header_ = Add_Header(layout);
    L_Name_ = new QLabel(this);
    E_Name_ = new QLineEdit(this);
    E_Name_->setObjectName("E_Name");
    Btn_OK_ = new QPushButton(this);
    Btn_OK_->setObjectName("Btn_OK");
    Btn_Cancel_ = new QPushButton(this);
    Btn_Cancel_->setObjectName("Btn_Cancel");
    Btn_OK_->setDefault(true);  // Enter in the name field acts as OK (once)
    layout->addWidget(L_Name_);
    layout->addWidget(E_Name_);
    layout->addLayout(Button_Row(Btn_OK_, Btn_Cancel_));
    connect(Btn_OK_, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    connect(Btn_Cancel_, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(420);
    Set_Lang();
}

void TFNew_Project::Set_Lang()
{
    setWindowTitle(ctx_.Msg(msg::kNew_Caption));
    L_Header_->setText(ctx_.Msg(msg::kNew_Title));
    L_Name_->setText(ctx_.Msg(msg::kNew_Name));
    Btn_OK_->setText(ctx_.Msg(msg::kNew_OK));
    Btn_Cancel_->setText(ctx_.Msg(msg::kNew_Cancel));
    E_Name_->setToolTip(ctx_.Msg(msg::kNew_Name_Hint));
    Btn_OK_->setToolTip(ctx_.Msg(msg::kNew_OK_Hint));
    Btn_Cancel_->setToolTip(ctx_.Msg(msg::kNew_Cancel_Hint));
}

// The name is cleared on every opening, so a name typed earlier is never reused.
void TFNew_Project::FormShow()
{
    E_Name_->clear();
    E_Name_->setFocus();
}

// A non-zero result is a message number; the dialog shows it and stays open, and only success
// accepts it.
void TFNew_Project::Btn_OKClick()
{
    const int message = Create_New_Project(ctx_.state, U8(E_Name_->text()));
    if (message != 0) {
        // The folder message names the folder of the configurations; a name
        // that is not valid says which rule it breaks.
        QString text = Q(Message_Text(ctx_.catalog, {message, {Utf8_From_Path(ctx_.state.Projects_Folder)}}));
        if (message == msg::kNew_Name_Not_Valid)
            if (const auto problem = Project_Name_Problem(U8(E_Name_->text())))
                text += "\n" + Q(Message_Text(ctx_.catalog, *problem));
        Show_Error(this, text);
        return;
    }
    accept();
}

TFOpenConf::TFOpenConf(TGui_Context& ctx, QWidget* parent) : TForm(ctx, parent)
{
    setObjectName("TFOpenConf");
    auto* layout = new QVBoxLayout(this);
    L_Header_ = Add_Header(layout);
    L_List_ = new QLabel(this);
    LB_Projects_ = new QListWidget(this);
    LB_Projects_->setObjectName("LB_Projects");
    LB_Projects_->setSelectionMode(QAbstractItemView::SingleSelection);
    Btn_OK_ = new QPushButton(this);
    Btn_OK_->setObjectName("Btn_OK");
    Btn_Cancel_ = new QPushButton(this);
    Btn_Cancel_->setObjectName("Btn_Cancel");
    Btn_OK_->setDefault(true);
    layout->addWidget(L_List_);
    layout->addWidget(LB_Projects_, 1);
    layout->addLayout(Button_Row(Btn_OK_, Btn_Cancel_));
    // A row of -1, as when the list is emptied, leaves Name_Conf_ unchanged.
    connect(LB_Projects_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) Name_Conf_ = U8(LB_Projects_->item(row)->text());
    });
    // The click that starts a double-click has already changed the current row, so Name_Conf_
    // names the item being accepted.
    connect(LB_Projects_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(Btn_OK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel_, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 360);
    Set_Lang();
}

void TFOpenConf::Set_Lang()
{
    setWindowTitle(ctx_.Msg(msg::kOpen_Caption));
    L_Header_->setText(ctx_.Msg(msg::kOpen_Title));
    L_List_->setText(ctx_.Msg(msg::kOpen_List));
    Btn_OK_->setText(ctx_.Msg(msg::kOpen_OK));
    Btn_Cancel_->setText(ctx_.Msg(msg::kOpen_Cancel));
    LB_Projects_->setToolTip(ctx_.Msg(msg::kOpen_List_Hint));
    Btn_OK_->setToolTip(ctx_.Msg(msg::kOpen_OK_Hint));
    Btn_Cancel_->setToolTip(ctx_.Msg(msg::kOpen_Cancel_Hint));
}

void TFOpenConf::FormShow()
{
    const auto entries = List_Projects(ctx_.state);
    // Signals stay blocked until the function returns, so clearing, filling and selecting do not
    // go through the row-change handler; Name_Conf_ is set directly below instead.
    const QSignalBlocker block(LB_Projects_);
    LB_Projects_->clear();
    for (const auto& e : entries) LB_Projects_->addItem(Q(e));
    const int selected = Initial_Project_Selection(entries, Current_Project_Entry(ctx_.state));
    // A negative selection means no entry is chosen, so Name_Conf_ is cleared rather than keeping
    // a name from an earlier opening.
    if (selected >= 0) {
        LB_Projects_->setCurrentRow(selected);
        Name_Conf_ = entries[static_cast<std::size_t>(selected)];
    } else {
        Name_Conf_.clear();
    }
    LB_Projects_->setFocus();
}

}  // namespace cfq::gui
