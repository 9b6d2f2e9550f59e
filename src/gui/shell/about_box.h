// The about box: fixed product texts, not from the catalog.
#pragma once

#include <QDialog>

namespace cfq::gui {

class TFAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFAbout(QWidget* parent = nullptr);
};

// The maker's home page.
QString Maker_Home_Page();

}  // namespace cfq::gui
