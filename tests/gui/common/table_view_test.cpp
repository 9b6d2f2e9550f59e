/*
 * Drives a TTable_View over a TTable_Data of 513 rows, whose row 0 holds the headers, with five
 * kinds of column. The tests check what the model shows, how editors and check boxes write back
 * into the data, and how Enter moves under Jump_Field_Tables. They also cover the row commands
 * with their messages, header double-click sizing and elastic columns. The fixture builds the
 * data, the context and then the view, and waits for the view to be exposed. The Recording_Sink
 * member records every message and answers the confirmations.
 */
#include "gui/common/table_view.h"

#include "gui/common/table_model.h"
#include "gui/gui_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace cfq::gui {
namespace {

// A grid like the CAN tables: 512 rows, a check box, a long drop-down, text.
class Table_View_Test : public ::testing::Test {
protected:
    // Members start in declaration order: items exists before data takes it as the List column's
    // choices, and state and catalog exist before ctx refers to them.
    Table_View_Test()
        : items(Make_Items()),
          data(513, {TColumn_Spec{.kind = TCell_Kind::Read_Only}, TColumn_Spec{.kind = TCell_Kind::Check},
                     TColumn_Spec{.kind = TCell_Kind::Text, .hint = "the identifier"},
                     TColumn_Spec{.kind = TCell_Kind::List, .items = items}, TColumn_Spec{.kind = TCell_Kind::Text}}),
          ctx{state, catalog}
    {
        // Data row 0 is the header row; the model shows it as header text, so model row r - 1 is
        // data row r.
        data.Set_Cell(0, 0, "N");
        data.Set_Cell(0, 1, "Enable");
        data.Set_Cell(0, 2, "CobID");
        data.Set_Cell(0, 3, "Byte1");
        data.Set_Cell(0, 4, "Mnemonic");
        // The view is built only after the headers are set. It is shown so that editors, focus and
        // key presses work on it.
        view = std::make_unique<TTable_View>(ctx, data);
        view->resize(600, 400);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // The choices are "None" followed by "0" to "2299", 2301 items in all, so item i > 0 reads as
    // the number i - 1.
    static std::shared_ptr<const std::vector<std::string>> Make_Items()
    {
        auto v = std::make_shared<std::vector<std::string>>();
        v->push_back("None");
        for (int i = 0; i < 2300; ++i) v->push_back(std::to_string(i));
        return v;
    }

    // Takes a data row as TTable_Data counts it, from 1 below the header, and returns the model
    // index one row up.
    QModelIndex Index(int row, int col) { return view->model()->index(row - 1, col); }

    std::shared_ptr<const std::vector<std::string>> items;
    TApp_State state;
    TMessage_Catalog catalog;
    TTable_Data data;
    TGui_Context ctx;
    std::unique_ptr<TTable_View> view;
    // Declared last, it is built after the view and takes over the message sink until it is
    // destroyed.
    test::Recording_Sink sink;
};

TEST_F(Table_View_Test, Shows_The_Data_And_Creates_A_Drop_Down_Only_While_Editing)
{
    // 513 data rows less the header row give 512 model rows.
    EXPECT_EQ(view->model()->rowCount(), 512);
    EXPECT_EQ(view->model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "CobID");
    EXPECT_EQ(view->model()->headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(), "the identifier");
    // Column 0 is never set, yet it shows the row number: data row 512 reads "512".
    EXPECT_EQ(Index(512, 0).data().toString(), "512");
    // No combo box exists until a List cell is being edited.
    EXPECT_TRUE(view->findChildren<QComboBox*>().isEmpty());

    view->setCurrentIndex(Index(7, 3));
    view->edit(Index(7, 3));
    const auto combos = view->findChildren<QComboBox*>();
    ASSERT_EQ(combos.size(), 1);
    EXPECT_EQ(combos.front()->count(), 2301);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand, as a user's pick
    // would emit it.
    combos.front()->setCurrentIndex(1442);
    emit combos.front()->activated(1442);
    QApplication::processEvents();
    // Item 1442 is the number 1441, because "None" takes item 0.
    EXPECT_EQ(data.Cell(7, 3), "1441");
}

TEST_F(Table_View_Test, Check_Boxes_Store_Y_And_N)
{
    auto* model = view->model();
    // The Check column can be ticked; the Read_Only column cannot be edited.
    EXPECT_TRUE(model->flags(Index(3, 1)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model->flags(Index(3, 0)) & Qt::ItemIsEditable);
    // The check state is stored as the text "Y" or "N" in the data.
    model->setData(Index(3, 1), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(data.Cell(3, 1), "Y");
    model->setData(Index(3, 1), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(data.Cell(3, 1), "N");
}

TEST_F(Table_View_Test, Enter_Jumps_Only_With_The_Switch_On)
{
    // With Jump_Field_Tables off, Return on the last cell leaves the current index where it is.
    view->setFocus();
    view->setCurrentIndex(Index(512, 4));
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(view->currentIndex(), Index(512, 4));

    state.Jump_Field_Tables = true;
    QTest::keyClick(view.get(), Qt::Key_Return);
    // Return wraps to row 1 and lands on column 1, not on the read-only column 0.
    EXPECT_EQ(view->currentIndex(), Index(1, 1));  // from the last cell to row 1
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(view->currentIndex(), Index(1, 2));
    EXPECT_EQ(view->findChild<QLineEdit*>(), nullptr);  // Enter did not start an edit

    // Enter inside a text editor commits it and moves on.
    view->edit(Index(1, 2));
    auto* editor = view->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "0x181");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the delegate commits through a queued call
    EXPECT_EQ(data.Cell(1, 2), "0x181");
    // After the commit, the same Return moves on to the next column of the row.
    EXPECT_EQ(view->currentIndex(), Index(1, 3));
}

TEST_F(Table_View_Test, Row_Commands_With_Their_Messages)
{
    // Every row is made in use, with a tick and its own number in the CobID column, so that every
    // later paste finds a filled row.
    for (int r = 1; r <= 512; ++r) {
        data.Set_Cell(r, 1, "Y");
        data.Set_Cell(r, 2, std::to_string(r));
    }
    // The data was changed behind the view, so it is read again.
    view->Reload();
    // Deleting row 1 moves every row up, so row 1 now holds "2" and the last row is left empty.
    view->Delete_Row_Confirmed(1);
    EXPECT_EQ(Index(1, 2).data().toString(), "2");
    EXPECT_EQ(data.Cell(512, 1), "");
    // With true the new row's box is ticked; its text cells start empty.
    view->Insert_Row(1, true);
    EXPECT_EQ(Index(1, 1).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(data.Cell(1, 2), "");
    EXPECT_EQ(data.Cell(512, 2), "512");  // row 511 moved down, the emptied row 512 went out

    // Nothing has been copied yet, so the paste is refused; this is the first recorded message,
    // 902.
    EXPECT_FALSE(view->Paste_Row(1, false));
    view->Copy_Row(5);
    // The clipboard holds columns 1 to 4 of row 5: the tick, "5" and two empty cells. Column 0,
    // the row number, is not copied.
    EXPECT_EQ(state.Row_Clipboard, (std::vector<std::string>{"Y", "5", "", ""}));
    EXPECT_TRUE(view->Paste_Row(1, true));  // row 1 holds only a ticked box: no question
    EXPECT_EQ(data.Cell(1, 2), "5");

    // The next confirmations take these answers in order: No, then Yes.
    sink.answers = {false, true};
    // Row 2 holds "2", so the paste asks first; the question is message 900.
    EXPECT_FALSE(view->Paste_Row(2, true));  // in use, answered No
    EXPECT_EQ(data.Cell(2, 2), "2");
    EXPECT_TRUE(view->Paste_Row(2, true));  // answered Yes
    EXPECT_EQ(data.Cell(2, 2), "5");

    // Two values cannot fill the row's four columns, so the paste is refused with message 901 and
    // no question.
    state.Row_Clipboard = {"Y", "1"};  // a row of another table
    EXPECT_FALSE(view->Paste_Row(3, true));

    // Four messages: 902, the two questions about row 2, and 901.
    ASSERT_EQ(sink.messages.size(), 4u);
    EXPECT_EQ(sink.messages[0].text, QString::fromStdString(catalog.Message(902)));
    EXPECT_EQ(sink.messages[1].text, QString::fromStdString(catalog.Message(900)));
    EXPECT_EQ(sink.messages[1].kind, Msg_Kind::Confirmation);
    EXPECT_EQ(sink.messages[3].text, QString::fromStdString(catalog.Message(901)));
}

TEST_F(Table_View_Test, Header_Double_Click_Fits_The_Column_Only_With_The_Switch_On)
{
    // A 120-character cell in column 4 gives the fitted width something to grow to.
    data.Set_Cell(200, 4, std::string(120, 'W'));
    view->Reload();
    view->setColumnWidth(4, 40);
    auto* header = view->horizontalHeader();
    emit header->sectionDoubleClicked(4);
    // With the switch off, the double-click keeps the width set by hand.
    EXPECT_EQ(view->columnWidth(4), 40);
    state.Double_Click_Auto_Size = true;
    emit header->sectionDoubleClicked(4);
    // With Double_Click_Auto_Size set, the column fits its longest text, well over 400 pixels.
    EXPECT_GT(view->columnWidth(4), 400);
}

// Two columns share the room the others leave: one held to its text's width,
// the other taking the rest; on a narrow view both keep their least widths.
TEST_F(Table_View_Test, Elastic_Columns_Share_The_Room_The_Others_Leave)
{
    // Columns 0, 1 and 3 are fixed at 60 each, so the room left is the viewport width less 180.
    for (int c : {0, 1, 3}) view->setColumnWidth(c, 60);
    // Each entry reads as column, least width and limit. Column 4 has a least width of 50 and a
    // limit of 0, taking whatever is left; column 2 has a least width of 40 and is held to 90.
    view->Set_Elastic_Columns({{4, 50, 0}, {2, 40, 90}});
    // Events are processed after the resize so that the view lays out its columns again before the
    // widths are read.
    const auto room_at = [&](int width) {
        view->resize(width, 400);
        QApplication::processEvents();
        return view->viewport()->width() - 3 * 60;
    };
    int room = room_at(600);  // wide: the CobID held to 90, the mnemonic takes the rest
    EXPECT_EQ(view->columnWidth(2), 90);
    EXPECT_EQ(view->columnWidth(4), room - 90);
    // Here half the room is under 90, so the two share it equally; in an odd room column 4 takes
    // the extra pixel.
    room = room_at(330);  // shared equally, both below their limits
    ASSERT_LT(room / 2, 90);
    EXPECT_EQ(view->columnWidth(2), room / 2);
    EXPECT_EQ(view->columnWidth(4), room - room / 2);
    // The room is now under 20, less than 40 + 50, so neither column goes below its least width.
    room_at(200);  // too narrow: each its least width
    EXPECT_EQ(view->columnWidth(2), 40);
    EXPECT_EQ(view->columnWidth(4), 50);
}

}  // namespace
}  // namespace cfq::gui
