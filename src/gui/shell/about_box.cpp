#include "gui/shell/about_box.h"

#include "core/shell/app_state.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QUrl>

namespace cfq::gui {

#ifndef CFQ_MAKER_WEB_HOST
#define CFQ_MAKER_WEB_HOST "www.kelvaro.example"
#endif

QString Maker_Home_Page()
{
    return QStringLiteral("https://%1/HOME/default.asp?frompg=%2")
        .arg(QStringLiteral(CFQ_MAKER_WEB_HOST), QString::fromLatin1(kSoftwareCode));
}

TFAbout::TFAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName("TFAbout");
    setWindowTitle("About...");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* grid = new QGridLayout(this);
    auto* picture = new QToolButton(this);
    picture->setObjectName("Btn_Picture");
    picture->setAutoRaise(true);
    picture->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    picture->setIconSize(QSize(64, 64));
    picture->setCursor(Qt::PointingHandCursor);
    picture->setToolTip(Maker_Home_Page());
    connect(picture, &QToolButton::clicked, this, [] { QDesktopServices::openUrl(QUrl(Maker_Home_Page())); });
    grid->addWidget(picture, 0, 0, 5, 1, Qt::AlignTop);
    auto add = [&](int row, const QString& name, const QString& value) {
        grid->addWidget(new QLabel(name, this), row, 1);
        grid->addWidget(new QLabel(value, this), row, 2);
    };
    auto* title = new QLabel(QString("Software Orvanel ") + "\n" + QString::fromLatin1(kProductDescription), this);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    grid->addWidget(title, 0, 1, 1, 2);
    add(1, "Software Code : ", QString::fromLatin1(kSoftwareCode));
    add(2, "Version :", QString::fromLatin1(kSoftwareVersion));
    add(3, "Document Code :", QString::fromLatin1(kDocumentCode));
    auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(Maker_Home_Page(), QStringLiteral(CFQ_MAKER_WEB_HOST)), this);
    link->setObjectName("L_Maker_Link");
    link->setOpenExternalLinks(true);
    grid->addWidget(link, 4, 1, 1, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    grid->addWidget(buttons, 5, 0, 1, 3);
}

}  // namespace cfq::gui
