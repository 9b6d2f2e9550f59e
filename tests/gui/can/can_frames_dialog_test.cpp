/*
 * Parameterized GUI tests that run every case against both the receive and the transmit CAN frame
 * dialogs, with the bool parameter choosing which one. The fixture points the application state at
 * a temporary project folder holding both frame files, builds dialogs on a shared context, and
 * records every message in a sink whose queued answers stand in for the user's replies to
 * confirmations. Each test writes an XML rules file, calls FormShow to load it, then drives the
 * dialog through its named buttons and its table view. It then checks the backing table, what the
 * view shows, the messages, the file on disk and in some cases the compiled image. Tests call
 * FormShow again whenever they need a fresh start, because it reloads the file and clears the
 * copied-row state.
 */
#include "gui/can/receive_can_dialog.h"
#include "gui/can/transmit_can_dialog.h"

#include "core/image/compile_image.h"
#include "core/messages/message_numbers.h"
#include "core/shell/paths.h"
#include "gui/common/table_view.h"
#include "gui/gui_test_support.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace cfq::gui {
namespace {

using test::Read_Text;
using test::Write_Text;

// Fixture shared by every parameterized case; the parameter is false for the receive dialog and
// true for the transmit dialog.
class CAN_Dialog : public ::testing::TestWithParam<bool> {
protected:
    // Members are initialized in declaration order, so dir, state and catalog all exist before ctx
    // is built from them; the file paths are filled in by the body, before any dialog is made.
    CAN_Dialog() : ctx{state, catalog}
    {
        state.Project_Folder = dir.path();
        state.Files.CAN_Rec_File = dir / "CAN_Rec_Frames.xml";
        state.Files.CAN_Send_File = dir / "CAN_Send_Frames.xml";
    }

    // True selects the transmit dialog, its file and its message numbers.
    bool Send() const { return GetParam(); }
    std::filesystem::path File() const { return Send() ? state.Files.CAN_Send_File : state.Files.CAN_Rec_File; }
    // Root element the rules file of the dialog under test must carry; Rules_File and the
    // broken-file test build their XML with it.
    const char* Root() const { return Send() ? "Transmit_Frames" : "Receive_Frames"; }

    // Takes an explicit side so one test can also build the other dialog on the same context.
    std::unique_ptr<TFCAN_Frames> Make(bool send)
    {
        if (send) return std::make_unique<TFTransmitCAN>(ctx);
        return std::make_unique<TFReceiveCAN>(ctx);
    }
    std::unique_ptr<TFCAN_Frames> Make() { return Make(Send()); }

    // A file of `rows` valid rules whose CobID is the row number.
    std::string Rules_File(int rows) const
    {
        // Byte1 and Mnemonic carry the row number too, so moved rows can be traced: with rows = 2
        // the file has COBID 1, Byte1 1, m1 and COBID 2, Byte1 2, m2.
        std::string xml = std::string("<") + Root() + ">\n";
        for (int r = 1; r <= rows; ++r)
            xml += "<row Enable=\"Y\" COBID=\"" + std::to_string(r) +
                   "\" CAN_Type=\"2.0A (11 bits)\" Dim=\"1\" TimeOut=\"0\" Time=\"0\" Byte1=\"" + std::to_string(r) +
                   "\" Mnemonic=\"m" + std::to_string(r) + "\"/>\n";
        return xml + "</" + Root() + ">\n";
    }

    // Column of a field in the backing table; the view uses the same column numbers, so the result
    // also indexes the model.
    static int Col(TFCAN_Frames& dlg, TCAN_Field field) { return dlg.Frames().Desc().Column_Of(field); }
    // Column 2 of the backing table holds the CobID, the column whose header the first test
    // checks; rows are counted from 1.
    static std::string CobID(TFCAN_Frames& dlg, int row) { return dlg.Frames().Table().Cell(row, 2); }
    // What the view shows in a cell (data row, table column).
    static QString Shown(TFCAN_Frames& dlg, int row, int col)
    {
        auto* model = dlg.Table_View().model();
        // The model counts rows from 0, so data row 1 is model row 0, while columns are shared
        // with the backing table.
        return model->data(model->index(row - 1, col), Qt::DisplayRole).toString();
    }
    static void Click(TFCAN_Frames& dlg, const char* button)
    {
        // An ASSERT failure here only returns from this helper; the calling test goes on and later
        // checks then fail.
        auto* b = dlg.findChild<QPushButton*>(button);
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The row buttons act on the current row, so the current cell is placed in that row's CobID
    // column.
    static void Select_Row(TFCAN_Frames& dlg, int row) { dlg.Table_View().Set_Current_Cell(row, 2); }

    // Picks the message number for the dialog under test: Msg(2223, 2325) reads message 2223 for
    // receive and 2325 for transmit.
    QString Msg(int receive, int send) const { return ctx.Msg(Send() ? send : receive); }

    // Declared first, so it outlives every other member and the files stay in place while the
    // dialogs exist.
    test::Temp_Folder dir;
    TApp_State state;
    TMessage_Catalog catalog;
    TGui_Context ctx;
    // Records every message shown; answers holds the replies to give to confirmations, in order.
    test::Recording_Sink sink;
};

// Bool() runs false then true, and the cases are named Receive and Send.
INSTANTIATE_TEST_SUITE_P(Both, CAN_Dialog, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "Send" : "Receive"; });

TEST_P(CAN_Dialog, FormShow_Fills_512_Rows_And_Creates_Drop_Downs_Only_While_Editing)
{
    // 512 rows fill the table: the file test with 530 rows shows 512 is all it keeps.
    Write_Text(File(), Rules_File(512));
    auto dlg = Make();
    dlg->FormShow();
    EXPECT_TRUE(sink.messages.empty());
    // No row has been copied in this showing yet.
    EXPECT_FALSE(dlg->Do_Copy());
    EXPECT_EQ(dlg->windowTitle(), Send() ? "Transmit CAN Frames Set Access" : "Receive CAN Frames Set Access");
    EXPECT_EQ(dlg->findChild<QPushButton*>("Btn_PasteRow")->text(), "Paste Row");
    EXPECT_EQ(dlg->findChild<QPushButton*>("Btn_OK")->toolTip(), Msg(2223, 2325));

    auto& view = dlg->Table_View();
    EXPECT_EQ(view.objectName(), Send() ? "ACG_CAN_Transmit" : "ACG_CAN_Receive");
    auto* model = view.model();
    ASSERT_EQ(model->rowCount(), 512);
    EXPECT_EQ(model->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "CobID");
    EXPECT_EQ(model->headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(), Msg(2230, 2332));
    // Column 0 shows the row number.
    EXPECT_EQ(Shown(*dlg, 512, 0), "512");
    EXPECT_EQ(Shown(*dlg, 512, 2), "512");
    EXPECT_EQ(Shown(*dlg, 512, Col(*dlg, TCAN_Field::Byte)), "512");

    // Editors are made only on demand, so no combo box exists until a cell is edited.
    EXPECT_TRUE(dlg->findChildren<QComboBox*>().isEmpty()) << "no drop-down before a cell is edited";

    const int byte1 = Col(*dlg, TCAN_Field::Byte);
    // Model row 9 is data row 10, whose Byte1 is 10 in the generated file.
    const auto index = model->index(9, byte1);
    view.setCurrentIndex(index);
    view.edit(index);
    const auto combos = dlg->findChildren<QComboBox*>();
    ASSERT_EQ(combos.size(), 1);
    // The two dialogs offer lists of different lengths.
    EXPECT_EQ(combos[0]->count(), Send() ? 2301 : 1441);
    EXPECT_EQ(combos[0]->currentText(), "10");
    combos[0]->setCurrentIndex(combos[0]->findText("None"));
    // setCurrentIndex alone does not emit activated, which Qt emits only on a user's choice, so it
    // is emitted here to make the editor write the choice back.
    emit combos[0]->activated(combos[0]->currentIndex());
    EXPECT_EQ(dlg->Frames().Table().Cell(10, byte1), "None");
}

TEST_P(CAN_Dialog, Delete_And_Insert_Row_On_A_Full_Table)
{
    Write_Text(File(), Rules_File(512));
    auto dlg = Make();
    dlg->FormShow();
    const auto& table = dlg->Frames().Table();

    Select_Row(*dlg, 1);
    // The first deletion is refused to check that No leaves the row in place.
    sink.answers = {false};
    Click(*dlg, "Btn_DelRow");
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].kind, Msg_Kind::Confirmation);
    // The confirmation names the row: the dialog's prompt followed by the row number, here 1.
    EXPECT_EQ(sink.messages[0].text, Msg(2258, 2361) + "1");
    EXPECT_EQ(CobID(*dlg, 1), "1") << "No keeps the row";

    sink.answers = {true};
    Click(*dlg, "Btn_DelRow");
    EXPECT_EQ(CobID(*dlg, 1), "2");
    EXPECT_EQ(CobID(*dlg, 511), "512");
    // Every row moves up one, so the last row is left empty in every data column; column 0 is
    // skipped.
    for (int c = 1; c < table.Col_Count(); ++c) EXPECT_EQ(table.Cell(512, c), "") << "column " << c;
    EXPECT_EQ(Shown(*dlg, 1, 2), "2") << "the view shows the moved rows";

    // Deletion was not saved, so showing again reloads all 512 rows from the file.
    dlg->FormShow();
    Select_Row(*dlg, 1);
    Click(*dlg, "Btn_InsRow");
    // The inserted row is a new row: enabled, an 11-bit frame, a received
    // frame without timeout, the rest empty.
    for (int c = 1; c < table.Col_Count(); ++c) {
        const auto field = dlg->Frames().Desc().columns[static_cast<std::size_t>(c - 1)].field;
        const char* expected = field == TCAN_Field::Enable    ? "Y"
                               : field == TCAN_Field::Type    ? "2.0A (11 bits)"
                               : field == TCAN_Field::TimeOut ? "0"
                                                              : "";
        EXPECT_EQ(table.Cell(1, c), expected) << "column " << c;
    }
    EXPECT_EQ(CobID(*dlg, 2), "1");
    // Rows from 1 on move down one and the old row 512 falls off the end.
    EXPECT_EQ(CobID(*dlg, 512), "511") << "the last row's content is lost";
    EXPECT_EQ(Shown(*dlg, 2, 2), "1");

    // Inserting at the last row replaces its content with a new row and moves nothing.
    dlg->FormShow();
    Select_Row(*dlg, 512);
    Click(*dlg, "Btn_InsRow");
    EXPECT_EQ(CobID(*dlg, 512), "");
    EXPECT_EQ(table.Cell(512, 1), "Y");
    EXPECT_EQ(CobID(*dlg, 511), "511");
}

TEST_P(CAN_Dialog, Copy_And_Paste_Row_With_Their_Messages)
{
    Write_Text(File(), Rules_File(512));
    auto dlg = Make();
    dlg->FormShow();
    const auto& table = dlg->Frames().Table();

    Select_Row(*dlg, 5);
    // Pasting before any copy reports message 902 and changes nothing.
    Click(*dlg, "Btn_PasteRow");
    ASSERT_EQ(sink.Texts(), std::vector<QString>{ctx.Msg(902)}) << "nothing copied in this showing";

    Select_Row(*dlg, 3);
    Click(*dlg, "Btn_CopyRow");
    EXPECT_TRUE(dlg->Do_Copy());
    Select_Row(*dlg, 5);
    sink.messages.clear();
    // Row 5 is filled, so pasting asks with message 900; No keeps the row.
    sink.answers = {false};
    Click(*dlg, "Btn_PasteRow");
    EXPECT_EQ(sink.Texts(), std::vector<QString>{ctx.Msg(900)});
    EXPECT_EQ(CobID(*dlg, 5), "5") << "No keeps the row";

    sink.answers = {true};
    Click(*dlg, "Btn_PasteRow");
    // After Yes, row 5 equals row 3 in every data column.
    for (int c = 1; c < table.Col_Count(); ++c) EXPECT_EQ(table.Cell(5, c), table.Cell(3, c)) << "column " << c;
    EXPECT_EQ(Shown(*dlg, 5, Col(*dlg, TCAN_Field::Mnemonic)), "m3");

    // An empty row takes the copy without a question.
    Select_Row(*dlg, 512);
    // Inserting at row 512 leaves a row without CobID there, so the paste that follows asks
    // nothing.
    Click(*dlg, "Btn_InsRow");
    sink.messages.clear();
    Click(*dlg, "Btn_PasteRow");
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(CobID(*dlg, 512), "3");

    // A row copied in the other dialog does not fit this table.
    auto other = Make(!Send());
    other->FormShow();
    other->Table_View().Set_Current_Cell(1, 2);
    Click(*other, "Btn_CopyRow");
    sink.messages.clear();
    Select_Row(*dlg, 7);
    Click(*dlg, "Btn_PasteRow");
    EXPECT_EQ(sink.Texts(), std::vector<QString>{ctx.Msg(901)});
    EXPECT_EQ(CobID(*dlg, 7), "7");

    dlg->FormShow();
    EXPECT_FALSE(dlg->Do_Copy()) << "each showing starts without a copied row";
}

// Types `text` into a free-text cell the way a user does (edit, select all,
// keys) and leaves the editor open.
void Type_Into(TTable_View& view, int row, int col, const QString& text)
{
    // Data rows count from 1, model rows from 0.
    const auto index = view.model()->index(row - 1, col);
    view.setCurrentIndex(index);
    view.edit(index);
    // The open editor of a free-text cell is a QLineEdit; the ASSERT only leaves this helper.
    auto* editor = qobject_cast<QLineEdit*>(view.indexWidget(index));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    // Delete on the selected text empties the cell.
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    else
        QTest::keyClicks(editor, text);
}

TEST_P(CAN_Dialog, OK_Checks_Then_Saves_What_The_User_Typed)
{
    const std::string before = Rules_File(3);
    Write_Text(File(), before);
    auto dlg = Make();
    dlg->FormShow();
    // Shown so that isVisible tells whether OK closed the dialog.
    dlg->show();
    auto& view = dlg->Table_View();

    // Row 3 gets Dimension 9, typed into the cell and not confirmed with Enter.
    Type_Into(view, 3, Col(*dlg, TCAN_Field::Dim), "9");
    Click(*dlg, "Btn_OK");
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].kind, Msg_Kind::Error);
    EXPECT_EQ(sink.messages[0].text, "Error row 3!! Dimension must be between 1 and 8");
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(Read_Text(File()), before) << "nothing written after a failed check";
    // Model row 2 is data row 3.
    EXPECT_EQ(view.currentIndex().row(), 2) << "the failing row is selected";

    dlg->Frames().Table().Set_Cell(3, Col(*dlg, TCAN_Field::Dim), "2");
    // 0x7FF is 2047, the largest identifier an 11-bit frame accepts.
    dlg->Frames().Table().Set_Cell(3, 2, "0x7FF");
    Click(*dlg, "Btn_OK");
    // A successful OK adds no message to the one from the failed check.
    EXPECT_EQ(sink.messages.size(), 1u);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);

    // A fresh frame table with the same description reads the file back.
    TCAN_Frames saved(dlg->Frames().Desc());
    EXPECT_EQ(saved.Load_File(File()).status, TCAN_Load_Result::TStatus::Loaded);
    EXPECT_EQ(saved.Rows_In_Use(), 3);
    EXPECT_EQ(saved.Table().Cell(3, 2), "0x7FF");
    EXPECT_EQ(saved.Table().Cell(3, Col(*dlg, TCAN_Field::Dim)), "2");
}

TEST_P(CAN_Dialog, A_New_Row_Is_An_11_Bit_Frame_Until_The_User_Picks_Another_Type)
{
    // No file is written first, so the dialog starts from an empty table whose rows carry the
    // defaults.
    auto dlg = Make();
    dlg->FormShow();
    dlg->show();
    auto& view = dlg->Table_View();
    const int type = Col(*dlg, TCAN_Field::Type);
    EXPECT_EQ(Shown(*dlg, 1, type), "2.0A (11 bits)");
    if (!Send()) {
        EXPECT_EQ(Shown(*dlg, 1, Col(*dlg, TCAN_Field::TimeOut)), "0");
    }

    // A 29-bit identifier typed without picking a Type is refused, not saved
    // as an 11-bit frame whose identifier does not fit.
    Type_Into(view, 1, Col(*dlg, TCAN_Field::CobID), "0x18FF0001");
    Type_Into(view, 1, Col(*dlg, TCAN_Field::Dim), "1");
    // The transmit dialog also needs a Time value before the row passes the check.
    if (Send()) Type_Into(view, 1, Col(*dlg, TCAN_Field::Time), "0");
    Click(*dlg, "Btn_OK");
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "Error row 1!! CobID must be between 0 and 2047");
    EXPECT_TRUE(dlg->isVisible());
    // The failed check wrote no file at all.
    EXPECT_FALSE(std::filesystem::exists(File()));

    // With the type set to 29 bits the same identifier fits.
    dlg->Frames().Table().Set_Cell(1, type, "2.0B (29 bits)");
    Click(*dlg, "Btn_OK");
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    // The image is compiled from the project folder, so it reads the file OK just saved.
    const auto compiled = Compile_Image(TCompile_Input::For_Project(dir.path()));
    ASSERT_TRUE(compiled.Ok()) << compiled.Error;
    // 0x18FF0001 with bit 31 set is 0x98FF0001, read as a little-endian 32-bit value at offset 0
    // of the second bank.
    EXPECT_EQ(compiled.Banks->Bank2.u32le(0), 0x98FF0001u) << "29-bit identifier with bit 31";
}

TEST_P(CAN_Dialog, A_Cleared_CobID_Above_Filled_Rows_Is_Refused_Until_The_Row_Is_Deleted)
{
    const std::string before = Rules_File(4);
    Write_Text(File(), before);
    auto dlg = Make();
    dlg->FormShow();
    dlg->show();
    auto& view = dlg->Table_View();
    const int cobid = Col(*dlg, TCAN_Field::CobID);
    // Clearing row 2's CobID leaves an empty row above filled rows 3 and 4.
    Type_Into(view, 2, cobid, "");
    // The current cell is moved away so the check must make row 2 current by itself.
    view.Set_Current_Cell(4, 1);
    Click(*dlg, "Btn_OK");
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].kind, Msg_Kind::Error);
    // The error is the dialog's prefix, the row number 2 and the empty-CobID text.
    EXPECT_EQ(sink.messages[0].text, ctx.Msg(Send() ? 2347 : 2244) + "2" + ctx.Msg(msg::kCAN_Empty_CobID));
    EXPECT_EQ(view.currentIndex().row(), 1) << "row 2 is made current";
    EXPECT_EQ(view.currentIndex().column(), cobid);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(Read_Text(File()), before) << "nothing is saved";

    sink.answers = {true};
    // The failed check left row 2 current, so Delete Row removes it after the Yes answer.
    Click(*dlg, "Btn_DelRow");
    Click(*dlg, "Btn_OK");
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    TCAN_Frames saved(dlg->Frames().Desc());
    saved.Load_File(File());
    // Rows 3 and 4 move up, leaving CobIDs 1, 3 and 4.
    ASSERT_EQ(saved.Rows_In_Use(), 3);
    EXPECT_EQ(saved.Table().Cell(1, cobid), "1");
    EXPECT_EQ(saved.Table().Cell(2, cobid), "3");
    EXPECT_EQ(saved.Table().Cell(3, cobid), "4");
}

// Each hand-edited flag text is shown, checked and compiled the same way:
// set exactly when it is "Y".
TEST_P(CAN_Dialog, Hand_Edited_Flags_Read_The_Same_In_Dialog_Check_And_Compile)
{
    // Rows 1 to 4 would fail the check if it took them as enabled (CobID
    // 5000 does not fit an 11-bit frame); row 5 is the one rule the compile takes.
    const char* enables[] = {"y", " Y", "", "Yes"};
    // Rows 1 to 4 carry the four Enable texts; the fifth row is the only one with exactly "Y".
    std::string xml = std::string("<") + Root() + ">";
    for (const char* e : enables)
        xml += std::string("<row Enable=\"") + e +
               "\" COBID=\"5000\" CAN_Type=\"2.0A (11 bits)\" Dim=\"1\" TimeOut=\"0\"/>";
    // Without any trigger attribute.
    xml += "<row Enable=\"Y\" COBID=\"7\" Dim=\"1\" TimeOut=\"0\" Byte1=\"3\"/>";
    xml += std::string("</") + Root() + ">";
    Write_Text(File(), xml);

    auto dlg = Make();
    dlg->FormShow();
    auto* model = dlg->Table_View().model();
    // A flag cell counts as ticked when its check state is Qt::Checked.
    const auto ticked = [&](int row, TCAN_Field field) {
        return model->data(model->index(row - 1, Col(*dlg, field)), Qt::CheckStateRole).toInt() == Qt::Checked;
    };
    for (int r = 1; r <= 4; ++r) EXPECT_FALSE(ticked(r, TCAN_Field::Enable)) << "row " << r;
    EXPECT_TRUE(ticked(5, TCAN_Field::Enable));
    // Row 5 has no OnChange, OnCMD or OnTimer attribute, so in the transmit dialog all three are
    // unticked.
    if (Send()) {
        for (const auto f : {TCAN_Field::OnChange, TCAN_Field::OnCMD, TCAN_Field::OnTimer}) EXPECT_FALSE(ticked(5, f));
    }

    Click(*dlg, "Btn_OK");
    // No message means rows 1 to 4 were skipped as disabled, since their CobID 5000 would fail the
    // 11-bit check.
    EXPECT_TRUE(sink.messages.empty()) << sink.messages[0].text.toStdString();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);

    const auto compiled = Compile_Image(TCompile_Input::For_Project(dir.path()));
    ASSERT_TRUE(compiled.Ok()) << compiled.Error;
    // Only row 5 reaches the image.
    ASSERT_EQ(compiled.Banks->CAN_Entries, 1u);
    const auto& bank2 = compiled.Banks->Bank2;
    // The entry holds the identifier 7 at offset 0 and Byte1's position 3 as a 16-bit value at
    // offset 0x10.
    EXPECT_EQ(bank2.u32le(0x00), 7u);
    EXPECT_EQ(bank2.u8(0x0D), Send() ? 0x01 : 0x00) << "a sent frame without trigger bits";
    EXPECT_EQ(bank2.u16le(0x10), 3u);
    if (Send()) {
        TCAN_Frames saved(dlg->Frames().Desc());
        saved.Load_File(File());
        // The missing OnChange attribute is written back as "N", matching the unticked box.
        EXPECT_EQ(saved.Table().Cell(5, Col(*dlg, TCAN_Field::OnChange)), "N") << "saved as shown";
    }
}
TEST_P(CAN_Dialog, Cancel_Writes_Nothing_And_The_Next_Showing_Starts_From_The_File)
{
    const std::string before = Rules_File(2);
    Write_Text(File(), before);
    auto dlg = Make();
    dlg->FormShow();
    dlg->show();
    Select_Row(*dlg, 1);
    // default_answer answers every question with Yes, both the deletion and the discard question
    // that Cancel asks after a change.
    sink.default_answer = true;
    Click(*dlg, "Btn_DelRow");
    Click(*dlg, "Btn_Cancel");
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(Read_Text(File()), before);
    // Showing again reloads the untouched file, so the deleted row 1 is back.
    dlg->FormShow();
    EXPECT_EQ(CobID(*dlg, 1), "1");
}

TEST_P(CAN_Dialog, File_With_More_Rows_Than_The_Table)
{
    // 530 rows are more than the 512 the table holds.
    Write_Text(File(), Rules_File(530));
    auto dlg = Make();
    dlg->FormShow();
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].kind, Msg_Kind::Warning);
    // The warning is the too-many-rows text followed by the file's path.
    EXPECT_EQ(sink.messages[0].text, ctx.Msg(msg::kCAN_Too_Many_Rows) + Q(Utf8_From_Path(File())));
    EXPECT_NE(ctx.Msg(msg::kCAN_Too_Many_Rows).trimmed(), "") << "the text exists in the catalog";
    EXPECT_EQ(CobID(*dlg, 512), "512");

    // OK is called directly, without a click.
    dlg->Btn_OKClick();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    TCAN_Frames saved(dlg->Frames().Desc());
    // Only the 512 rows kept are written back.
    EXPECT_EQ(saved.Load_File(File()).file_rows, 512);
}

TEST_P(CAN_Dialog, Unreadable_File_Is_Replaced_Only_When_Confirmed)
{
    // The row element is never closed and the root is left open, so the file cannot be parsed.
    const std::string broken = std::string("<") + Root() + "><row COBID=\"1\">";
    Write_Text(File(), broken);
    auto dlg = Make();
    dlg->FormShow();
    dlg->show();
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].kind, Msg_Kind::Error);
    EXPECT_TRUE(sink.messages[0].text.contains(Q(Utf8_From_Path(File())))) << sink.messages[0].text.toStdString();
    // After the read error the table starts empty.
    EXPECT_EQ(CobID(*dlg, 1), "");

    // Row 1 gets just enough to pass the check: CobID, Dimension and the dialog's Time or TimeOut.
    dlg->Frames().Table().Set_Cell(1, 2, "0x10");
    dlg->Frames().Table().Set_Cell(1, Col(*dlg, TCAN_Field::Dim), "1");
    dlg->Frames().Table().Set_Cell(1, Col(*dlg, Send() ? TCAN_Field::Time : TCAN_Field::TimeOut), "0");
    sink.messages.clear();
    // Refusing the replacement keeps the broken file as it was and makes no backup.
    sink.answers = {false};
    Click(*dlg, "Btn_OK");
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].kind, Msg_Kind::Confirmation);
    EXPECT_EQ(sink.messages[0].text, ctx.Msg(msg::kCAN_Replace_Unreadable) + Q(Utf8_From_Path(File())));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(Read_Text(File()), broken);
    EXPECT_FALSE(std::filesystem::exists(CAN_Backup_Path(File())));

    sink.answers = {true};
    Click(*dlg, "Btn_OK");
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    // Replacing first keeps the unreadable text in the backup file.
    EXPECT_EQ(Read_Text(CAN_Backup_Path(File())), broken);
    TCAN_Frames saved(dlg->Frames().Desc());
    EXPECT_EQ(saved.Load_File(File()).status, TCAN_Load_Result::TStatus::Loaded);
    EXPECT_EQ(saved.Table().Cell(1, 2), "0x10");
}

TEST_P(CAN_Dialog, Failed_Save_Is_Reported_With_The_File_Name)
{
    auto dlg = Make();
    (Send() ? state.Files.CAN_Send_File : state.Files.CAN_Rec_File) = dir / "removed" / "frames.xml";
    dlg->FormShow();
    dlg->show();
    Click(*dlg, "Btn_OK");
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].kind, Msg_Kind::Error);
    // The error names the file the save went to.
    EXPECT_TRUE(sink.messages[0].text.contains(Q(Utf8_From_Path(File())))) << sink.messages[0].text.toStdString();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_NE(dlg->result(), QDialog::Accepted);
}

TEST_P(CAN_Dialog, Leaving_Without_OK_Asks_Only_When_The_Table_Changed)
{
    Write_Text(File(), Rules_File(3));
    const std::string stored = Read_Text(File());
    auto dlg = Make();
    auto* cancel = dlg->findChild<QPushButton*>("Btn_Cancel");
    ASSERT_NE(cancel, nullptr);
    auto* model = dlg->Table_View().model();
    // Model row 1 is data row 2, whose mnemonic in the generated file is m2.
    const auto mnemonic = model->index(1, Col(*dlg, TCAN_Field::Mnemonic));
    // Each way of leaving the dialog must behave the same.
    for (const auto way : test::kLeave_Ways) {
        SCOPED_TRACE(test::Leave_Way_Name(way));
        dlg->FormShow();
        dlg->show();
        sink.messages.clear();
        // Leaving right after showing is no change, so nothing is asked.
        test::Leave(*dlg, *cancel, way);
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_TRUE(sink.messages.empty());

        // A change undone is no change.
        dlg->FormShow();
        dlg->show();
        // Setting the text back to m2 matches what was loaded, so leaving asks nothing.
        ASSERT_TRUE(model->setData(mnemonic, "other", Qt::EditRole));
        ASSERT_TRUE(model->setData(mnemonic, "m2", Qt::EditRole));
        test::Leave(*dlg, *cancel, way);
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_TRUE(sink.messages.empty());

        dlg->FormShow();
        dlg->show();
        ASSERT_TRUE(model->setData(mnemonic, "other", Qt::EditRole));
        // With a real change leaving asks; No keeps the dialog open.
        sink.answers = {false};
        test::Leave(*dlg, *cancel, way);
        EXPECT_TRUE(dlg->isVisible());
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_EQ(sink.messages[0].kind, Msg_Kind::Confirmation);
        EXPECT_EQ(sink.messages[0].text, ctx.Msg(msg::kForm_Discard_Changes));
        sink.answers = {true};
        test::Leave(*dlg, *cancel, way);
        EXPECT_FALSE(dlg->isVisible());
        // Leaving after Yes discards the change and writes nothing.
        EXPECT_EQ(Read_Text(File()), stored);
    }
}

}  // namespace
}  // namespace cfq::gui
