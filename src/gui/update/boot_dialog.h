// The device update dialog: the device address, what to update and the read
// back choice; Update tests the address, writes the job file and runs the
// updater (core/update/device_update.h).
#pragma once

#include "core/update/device_update.h"
#include "core/update/update_address.h"
#include "gui/common/form.h"

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace cfq::gui {

class TFBoot : public TForm {
    Q_OBJECT
public:
    TFBoot(TGui_Context& ctx, QWidget* parent = nullptr);
    ~TFBoot() override;

    // 1 = update over Ethernet, the only kind; set before every showing.
    void Set_Form_Type(int form_type) { Form_Type_ = form_type; }
    int Form_Type() const { return Form_Type_; }

    // Texts; refills the update options list and selects its first item.
    void Set_Lang() override;

    // Tests the address and, when it answers, writes the job and runs the
    // updater. While the updater runs the window stays alive and its status
    // line counts the seconds; the end (status 0, another status, or still
    // running after 150 s) and every failure are shown as messages. The
    // dialog stays open.
    void Btn_UpdateClick();

    // The four address fields joined with ".".
    std::string Address_Text() const;

    // Seams: how echo requests go out, how programs start, and the clocks of
    // the echo test and of the updater wait (both pauses serve the window).
    void Set_Echo_Factory(Echo_Factory factory) { echo_factory_ = std::move(factory); }
    void Set_Process_Starter(TProcess_Starter* starter);
    void Set_Clocks(TClock* ping_clock, TClock* wait_clock);

    const TUpdate_Report& Last_Report() const { return last_report_; }
    bool Busy() const { return busy_; }

    QLineEdit* E_IP(int i) const { return E_IP_[static_cast<std::size_t>(i)]; }
    QComboBox* CB_Update_Options() const { return CB_Update_Options_; }
    QCheckBox* CB_Read_Back() const { return CB_Read_Back_; }
    QPushButton* Btn_Update() const { return Btn_Update_; }
    QPushButton* Btn_Cancel() const { return Btn_Cancel_; }
    QLabel* L_Status() const { return L_Status_; }
    // Where the address in the fields comes from (empty for one typed).
    QLabel* L_Address_Source() const { return L_Address_Source_; }
    // Puts the converter's address in this project into the fields.
    QPushButton* Btn_Use_Converter() const { return Btn_Use_Converter_; }

public slots:
    void reject() override;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Show_Address(const std::string& address);
    void Show_Address_Source();
    void Show_Waiting(std::int64_t elapsed_ms);
    void Show_Status(const QString& text);

    int Form_Type_ = 1;
    QLabel* L_Header_ = nullptr;
    QLabel* L_IP_ = nullptr;
    QLabel* L_Options_ = nullptr;
    std::array<QLineEdit*, 4> E_IP_{};
    QComboBox* CB_Update_Options_ = nullptr;
    QCheckBox* CB_Read_Back_ = nullptr;
    QLabel* L_Status_ = nullptr;
    QLabel* L_Address_Source_ = nullptr;
    QPushButton* Btn_Use_Converter_ = nullptr;
    QPushButton* Btn_Update_ = nullptr;
    QPushButton* Btn_Cancel_ = nullptr;

    Echo_Factory echo_factory_;
    std::unique_ptr<TProcess_Starter> own_starter_;
    std::unique_ptr<TClock> own_ping_clock_;
    std::unique_ptr<TClock> own_wait_clock_;
    TProcess_Starter* starter_ = nullptr;
    TClock* ping_clock_ = nullptr;
    TClock* wait_clock_ = nullptr;
    TUpdate_Addresses addresses_;  // of the open project
    TUpdate_Report last_report_;
    bool busy_ = false;
};

}  // namespace cfq::gui
