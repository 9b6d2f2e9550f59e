// The about box: the product's name, code, version and document code, and
// the maker's home page when a web site is known.
#pragma once

#include "gui/common/form.h"

class QLabel;
class QToolButton;

namespace cfq::gui {

class TFAbout : public TForm {
    Q_OBJECT
public:
    explicit TFAbout(TGui_Context& ctx, QWidget* parent = nullptr);
    void Set_Lang() override;

    QLabel* Maker_Link() const { return L_Maker_Link_; }
    QToolButton* Picture() const { return Btn_Picture_; }

protected:
    void FormShow() override;

private:
    QLabel* L_Title_ = nullptr;
    QLabel* L_Code_Name_ = nullptr;
    QLabel* L_Version_Name_ = nullptr;
    QLabel* L_Document_Name_ = nullptr;
    QLabel* L_Maker_Link_ = nullptr;
    QToolButton* Btn_Picture_ = nullptr;
};

}  // namespace cfq::gui
