// The process-image window over a project of two sample devices and a few
// CAN rules: the positions and findings it shows, its filters, what a
// double-click asks to open, and a project that does not compile.
#include "gui/image/process_image_dialog.h"

#include "core/messages/message_numbers.h"
#include "core/network/network_file.h"
#include "gui/gui_test_support.h"
#include "support/sample_network.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QTreeWidget>

#include <algorithm>

namespace cfq::gui {
namespace {

using test::First_Data_Position;
using test::Write_Text;

class Process_Image_Window : public ::testing::Test {
protected:
    Process_Image_Window()
    {
        state.Project_Name = "P";
        state.Project_Folder = dir / "P";
        state.Set_Files();
        test::Write_Sample_Network(state.Project_Folder, {"io-a", "io-b"});
        // Where the devices' data lie, as the compile lays them out.
        const auto devices = Build_Image_Map(project::Project_Devices(state.Project_Folder), catalog);
        out_a = First_Data_Position(devices, false, 0);
        in_b = First_Data_Position(devices, true, 1);
        // Receive row 1 feeds device 1's first output byte and a position no
        // device reads; send row 1 carries device 2's first input byte.
        Write_Text(state.Files.CAN_Rec_File,
                   "<Receive_Frames><row Enable=\"Y\" COBID=\"0x181\" CAN_Type=\"2.0A (11 bits)\" Dim=\"2\" "
                   "TimeOut=\"0\" Byte1=\"" +
                       std::to_string(out_a) + "\" Byte2=\"" + std::to_string(kUnread) +
                       "\" Mnemonic=\"SPEED\"/></Receive_Frames>");
        Write_Text(state.Files.CAN_Send_File,
                   "<Transmit_Frames><row Enable=\"Y\" COBID=\"0x201\" CAN_Type=\"2.0A (11 bits)\" Dim=\"1\" "
                   "OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"N\" Time=\"0\" Byte1=\"" +
                       std::to_string(in_b) + "\" Mnemonic=\"STATE\"/></Transmit_Frames>");
    }

    // The table row showing `position`, -1 when it is not listed.
    int Row_Of(TFProcessImage& w, int position) const
    {
        const auto& rows = w.Table_Positions();
        const auto it = std::find(rows.begin(), rows.end(), position);
        return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
    }
    QString Table_Text(TFProcessImage& w, int position, int column) const
    {
        auto* model = w.Table()->model();
        return model->data(model->index(Row_Of(w, position), column), Qt::DisplayRole).toString();
    }
    static void Pick(QComboBox* combo, int index)
    {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    static constexpr int kUnread = 1400;
    test::Temp_Folder dir;
    TApp_State state;
    TMessage_Catalog catalog;
    TGui_Context ctx{state, catalog};
    test::Recording_Sink sink;
    int out_a = -1;
    int in_b = -1;
};

TEST_F(Process_Image_Window, Shows_Each_Position_With_Its_Writers_Readers_And_The_Findings)
{
    ASSERT_GE(out_a, 0);
    ASSERT_GE(in_b, 0);
    TFProcessImage w(ctx);
    w.FormShow();
    ASSERT_TRUE(w.Map().has_value());
    EXPECT_FALSE(w.Failure()->isVisibleTo(&w));
    EXPECT_TRUE(w.Image_Tabs()->tabText(0).endsWith(QStringLiteral("of 2300 positions used")));

    // Output image: the received byte and the device byte that reads it.
    w.Show_Image(false);
    ASSERT_GE(Row_Of(w, out_a), 0);
    EXPECT_EQ(Table_Text(w, out_a, 1), "receive row 1 (0x181) byte 1 SPEED");
    EXPECT_TRUE(Table_Text(w, out_a, 2).startsWith("io-a (device 1) / slot ")) << Table_Text(w, out_a, 2).toStdString();
    EXPECT_TRUE(Table_Text(w, out_a, 2).endsWith(" / output byte 0"));
    EXPECT_EQ(Table_Text(w, kUnread, 2), "");
    // Every listed position has a writer or a reader; unused ones are not listed.
    EXPECT_EQ(static_cast<int>(w.Table_Positions().size()), w.Map()->Output.Used());
    // The grid cell's tip names both ends.
    auto* grid = w.Grid()->model();
    const QString tip = grid->data(grid->index(out_a / 50, out_a % 50), Qt::ToolTipRole).toString();
    EXPECT_TRUE(tip.startsWith(QString("Position %1\n").arg(out_a))) << tip.toStdString();
    EXPECT_TRUE(tip.contains("receive row 1 (0x181) byte 1 SPEED"));
    EXPECT_TRUE(tip.contains("io-a (device 1)"));

    // Input image: the device's byte and the frame that sends it.
    w.Show_Image(true);
    EXPECT_TRUE(Table_Text(w, in_b, 1).startsWith("io-b (device 2) / slot "));
    EXPECT_EQ(Table_Text(w, in_b, 2), "send row 1 (0x201) byte 1 STATE");

    // The findings: the byte no device reads is a warning; the device input
    // no frame sends is a note.
    QStringList findings;
    for (int i = 0; i < w.Findings()->topLevelItemCount(); ++i) findings << w.Findings()->topLevelItem(i)->text(0);
    EXPECT_TRUE(findings.contains(QString("Receive row 1 (0x181): no device reads the output positions it writes "
                                          "(byte: position 2: %1).")
                                      .arg(kUnread)))
        << findings.join('\n').toStdString();
    const int notes = static_cast<int>(std::count_if(w.Map()->Findings.begin(), w.Map()->Findings.end(),
                                                     [](const TMap_Finding& f) { return f.Information; }));
    EXPECT_GT(notes, 0);
    EXPECT_EQ(w.findChild<QLabel*>("L_Findings")->text(), QString("Findings of the map: %1 warnings, %2 notes")
                                                              .arg(static_cast<int>(w.Map()->Findings.size()) - notes)
                                                              .arg(notes));

    // A finding about a CAN byte goes to its position, in its image.
    for (int i = 0; i < w.Findings()->topLevelItemCount(); ++i)
        if (w.Findings()->topLevelItem(i)->text(0).startsWith("Receive row 1"))
            emit w.Findings()->itemDoubleClicked(w.Findings()->topLevelItem(i), 0);
    EXPECT_FALSE(w.Input_Shown());
    EXPECT_EQ(w.Grid()->currentIndex(), grid->index(kUnread / 50, kUnread % 50));
    EXPECT_EQ(w.Table()->currentIndex().row(), Row_Of(w, kUnread));
}

TEST_F(Process_Image_Window, Filters_Narrow_The_Table_To_A_Device_Or_A_Frame)
{
    TFProcessImage w(ctx);
    w.FormShow();
    w.Show_Image(false);
    const auto all = w.Table_Positions();
    ASSERT_EQ(w.CB_Device()->count(), 3) << "all, and one entry per device";
    EXPECT_EQ(w.CB_Device()->itemText(2), "io-b (device 2)");
    ASSERT_EQ(w.CB_Frame()->count(), 2) << "all, and the one received frame of the output image";

    Pick(w.CB_Device(), 2);
    const auto of_b = w.Table_Positions();
    EXPECT_FALSE(of_b.empty());
    EXPECT_LT(of_b.size(), all.size());
    for (const int p : of_b) EXPECT_TRUE(Table_Text(w, p, 2).contains("(device 2)")) << p;
    EXPECT_EQ(Row_Of(w, out_a), -1) << "device 1's byte is left out";

    // Both filters: device 1 and the received frame give the one byte both have.
    Pick(w.CB_Device(), 1);
    Pick(w.CB_Frame(), 1);
    EXPECT_EQ(w.Table_Positions(), std::vector<int>{out_a});
    Pick(w.CB_Device(), 0);
    EXPECT_EQ(w.Table_Positions(), (std::vector<int>{out_a, kUnread}));

    // The input image lists its own frames: the sent one.
    w.Show_Image(true);
    ASSERT_EQ(w.CB_Frame()->count(), 2);
    EXPECT_EQ(w.CB_Frame()->itemText(1), "send row 1 (0x201) STATE");
}

TEST_F(Process_Image_Window, A_Double_Click_Asks_To_Open_The_CAN_Row_Or_The_Device_Slot)
{
    TFProcessImage w(ctx);
    std::vector<TImage_Target> asked;
    w.Set_Open_Target([&](const TImage_Target& t) { asked.push_back(t); });
    w.FormShow();
    w.Show_Image(false);
    const auto* device_a = &w.Map()->Layout.Devices.at(0);
    int slot = 0, subslot = 0;
    for (const auto& e : w.Map()->Output.Cells[static_cast<std::size_t>(out_a)].Readers) {
        slot = device_a->Subslots.at(static_cast<std::size_t>(e.Subslot)).Slot;
        subslot = device_a->Subslots.at(static_cast<std::size_t>(e.Subslot)).Subslot;
    }
    auto* table = w.Table()->model();
    const int row = Row_Of(w, out_a);
    emit w.Table()->doubleClicked(table->index(row, 0));  // the CAN rule first
    emit w.Table()->doubleClicked(table->index(row, 2));  // its reader
    w.Show_Image(true);
    emit w.Grid()->doubleClicked(w.Grid()->model()->index(in_b / 50, in_b % 50));
    using K = TImage_Target::TKind;
    EXPECT_EQ(asked, (std::vector<TImage_Target>{{K::Receive_Row, 1, 1, 0, 0, 0},
                                                 {K::Device_Slot, 0, 0, 0, slot, subslot},
                                                 {K::Send_Row, 1, 1, 0, 0, 0}}));
    EXPECT_GT(slot, 0);
}

TEST_F(Process_Image_Window, A_Project_That_Does_Not_Compile_Shows_Why)
{
    Write_Text(state.Files.Network_File, "<PROFINET_Master_Network><Network>");
    TFProcessImage w(ctx);
    w.FormShow();
    EXPECT_FALSE(w.Map().has_value());
    const QString text = w.Failure()->text();
    EXPECT_TRUE(text.startsWith(ctx.Msg(msg::kImage_Not_Compiled).section('%', 0, 0))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(network::kNetwork_File_Name))) << text.toStdString();
    EXPECT_EQ(w.findChild<QStackedWidget*>()->currentWidget(), w.Failure());
    EXPECT_TRUE(w.Table_Positions().empty());
}

TEST_F(Process_Image_Window, A_CAN_Log_Steps_Through_The_Output_Image_With_Changed_Bytes_And_A_Plot)
{
    ASSERT_GE(out_a, 0);
    TFProcessImage w(ctx);
    w.FormShow();
    ASSERT_TRUE(w.Map().has_value());
    EXPECT_EQ(w.Grid_Value(out_a), "");
    Write_Text(dir / "bus.log", "(2.000000) can0 181#11AA\n(2.500000) can0 181#22AA\n(3.000000) can0 181#22AA\n");
    ASSERT_TRUE(w.Load_Log(dir / "bus.log"));
    EXPECT_FALSE(w.Input_Shown());
    EXPECT_EQ(w.Step_Slider()->maximum(), 2);
    EXPECT_EQ(w.Grid_Value(out_a), "11");
    EXPECT_EQ(w.Grid_Value(kUnread), "AA");
    EXPECT_EQ(w.Step_Label()->text(), "Frame 1 of 3, 2.000000 s: 2 output positions changed");

    w.Step_Slider()->setValue(1);
    EXPECT_EQ(w.Grid_Value(out_a), "22");
    EXPECT_EQ(w.Step_Label()->text(), "Frame 2 of 3, 2.500000 s: 1 output position changed");
    w.Step_Slider()->setValue(2);
    EXPECT_EQ(w.Step_Label()->text(), "Frame 3 of 3, 3.000000 s: 0 output positions changed");
    w.Show_Step(0);
    EXPECT_EQ(w.Grid_Value(out_a), "11");

    // The plot offers the output subslots and shows the first one's bytes over time.
    ASSERT_GT(w.CB_Plot()->count(), 0);
    EXPECT_TRUE(w.CB_Plot()->itemText(0).startsWith("io-a (device 1) / slot "))
        << w.CB_Plot()->itemText(0).toStdString();
    ASSERT_FALSE(w.Plot()->Series().empty());
    using T = std::vector<std::pair<std::int64_t, std::uint8_t>>;
    EXPECT_EQ(w.Plot()->Series()[0], (T{{2'000'000, 0}, {2'000'000, 0x11}, {2'500'000, 0x22}}));

    // A file that cannot be read is said and leaves the window as it was.
    EXPECT_FALSE(w.Load_Log(dir / "none.log"));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_TRUE(sink.messages[0].text.contains("none.log")) << sink.messages[0].text.toStdString();
}

}  // namespace
}  // namespace cfq::gui
