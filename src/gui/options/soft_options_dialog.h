// The software options dialog: the language pages, the internet switches
// with the manual version check, and the two table conveniences.
#pragma once

#include "core/options/language_pages.h"
#include "gui/common/form.h"

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace cfq::gui {

class TFSoftOptions : public TForm {
    Q_OBJECT
public:
    TFSoftOptions(TGui_Context& ctx, QWidget* parent = nullptr);

    void Set_Lang() override;

    // The main window's language switch (every window takes the new texts);
    // without one only this dialog does.
    void Set_Change_Language(std::function<void()> change_language) { change_language_ = std::move(change_language); }
    // The version check of the "Check Available Update" button (asked only
    // when a version service is configured).
    void Set_Version_Check(std::function<bool()> check) { version_check_ = std::move(check); }

    // OK stores the language and the four switches in the state and closes
    // with Accepted; the caller then saves the settings and sets its timer.
    void Btn_OKClick();
    void Btn_PreviousClick();
    void Btn_NextClick();
    // Clicking the picture or the name of slot `k` (0..5).
    void Slot_Click(int k);
    void Btn_Check_UpdateClick();

    const std::string& Language_In_Use() const { return language_in_use_; }
    const TLanguage_Pages& Pages() const { return pages_; }

    QTabWidget* Tabs() const { return Tabs_; }
    QLabel* L_Sel_Lang() const { return L_Sel_Lang_; }
    QLabel* L_Page() const { return L_Page_; }
    QPushButton* Btn_Previous() const { return Btn_Previous_; }
    QPushButton* Btn_Next() const { return Btn_Next_; }
    QToolButton* Slot_Picture(int k) const { return slot_pictures_[static_cast<std::size_t>(k)]; }
    QToolButton* Slot_Name(int k) const { return slot_names_[static_cast<std::size_t>(k)]; }
    QCheckBox* CB_Enable_Internet() const { return CB_Enable_Internet_; }
    QCheckBox* CB_Check_Update() const { return CB_Check_Update_; }
    QPushButton* Btn_Check_Update() const { return Btn_Check_Update_; }
    QLabel* L_Update_Result() const { return L_Update_Result_; }
    QCheckBox* CB_Jump_Field_Tables() const { return CB_Jump_Field_Tables_; }
    QCheckBox* CB_Double_Click_Auto_Size() const { return CB_Double_Click_Auto_Size_; }
    QPushButton* Btn_OK() const { return Btn_OK_; }
    QPushButton* Btn_Cancel() const { return Btn_Cancel_; }

protected:
    void FormShow() override;

private:
    void Show_Page();
    void Show_Selected_Language();
    void Apply_Enabling();
    void Show_Update_Result();

    std::function<void()> change_language_;
    std::function<bool()> version_check_;
    TLanguage_Pages pages_;
    std::string language_in_use_;
    enum class Check_Result { Newer, Not_Newer, No_Service };
    std::optional<Check_Result> update_result_;  // the last manual check, while shown

    QLabel* L_Header_ = nullptr;
    QTabWidget* Tabs_ = nullptr;
    QWidget* Tab_Language_ = nullptr;
    QWidget* Tab_Connection_ = nullptr;
    QWidget* Tab_Software_ = nullptr;
    QLabel* L_Sel_Lang_ = nullptr;
    QLabel* L_Page_ = nullptr;
    std::array<QToolButton*, TLanguage_Pages::kSlots> slot_pictures_{};
    std::array<QToolButton*, TLanguage_Pages::kSlots> slot_names_{};
    QPushButton* Btn_Previous_ = nullptr;
    QPushButton* Btn_Next_ = nullptr;
    QCheckBox* CB_Enable_Internet_ = nullptr;
    QCheckBox* CB_Check_Update_ = nullptr;
    QPushButton* Btn_Check_Update_ = nullptr;
    QLabel* L_Update_Result_ = nullptr;
    QCheckBox* CB_Jump_Field_Tables_ = nullptr;
    QCheckBox* CB_Double_Click_Auto_Size_ = nullptr;
    QPushButton* Btn_OK_ = nullptr;
    QPushButton* Btn_Cancel_ = nullptr;
};

}  // namespace cfq::gui
