/*
 * Drives the general parameters dialog, which shows twelve address fields, a gateway switch, a
 * station name and a CAN baud rate and saves them to the project's ParGen file on OK. Open loads
 * the file into the fields with FormShow and then shows the dialog, and every call reads the file
 * again. The tests cover the defaults, focus moving on a dot, values stored exactly as typed,
 * validation that stops at the first bad field, the question on Cancel after changes, write
 * failures, and damaged files kept as a .bak copy. Messages and answers pass through the recording
 * sink.
 */
#include "gui/settings/pargen_dialog.h"

#include "gui/gui_test_support.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <pugixml.hpp>

#include <string>
#include <utility>
#include <vector>

namespace cfq::gui {
namespace {

using test::Write_Text;

using Elements = std::vector<std::pair<std::string, std::string>>;

class ParGen_Dialog : public ::testing::Test {
protected:
    // Setting the project folder and then calling Set_Files puts ParGen_File inside the temporary
    // folder, so each test starts with no file.
    ParGen_Dialog() : ctx{state, catalog}
    {
        state.Project_Folder = dir.path();
        state.Set_Files();
    }

    // Opens the dialog as step 2 does (load, then show).
    void Open()
    {
        dlg.FormShow();
        dlg.show();
    }

    // Types into the widget that has the dialog's focus, one key at a time,
    // so that focus moves take effect between keys.
    void Type_At_Focus(const QString& keys)
    {
        // Reads the focus widget again for every key, because a dot moves the focus to the next
        // field.
        for (const QChar c : keys) {
            QWidget* w = dlg.focusWidget();
            ASSERT_NE(w, nullptr);
            // toLatin1 turns a character outside Latin-1 into 0, so only plain characters are
            // typed this way.
            QTest::keyClick(w, c.toLatin1());
        }
    }

    static void Replace_Text(QLineEdit* e, const QString& keys)
    {
        // Select-all followed by Delete clears the old text, defaults included, so that empty keys
        // leave the field empty.
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, keys);
    }

    void Click_OK() { QTest::mouseClick(dlg.Btn_OK(), Qt::LeftButton); }
    void Click_Cancel() { QTest::mouseClick(dlg.Btn_Cancel(), Qt::LeftButton); }

    // The children of Par_Gen in the written file, in order.
    Elements Written() const
    {
        pugi::xml_document doc;
        // parse_ws_pcdata_single keeps an element's single whitespace-only text instead of
        // dropping it, so such a value reads back as written.
        EXPECT_TRUE(doc.load_file(state.Files.ParGen_File.c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single));
        Elements e;
        for (const pugi::xml_node n : doc.document_element().children()) e.emplace_back(n.name(), n.child_value());
        return e;
    }

    std::string Value(const char* element) const
    {
        for (const auto& [name, value] : Written())
            if (name == element) return value;
        // "<missing>" tells an absent element apart from an empty value.
        return "<missing>";
    }

    test::Temp_Folder dir;
    TApp_State state;
    TMessage_Catalog catalog;
    TGui_Context ctx;
    test::Recording_Sink sink;
    TFParGen dlg{ctx};
};

TEST_F(ParGen_Dialog, NewProjectShowsTheDefaultsAndOkWritesThem)
{
    Open();
    // The twelve fields hold three groups of four, IP, subnet mask and gateway, as the written
    // element names show.
    for (int f = 0; f < 12; ++f)
        EXPECT_EQ(dlg.Address_Field(f)->text().toStdString(),
                  std::to_string(kParGen_Address_Defaults[static_cast<std::size_t>(f)]));
    EXPECT_FALSE(dlg.CB_Gateway()->isChecked());
    EXPECT_EQ(dlg.E_PROFINET_Master_NAME_STA()->text(), "devicename1");
    EXPECT_EQ(dlg.CB_CAN_Baudrate()->currentText(), "1000K");
    // The group titles are numbered in front of their catalog texts.
    EXPECT_EQ(dlg.CP_PROFINET()->title(), "1. " + ctx.Msg(406));
    EXPECT_EQ(dlg.CP_CAN()->title(), "2. " + ctx.Msg(1764));
    // Nothing is counted as a change right after loading.
    EXPECT_FALSE(dlg.Is_Change());

    Click_OK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(sink.messages.empty());
    // The written order is fixed; the gateway switch is written as "0" and the 1000K baud rate as
    // index 9.
    const Elements expected = {
        {"PROFINET_Master_IP1", "192"},  {"PROFINET_Master_IP2", "168"},
        {"PROFINET_Master_IP3", "0"},    {"PROFINET_Master_IP4", "10"},
        {"PROFINET_Master_SM1", "255"},  {"PROFINET_Master_SM2", "255"},
        {"PROFINET_Master_SM3", "255"},  {"PROFINET_Master_SM4", "0"},
        {"PROFINET_Master_GAT1", "192"}, {"PROFINET_Master_GAT2", "168"},
        {"PROFINET_Master_GAT3", "0"},   {"PROFINET_Master_GAT4", "1"},
        {"PROFINET_Master_EN_GAT", "0"}, {"PROFINET_Master_NAME_STA", "devicename1"},
        {"CAN_BAUDRATE", "9"},
    };
    EXPECT_EQ(Written(), expected);
}

TEST_F(ParGen_Dialog, DotJumpsThroughTheTwelveAddressFields)
{
    Open();
    for (int f = 0; f < 12; ++f) dlg.Address_Field(f)->clear();
    dlg.Address_Field(0)->setFocus();
    // Each dot moves on to the next field. The three dots at the end come at the last field and
    // change nothing, so the focus stays on field 11.
    Type_At_Focus("10.1.2.3.255.255.0.0.10.0.0.1...");
    const char* expected[] = {"10", "1", "2", "3", "255", "255", "0", "0", "10", "0", "0", "1"};
    for (int f = 0; f < 12; ++f) EXPECT_EQ(dlg.Address_Field(f)->text(), expected[f]) << f;
    EXPECT_EQ(dlg.focusWidget(), dlg.Address_Field(11));
}

TEST_F(ParGen_Dialog, EveryFieldRoundTripsAsTyped)
{
    Open();
    // Nothing is parsed on save: spaces, hex, "$", an empty value and letters are stored as typed.
    // The gateway values, including "300" and "abc", pass only because the gateway switch ends up
    // off.
    const char* typed[] = {" 010", "0x0A", "$1", "4", "255", "255", "0", "000", "300", "", "7", "abc"};
    for (int f = 0; f < 12; ++f) Replace_Text(dlg.Address_Field(f), typed[f]);
    QTest::mouseClick(dlg.CB_Gateway(), Qt::LeftButton);  // on
    QTest::mouseClick(dlg.CB_Gateway(), Qt::LeftButton);  // off again: gateway fields are not checked
    Replace_Text(dlg.E_PROFINET_Master_NAME_STA(), "My-PLC_Station-Number-2");
    dlg.CB_CAN_Baudrate()->setCurrentIndex(3);
    EXPECT_TRUE(dlg.Is_Change());

    Click_OK();
    ASSERT_EQ(dlg.result(), QDialog::Accepted) << (sink.messages.empty() ? "" : sink.messages[0].text.toStdString());
    EXPECT_EQ(Value("PROFINET_Master_IP1"), " 010");
    EXPECT_EQ(Value("PROFINET_Master_SM4"), "000");
    EXPECT_EQ(Value("PROFINET_Master_GAT1"), "300");
    EXPECT_EQ(Value("PROFINET_Master_GAT2"), "");
    EXPECT_EQ(Value("PROFINET_Master_GAT4"), "abc");
    EXPECT_EQ(Value("PROFINET_Master_EN_GAT"), "0");
    // The station name is turned to lower case and typing stops at 15 characters:
    // "My-PLC_Station-Number-2" keeps "My-PLC_Station-", which is written as "my-plc_station-".
    EXPECT_EQ(Value("PROFINET_Master_NAME_STA"), "my-plc_station-");  // lower case, 15 typed characters at most
    // The baud rate is stored as the list index, here 3, which shows as "62.5K" on the next
    // showing.
    EXPECT_EQ(Value("CAN_BAUDRATE"), "3");

    // Shown again exactly as typed.
    Open();
    for (int f = 0; f < 12; ++f) EXPECT_EQ(dlg.Address_Field(f)->text(), typed[f]) << f;
    EXPECT_FALSE(dlg.CB_Gateway()->isChecked());
    EXPECT_EQ(dlg.E_PROFINET_Master_NAME_STA()->text(), "my-plc_station-");
    EXPECT_EQ(dlg.CB_CAN_Baudrate()->currentText(), "62.5K");
    EXPECT_FALSE(dlg.Is_Change());
}

TEST_F(ParGen_Dialog, LongerNameFromTheFileIsKeptAndCannotGrow)
{
    // A name longer than 15 characters, a gateway value of "true" and an out-of-range baud rate 12
    // are loaded as found in the file.
    Write_Text(state.Files.ParGen_File,
               "<Par_Gen><PROFINET_Master_EN_GAT>true</PROFINET_Master_EN_GAT>"
               "<PROFINET_Master_NAME_STA>Hand-Edited-Station-20</PROFINET_Master_NAME_STA>"
               "<CAN_BAUDRATE>12</CAN_BAUDRATE></Par_Gen>");
    Open();
    EXPECT_FALSE(dlg.CB_Gateway()->isChecked());
    // Baud rate 12 selects no entry, and index -1 is written back as "-1".
    EXPECT_EQ(dlg.CB_CAN_Baudrate()->currentIndex(), -1);
    QLineEdit* name = dlg.E_PROFINET_Master_NAME_STA();
    EXPECT_EQ(name->text(), "Hand-Edited-Station-20");
    name->setFocus();
    name->end(false);
    // The full-length name accepts no more characters, yet it is saved unshortened.
    QTest::keyClicks(name, "X");
    EXPECT_EQ(name->text(), "Hand-Edited-Station-20");
    Click_OK();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(Value("PROFINET_Master_NAME_STA"), "Hand-Edited-Station-20");
    EXPECT_EQ(Value("CAN_BAUDRATE"), "-1");
}

TEST_F(ParGen_Dialog, ValidationStopsAtTheFirstFailingFieldAndWritesNothing)
{
    struct Case {
        int field;
        const char* text;
        bool gateway;
        int message;
    };
    // Each case gives a field, its text, whether the gateway switch is ticked and the expected
    // error message; gateway fields 8 and 11 are checked only while the switch is on.
    const Case cases[] = {
        {1, "", false, 445}, {0, "256", false, 444}, {7, "-1", false, 451}, {11, "300", true, 455}, {8, "x", true, 452},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        sink.messages.clear();
        Open();
        Replace_Text(dlg.Address_Field(c.field), c.text);
        if (c.gateway) QTest::mouseClick(dlg.CB_Gateway(), Qt::LeftButton);
        Click_OK();
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_EQ(sink.messages[0].kind, Msg_Kind::Error);
        EXPECT_EQ(sink.messages[0].text, ctx.Msg(c.message));
        EXPECT_TRUE(dlg.isVisible());
        // On failure the dialog stays open, the focus goes to the failing field and no file is
        // written.
        EXPECT_EQ(dlg.focusWidget(), dlg.Address_Field(c.field));
        EXPECT_FALSE(std::filesystem::exists(state.Files.ParGen_File));
    }
}

TEST_F(ParGen_Dialog, CancelAsksOnlyAfterChanges)
{
    Write_Text(state.Files.ParGen_File, "<Par_Gen><PROFINET_Master_IP4>7</PROFINET_Master_IP4></Par_Gen>");
    Open();
    // Without changes Cancel closes at once and asks nothing.
    Click_Cancel();
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_FALSE(dlg.isVisible());

    Open();
    Replace_Text(dlg.Address_Field(3), "8");
    // The first answer, No, keeps the dialog open with its edits; the second Cancel gets Yes and
    // closes, and the file keeps its old content.
    sink.answers = {false, true};
    Click_Cancel();
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].kind, Msg_Kind::Confirmation);
    EXPECT_EQ(sink.messages[0].text, ctx.Msg(469));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.Address_Field(3)->text(), "8");  // No keeps the edits
    Click_Cancel();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(test::Read_Text(state.Files.ParGen_File),
              "<Par_Gen><PROFINET_Master_IP4>7</PROFINET_Master_IP4></Par_Gen>");

    // The next showing starts from the file again.
    Open();
    EXPECT_EQ(dlg.Address_Field(3)->text(), "7");
}

TEST_F(ParGen_Dialog, FailedWriteIsReportedWithTheFileNameAndTheDialogStaysOpen)
{
    // A folder that does not exist makes the write fail; the error names the full path and the
    // dialog stays open.
    state.Files.ParGen_File = dir / "no_such_folder" / "ParGen.xml";
    Open();
    Click_OK();
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].kind, Msg_Kind::Error);
    EXPECT_TRUE(sink.messages[0].text.contains(QString::fromStdString(state.Files.ParGen_File.string())));
    EXPECT_TRUE(dlg.isVisible());
}

TEST_F(ParGen_Dialog, MalformedFileIsReportedAndTheFieldsStartFromTheDefaults)
{
    // The IP1 element is never closed, so the file fails to parse; the message names the file and
    // the fields start from the defaults.
    Write_Text(state.Files.ParGen_File, "<Par_Gen><PROFINET_Master_IP1>1</Par_Gen>");
    Open();
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_TRUE(sink.messages[0].text.contains("ParGen.xml"));
    EXPECT_EQ(dlg.Address_Field(0)->text(), "192");
    Click_Cancel();
    EXPECT_EQ(test::Read_Text(state.Files.ParGen_File), "<Par_Gen><PROFINET_Master_IP1>1</Par_Gen>");
}

TEST_F(ParGen_Dialog, A_Damaged_File_Is_Kept_As_Bak_When_OK_Replaces_It)
{
    const std::string damaged = "<Par_Gen><PROFINET_Master_IP1>1</Par_Gen>";
    Write_Text(state.Files.ParGen_File, damaged);
    Open();
    ASSERT_EQ(sink.messages.size(), 1u);
    // Opening the damaged file warns once and names the .bak path it will be kept under.
    EXPECT_EQ(sink.messages[0].kind, Msg_Kind::Warning);
    auto bak = state.Files.ParGen_File;
    bak += ".bak";
    EXPECT_TRUE(sink.messages[0].text.contains(QString::fromStdString(bak.string())))
        << sink.messages[0].text.toStdString();
    Click_OK();
    // OK copies the damaged file to .bak, writes a readable file with the default values and adds
    // no message.
    EXPECT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(test::Read_Text(bak), damaged);
    EXPECT_EQ(Read_ParGen_File(state.Files.ParGen_File).Address[0], "192");

    // The file now reads: a second OK keeps the damaged copy as it was.
    Open();
    // The file now parses, so a second OK leaves the .bak copy untouched.
    Click_OK();
    EXPECT_EQ(test::Read_Text(bak), damaged);
}

}  // namespace
}  // namespace cfq::gui
