// The new-project and open-project dialogs.
#pragma once

#include "gui/common/form.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace cfq::gui {

class TFNew_Project : public TForm {
    Q_OBJECT
public:
    explicit TFNew_Project(TGui_Context& ctx, QWidget* parent = nullptr);
    void Set_Lang() override;

    QLineEdit* Name_Field() const { return E_Name_; }
    // Creates the project from the typed name; closes with OK on success.
    void Btn_OKClick();

protected:
    void FormShow() override;

private:
    QLabel* L_Header_;
    QLabel* L_Name_;
    QLineEdit* E_Name_;
    QPushButton* Btn_OK_;
    QPushButton* Btn_Cancel_;
};

class TFOpenConf : public TForm {
    Q_OBJECT
public:
    explicit TFOpenConf(TGui_Context& ctx, QWidget* parent = nullptr);
    void Set_Lang() override;

    // The name handed back on OK.
    const std::string& Name_Conf() const { return Name_Conf_; }
    QListWidget* List() const { return LB_Projects_; }
    void FormShow() override;

private:
    QLabel* L_Header_;
    QLabel* L_List_;
    QListWidget* LB_Projects_;
    QPushButton* Btn_OK_;
    QPushButton* Btn_Cancel_;
    std::string Name_Conf_;
};

}  // namespace cfq::gui
