// The communication settings dialog: the converter's PROFINET Master address,
// mask, gateway and name of station, and its CAN bit rate, kept in ParGen.xml.
#pragma once

#include "core/settings/pargen.h"
#include "gui/common/form.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace cfq::gui {

class TFParGen : public TForm {
    Q_OBJECT
public:
    TFParGen(TGui_Context& ctx, QWidget* parent = nullptr);

    void Set_Lang() override;

    // Fills the fields from ParGen.xml (defaults when it is missing).
    void FormShow() override;

    // Checks the address fields; shows the first failure and focuses its field.
    bool Controllo_Dati();
    // Checks, writes ParGen.xml and closes with Accepted; stays open otherwise.
    void Btn_OKClick();
    // Closes without writing, asking first when something was changed.
    void Btn_CancelClick();

    // The fields as the file stores them.
    TParGen Current_Settings() const;
    bool Is_Change() const { return Is_Change_; }

    QLineEdit* Address_Field(int f) const { return address_[static_cast<std::size_t>(f)]; }
    QCheckBox* CB_Gateway() const { return CB_Gateway_; }
    QLineEdit* E_PROFINET_Master_NAME_STA() const { return E_Name_; }
    QComboBox* CB_CAN_Baudrate() const { return CB_CAN_Baudrate_; }
    QGroupBox* CP_PROFINET() const { return CP_PROFINET_; }
    QGroupBox* CP_CAN() const { return CP_CAN_; }
    QPushButton* Btn_OK() const { return Btn_OK_; }
    QPushButton* Btn_Cancel() const { return Btn_Cancel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool Has_Changes() const override { return Is_Change_; }
    QString Discard_Question() const override;

private:
    void Show_Settings(const TParGen& settings);
    void Set_Changed() { Is_Change_ = true; }

    std::array<QLineEdit*, kParGen_Address_Fields> address_{};
    QCheckBox* CB_Gateway_ = nullptr;
    QLineEdit* E_Name_ = nullptr;
    QComboBox* CB_CAN_Baudrate_ = nullptr;
    QGroupBox* CP_PROFINET_ = nullptr;
    QGroupBox* CP_CAN_ = nullptr;
    QLabel* L_Header_ = nullptr;
    QLabel* L_IP_ = nullptr;
    QLabel* L_SM_ = nullptr;
    QLabel* L_Name_ = nullptr;
    QLabel* L_Baudrate_ = nullptr;
    QPushButton* Btn_OK_ = nullptr;
    QPushButton* Btn_Cancel_ = nullptr;
    class TStation_Name_Validator* name_validator_ = nullptr;
    bool Is_Change_ = false;
};

}  // namespace cfq::gui
