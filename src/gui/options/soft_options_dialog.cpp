/*
 * Runs the options dialog with three tabs: a paged grid of language slots, the internet and
 * update-check settings with a manual check, and two table-behaviour settings. FormShow copies
 * ctx_.state into the widgets and rebuilds the language pages. A language click loads that
 * language into the message catalog at once, but keeps it in language_in_use_ until Btn_OKClick
 * writes it and the check boxes back to ctx_.state. Set_Lang redoes every text from the catalog,
 * including the page line and the last update result, so it can run again after each language
 * switch.
 */
#include "gui/options/soft_options_dialog.h"

#include "core/language/language_file.h"
#include "core/messages/echo_value.h"
#include "core/messages/message_numbers.h"
#include "core/options/software_options.h"
#include "core/shell/paths.h"
#include "core/shell/text_rules.h"
#include "gui/common/message_box.h"
#include "gui/options/version_service.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace cfq::gui {

TFSoftOptions::TFSoftOptions(TGui_Context& ctx, QWidget* parent)
    : TForm(ctx, parent), version_check_([this] { return Check_Version(ctx_.hosts.version_service); })
{
    setObjectName("TFSoftOptions");
    auto* layout = new QVBoxLayout(this);
    L_Header_ = Add_Header(layout);
    Tabs_ = new QTabWidget(this);
    Tabs_->setObjectName("PC_Options");
    layout->addWidget(Tabs_, 1);

    // Language tab.
    Tab_Language_ = new QWidget(Tabs_);
    auto* lang = new QVBoxLayout(Tab_Language_);
    L_Sel_Lang_ = new QLabel(Tab_Language_);
    L_Sel_Lang_->setObjectName("L_Sel_Lang");
    lang->addWidget(L_Sel_Lang_);
    auto* slots_grid = new QGridLayout;
    // The grid is three slots wide, and each slot takes two grid rows: the flag above the name.
    // For example, k = 4 gives row 1, col 1, so the picture goes in grid row 2 and the name in
    // grid row 3.
    for (int k = 0; k < TLanguage_Pages::kSlots; ++k) {
        auto* picture = new QToolButton(Tab_Language_);
        picture->setObjectName(QStringLiteral("Img_Lang%1").arg(k + 1));
        picture->setAutoRaise(true);
        picture->setIconSize(QSize(48, 32));
        picture->setCursor(Qt::PointingHandCursor);
        auto* name = new QToolButton(Tab_Language_);
        name->setObjectName(QStringLiteral("L_Lang%1").arg(k + 1));
        name->setAutoRaise(true);
        name->setToolButtonStyle(Qt::ToolButtonTextOnly);
        name->setCursor(Qt::PointingHandCursor);
        // Both buttons pass the slot position, not a language. Slot_Click asks pages_ which
        // language sits there at click time, so paging needs no reconnecting.
        connect(picture, &QToolButton::clicked, this, [this, k] { Slot_Click(k); });
        connect(name, &QToolButton::clicked, this, [this, k] { Slot_Click(k); });
        slot_pictures_[static_cast<std::size_t>(k)] = picture;
        slot_names_[static_cast<std::size_t>(k)] = name;
        const int row = k / 3, col = k % 3;
        slots_grid->addWidget(picture, row * 2, col, Qt::AlignHCenter);
        slots_grid->addWidget(name, row * 2 + 1, col, Qt::AlignHCenter);
    }
    lang->addLayout(slots_grid);
    lang->addStretch(1);
    auto* paging = new QHBoxLayout;
    Btn_Previous_ = new QPushButton(Tab_Language_);
    Btn_Previous_->setObjectName("Btn_Previous");
    // With auto-default off, these buttons do not become the dialog default when they take focus.
    Btn_Previous_->setAutoDefault(false);
    L_Page_ = new QLabel(Tab_Language_);
    L_Page_->setObjectName("L_Page");
    L_Page_->setAlignment(Qt::AlignCenter);
    Btn_Next_ = new QPushButton(Tab_Language_);
    Btn_Next_->setObjectName("Btn_Next");
    Btn_Next_->setAutoDefault(false);
    paging->addWidget(Btn_Previous_);
    paging->addWidget(L_Page_, 1);
    paging->addWidget(Btn_Next_);
    lang->addLayout(paging);
    Tabs_->addTab(Tab_Language_, QString());

    // Connection tab.
    Tab_Connection_ = new QWidget(Tabs_);
    auto* conn = new QVBoxLayout(Tab_Connection_);
    CB_Enable_Internet_ = new QCheckBox(Tab_Connection_);
    CB_Enable_Internet_->setObjectName("CB_Enable_Internet");
    CB_Check_Update_ = new QCheckBox(Tab_Connection_);
    CB_Check_Update_->setObjectName("CB_Check_Update");
    Btn_Check_Update_ = new QPushButton(Tab_Connection_);
    Btn_Check_Update_->setObjectName("Btn_Check_Update");
    Btn_Check_Update_->setAutoDefault(false);
    L_Update_Result_ = new QLabel(Tab_Connection_);
    L_Update_Result_->setObjectName("L_Update_Result");
    // The result text is built as HTML (a link or an escaped message), so the label is rich text
    // and opens the link in the system browser.
    L_Update_Result_->setOpenExternalLinks(true);
    L_Update_Result_->setTextFormat(Qt::RichText);
    conn->addWidget(CB_Enable_Internet_);
    conn->addWidget(CB_Check_Update_);
    conn->addWidget(Btn_Check_Update_, 0, Qt::AlignLeft);
    conn->addWidget(L_Update_Result_);
    conn->addStretch(1);
    Tabs_->addTab(Tab_Connection_, QString());

    // Software settings tab.
    Tab_Software_ = new QWidget(Tabs_);
    auto* soft = new QVBoxLayout(Tab_Software_);
    CB_Jump_Field_Tables_ = new QCheckBox(Tab_Software_);
    CB_Jump_Field_Tables_->setObjectName("CB_Jump_Field_Tables");
    CB_Double_Click_Auto_Size_ = new QCheckBox(Tab_Software_);
    CB_Double_Click_Auto_Size_->setObjectName("CB_Double_Click_Auto_Size");
    soft->addWidget(CB_Jump_Field_Tables_);
    soft->addWidget(CB_Double_Click_Auto_Size_);
    soft->addStretch(1);
    Tabs_->addTab(Tab_Software_, QString());

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Btn_OK_ = new QPushButton(this);
    Btn_OK_->setObjectName("Btn_OK");
    Btn_OK_->setAutoDefault(false);
    Btn_Cancel_ = new QPushButton(this);
    Btn_Cancel_->setObjectName("Btn_Cancel");
    Btn_Cancel_->setAutoDefault(false);
    buttons->addWidget(Btn_OK_);
    buttons->addWidget(Btn_Cancel_);
    layout->addLayout(buttons);

    connect(Btn_Previous_, &QPushButton::clicked, this, &TFSoftOptions::Btn_PreviousClick);
    connect(Btn_Next_, &QPushButton::clicked, this, &TFSoftOptions::Btn_NextClick);
    // clicked fires only on user clicks, not on setChecked, so FormShow has to call Apply_Enabling
    // itself after loading the boxes.
    for (auto* box : {CB_Enable_Internet_, CB_Check_Update_, CB_Jump_Field_Tables_, CB_Double_Click_Auto_Size_})
        connect(box, &QCheckBox::clicked, this, &TFSoftOptions::Apply_Enabling);
    connect(Btn_Check_Update_, &QPushButton::clicked, this, &TFSoftOptions::Btn_Check_UpdateClick);
    connect(Btn_OK_, &QPushButton::clicked, this, &TFSoftOptions::Btn_OKClick);
    connect(Btn_Cancel_, &QPushButton::clicked, this, &TFSoftOptions::reject);

    // This is set before Set_Lang, because Set_Lang shows the selected language through
    // Show_Selected_Language.
    language_in_use_ = ctx_.state.Language_Name;
    Set_Lang();
}

void TFSoftOptions::Set_Lang()
{
    setWindowTitle(ctx_.Msg(msg::kOptions_Caption));
    L_Header_->setText(ctx_.Msg(msg::kOptions_Title));
    Tabs_->setTabText(Tabs_->indexOf(Tab_Language_), ctx_.Msg(msg::kOptions_Language_Tab));
    Tabs_->setTabText(Tabs_->indexOf(Tab_Connection_), ctx_.Msg(msg::kOptions_Connection_Tab));
    Tabs_->setTabText(Tabs_->indexOf(Tab_Software_), ctx_.Msg(msg::kOptions_Software_Tab));
    Show_Selected_Language();
    // The page line joins two catalog texts with the current page number and the page count from
    // pages_. It repeats Show_Page's line so that a language switch retranslates it.
    L_Page_->setText(ctx_.Msg(msg::kOptions_Page) + QString::number(pages_.Show_Page()) +
                     ctx_.Msg(msg::kOptions_Page_Of) + QString::number(pages_.Page_Count()));
    Btn_Previous_->setText(ctx_.Msg(msg::kOptions_Previous));
    Btn_Next_->setText(ctx_.Msg(msg::kOptions_Next));
    CB_Enable_Internet_->setText(ctx_.Msg(msg::kOptions_Enable_Internet));
    CB_Check_Update_->setText(ctx_.Msg(msg::kOptions_Check_Update_At_Start));
    Btn_Check_Update_->setText(ctx_.Msg(msg::kOptions_Check_Update));
    CB_Jump_Field_Tables_->setText(ctx_.Msg(msg::kOptions_Enter_Jumps));
    CB_Double_Click_Auto_Size_->setText(ctx_.Msg(msg::kOptions_Double_Click_Auto_Size));
    Btn_OK_->setText(ctx_.Msg(msg::kOptions_OK));
    Btn_Cancel_->setText(ctx_.Msg(msg::kOptions_Cancel));
    // Retranslates the result of a check already made, or keeps the label hidden when there is
    // none.
    Show_Update_Result();
}

void TFSoftOptions::FormShow()
{
    const auto& state = ctx_.state;
    language_in_use_ = state.Language_Name;
    // The language list is read again from the language folder on every show, and the page state
    // is reset by Set_Languages before Show_Page draws it.
    pages_.Set_Languages(Language_Choices(state.Language_Folder));
    Show_Page();
    CB_Enable_Internet_->setChecked(state.Enable_Internet);
    CB_Check_Update_->setChecked(state.Enable_Update);
    CB_Jump_Field_Tables_->setChecked(state.Jump_Field_Tables);
    CB_Double_Click_Auto_Size_->setChecked(state.Double_Click_Auto_Size);
    Apply_Enabling();
    // Clears a result from an earlier opening, so the label starts hidden.
    update_result_.reset();
    Show_Update_Result();
    Tabs_->setCurrentWidget(Tab_Language_);
}

void TFSoftOptions::Show_Selected_Language()
{
    L_Sel_Lang_->setText(ctx_.Msg(msg::kOptions_Selected_Language) + Q(language_in_use_));
}

void TFSoftOptions::Show_Page()
{
    Show_Selected_Language();
    L_Page_->setText(ctx_.Msg(msg::kOptions_Page) + QString::number(pages_.Show_Page()) +
                     ctx_.Msg(msg::kOptions_Page_Of) + QString::number(pages_.Page_Count()));
    Btn_Previous_->setVisible(pages_.Previous_Visible());
    Btn_Next_->setVisible(pages_.Next_Visible());
    for (int k = 0; k < TLanguage_Pages::kSlots; ++k) {
        auto* picture = slot_pictures_[static_cast<std::size_t>(k)];
        auto* name = slot_names_[static_cast<std::size_t>(k)];
        const auto language = pages_.Slot(k);
        // Slots with no language, as on a last page with fewer languages than slots, hide both
        // their buttons.
        picture->setVisible(language.has_value());
        name->setVisible(language.has_value());
        if (!language) continue;
        name->setText(Q(*language));
        const auto flag = Flag_Picture(ctx_.state.Language_Folder, *language);
        // When a language has no flag picture, its slot gets an empty icon but still shows the
        // name.
        picture->setIcon(flag ? QIcon(QPixmap(Q(Utf8_From_Path(*flag)))) : QIcon());
        picture->setToolTip(Q(*language));
    }
}

void TFSoftOptions::Btn_PreviousClick()
{
    pages_.Previous();
    Show_Page();
}

void TFSoftOptions::Btn_NextClick()
{
    pages_.Next();
    Show_Page();
}

void TFSoftOptions::Slot_Click(int k)
{
    const auto chosen = pages_.Slot(k);
    // A click on a slot that holds no language does nothing.
    if (!chosen) return;
    const QString question = ctx_.Msg(msg::kOptions_Change_Language) + Q(Echo_Value(language_in_use_)) +
                             ctx_.Msg(msg::kOptions_Change_Language_To) + Q(Echo_Value(*chosen)) +
                             ctx_.Msg(msg::kOptions_Change_Language_End);
    // Declining leaves language_in_use_, the catalog and the texts unchanged.
    if (!Ask_Confirmation(this, question)) return;
    language_in_use_ = *chosen;
    // The catalog takes the chosen language now; the stored setting changes
    // only with OK.
    auto& state = ctx_.state;
    // The stored name is swapped in only for the load and then put back. Until OK, ctx_.state
    // keeps the old name while the catalog already speaks the chosen one.
    const std::string kept = state.Language_Name;
    state.Language_Name = *chosen;
    Load_Language(ctx_.catalog, state.Language_Folder, state.Language_Name);
    state.Language_Name = kept;
    // A hook set from outside takes the place of Set_Lang. Without one, only this dialog's texts
    // are redone.
    if (change_language_)
        change_language_();
    else
        Set_Lang();
    // Refreshes the selected-language label in both branches, since the hook need not call
    // Set_Lang.
    Show_Selected_Language();
}

void TFSoftOptions::Apply_Enabling()
{
    // Connection_Enabling derives both enabled states from the two connection boxes together. The
    // check boxes themselves keep their checked state.
    const auto e = Connection_Enabling(CB_Enable_Internet_->isChecked(), CB_Check_Update_->isChecked());
    CB_Check_Update_->setEnabled(e.update_box_enabled);
    Btn_Check_Update_->setEnabled(e.check_button_enabled);
}

void TFSoftOptions::Btn_Check_UpdateClick()
{
    // A blank or whitespace-only host means no check is attempted and version_check_ is not
    // called.
    if (Trim_View(ctx_.hosts.version_service).empty())
        update_result_ = Check_Result::No_Service;
    else
        update_result_ = version_check_ && version_check_() ? Check_Result::Newer : Check_Result::Not_Newer;
    Show_Update_Result();
}

void TFSoftOptions::Show_Update_Result()
{
    // Without a result the text is also cleared, so hiding and re-showing cannot bring back an old
    // message.
    if (!update_result_) {
        L_Update_Result_->clear();
        L_Update_Result_->setVisible(false);
        return;
    }
    switch (*update_result_) {
    case Check_Result::Newer: {
        // Without a web site to link to, the news is told without a link.
        const QString link = Download_Page_Link(ctx_.hosts.web_site);
        L_Update_Result_->setText(Link_Text(link, ctx_.Msg(link.isEmpty() ? msg::kNewer_Version_Available : 314)));
        break;
    }
    // These messages are HTML-escaped because the label renders rich text, so characters such as <
    // or & in a translation show as typed.
    case Check_Result::Not_Newer: L_Update_Result_->setText(ctx_.Msg(msg::kOptions_No_Update).toHtmlEscaped()); break;
    case Check_Result::No_Service: L_Update_Result_->setText(ctx_.Msg(msg::kNo_Version_Service).toHtmlEscaped()); break;
    }
    L_Update_Result_->setVisible(true);
}

void TFSoftOptions::Btn_OKClick()
{
    auto& state = ctx_.state;
    // Only OK writes to ctx_.state. The box values are read at click time, including any box left
    // disabled by Apply_Enabling.
    state.Language_Name = language_in_use_;
    state.Enable_Internet = CB_Enable_Internet_->isChecked();
    state.Enable_Update = CB_Check_Update_->isChecked();
    state.Jump_Field_Tables = CB_Jump_Field_Tables_->isChecked();
    state.Double_Click_Auto_Size = CB_Double_Click_Auto_Size_->isChecked();
    accept();
}

}  // namespace cfq::gui
