// The CAN frame rules dialog: one table of 512 rules over TCAN_Frames, with
// the row buttons, range selection with the clipboard, undo and redo, typed
// byte positions and their filling, the status line, the panel of errors and
// warnings, spreadsheet and CAN database import and export, OK (check and
// save) and Cancel. The receive and the send dialog are this form with their
// own description and project file.
#pragma once

#include "core/can/can_frame_rules.h"
#include "core/image/process_map.h"
#include "core/shell/table_history.h"
#include "gui/common/form.h"

#include <QString>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace cfq::gui {

class TTable_View;

class TFCAN_Frames : public TForm {
    Q_OBJECT
public:
    // `file` picks the dialog's project file out of the project file set.
    TFCAN_Frames(TGui_Context& ctx, const TCAN_Frames_Desc& desc, std::filesystem::path TProject_Files::*file,
                 QWidget* parent = nullptr);
    ~TFCAN_Frames() override;

    void Set_Lang() override;

    // Loads the project file into the table (runs before every showing).
    void FormShow() override;

    // Checks the rows, writes the file and closes with OK; while an error
    // stands the panel lists every one and the dialog stays open; warnings
    // do not hold the user back.
    void Btn_OKClick();
    void Btn_CancelClick();
    void Btn_DelRowClick();
    void Btn_InsRowClick();
    void Btn_CopyRowClick();
    void Btn_PasteRowClick();
    void Btn_FillClick();
    void Btn_ImportClick();
    void Btn_ExportClick();

    // The clipboard commands on the selected block (Ctrl+C, Ctrl+X, Ctrl+V,
    // Delete) and undo / redo (Ctrl+Z, Ctrl+Shift+Z).
    void Copy_Selection();
    void Cut_Selection();
    void Paste_Clipboard();
    void Clear_Selection();
    void Undo();
    void Redo();

    // Imports a CSV or DBC file / exports the table to one; the kind follows
    // the extension.
    void Import_File(const std::filesystem::path& file);
    void Export_File(const std::filesystem::path& file);

    // Runs every check now (it also runs shortly after each edit): the
    // table's errors, the conflicts with the other table and the findings of
    // the process-image map of both tables over the project's devices.
    void Refresh_Findings();

    // Makes byte `can_byte` (1 to 8; 0: the first cell) of `row` the current cell.
    void Go_To_Row(int row, int can_byte);
    // Execute with that cell current once the file is loaded.
    int Execute_At_Row(int row, int can_byte);

    // Who opens the process-image window over this dialog (`unsaved`: the
    // table holds changes the window does not show); without one the
    // dialog has no such button.
    using TShow_Image = std::function<void(QWidget* over, bool unsaved)>;
    void Set_Show_Process_Image(TShow_Image show);
    void Btn_ProcessImageClick();

    // What a position of this table's image holds, as the byte cells' tips
    // and the position lists name it ("12: io-head-1 (device 1) / ...").
    QString Position_Text(int position) const;

    TCAN_Frames& Frames() { return frames_; }
    TTable_View& Table_View() { return *table_; }
    QTreeWidget& Findings() { return *findings_; }
    QLabel& Status_Line() { return *status_; }
    bool Do_Copy() const { return do_copy_; }

    // Seams for the tests: the file the user picks (an empty path: none) and
    // the number the user gives (none: cancelled).
    using TFile_Chooser = std::function<std::filesystem::path(bool for_saving)>;
    using TNumber_Asker = std::function<std::optional<int>(const QString& prompt, int value, int max)>;
    void Set_File_Chooser(TFile_Chooser choose) { choose_file_ = std::move(choose); }
    void Set_Number_Asker(TNumber_Asker ask) { ask_number_ = std::move(ask); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The table differs from what the file gave when the dialog opened.
    bool Has_Changes() const override;

private:
    QPushButton* Button(TCAN_Button b) const { return buttons_[static_cast<std::size_t>(b)]; }
    std::filesystem::path File() const;
    std::filesystem::path Other_File() const;
    void Table_Changed();
    void Update_Status();
    void Finding_Activated(QTreeWidgetItem* item);
    void Size_To_Columns();
    void Import_DBC(const std::filesystem::path& file);
    // The file the user picks to read or to write (empty: none).
    std::filesystem::path Chosen_File(bool for_saving);
    void Load_Other();
    // The project's devices as the compile places them, for the map.
    void Load_Devices();
    QVariant Cell_Look(int row, int col, int role) const;

    TCAN_Frames frames_;
    TCAN_Frames other_;                                // the other direction's table, for the conflict warnings
    TImage_Layout devices_;                            // the project's devices when the dialog opened
    std::optional<TImage_Map> map_;                    // both tables over them, as of the last check
    std::optional<std::pair<int, int>> pending_cell_;  // row and byte to show once loaded
    std::optional<TTable_Data> loaded_;                // the table as the file gave it
    TTable_History history_;
    std::filesystem::path TProject_Files::*file_;
    QLabel* title_ = nullptr;
    TTable_View* table_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* findings_summary_ = nullptr;
    QTreeWidget* findings_ = nullptr;
    QTimer* check_timer_ = nullptr;
    std::array<QPushButton*, kCAN_Button_Count> buttons_{};
    QPushButton* fill_ = nullptr;
    QPushButton* import_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* image_ = nullptr;
    TShow_Image show_image_;
    std::array<QAction*, 6> actions_{};
    QAction* fill_action_ = nullptr;
    bool do_copy_ = false;
    TFile_Chooser choose_file_;
    TNumber_Asker ask_number_;
};

}  // namespace cfq::gui
