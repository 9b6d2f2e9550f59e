// The CAN frame rules dialog: one table of 512 rules over TCAN_Frames, with
// the row buttons, OK (check and save) and Cancel. The receive and the send
// dialog are this form with their own description and project file.
#pragma once

#include "core/can/can_frame_rules.h"
#include "gui/common/form.h"

#include <array>
#include <filesystem>

class QLabel;
class QPushButton;

namespace cfq::gui {

class TTable_View;

class TFCAN_Frames : public TForm {
    Q_OBJECT
public:
    // `file` picks the dialog's project file out of the project file set.
    TFCAN_Frames(TGui_Context& ctx, const TCAN_Frames_Desc& desc, std::filesystem::path TProject_Files::*file,
                 QWidget* parent = nullptr);

    void Set_Lang() override;

    // Loads the project file into the table (runs before every showing).
    void FormShow() override;

    // Checks the rows, writes the file and closes with OK; on any failure the
    // message is shown and the dialog stays open.
    void Btn_OKClick();
    void Btn_CancelClick();
    void Btn_DelRowClick();
    void Btn_InsRowClick();
    void Btn_CopyRowClick();
    void Btn_PasteRowClick();

    TCAN_Frames& Frames() { return frames_; }
    TTable_View& Table_View() { return *table_; }
    bool Do_Copy() const { return do_copy_; }

private:
    QPushButton* Button(TCAN_Button b) const { return buttons_[static_cast<std::size_t>(b)]; }
    std::filesystem::path File() const;

    TCAN_Frames frames_;
    std::filesystem::path TProject_Files::*file_;
    QLabel* title_ = nullptr;
    TTable_View* table_ = nullptr;
    std::array<QPushButton*, kCAN_Button_Count> buttons_{};
    bool do_copy_ = false;
};

}  // namespace cfq::gui
