// Opening the CAN frame dialogs on a full file of 512 rows: FormShow alone,
// and FormShow with the first paint of the dialog, next to the core's load of
// the same file; pasting those 512 rows from the clipboard as spreadsheet
// text, in the core alone and through the dialog (undo step, view update,
// status line).
#include "gui/can/receive_can_dialog.h"
#include "gui/can/transmit_can_dialog.h"

#include "core/can/can_table_text.h"
#include "gui/common/table_view.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QPixmap>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace {

using namespace cfq;
using namespace cfq::gui;

// A temporary project whose folder holds a full receive file and a full send file, with the
// application state pointing at both. It is removed on destruction.
struct Bench_Project {
    Bench_Project()
    {
        std::random_device rd;
        folder = std::filesystem::temp_directory_path() / ("cfq_can_gui_bench_" + std::to_string(rd()));
        std::filesystem::create_directories(folder);
        state.Project_Folder = folder;
        state.Files.CAN_Rec_File = folder / "CAN_Rec_Frames.xml";
        state.Files.CAN_Send_File = folder / "CAN_Send_Frames.xml";
        // Both tables are filled alike; Sends() chooses which of the two state files receives each
        // one.
        for (const auto* desc : {&Receive_CAN_Desc(), &Transmit_CAN_Desc()}) {
            TCAN_Frames frames(*desc);
            auto& t = frames.Table();
            for (int r = 1; r <= kCAN_Rows; ++r) {
                // Identifiers run from 1 to kCAN_Rows, all 11-bit, eight bytes each, at positions
                // (r * 8 + n) % max_byte.
                t.Set_Cell(r, desc->Column_Of(TCAN_Field::CobID), std::to_string(r));
                t.Set_Cell(r, desc->Column_Of(TCAN_Field::Type), kCAN_Type_11);
                t.Set_Cell(r, desc->Column_Of(TCAN_Field::Dim), "8");
                for (int n = 0; n < 8; ++n)
                    t.Set_Cell(r, desc->Column_Of(TCAN_Field::Byte) + n, std::to_string((r * 8 + n) % desc->max_byte));
                t.Set_Cell(r, desc->Column_Of(TCAN_Field::Mnemonic), "Frame number " + std::to_string(r));
            }
            frames.Save_File(desc->Sends() ? state.Files.CAN_Send_File : state.Files.CAN_Rec_File);
        }
    }
    ~Bench_Project()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    std::filesystem::path folder;
    TApp_State state;
    TMessage_Catalog catalog;
    // ctx is declared after state and catalog, so both are already constructed when it is
    // initialized from them.
    TGui_Context ctx{state, catalog};
};

// Gives the send dialog when send is true and the receive dialog otherwise, both through the
// common base.
std::unique_ptr<TFCAN_Frames> Make(TGui_Context& ctx, bool send)
{
    if (send) return std::make_unique<TFTransmitCAN>(ctx);
    return std::make_unique<TFReceiveCAN>(ctx);
}

void BM_Core_Load(benchmark::State& state)
{
    Bench_Project project;
    TCAN_Frames frames(state.range(0) ? Transmit_CAN_Desc() : Receive_CAN_Desc());
    const auto file = state.range(0) ? project.state.Files.CAN_Send_File : project.state.Files.CAN_Rec_File;
    // Reloads the same file into one frames object every pass.
    for (auto _ : state) benchmark::DoNotOptimize(frames.Load_File(file));
}

void BM_FormShow(benchmark::State& state)
{
    Bench_Project project;
    auto dlg = Make(project.ctx, state.range(0) != 0);
    // FormShow runs repeatedly on one dialog. Afterwards no QComboBox child may exist, so showing
    // must not create an editor drop-down.
    for (auto _ : state) dlg->FormShow();
    if (!dlg->findChildren<QComboBox*>().isEmpty()) state.SkipWithError("a drop-down exists before editing");
}

void BM_FormShow_And_Paint(benchmark::State& state)
{
    Bench_Project project;
    auto dlg = Make(project.ctx, state.range(0) != 0);
    for (auto _ : state) {
        dlg->FormShow();
        // grab renders the dialog into a pixmap, so the first paint is timed along with FormShow.
        QPixmap shot = dlg->grab();
        benchmark::DoNotOptimize(shot);
    }
}

void BM_Create_Dialog(benchmark::State& state)
{
    Bench_Project project;
    for (auto _ : state) {
        // Each pass constructs a dialog and destroys it at the end of the pass.
        auto dlg = Make(project.ctx, state.range(0) != 0);
        benchmark::DoNotOptimize(dlg.get());
    }
}

// The whole table of the project's file as a spreadsheet copies it.
std::string Full_Table_Text(const TCAN_Frames& frames)
{
    // Copies rows 1 to kCAN_Rows and columns 1 to Col_Count() - 1, leaving out column 0.
    return CAN_Copy_Block(frames, 1, kCAN_Rows, 1, frames.Table().Col_Count() - 1);
}

void BM_Core_Paste_512_Rows(benchmark::State& state)
{
    Bench_Project project;
    const bool send = state.range(0) != 0;
    TCAN_Frames frames(send ? Transmit_CAN_Desc() : Receive_CAN_Desc());
    frames.Load_File(send ? project.state.Files.CAN_Send_File : project.state.Files.CAN_Rec_File);
    const std::string text = Full_Table_Text(frames);
    for (auto _ : state) {
        state.PauseTiming();
        // The reset is left out of timing, so only the paste is measured.
        frames.Reset();
        state.ResumeTiming();
        const auto result = CAN_Paste_Block(frames, text, 1, 1, project.catalog);
        // The paste must succeed and end on the last row, kCAN_Rows.
        if (!result.ok || result.last_row != kCAN_Rows) state.SkipWithError("the paste was refused");
    }
}

void BM_Dialog_Paste_512_Rows(benchmark::State& state)
{
    Bench_Project project;
    auto dlg = Make(project.ctx, state.range(0) != 0);
    dlg->FormShow();
    // The dialog is shown first so that Frames() holds the file's rows; the clipboard text is set
    // once, before the loop.
    QApplication::clipboard()->setText(QString::fromStdString(Full_Table_Text(dlg->Frames())));
    for (auto _ : state) {
        state.PauseTiming();
        // The table, the view and the current cell (1, 1) are reset outside timing, so every paste
        // starts from the same empty table at the same cell.
        dlg->Frames().Reset();
        dlg->Table_View().Reload();
        dlg->Table_View().Set_Current_Cell(1, 1);
        state.ResumeTiming();
        dlg->Paste_Clipboard();
    }
    // After the loop the table must hold all kCAN_Rows rows of the last paste.
    if (dlg->Frames().Rows_In_Use() != kCAN_Rows) state.SkipWithError("the paste did not fill the table");
}

// Arg 0: receive dialog, 1: send dialog.
BENCHMARK(BM_Core_Paste_512_Rows)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Dialog_Paste_512_Rows)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Core_Load)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormShow)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormShow_And_Paint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Create_Dialog)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
