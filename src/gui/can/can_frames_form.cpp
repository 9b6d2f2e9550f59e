#include "gui/can/can_frames_form.h"

#include "core/shell/atomic_file.h"
#include "gui/common/message_box.h"
#include "gui/common/table_view.h"

#include <QAbstractItemDelegate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace cfq::gui {

namespace {

struct Button_Def {
    TCAN_Button id;
    const char* name;
};

constexpr Button_Def kButtons[kCAN_Button_Count] = {
    {TCAN_Button::OK, "Btn_OK"},
    {TCAN_Button::Cancel, "Btn_Cancel"},
    {TCAN_Button::Delete_Row, "Btn_DelRow"},
    {TCAN_Button::Insert_Row, "Btn_InsRow"},
    {TCAN_Button::Copy_Row, "Btn_CopyRow"},
    {TCAN_Button::Paste_Row, "Btn_PasteRow"},
};

}  // namespace

TFCAN_Frames::TFCAN_Frames(TGui_Context& ctx, const TCAN_Frames_Desc& desc, std::filesystem::path TProject_Files::*file,
                           QWidget* parent)
    : TForm(ctx, parent), frames_(desc), file_(file)
{
    auto* layout = new QVBoxLayout(this);
    title_ = Add_Header(layout);

    table_ = new TTable_View(ctx_, frames_.Table(), this);
    table_->setObjectName(desc.table_name);
    layout->addWidget(table_, 1);

    auto* row = new QHBoxLayout;
    for (const auto& def : kButtons) {
        auto* button = new QPushButton(this);
        button->setObjectName(def.name);
        button->setAutoDefault(false);
        buttons_[static_cast<std::size_t>(def.id)] = button;
    }
    for (const auto b :
         {TCAN_Button::Delete_Row, TCAN_Button::Insert_Row, TCAN_Button::Copy_Row, TCAN_Button::Paste_Row})
        row->addWidget(Button(b));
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

    resize(desc.client_width, desc.client_height);
    Set_Lang();
}

void TFCAN_Frames::Set_Lang()
{
    const auto& desc = frames_.Desc();
    setWindowTitle(ctx_.Msg(desc.caption_msg));
    title_->setText(ctx_.Msg(desc.title_msg));
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setText(ctx_.Msg(desc.button_msgs[i]));
        buttons_[i]->setToolTip(ctx_.Msg(desc.button_hint_msgs[i]));
    }
    frames_.Apply_Texts(ctx_.catalog);
    emit table_->model()->headerDataChanged(Qt::Horizontal, 0, frames_.Table().Col_Count() - 1);
}

std::filesystem::path TFCAN_Frames::File() const { return ctx_.state.Files.*file_; }

void TFCAN_Frames::FormShow()
{
    const auto file = File();
    const auto result = frames_.Load_File(file);
    frames_.Apply_Texts(ctx_.catalog);
    table_->Reload();
    table_->Set_Current_Cell(1, 1);
    table_->scrollToTop();
    do_copy_ = false;
    table_->setFocus();

    switch (result.status) {
    case TCAN_Load_Result::TStatus::Unreadable: Show_Error(this, Q(result.error)); break;
    case TCAN_Load_Result::TStatus::Truncated:
        Show_Warning(this, Q(frames_.Too_Many_Rows_Message(ctx_.catalog, file)));
        break;
    case TCAN_Load_Result::TStatus::No_File:
    case TCAN_Load_Result::TStatus::Loaded: break;
    }
}

void TFCAN_Frames::Btn_OKClick()
{
    table_->Commit_Edit();
    const auto check = frames_.Controllo_dati(ctx_.catalog);
    if (!check.ok) {
        table_->Set_Current_Cell(check.row, check.col);
        Show_Error(this, Q(check.message));
        return;
    }
    const auto file = File();
    if (frames_.Replaces_Unreadable_File() &&
        !Ask_Confirmation(this, Q(frames_.Replace_Unreadable_Message(ctx_.catalog, file))))
        return;
    try {
        frames_.Save_File(file);
    } catch (const File_Write_Error& e) {
        Show_Error(this, Q(e.what()));
        return;
    }
    accept();
}

void TFCAN_Frames::Btn_CancelClick() { reject(); }

void TFCAN_Frames::Btn_DelRowClick()
{
    table_->Commit_Edit();
    const int row = table_->Current_Row();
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
    do_copy_ = true;
}

void TFCAN_Frames::Btn_PasteRowClick()
{
    table_->Commit_Edit();
    table_->Paste_Row(table_->Current_Row(), do_copy_);
}

}  // namespace cfq::gui
