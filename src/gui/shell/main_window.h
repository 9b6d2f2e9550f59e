// The main window: product header, the open project, the six numbered steps
// and the small Information, Options and Close buttons.
#pragma once

#include "gui/common/form.h"
#include "gui/common/gui_context.h"

#include "core/shell/project_lock.h"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;

namespace cfq::catalog {
class TPROFINET_Catalog;
}

namespace cfq::gui {

class TFAbout;
class TFPROFINETCatalog;
class TFPROFINET_Network_Access;
class TPROFINETCatLoad;
class TFNew_Project;
class TFOpenConf;
class TFBoot;
class TFParGen;
class TFReceiveCAN;
class TFSoftOptions;
class TFTransmitCAN;
class TFProcessImage;
struct TImage_Target;

class TFOrvaneleFirmWare : public QWidget {
    Q_OBJECT
public:
    // Runs the start-up that happens while the main window is created:
    // folders below `program_folder`, settings, language, the last project,
    // texts, project files, then every dialog once, in order.
    TFOrvaneleFirmWare(TGui_Context& ctx, const std::filesystem::path& program_folder, QWidget* parent = nullptr);
    ~TFOrvaneleFirmWare() override;

    void Set_Lang();
    void Change_Language();

    // The one handler of every button of the window.
    void Btn_Click(QObject* sender);
    void Update_Device();
    // Opens the process-image window of the open project over `over` (a
    // dialog, or this window); `unsaved`: the dialog holds changes not saved.
    void Show_Process_Image(QWidget* over, bool unsaved);
    // What a double-click in that window opens: the CAN dialog at the row,
    // or the network dialog with the device's modules at the slot. A dialog
    // that is open below the window is gone back to instead.
    void Open_Image_Target(TFProcessImage& window, const TImage_Target& target);
    void Timer_UpdateTimer();

    // Loading of the device catalog (the indicator is the signal).
    void Catalog_Load_Started();
    void Catalog_Load_Progress(std::size_t done, std::size_t found);
    void Catalog_Load_Ended();
    bool Catalog_Loading() const;
    // The device catalog of this run, its loader and its dialog.
    catalog::TPROFINET_Catalog& PROFINET_Catalog() const { return *catalog_; }
    TPROFINETCatLoad* Catalog_Loader() const { return cat_load_; }
    TFPROFINETCatalog* Catalog_Dialog() const { return catalog_dialog_; }
    TFPROFINET_Network_Access* Network_Dialog() const { return network_dialog_; }
    QProgressBar* Catalog_Progress() const { return Catalog_Progress_; }

    // The version check run by the timer; returns true when a newer release exists.
    void Set_Version_Check(std::function<bool()> check) { version_check_ = std::move(check); }

    QTimer* Update_Timer() const { return Update_Timer_; }
    QLabel* Update_Link() const { return Update_Link_; }
    QLabel* Maker_Link() const { return L_Maker_Link_; }
    QLabel* Loading_Label() const { return L_Loading_; }
    QLabel* Status_Line_1() const { return L_Status1_; }
    QLabel* Status_Line_2() const { return L_Status2_; }
    QPushButton* Step_Button(int step) const;  // 1: New, 0: Open is Btn_Open
    QPushButton* Btn_Open() const { return Btn_Open_; }
    QPushButton* Btn_Process_Image() const { return Btn_Image_; }
    QToolButton* Btn_Info() const { return Btn_Info_; }
    QToolButton* Btn_Options() const { return Btn_Options_; }
    QToolButton* Btn_Close() const { return Btn_Close_; }
    TFNew_Project* New_Project_Dialog() const { return new_project_; }
    TFOpenConf* Open_Project_Dialog() const { return open_project_; }
    TFAbout* About_Dialog() const { return about_; }
    TFSoftOptions* Options_Dialog() const { return options_; }
    TFBoot* Boot_Dialog() const { return boot_; }
    TFParGen* ParGen_Dialog() const { return pargen_; }
    TFReceiveCAN* Receive_CAN_Dialog() const { return receive_can_; }
    TFTransmitCAN* Transmit_CAN_Dialog() const { return transmit_can_; }

    // Every dialog, in creation order (for language switches).
    const std::vector<TForm*>& Dialogs() const { return dialogs_; }

    // Shows the status lines for the open project, or the "none" texts.
    void Show_Project_Status();

    // Shows what start-up found wrong (a damaged settings file), once.
    void Show_Start_Notices();

    // Takes the lock of the open project (after any change of project): when
    // another program holds it, says who and asks whether to open the project
    // read-only (nothing can then be saved in it) or not at all.
    void Take_Project_Lock();
    bool Project_Read_Only() const { return !read_only_folder_.empty(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // A fixed size that holds every text of the current language.
    void Fit_To_Texts();
    void Build_Controls();
    void Create_Dialogs();
    void Create_New_Project();
    void Open_Project();
    void Show_Options();
    void Save_Settings_Reporting();
    void Enable_Update_Timer_By_Settings();
    void Show_Web_Links();
    QString Update_Link_Text() const;

    TGui_Context& ctx_;
    TProject_Lock project_lock_;
    std::filesystem::path read_only_folder_;  // the project open read-only, if any
    bool shown_once_ = false;
    std::function<bool()> version_check_;

    QLabel* L_Code_ = nullptr;
    QLabel* L_Description_ = nullptr;
    QLabel* L_Begin_ = nullptr;
    QLabel* L_Status1_ = nullptr;
    QLabel* L_Status2_ = nullptr;
    QToolButton* Btn_Info_ = nullptr;
    QToolButton* Btn_Options_ = nullptr;
    QToolButton* Btn_Close_ = nullptr;
    QWidget* Catalog_Indicator_ = nullptr;
    QProgressBar* Catalog_Progress_ = nullptr;
    QLabel* L_Loading_ = nullptr;
    QLabel* Update_Link_ = nullptr;
    QLabel* L_Maker_Link_ = nullptr;
    std::vector<QLabel*> step_labels_;
    QPushButton* Btn_New_ = nullptr;
    QPushButton* Btn_Open_ = nullptr;
    QPushButton* Btn_Communication_ = nullptr;
    QPushButton* Btn_PROFINET_ = nullptr;
    QPushButton* Btn_Receive_ = nullptr;
    QPushButton* Btn_Send_ = nullptr;
    QPushButton* Btn_Update_ = nullptr;
    QPushButton* Btn_Image_ = nullptr;
    QTimer* Update_Timer_ = nullptr;

    TFNew_Project* new_project_ = nullptr;
    TFOpenConf* open_project_ = nullptr;
    TFAbout* about_ = nullptr;
    TFSoftOptions* options_ = nullptr;
    TFBoot* boot_ = nullptr;
    TFParGen* pargen_ = nullptr;
    TFReceiveCAN* receive_can_ = nullptr;
    TFTransmitCAN* transmit_can_ = nullptr;
    TFPROFINETCatalog* catalog_dialog_ = nullptr;
    TFPROFINET_Network_Access* network_dialog_ = nullptr;
    std::vector<TForm*> dialogs_;
    std::unique_ptr<catalog::TPROFINET_Catalog> catalog_;
    TPROFINETCatLoad* cat_load_ = nullptr;
};

}  // namespace cfq::gui
