/*
 * Builds the about box: an icon button, a bold title with the product description, three name and
 * value rows whose values are build constants, and a link row to the maker's home page. Set_Lang
 * refreshes only the translated names and title, since the values never change. FormShow, called
 * from the constructor after Set_Lang, uses Home_Page_Url to decide whether the link, the hand
 * cursor and the tooltip appear.
 */
#include "gui/shell/about_box.h"

#include "core/messages/message_numbers.h"
#include "core/shell/app_state.h"
#include "gui/options/version_service.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QUrl>

namespace cfq::gui {

TFAbout::TFAbout(TGui_Context& ctx, QWidget* parent) : TForm(ctx, parent)
{
    setObjectName("TFAbout");
    auto* grid = new QGridLayout(this);
    Btn_Picture_ = new QToolButton(this);
    Btn_Picture_->setObjectName("Btn_Picture");
    Btn_Picture_->setAutoRaise(true);
    Btn_Picture_->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    Btn_Picture_->setIconSize(QSize(64, 64));
    // The url is looked up again on each click. An empty url makes the click do nothing, which
    // matches the arrow cursor FormShow sets in that case.
    connect(Btn_Picture_, &QToolButton::clicked, this, [this] {
        const auto url = Home_Page_Url(ctx_.hosts.web_site);
        if (!url.empty()) QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
    });
    // The picture spans rows 0 to 4, beside the title, the three rows and the link.
    grid->addWidget(Btn_Picture_, 0, 0, 5, 1, Qt::AlignTop);
    L_Title_ = new QLabel(this);
    QFont f = L_Title_->font();
    f.setBold(true);
    L_Title_->setFont(f);
    grid->addWidget(L_Title_, 0, 1, 1, 2);
    // The value label keeps no pointer; it belongs to the dialog and is never retranslated.
    auto add = [&](int row, QLabel*& name, const char* value) {
        name = new QLabel(this);
        grid->addWidget(name, row, 1);
        grid->addWidget(new QLabel(QString::fromLatin1(value), this), row, 2);
    };
    add(1, L_Code_Name_, kSoftwareCode);
    add(2, L_Version_Name_, kSoftwareVersion);
    add(3, L_Document_Name_, kDocumentCode);
    L_Maker_Link_ = new QLabel(this);
    L_Maker_Link_->setObjectName("L_Maker_Link");
    L_Maker_Link_->setOpenExternalLinks(true);
    grid->addWidget(L_Maker_Link_, 4, 1, 1, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    grid->addWidget(buttons, 5, 0, 1, 3);
    Set_Lang();
    FormShow();
}

void TFAbout::Set_Lang()
{
    setWindowTitle(ctx_.Msg(msg::kAbout_Title));
    L_Title_->setText(ctx_.Msg(msg::kAbout_Software) + "\n" + QString::fromLatin1(kProductDescription));
    L_Code_Name_->setText(ctx_.Msg(msg::kAbout_Software_Code));
    L_Version_Name_->setText(ctx_.Msg(msg::kAbout_Version));
    L_Document_Name_->setText(ctx_.Msg(msg::kAbout_Document_Code));
}

void TFAbout::FormShow()
{
    // The home page is offered only when the maker's web site is known.
    const QString url = QString::fromStdString(Home_Page_Url(ctx_.hosts.web_site));
    // Link_Text escapes the url and the text, so the site name shows as plain text inside the
    // anchor.
    L_Maker_Link_->setText(Link_Text(url, QString::fromStdString(ctx_.hosts.web_site)));
    // The label is hidden when there is no url, even though Link_Text still gave it the escaped
    // site name.
    L_Maker_Link_->setVisible(!url.isEmpty());
    Btn_Picture_->setCursor(url.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    Btn_Picture_->setToolTip(url);
}

}  // namespace cfq::gui
