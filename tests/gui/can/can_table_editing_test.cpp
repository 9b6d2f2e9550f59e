/*
 * Tests of editing in the receive CAN dialog's table: clipboard paste, copy and cut with undo and
 * redo, the findings panel of errors and warnings, the position drop-down and Fill, tooltips drawn
 * from a device map, CSV export and import, the DBC import dialog, whole-row selection and the
 * window's layout on the screen. The fixture builds one receive dialog over a temporary project
 * folder. Write_Rules writes the receive or the transmit file, Cells snapshots the whole table for
 * before-and-after comparisons, and Findings and Errors read the panel. Tests swap the file
 * chooser and the number asker for lambdas and use When_Modal_Opens to drive a modal window that
 * opens while a button's click is handled.
 */
#include "gui/can/dbc_import_dialog.h"
#include "gui/can/receive_can_dialog.h"
#include "gui/can/transmit_can_dialog.h"

#include "core/messages/message_numbers.h"
#include "core/project/project_map.h"
#include "gui/common/table_view.h"
#include "gui/gui_test_support.h"
#include "support/sample_network.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

namespace cfq::gui {
namespace {

using test::Read_Text;
using test::Write_Text;

// The receive dialog over a project folder in a temporary folder.
class CAN_Table_Editing : public ::testing::Test {
protected:
    // Declaration order puts dir, state and catalog before ctx; the paths are set before the
    // dialog is made.
    CAN_Table_Editing() : ctx{state, catalog}
    {
        state.Project_Folder = dir.path();
        state.Files.CAN_Rec_File = dir / "CAN_Rec_Frames.xml";
        state.Files.CAN_Send_File = dir / "CAN_Send_Frames.xml";
        dlg = std::make_unique<TFReceiveCAN>(ctx);
    }

    // The byte cells sit side by side, so byte n of a row is n - 1 columns after the first: byte 3
    // is Column_Of(Byte) + 2; other fields ignore byte.
    int Col(TCAN_Field field, int byte = 1) const
    {
        return dlg->Frames().Desc().Column_Of(field) + (field == TCAN_Field::Byte ? byte - 1 : 0);
    }
    std::string Cell(int row, TCAN_Field field, int byte = 1) const
    {
        return dlg->Frames().Table().Cell(row, Col(field, byte));
    }
    // Every data cell, to compare whole tables.
    std::vector<std::string> Cells() const
    {
        // Indices start at 1 on both axes, as the tests read data rows and columns, and the cells
        // go row by row so two snapshots compare element by element.
        std::vector<std::string> cells;
        const auto& table = dlg->Frames().Table();
        for (int r = 1; r < table.Row_Count(); ++r)
            for (int c = 1; c < table.Col_Count(); ++c) cells.push_back(table.Cell(r, c));
        return cells;
    }
    // Types `keys` into the table as the user would (the table has the focus).
    void Keys(QKeySequence keys) { QTest::keySequence(&dlg->Table_View(), keys); }
    // send picks the transmit file and root; the rows text is wrapped in the matching root
    // element.
    void Write_Rules(const std::string& rows, bool send = false)
    {
        const char* root = send ? "Transmit_Frames" : "Receive_Frames";
        Write_Text(send ? state.Files.CAN_Send_File : state.Files.CAN_Rec_File,
                   std::string("<") + root + ">\n" + rows + "</" + root + ">\n");
    }
    std::vector<QString> Findings() const
    {
        std::vector<QString> lines;
        auto& tree = dlg->Findings();
        // Column 0 of each top-level item holds the finding's text.
        for (int i = 0; i < tree.topLevelItemCount(); ++i) lines.push_back(tree.topLevelItem(i)->text(0));
        return lines;
    }
    // The lines of the errors; they come before every warning.
    std::vector<QString> Errors() const
    {
        auto lines = Findings();
        // Error lines start with "Error", so the errors end at the first line that does not.
        const auto first_warning =
            std::find_if(lines.begin(), lines.end(), [](const QString& line) { return !line.startsWith("Error"); });
        // Any error found after a warning fails the test, which keeps the errors-first order
        // checked.
        for (auto it = first_warning; it != lines.end(); ++it)
            EXPECT_FALSE(it->startsWith("Error")) << "an error after a warning: " << it->toStdString();
        lines.erase(first_warning, lines.end());
        return lines;
    }

    test::Temp_Folder dir;
    TApp_State state;
    TMessage_Catalog catalog;
    TGui_Context ctx;
    test::Recording_Sink sink;
    std::unique_ptr<TFCAN_Frames> dlg;
};

TEST_F(CAN_Table_Editing, Pasting_A_Spreadsheet_Block_Then_Undo_And_Redo)
{
    dlg->FormShow();
    // The empty table is kept to compare with after undo.
    const auto empty = Cells();
    // What a spreadsheet puts on the clipboard: a header naming the columns
    // (in its own order), quoted cells, CRLF line ends.
    QApplication::clipboard()->setText(
        QStringLiteral("Mnemonic\tCOBID\tDim\tByte1\tByte2\r\n"
                       "\"engine, speed\"\t0x100\t2\t10\t11\r\n"
                       "temp\t0x101\t1\t12\t\r\n"));
    // The header maps the clipboard's columns by name, so the current cell only gives the starting
    // row, 1, and the mnemonic still lands in its own column.
    dlg->Table_View().Set_Current_Cell(1, Col(TCAN_Field::Dim));
    Keys(QKeySequence::Paste);
    ASSERT_TRUE(sink.messages.empty()) << sink.messages.front().text.toStdString();
    EXPECT_EQ(Cell(1, TCAN_Field::CobID), "0x100");
    EXPECT_EQ(Cell(1, TCAN_Field::Mnemonic), "engine, speed");
    EXPECT_EQ(Cell(1, TCAN_Field::Byte, 2), "11");
    EXPECT_EQ(Cell(2, TCAN_Field::Byte, 1), "12");
    // The block has two rows, so row 3 keeps its content.
    EXPECT_EQ(Cell(3, TCAN_Field::CobID), "") << "rows below the block stay";
    // The status line counts the two rows now in use.
    EXPECT_NE(dlg->Status_Line().text().indexOf("Rows in use: 2"), -1) << dlg->Status_Line().text().toStdString();
    const auto pasted = Cells();

    // One typed cell after the paste: two steps to undo.
    auto* model = dlg->Table_View().model();
    // One value set through the model is one more edit on top of the paste.
    model->setData(model->index(0, Col(TCAN_Field::TimeOut)), "500", Qt::EditRole);
    // The first undo takes back the TimeOut value, the second the whole paste.
    Keys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(Cells(), pasted);
    Keys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(Cells(), empty);
    // Redo brings back the paste first, then the TimeOut value.
    Keys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    EXPECT_EQ(Cells(), pasted);
    Keys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    EXPECT_EQ(Cell(1, TCAN_Field::TimeOut), "500");

    // Copy a block and paste it lower: the same cells; then a block that
    // does not fit is refused whole.
    dlg->Table_View().Select_Block({1, 2, 1, dlg->Frames().Table().Col_Count() - 1});
    Keys(QKeySequence::Copy);
    dlg->Table_View().Set_Current_Cell(3, 1);
    // Pasted at row 3 the copy fills rows 3 and 4 with rows 1 and 2.
    Keys(QKeySequence::Paste);
    for (int c = 1; c < dlg->Frames().Table().Col_Count(); ++c)
        EXPECT_EQ(dlg->Frames().Table().Cell(4, c), dlg->Frames().Table().Cell(2, c)) << "column " << c;
    const auto before = Cells();
    // A two-row block starting at row 512 runs past the table, so it is refused with one error and
    // no cell changes.
    dlg->Table_View().Set_Current_Cell(512, 1);
    Keys(QKeySequence::Paste);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].kind, Msg_Kind::Error);
    EXPECT_EQ(Cells(), before);

    // Cut empties the block (check boxes unticked) and undoes like any edit.
    dlg->Table_View().Select_Block({3, 4, 1, 2});
    Keys(QKeySequence::Cut);
    EXPECT_EQ(Cell(3, TCAN_Field::Enable), "N");
    EXPECT_EQ(Cell(4, TCAN_Field::CobID), "");
    // Cut puts the block on the clipboard with its header naming the columns.
    EXPECT_NE(QApplication::clipboard()->text().indexOf("COBID"), -1);
    Keys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(Cells(), before);
}

TEST_F(CAN_Table_Editing, The_Panel_Lists_Every_Error_Jumps_To_Its_Cell_And_OK_Stays_Refused)
{
    // Row 1's CobID 5000 does not fit 11 bits and row 3's Dimension 9 is above 8; row 2 is valid.
    Write_Rules(
        "<row Enable=\"Y\" COBID=\"5000\" CAN_Type=\"2.0A (11 bits)\" Dim=\"1\" TimeOut=\"0\" Byte1=\"1\"/>\n"
        "<row Enable=\"Y\" COBID=\"2\" CAN_Type=\"2.0A (11 bits)\" Dim=\"1\" TimeOut=\"0\" Byte1=\"2\"/>\n"
        "<row Enable=\"Y\" COBID=\"3\" CAN_Type=\"2.0A (11 bits)\" Dim=\"9\" TimeOut=\"0\"/>\n");
    const std::string on_disk = Read_Text(state.Files.CAN_Rec_File);
    dlg->FormShow();
    // (Row 2 also writes a position no device reads: a warning after the errors.)
    const auto lines = Errors();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].startsWith("Error row 1")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("Error row 3")) << lines[1].toStdString();
    // Each error is "Error row" and the number followed by the catalog's text for that error.
    EXPECT_EQ(lines[0].toStdString(), "Error row 1" + catalog.Message(msg::kRec_CobID_11_Error));

    auto& tree = dlg->Findings();
    // Double-clicking the second error, row 3's, makes its Dimension cell current: model row 2.
    emit tree.itemDoubleClicked(tree.topLevelItem(1), 0);
    EXPECT_EQ(dlg->Table_View().currentIndex().row(), 2);
    EXPECT_EQ(dlg->Table_View().currentIndex().column(), Col(TCAN_Field::Dim));

    // OK stays refused while errors are listed, with one error message.
    QTest::mouseClick(dlg->findChild<QPushButton*>("Btn_OK"), Qt::LeftButton);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].kind, Msg_Kind::Error);
    EXPECT_EQ(Read_Text(state.Files.CAN_Rec_File), on_disk) << "nothing saved while errors stand";

    // Mending one leaves the other listed.
    auto* model = dlg->Table_View().model();
    model->setData(model->index(0, Col(TCAN_Field::CobID)), "0x10", Qt::EditRole);
    // The panel is rebuilt only when Refresh_Findings is called, so it is called after the edit.
    dlg->Refresh_Findings();
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(Errors()[0].startsWith("Error row 3"));
}

TEST_F(CAN_Table_Editing, Conflicts_Are_Warnings_In_The_Panel_And_OK_Still_Saves)
{
    // The send table already sends identifier 0x20.
    Write_Rules(
        "<row Enable=\"Y\" COBID=\"0x20\" CAN_Type=\"2.0A (11 bits)\" Dim=\"1\" OnChange=\"Y\" OnCMD=\"N\" "
        "OnTimer=\"N\" Time=\"0\" Byte1=\"0\"/>\n",
        true);
    // Rows 1 and 2 repeat identifier 16 and byte position 4.
    Write_Rules(
        "<row Enable=\"Y\" COBID=\"16\" CAN_Type=\"2.0A (11 bits)\" Dim=\"1\" TimeOut=\"0\" Byte1=\"4\"/>\n"
        "<row Enable=\"Y\" COBID=\"16\" CAN_Type=\"2.0A (11 bits)\" Dim=\"1\" TimeOut=\"0\" Byte1=\"4\"/>\n"
        "<row Enable=\"Y\" COBID=\"32\" CAN_Type=\"2.0A (11 bits)\" Dim=\"1\" TimeOut=\"0\" Byte1=\"5\"/>\n");
    dlg->FormShow();
    const auto lines = Findings();
    ASSERT_GE(lines.size(), 3u) << "the same identifier twice, the same position twice, identifier 32 also sent";
    for (int i = 0; i < dlg->Findings().topLevelItemCount(); ++i)
        EXPECT_FALSE(dlg->Findings().topLevelItem(i)->text(0).startsWith("Error")) << lines[i].toStdString();
    bool row3 = false;
    for (int i = 0; i < dlg->Findings().topLevelItemCount(); ++i)
        row3 = row3 || dlg->Findings().topLevelItem(i)->data(0, Qt::UserRole).toInt() == 3;
    EXPECT_TRUE(row3) << "the identifier the send table also uses is named at its row";
    // The findings label counts zero errors.
    EXPECT_NE(dlg->findChild<QLabel*>("L_Findings")->text().indexOf("Errors: 0 "), -1);

    QTest::mouseClick(dlg->findChild<QPushButton*>("Btn_OK"), Qt::LeftButton);
    // Warnings alone let OK save without a message.
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
}

TEST_F(CAN_Table_Editing, A_Position_Is_Typed_Checked_As_Typed_And_Filled_Over_Selected_Rows)
{
    // Row 1 has Dimension 2 and row 2 has Dimension 3; neither has byte positions yet.
    Write_Rules(
        "<row Enable=\"Y\" COBID=\"1\" CAN_Type=\"2.0A (11 bits)\" Dim=\"2\" TimeOut=\"0\"/>\n"
        "<row Enable=\"Y\" COBID=\"2\" CAN_Type=\"2.0A (11 bits)\" Dim=\"3\" TimeOut=\"0\"/>\n");
    dlg->FormShow();
    auto& view = dlg->Table_View();
    const auto index = view.model()->index(0, Col(TCAN_Field::Byte));
    view.setCurrentIndex(index);
    view.edit(index);
    auto* combo = dlg->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->isEditable());
    // The last position is 1439, so the final 0 that would make 1440 is refused and the field
    // keeps 144.
    QTest::keyClicks(combo->lineEdit(), "1440");  // the 0 is refused as typed: 1440 is past the end
    EXPECT_EQ(combo->currentText(), "144");
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    // Return in the combo box does not end the edit by itself; Commit_Edit writes the value to the
    // cell.
    view.Commit_Edit();
    EXPECT_EQ(Cell(1, TCAN_Field::Byte), "144");

    // The asker replaces the number dialog; it is offered 145, one after the highest position in
    // use (144), with 1439 as the limit, and answers 20.
    dlg->Set_Number_Asker([](const QString&, int value, int max) -> std::optional<int> {
        EXPECT_EQ(value, 145) << "after the highest position in use";
        EXPECT_EQ(max, 1439);
        return 20;
    });
    // Rows 1 and 2 are selected; Fill numbers each row's byte cells up to its Dimension: row 1
    // gets 20 and 21, row 2 gets 22, 23 and 24, and its byte 4 stays empty.
    view.Select_Block({1, 2, 2, 2});
    QTest::mouseClick(dlg->findChild<QPushButton*>("Btn_Fill"), Qt::LeftButton);
    EXPECT_EQ(Cell(1, TCAN_Field::Byte, 1), "20");
    EXPECT_EQ(Cell(1, TCAN_Field::Byte, 2), "21");
    EXPECT_EQ(Cell(2, TCAN_Field::Byte, 3), "24");
    EXPECT_EQ(Cell(2, TCAN_Field::Byte, 4), "");
    // The whole fill is one undo step, which brings back 144.
    Keys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(Cell(1, TCAN_Field::Byte, 1), "144");
}

TEST_F(CAN_Table_Editing, Byte_Cells_Name_What_Their_Position_Holds_And_The_Map_Findings_Are_Listed)
{
    // A sample network with one device, io-a, gives the project a device map.
    test::Write_Sample_Network(dir.path(), {"io-a"});
    const auto devices = Build_Image_Map(project::Project_Devices(dir.path()), catalog);
    // The first data position of the map, used as Byte1; its tip must name an output byte of io-a.
    const int out = test::First_Data_Position(devices, false, 0);
    ASSERT_GE(out, 0);
    // A position no device reads, used as Byte2.
    constexpr int kUnread = 1400;
    Write_Rules("<row Enable=\"Y\" COBID=\"0x181\" CAN_Type=\"2.0A (11 bits)\" Dim=\"2\" TimeOut=\"0\" Byte1=\"" +
                std::to_string(out) + "\" Byte2=\"" + std::to_string(kUnread) + "\"/>\n");
    dlg->FormShow();

    // The byte cells' tips: the device byte at the position, or the position alone.
    auto& view = dlg->Table_View();
    auto* model = view.model();
    const QString tip = model->data(model->index(0, Col(TCAN_Field::Byte, 1)), Qt::ToolTipRole).toString();
    EXPECT_TRUE(tip.startsWith(QString("%1: io-a (device 1) / slot ").arg(out))) << tip.toStdString();
    EXPECT_TRUE(tip.endsWith(" / output byte 0")) << tip.toStdString();
    // A position with no device byte has the plain number as its tip.
    EXPECT_EQ(model->data(model->index(0, Col(TCAN_Field::Byte, 2)), Qt::ToolTipRole).toString(),
              QString::number(kUnread));
    EXPECT_FALSE(model->data(model->index(1, Col(TCAN_Field::Byte, 1)), Qt::ToolTipRole).isValid())
        << "an empty cell has no tip";

    // The drop-down lists the same texts and still gives the cell the number.
    const auto index = model->index(0, Col(TCAN_Field::Byte, 1));
    view.setCurrentIndex(index);
    view.edit(index);
    auto* combo = dlg->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    // The entry for position p sits at list index p + 1, one place after the positions' start.
    EXPECT_EQ(combo->currentIndex(), out + 1);
    // The open list shows the same text as the tip while the edit field shows only the number.
    EXPECT_EQ(combo->itemData(out + 1, Qt::DisplayRole).toString(), tip) << "the open list shows the text";
    EXPECT_EQ(combo->currentText(), QString::number(out));
    combo->setCurrentIndex(out + 2);
    // Choosing index out + 2 stores position out + 1 in the cell.
    emit combo->activated(out + 2);
    EXPECT_EQ(Cell(1, TCAN_Field::Byte, 1), std::to_string(out + 1));

    // The map's findings join the panel as warnings at their cell.
    const QString unread =
        QString("Receive row 1 (0x181): no device reads the output positions it writes (byte: position 2: %1).")
            .arg(kUnread);
    auto& tree = dlg->Findings();
    QTreeWidgetItem* item = nullptr;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        if (tree.topLevelItem(i)->text(0) == unread) item = tree.topLevelItem(i);
    ASSERT_NE(item, nullptr) << "findings: " << Findings().size();
    emit tree.itemDoubleClicked(item, 0);
    EXPECT_EQ(view.currentIndex(), model->index(0, Col(TCAN_Field::Byte, 2)));

    // Recomputed after an edit: the byte moved to a position the device reads.
    model->setData(model->index(0, Col(TCAN_Field::Byte, 2)), QString::number(out), Qt::EditRole);
    dlg->Refresh_Findings();
    const auto after = Findings();
    EXPECT_EQ(std::count(after.begin(), after.end(), unread), 0);
}

TEST_F(CAN_Table_Editing, A_CSV_Export_Reads_Back_Into_The_Same_Table)
{
    // A mnemonic with quotes and a comma and the largest 29-bit identifier, 0x1FFFFFFF, test the
    // CSV quoting and number text.
    Write_Rules(
        "<row Enable=\"Y\" COBID=\"0x7FF\" CAN_Type=\"2.0A (11 bits)\" Dim=\"2\" TimeOut=\"100\" "
        "Byte1=\"3\" Byte2=\"None\" Mnemonic=\"a &quot;quoted&quot;, name\"/>\n"
        "<row Enable=\"N\" COBID=\"0x1FFFFFFF\" CAN_Type=\"2.0B (29 bits)\" Dim=\"8\" TimeOut=\"0\"/>\n");
    dlg->FormShow();
    const auto original = Cells();
    const auto csv = dir / "frames.csv";
    // The same path is returned whether the chooser is asked for export or import.
    dlg->Set_File_Chooser([&](bool) { return csv; });
    QTest::mouseClick(dlg->findChild<QPushButton*>("Btn_Export"), Qt::LeftButton);
    ASSERT_TRUE(std::filesystem::exists(csv));

    std::unique_ptr<TFCAN_Frames> other = std::make_unique<TFReceiveCAN>(ctx);
    other->Set_File_Chooser([&](bool) { return csv; });
    // Without the receive file the second dialog starts from an empty table before the import.
    std::filesystem::remove(state.Files.CAN_Rec_File);
    other->FormShow();
    QTest::mouseClick(other->findChild<QPushButton*>("Btn_Import"), Qt::LeftButton);
    // After the swap Cells reads the importing dialog.
    dlg.swap(other);
    EXPECT_EQ(Cells(), original);
    ASSERT_EQ(sink.messages.size(), 2u);
    // The second message reports the finished import as information.
    EXPECT_EQ(sink.messages[1].kind, Msg_Kind::Information);
}

TEST_F(CAN_Table_Editing, A_CSV_Of_Column_Names_Alone_Empties_The_Table_Only_After_Asking)
{
    Write_Rules("<row Enable=\"Y\" COBID=\"0x10\" CAN_Type=\"2.0A (11 bits)\" Dim=\"1\" TimeOut=\"0\"/>\n");
    dlg->FormShow();
    const auto original = Cells();
    const auto csv = dir / "names.csv";
    // A header and one empty line hold no rows, so importing would empty the table.
    Write_Text(csv, "COBID;Dim;Mnemonic\r\n;;\r\n");
    dlg->Set_File_Chooser([&](bool) { return csv; });

    // Refusing keeps the table as it was.
    sink.answers = {false};
    QTest::mouseClick(dlg->findChild<QPushButton*>("Btn_Import"), Qt::LeftButton);
    EXPECT_EQ(Cells(), original);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].kind, Msg_Kind::Confirmation);
    EXPECT_TRUE(sink.messages[0].text.contains("no rows")) << sink.messages[0].text.toStdString();

    sink.answers = {true};
    QTest::mouseClick(dlg->findChild<QPushButton*>("Btn_Import"), Qt::LeftButton);
    EXPECT_NE(Cells(), original);
    EXPECT_EQ(dlg->Frames().Rows_In_Use(), 0);
    // Confirmation, confirmation, then the information about the finished import.
    ASSERT_EQ(sink.messages.size(), 3u);
    EXPECT_EQ(sink.messages[2].kind, Msg_Kind::Information);
}

TEST_F(CAN_Table_Editing, The_DBC_Import_Dialog_Leaves_Messages_Not_For_The_Converter_Unticked)
{
    // Four messages: identifier 256 twice, an FD frame by its VFrameFormat value 1, and one of
    // length 0.
    const TDBC_File database = Parse_DBC(
        "BO_ 256 Engine: 8 ECU\nBO_ 257 Fd: 8 ECU\nBO_ 258 Empty: 0 ECU\nBO_ 256 Again: 1 ECU\n"
        "BA_DEF_ BO_ \"VFrameFormat\" ENUM \"StandardCAN\",\"StandardCAN_FD\";\n"
        "BA_ \"VFrameFormat\" BO_ 257 1;\n");
    TFCAN_DBC_Import pick(ctx, database, false, 0);
    auto& list = pick.Messages();
    // The duplicate 256 is not listed; the warnings label names it instead.
    ASSERT_EQ(list.topLevelItemCount(), 3);
    QTest::mouseClick(pick.findChild<QPushButton*>("Btn_SelectAll"), Qt::LeftButton);
    // Select All ticks only the message the converter can take.
    EXPECT_EQ(list.topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_TRUE(list.topLevelItem(0)->text(5).isEmpty());
    for (int i : {1, 2}) {
        // The FD message and the zero-length one stay unticked with a reason in column 5.
        EXPECT_EQ(list.topLevelItem(i)->checkState(0), Qt::Unchecked) << i;
        EXPECT_FALSE(list.topLevelItem(i)->text(5).isEmpty()) << i;
    }
    ASSERT_EQ(pick.Picked_Messages().size(), 1u);
    EXPECT_EQ(pick.Picked_Messages()[0]->name, "Engine");
    EXPECT_TRUE(pick.findChild<QLabel*>("L_Warnings")->text().contains("Again"));
}

TEST_F(CAN_Table_Editing, A_DBC_Import_Of_Two_Picked_Messages_Appends_Two_Rows)
{
    // The one row uses positions 0 and 9, so the next free position is 10.
    Write_Rules(
        "<row Enable=\"Y\" COBID=\"1\" CAN_Type=\"2.0A (11 bits)\" Dim=\"2\" TimeOut=\"0\" Byte1=\"0\" "
        "Byte2=\"9\"/>\n");
    const auto dbc = dir / "vehicle.dbc";
    // In the DBC file a 29-bit identifier has bit 31 set: 2566848513 is 0x98FF0001, which the list
    // shows as 0x18FF0001 marked 29.
    Write_Text(dbc,
               "VERSION \"\"\n\nNS_ :\n\tCM_\n\nBS_:\n\nBU_: ECU CFQ4410\n\n"
               "BO_ 256 Engine: 8 ECU\n SG_ Speed : 0|16@1+ (0.1,0) [0|6553.5] \"km/h\" CFQ4410\n\n"
               "BO_ 2566848513 Brake: 3 ECU\n SG_ Pressure : 0|8@1+ (1,0) [0|255] \"bar\" CFQ4410\n\n"
               "BO_ 512 Unused: 1 ECU\n\n"
               "BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 65535;\nBA_ \"GenMsgCycleTime\" BO_ 256 100;\n");
    dlg->FormShow();
    dlg->Set_File_Chooser([&](bool) { return dbc; });
    // The import dialog is modal, so the handler drives it from inside the click on Import.
    test::When_Modal_Opens([](QWidget* modal) {
        auto* pick = qobject_cast<TFCAN_DBC_Import*>(modal);
        ASSERT_NE(pick, nullptr);
        auto& list = pick->Messages();
        ASSERT_EQ(list.topLevelItemCount(), 3);
        EXPECT_EQ(list.topLevelItem(1)->text(1), "0x18FF0001 (29)");
        // Column 4 shows the GenMsgCycleTime of 100 given to identifier 256.
        EXPECT_EQ(list.topLevelItem(0)->text(4), "100");
        list.topLevelItem(0)->setCheckState(0, Qt::Checked);
        list.topLevelItem(1)->setCheckState(0, Qt::Checked);
        EXPECT_EQ(pick->findChild<QSpinBox*>("SE_Start")->value(), 10) << "after the highest position in use";
        // With start 100 Engine's eight bytes take positions 100 to 107, so Brake's three start at
        // 108.
        pick->findChild<QSpinBox*>("SE_Start")->setValue(100);
        QTest::mouseClick(pick->findChild<QPushButton*>("Btn_OK"), Qt::LeftButton);
    });
    QTest::mouseClick(dlg->findChild<QPushButton*>("Btn_Import"), Qt::LeftButton);

    EXPECT_EQ(Cell(2, TCAN_Field::CobID), "0x100");
    EXPECT_EQ(Cell(2, TCAN_Field::Type), kCAN_Type_11);
    EXPECT_EQ(Cell(2, TCAN_Field::Dim), "8");
    EXPECT_EQ(Cell(2, TCAN_Field::Mnemonic), "Engine");
    EXPECT_EQ(Cell(2, TCAN_Field::Byte, 1), "100");
    EXPECT_EQ(Cell(2, TCAN_Field::Byte, 8), "107");
    EXPECT_EQ(Cell(3, TCAN_Field::CobID), "0x18FF0001");
    EXPECT_EQ(Cell(3, TCAN_Field::Type), kCAN_Type_29);
    EXPECT_EQ(Cell(3, TCAN_Field::Dim), "3");
    EXPECT_EQ(Cell(3, TCAN_Field::Byte, 1), "108");
    // The unticked Unused message adds no row.
    EXPECT_EQ(Cell(4, TCAN_Field::CobID), "");
    Keys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(Cell(2, TCAN_Field::CobID), "") << "the import is one undo step";
}

// Shows the dialog as the active window, as the user has it.
void Show_Active(QWidget& window)
{
    // Keyboard shortcuts reach the focused widget only in an active window, so the test waits for
    // activation.
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

TEST_F(CAN_Table_Editing, Undo_And_Redo_Work_Right_After_A_Button)
{
    Write_Rules(
        "<row Enable=\"Y\" COBID=\"0x100\" CAN_Type=\"2.0A (11 bits)\" Dim=\"2\" TimeOut=\"0\"/>\n"
        "<row Enable=\"Y\" COBID=\"0x101\" CAN_Type=\"2.0A (11 bits)\" Dim=\"1\" TimeOut=\"0\"/>\n");
    const auto csv = dir / "rows.csv";
    Write_Text(csv, "COBID,Dim,Byte1\n0x200,1,7\n");
    dlg->Set_File_Chooser([&](bool) { return csv; });
    dlg->Set_Number_Asker([](const QString&, int, int) -> std::optional<int> { return 20; });
    dlg->FormShow();
    Show_Active(*dlg);
    // Each button must leave the undo and redo keys working from whatever widget holds the focus
    // after the click.
    for (const char* button : {"Btn_InsRow", "Btn_Fill", "Btn_Import"}) {
        // Rows 1 and 2 in column 1 give Insert a current row and Fill rows to number.
        dlg->Table_View().Select_Block({1, 2, 1, 1});
        const auto before = Cells();
        auto* b = dlg->findChild<QPushButton*>(button);
        ASSERT_NE(b, nullptr) << button;
        b->setFocus();  // as the click gives it
        QTest::mouseClick(b, Qt::LeftButton);
        const auto after = Cells();
        ASSERT_NE(after, before) << button << " changed nothing";
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << button;
        // The shortcut goes to the focus widget, the button itself, not to the table.
        QTest::keySequence(focus, QKeySequence(Qt::CTRL | Qt::Key_Z));
        EXPECT_EQ(Cells(), before) << "undo after " << button;
        QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
        EXPECT_EQ(Cells(), after) << "redo after " << button;
        // A last undo puts the table back so the next button starts from the same cells.
        QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    }
    dlg->hide();
}

TEST_F(CAN_Table_Editing, A_Row_Number_Selects_Whole_Rows_For_Copy_And_Paste)
{
    Write_Rules(
        "<row Enable=\"Y\" COBID=\"0x100\" CAN_Type=\"2.0B (29 bits)\" Dim=\"2\" TimeOut=\"50\" "
        "Byte1=\"3\" Byte2=\"4\" Mnemonic=\"first\"/>\n"
        "<row Enable=\"N\" COBID=\"0x101\" CAN_Type=\"2.0A (11 bits)\" Dim=\"1\" TimeOut=\"0\" "
        "Byte1=\"5\" Mnemonic=\"second\"/>\n");
    dlg->FormShow();
    Show_Active(*dlg);
    auto& view = dlg->Table_View();
    // Centre of a row's number cell in column 0.
    const auto number = [&](int row) { return view.visualRect(view.model()->index(row - 1, 0)).center(); };
    const int last_col = dlg->Frames().Table().Col_Count() - 1;
    const auto row_cells = [&](int row) {
        std::vector<std::string> cells;
        for (int c = 1; c <= last_col; ++c) cells.push_back(dlg->Frames().Table().Cell(row, c));
        return cells;
    };
    // One row number, then Shift on another: whole rows, copied with every column.
    struct Case {
        const char* what;
        int first, last, to;
    };
    // Each case selects rows first to last and pastes them starting at row to.
    for (const Case& c : {Case{"one row", 1, 1, 5}, Case{"two rows", 1, 2, 8}}) {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, number(c.first));
        // Shift on a second row number extends the selection to whole rows.
        if (c.last != c.first) QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, number(c.last));
        const auto block = view.Selected_Block();
        EXPECT_EQ((std::vector<int>{block.first_row, block.last_row, block.first_col, block.last_col}),
                  (std::vector<int>{c.first, c.last, 1, last_col}))
            << c.what;
        Keys(QKeySequence::Copy);
        const QString copied = QApplication::clipboard()->text();
        // Each line ends with a newline, so the count is the header line plus each copied row.
        EXPECT_EQ(copied.count('\n'), c.last - c.first + 2) << c.what;  // the header line and the rows
        // The header line names every data column, so it has one tab fewer than columns.
        EXPECT_EQ(copied.section('\n', 0, 0).count('\t'), last_col - 1) << c.what;
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, number(c.to));
        Keys(QKeySequence::Paste);
        ASSERT_TRUE(sink.messages.empty()) << sink.messages.front().text.toStdString();
        for (int r = c.first; r <= c.last; ++r)
            EXPECT_EQ(row_cells(c.to + r - c.first), row_cells(r)) << c.what << ", row " << r;
    }
    // A click on a cell still selects that cell alone.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      view.visualRect(view.model()->index(0, Col(TCAN_Field::CobID))).center());
    EXPECT_EQ(view.selectionModel()->selectedIndexes().size(), 1);
    dlg->hide();
}

TEST_F(CAN_Table_Editing, A_Position_Picker_Shows_None_Whole_And_The_Dialog_Fits_The_Screen)
{
    dlg->FormShow();
    Show_Active(*dlg);
    auto& view = dlg->Table_View();
    // Byte 8 is the last byte cell; its editor is the editable position combo box.
    const QModelIndex cell = view.model()->index(0, Col(TCAN_Field::Byte, 8));
    view.setCurrentIndex(cell);
    view.edit(cell);
    auto* combo = qobject_cast<QComboBox*>(view.indexWidget(cell));
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(combo->lineEdit(), nullptr);
    combo->setEditText(QStringLiteral("None"));
    // The text field holds the word and its margins.
    const QLineEdit& field = *combo->lineEdit();
    // Four pixels are left for the field's margins around the word.
    EXPECT_GE(field.contentsRect().width() - 4, field.fontMetrics().horizontalAdvance(QStringLiteral("None")))
        << "field " << field.contentsRect().width();
    view.Commit_Edit();

    // The whole window within the height of the screen's free area, room left
    // for a frame (the test screen is narrower than the row of buttons).
    const QRect area = dlg->screen()->availableGeometry();
    const QRect frame = dlg->frameGeometry();
    EXPECT_GE(frame.top(), area.top());
    EXPECT_LE(frame.bottom(), area.bottom()) << frame.height() << " in " << area.height();
    EXPECT_LT(dlg->height(), area.height());

    // The last column, the mnemonic, takes the room the others leave, down to
    // its header's width: no sideways scrolling while the others fit.
    const int last = view.model()->columnCount() - 1;
    int others = 0;
    for (int c = 0; c < last; ++c) others += view.columnWidth(c);
    const int header = view.fontMetrics().horizontalAdvance(view.model()->headerData(last, Qt::Horizontal).toString());
    struct Width_Case {
        int spare;  // room beside the other columns
        bool fills;
    };
    for (const Width_Case c : {Width_Case{400, true}, Width_Case{150, true}, Width_Case{-200, false}}) {
        // Widening the dialog by the difference makes the viewport about others plus spare wide:
        // room for the others and spare pixels for the last column.
        dlg->resize(dlg->width() + others + c.spare - view.viewport()->width(), dlg->height());
        // Processing events lets the resize and the column layout take effect before measuring.
        QApplication::processEvents();
        const int room = view.viewport()->width() - others;
        if (c.fills) {
            EXPECT_EQ(view.columnWidth(last), room) << c.spare;
            EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0) << c.spare;
        } else {
            // With negative room the last column shrinks only to just above its header's width,
            // and scrolling appears.
            EXPECT_GT(view.columnWidth(last), header) << c.spare;
            EXPECT_LT(view.columnWidth(last), 2 * header) << c.spare;
            EXPECT_GT(view.horizontalScrollBar()->maximum(), 0) << c.spare;
        }
    }
    dlg->hide();

    // A place stored in an earlier run, taller than the screen, does not
    // take the window past the free area's bottom either.
    state.Window_Places["FReceiveCAN"] = {0, 100, 1200, 5000};
    dlg->Remember_Place("FReceiveCAN");
    QRect opened;
    // Execute opens the dialog modally, so its frame is recorded and it is closed from the
    // handler.
    test::When_Modal_Opens([&](QWidget* modal) {
        opened = modal->frameGeometry();
        modal->close();
    });
    dlg->Execute();
    EXPECT_GE(opened.top(), area.top());
    EXPECT_LE(opened.bottom(), area.bottom()) << opened.height() << " in " << area.height();
}

}  // namespace
}  // namespace cfq::gui
