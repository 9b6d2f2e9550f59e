// The network dialog, step 3 of the main window: the project's IO devices
// in a table, the selected device's station name, address, session flag and
// cycle timing, adding devices from the catalog, deleting them, their
// modules, and the network file written on OK.
#pragma once

#include "core/network/network_edit.h"
#include "core/network/network_file.h"
#include "core/shell/table_data.h"
#include "gui/common/form.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace cfq::gui {

class TFPROFINETCatalog;
class TFPROFINET_Modules_Def;
class TTable_View;

class TFPROFINET_Network_Access : public TForm {
    Q_OBJECT
public:
    TFPROFINET_Network_Access(TGui_Context& ctx, TFPROFINETCatalog& catalog_dialog, QWidget* parent = nullptr);
    ~TFPROFINET_Network_Access() override;

    void Set_Lang() override;

    // Rebuilds the device list from the network file and shows the first device.
    void FormShow() override;

    void Add_Device();
    // How Add From Catalog asks for the pick (tests replace the modal
    // catalog dialog): true when the catalog dialog holds a pick to add.
    void Set_Catalog_Chooser(std::function<bool()> choose) { choose_ = std::move(choose); }
    void Delete_Device();
    void Modules_Definition();
    // Selects device `device` (its place in the list, from 0) and opens its
    // modules with that slot's subslot current.
    void Open_Modules_At(int device, int slot, int subslot);
    // Execute, then Open_Modules_At once the dialog shows.
    int Execute_At_Slot(int device, int slot, int subslot);

    // Who opens the process-image window over this dialog (`unsaved`: the
    // network holds changes the window does not show); without one the
    // dialog has no such button.
    using TShow_Image = std::function<void(QWidget* over, bool unsaved)>;
    void Set_Show_Process_Image(TShow_Image show);
    // Takes a pending edit, warns about shared addresses, writes the file and
    // closes with OK; stays open when a check or the save fails.
    void Btn_OKClick();

    // The device the panel shows (data row - 1), -1 for none.
    int Selected_Device() const;
    // Selects the row of device `index` and shows it in the panel.
    void Select_Device(int index);

    const network::TPROFINET_Device_List& Devices() const { return devices_; }
    // Per device, its clashes and what keeps its settings from working on the converter.
    const std::vector<network::TDevice_Marks>& Marks() const { return marks_; }
    const TTable_Data& Device_Table() const { return table_; }
    TFPROFINET_Modules_Def* Modules_Dialog() const { return modules_; }

    TTable_View* ACG_ListDevice() const { return ACG_ListDevice_; }
    QLineEdit* E_NameOfStation() const { return E_NameOfStation_; }
    QLineEdit* E_IPAddress() const { return E_IPAddress_; }
    QCheckBox* CB_NewSessionSPI() const { return CB_NewSessionSPI_; }
    QComboBox* CB_UpdateTime() const { return CB_UpdateTime_; }
    QComboBox* CB_AnswerTime() const { return CB_AnswerTime_; }
    QLineEdit* E_AnswerTimeMs() const { return E_AnswerTimeMs_; }
    QLabel* L_Summary() const { return L_Summary_; }
    QPushButton* Btn_Add() const { return Btn_Add_; }
    QPushButton* Btn_Delete() const { return Btn_Delete_; }
    QPushButton* Btn_Modules() const { return Btn_Modules_; }
    QPushButton* Btn_Process_Image() const { return Btn_Image_; }
    QPushButton* Btn_OK() const { return Btn_OK_; }
    QPushButton* Btn_Cancel() const { return Btn_Cancel_; }

    // Choosing in the two time lists, as the user does.
    void CB_UpdateTimeChange(int position);
    void CB_AnswerTimeChange(int position);
    // Leaving the two edits: true when the text was taken.
    bool E_NameOfStationExit();
    bool E_IPAddressExit();

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The network differs from the file as read, or an edit holds a text not taken yet.
    bool Has_Changes() const override;

private:
    void Fill_Table();
    void Show_Data_Device(int index);
    // Selects the row of device `index` (none: no row) without refilling the panel.
    void Mark_Row(int index);
    void Show_Answer_Time(long double ms);
    // The update-time list and the answer time of device `d` (null: none).
    void Show_Timing(const network::TPROFINET_Device* d);
    // Marks the two edits of the shown device when its name or address has a problem.
    void Mark_Edits();
    void Show_Summary();
    void Report_Load(const network::TNetwork_Load_Result& result);
    network::TConverter_Identity Converter() const;
    QVariant Row_Look(int row, int col, int role) const;
    network::TPROFINET_Device* Shown_Device();

    TFPROFINETCatalog& catalog_dialog_;
    TFPROFINET_Modules_Def* modules_ = nullptr;
    std::function<bool()> choose_;
    TShow_Image show_image_;
    std::optional<std::array<int, 3>> pending_slot_;  // device, slot, subslot to open once shown
    network::TPROFINET_Device_List devices_;
    std::vector<network::TDevice_Marks> marks_;  // per device, as the table was last filled
    network::TConverter_Identity converter_;
    std::string loaded_xml_;              // the network as read, as the file would hold it
    network::TNetwork_Load_Result read_;  // how the file was read
    TTable_Data table_;
    int shown_ = -1;         // the device in the panel
    bool checking_ = false;  // a focus check is showing its message

    QLabel* L_Header_ = nullptr;
    TTable_View* ACG_ListDevice_ = nullptr;
    QLabel* L_Summary_ = nullptr;
    QGroupBox* CP_Properties_ = nullptr;
    QLabel* L_NameOfStation_ = nullptr;
    QLabel* L_IPAddress_ = nullptr;
    QLabel* L_Timing_ = nullptr;
    QLabel* L_UpdateTime_ = nullptr;
    QLabel* L_AnswerTime_ = nullptr;
    QLineEdit* E_NameOfStation_ = nullptr;
    QLineEdit* E_IPAddress_ = nullptr;
    QCheckBox* CB_NewSessionSPI_ = nullptr;
    QComboBox* CB_UpdateTime_ = nullptr;
    QComboBox* CB_AnswerTime_ = nullptr;
    QLineEdit* E_AnswerTimeMs_ = nullptr;
    QPushButton* Btn_Add_ = nullptr;
    QPushButton* Btn_Delete_ = nullptr;
    QPushButton* Btn_Modules_ = nullptr;
    QPushButton* Btn_Image_ = nullptr;
    QPushButton* Btn_OK_ = nullptr;
    QPushButton* Btn_Cancel_ = nullptr;
};

}  // namespace cfq::gui
