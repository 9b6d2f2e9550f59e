/*
 * Exercises the software options dialog through its widgets: the paged language list with flag
 * pictures, switching language behind a confirmation, the internet and update switches, and the
 * manual version check. Each test shows the dialog modally with Show_And, whose action runs inside
 * the modal loop and may click through the dialog. Answers to confirmation questions are queued in
 * the recording sink before the dialog opens, and the sink also records every message shown.
 * Settings reach the application state only through OK; each showing starts again from the state.
 */
#include "gui/options/soft_options_dialog.h"
#include "core/language/language_file.h"
#include "core/shell/paths.h"
#include "gui/gui_test_support.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace cfq::gui {
namespace {

// Gives every test an empty temporary folder tree, a message catalog with the built-in texts, a
// context over both, and one dialog that is reused across several showings.
class Soft_Options_Test : public ::testing::Test {
protected:
    // Points every folder of the state into the temporary folder, so language and picture files
    // written by a test are the only ones the dialog can list.
    void SetUp() override { state.Init_Folders(tmp.path()); }

    void Add_Language(const std::string& name, const std::string& text = "")
    {
        // With the default empty text the file has no entries at all, which is still enough for
        // the dialog to list it as a language.
        test::Write_Text(state.Language_Folder / (name + ".lng"), text);
    }
    void Add_Picture(const std::string& file, QColor color)
    {
        // The 24 by 16 size matches the pixmap size the flag test reads back, so pixel (5, 5)
        // holds exactly the fill colour.
        QImage image(24, 16, QImage::Format_RGB32);
        image.fill(color);
        // ASSERT_TRUE inside a void helper only returns from the helper; the calling test carries
        // on but is already marked failed.
        ASSERT_TRUE(image.save(Q(Utf8_From_Path(state.Language_Folder / file)), "BMP"));
    }

    // Shows the dialog modally and runs `action` in it; the action closes it.
    int Show_And(const std::function<void()>& action)
    {
        // The callback runs once the dialog's modal loop is up; rejecting a dialog the action left
        // open keeps Execute from blocking the test forever.
        test::When_Modal_Opens([&](QWidget*) {
            action();
            if (dialog.isVisible()) dialog.reject();
        });
        // Returns what Execute returns, which the tests compare with QDialog::Accepted and
        // QDialog::Rejected.
        return dialog.Execute();
    }

    // Lists the names of the visible slots in slot order; the dialog has six slots per page, so a
    // page shows at most six names.
    std::vector<QString> Shown_Slots() const
    {
        std::vector<QString> names;
        for (int k = 0; k < 6; ++k) {
            // A slot's picture and its name must always be shown or hidden together.
            EXPECT_EQ(dialog.Slot_Picture(k)->isVisible(), dialog.Slot_Name(k)->isVisible());
            if (dialog.Slot_Name(k)->isVisible()) names.push_back(dialog.Slot_Name(k)->text());
        }
        return names;
    }

    // Members are built in declaration order: ctx takes state and catalog, and dialog takes ctx,
    // so moving these lines would pass unbuilt objects.
    test::Temp_Folder tmp;
    TApp_State state;
    TMessage_Catalog catalog;
    TGui_Context ctx{state, catalog};
    TFSoftOptions dialog{ctx};
    test::Recording_Sink sink;
};

// Seven languages at six per page make two pages. The list is sorted without regard to case, so
// "deutsch" falls between "Cesky" and "English", and "Polski" is alone on page 2.
TEST_F(Soft_Options_Test, SevenLanguagesOnTwoPages)
{
    for (const char* n : {"Polski", "deutsch", "English", "Italiano", "Espanol", "Francais", "Cesky"}) Add_Language(n);
    Show_And([&] {
        EXPECT_EQ(dialog.Tabs()->currentIndex(), 0);
        EXPECT_EQ(dialog.L_Page()->text(), "Page 1 / 2");
        EXPECT_EQ(dialog.L_Sel_Lang()->text(), "Selected Language : English");
        EXPECT_EQ(Shown_Slots(),
                  (std::vector<QString>{"Cesky", "deutsch", "English", "Espanol", "Francais", "Italiano"}));
        // Previous is hidden on the first page and Next on the last, so with two pages exactly one
        // of them shows at a time.
        EXPECT_FALSE(dialog.Btn_Previous()->isVisible());
        EXPECT_TRUE(dialog.Btn_Next()->isVisible());
        QTest::mouseClick(dialog.Btn_Next(), Qt::LeftButton);
        EXPECT_EQ(dialog.L_Page()->text(), "Page 2 / 2");
        EXPECT_EQ(Shown_Slots(), (std::vector<QString>{"Polski"}));
        EXPECT_TRUE(dialog.Btn_Previous()->isVisible());
        EXPECT_FALSE(dialog.Btn_Next()->isVisible());
        QTest::mouseClick(dialog.Btn_Previous(), Qt::LeftButton);
        EXPECT_EQ(dialog.L_Page()->text(), "Page 1 / 2");
    });
}

// No language is loaded here, so every text checked is the dialog's built-in English.
TEST_F(Soft_Options_Test, EveryText)
{
    EXPECT_EQ(dialog.windowTitle(), "Software Options");
    ASSERT_TRUE(dialog.findChild<QLabel*>("L_Header"));
    EXPECT_EQ(dialog.findChild<QLabel*>("L_Header")->text(), "Software Options");
    ASSERT_TRUE(dialog.findChild<QLabel*>("L_Code"));
    EXPECT_EQ(dialog.findChild<QLabel*>("L_Code")->text(), "CFQ4410");
    ASSERT_EQ(dialog.Tabs()->count(), 3);
    EXPECT_EQ(dialog.Tabs()->tabText(0), "Language");
    EXPECT_EQ(dialog.Tabs()->tabText(1), "Connection Options");
    EXPECT_EQ(dialog.Tabs()->tabText(2), "Software Settings");
    EXPECT_EQ(dialog.Btn_Previous()->text(), "Previous");
    EXPECT_EQ(dialog.Btn_Next()->text(), "Next");
    EXPECT_EQ(dialog.CB_Enable_Internet()->text(), "Enable Internet Connection");
    EXPECT_EQ(dialog.CB_Check_Update()->text(), "Check Software Update at Start of Program");
    EXPECT_EQ(dialog.Btn_Check_Update()->text(), "Check Available Update");
    EXPECT_EQ(dialog.CB_Jump_Field_Tables()->text(), "Jump into next field in the tables by pressing the Enter Key");
    EXPECT_EQ(dialog.CB_Double_Click_Auto_Size()->text(), "Enable Auto Size of Table Columns by Double Click");
    EXPECT_EQ(dialog.Btn_OK()->text(), "OK");
    EXPECT_EQ(dialog.Btn_Cancel()->text(), "Cancel");
}

TEST_F(Soft_Options_Test, WithoutLanguageFilesTheBuiltInEnglishIsOffered)
{
    // A run in another language must always find its way back to English.
    Add_Language("Deutsch", "STR300 = Software-Optionen\n");
    // Loads German first and then deletes its file, so the catalog still holds German texts while
    // the folder holds no language at all.
    state.Language_Name = "Deutsch";
    Load_Language(catalog, state.Language_Folder, state.Language_Name);
    std::filesystem::remove(state.Language_Folder / "Deutsch.lng");
    // Answers Yes to the question asked when the English slot is clicked.
    sink.answers = {true};
    Show_And([&] {
        EXPECT_EQ(Shown_Slots(), (std::vector<QString>{"English"}));
        EXPECT_FALSE(dialog.Btn_Previous()->isVisible());
        EXPECT_FALSE(dialog.Btn_Next()->isVisible());
        QTest::mouseClick(dialog.Slot_Name(0), Qt::LeftButton);
        QTest::mouseClick(dialog.Btn_OK(), Qt::LeftButton);
    });
    // OK stores English and reloads the built-in texts, so catalog entry 300, the dialog's title,
    // is English again.
    EXPECT_EQ(state.Language_Name, "English");
    EXPECT_EQ(catalog.Message(300), "Software Options");
}

TEST_F(Soft_Options_Test, FlagPicturesWithTheDefaultFlag)
{
    Add_Language("Deutsch");
    Add_Language("Italiano");
    // Without any bitmap files a slot's picture stays empty.
    Show_And([&] { EXPECT_TRUE(dialog.Slot_Picture(0)->icon().isNull()) << "no picture at all"; });
    // Deutsch gets its own red picture; Italiano has none and so gets the blue default flag, and
    // each showing reads the pictures afresh.
    Add_Picture("Deutsch.bmp", Qt::red);
    Add_Picture("DefaultFlag.bmp", Qt::blue);
    Show_And([&] {
        const auto color = [&](int k) {
            return dialog.Slot_Picture(k)->icon().pixmap(24, 16).toImage().pixelColor(5, 5);
        };
        EXPECT_EQ(color(0), QColor(Qt::red));
        EXPECT_EQ(color(1), QColor(Qt::blue)) << "the default flag stands in";
    });
}

TEST_F(Soft_Options_Test, LanguageSwitchIsImmediateButStoredOnlyByOK)
{
    // Defines entries 300 and 304, which the second round reads back as the window title and the
    // selected-language label.
    Add_Language("Deutsch", "STR300 = Software-Optionen\nSTR304 = \xC2\xB6Gew\xC3\xA4hlte Sprache : \xC2\xB6\n");
    int switches = 0;
    // The callback counts switches and reapplies the texts with Set_Lang, as a real language
    // change does.
    dialog.Set_Change_Language([&] {
        ++switches;
        dialog.Set_Lang();
    });
    // No: nothing changes.
    sink.answers = {false};
    // Round one: clicking a name asks for confirmation, and No leaves the language, the catalog
    // and the switch count unchanged.
    Show_And([&] {
        QTest::mouseClick(dialog.Slot_Name(0), Qt::LeftButton);
        EXPECT_EQ(dialog.Language_In_Use(), "English");
    });
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].kind, Msg_Kind::Confirmation);
    EXPECT_EQ(sink.messages[0].text, "Do you want to change the Language from English to Deutsch?");
    EXPECT_EQ(switches, 0);
    EXPECT_EQ(catalog.Message(300), "Software Options");

    // Yes, then Cancel: the texts change for this run, the setting stays.
    sink.answers = {true};
    const int cancelled = Show_And([&] {
        // Round two: clicking the picture selects just as the name does. After Yes the texts
        // change at once, but Cancel keeps English in the state while the catalog stays German for
        // this run.
        QTest::mouseClick(dialog.Slot_Picture(0), Qt::LeftButton);
        EXPECT_EQ(dialog.windowTitle(), "Software-Optionen");
        EXPECT_EQ(dialog.L_Sel_Lang()->text(), "Gewählte Sprache : Deutsch");
        QTest::mouseClick(dialog.Btn_Cancel(), Qt::LeftButton);
    });
    EXPECT_EQ(cancelled, QDialog::Rejected);
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(catalog.Message(300), "Software-Optionen");
    EXPECT_EQ(state.Language_Name, "English");

    // Yes, then OK: stored.
    sink.answers = {true};
    const int confirmed = Show_And([&] {
        // Round three: although the catalog is still German, the language in use starts from the
        // stored setting; Yes and then OK store Deutsch.
        EXPECT_EQ(dialog.Language_In_Use(), "English") << "each showing starts from the setting";
        QTest::mouseClick(dialog.Slot_Name(0), Qt::LeftButton);
        QTest::mouseClick(dialog.Btn_OK(), Qt::LeftButton);
    });
    EXPECT_EQ(confirmed, QDialog::Accepted);
    EXPECT_EQ(state.Language_Name, "Deutsch");
}

TEST_F(Soft_Options_Test, ConnectionSwitchesFollowTheEnablingRuleAndOKStoresTheTicks)
{
    // With both switches on, the update checkbox and the check button start enabled.
    state.Enable_Internet = true;
    state.Enable_Update = true;
    const int result = Show_And([&] {
        EXPECT_TRUE(dialog.CB_Check_Update()->isEnabled());
        EXPECT_TRUE(dialog.Btn_Check_Update()->isEnabled());
        // Brings the tab forward first so that its widgets are shown before they are clicked.
        dialog.Tabs()->setCurrentIndex(1);
        QTest::mouseClick(dialog.CB_Enable_Internet(), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_FALSE(dialog.CB_Enable_Internet()->isChecked());
        EXPECT_FALSE(dialog.CB_Check_Update()->isEnabled());
        // Unticking internet disables the update controls but leaves the update tick in place.
        EXPECT_TRUE(dialog.CB_Check_Update()->isChecked()) << "a disabled box keeps its tick";
        EXPECT_FALSE(dialog.Btn_Check_Update()->isEnabled());
        dialog.Tabs()->setCurrentIndex(2);
        QTest::mouseClick(dialog.CB_Jump_Field_Tables(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(dialog.Btn_OK(), Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(state.Enable_Internet);
    // OK stores each tick as shown: update stays true, yet Update_Check_Enabled is false because
    // internet is off.
    EXPECT_TRUE(state.Enable_Update);
    EXPECT_TRUE(state.Jump_Field_Tables);
    EXPECT_FALSE(state.Double_Click_Auto_Size);
    EXPECT_FALSE(state.Update_Check_Enabled());

    // Cancel leaves every switch as it was.
    Show_And([&] {
        // click() toggles the boxes without bringing their tabs forward; Cancel throws both
        // changes away.
        dialog.CB_Enable_Internet()->click();
        dialog.CB_Double_Click_Auto_Size()->click();
        dialog.Btn_Cancel()->click();
    });
    EXPECT_FALSE(state.Enable_Internet);
    EXPECT_FALSE(state.Double_Click_Auto_Size);
}

TEST_F(Soft_Options_Test, ManualCheckShowsTheResultLine)
{
    // The first host is the version service and the second the web site; a later test shows what
    // happens when either is empty.
    ctx.hosts = {"versions.example", "www.maker.example"};
    state.Enable_Internet = state.Enable_Update = true;
    bool newer = true;
    int checks = 0;
    // Replaces the network check with a callback, which is called once per click of the check
    // button.
    dialog.Set_Version_Check([&] {
        ++checks;
        return newer;
    });
    Show_And([&] {
        EXPECT_FALSE(dialog.L_Update_Result()->isVisible());
        dialog.Tabs()->setCurrentIndex(1);
        QTest::mouseClick(dialog.Btn_Check_Update(), Qt::LeftButton);
        EXPECT_TRUE(dialog.L_Update_Result()->isVisible());
        EXPECT_TRUE(dialog.L_Update_Result()->text().contains("New Version Available. Click Here for more Details"));
        // The result holds a link to the download page because a web site host is set.
        EXPECT_TRUE(dialog.L_Update_Result()->text().contains("/Home/download/download.asp#DVQ4410"));
        newer = false;
        QTest::mouseClick(dialog.Btn_Check_Update(), Qt::LeftButton);
        EXPECT_EQ(dialog.L_Update_Result()->text(), "No Update Available");
    });
    EXPECT_EQ(checks, 2);
    // The result line is hidden at every new showing, even after a check has shown it.
    Show_And([&] { EXPECT_FALSE(dialog.L_Update_Result()->isVisible()) << "hidden again at the next showing"; });
}

TEST_F(Soft_Options_Test, WithoutHostsTheCheckSaysSoAndShowsNoLink)
{
    state.Enable_Internet = state.Enable_Update = true;
    int checks = 0;
    dialog.Set_Version_Check([&] {
        ++checks;
        return true;
    });
    // With no service host the check is never called and the line says so.
    ctx.hosts = {"", "www.maker.example"};
    Show_And([&] {
        dialog.Tabs()->setCurrentIndex(1);
        QTest::mouseClick(dialog.Btn_Check_Update(), Qt::LeftButton);
        EXPECT_TRUE(dialog.L_Update_Result()->isVisible());
        EXPECT_EQ(dialog.L_Update_Result()->text(), "No version service is configured");
    });
    EXPECT_EQ(checks, 0) << "nothing is asked without a service";

    // With a service but no web site the result is plain text with no anchor.
    ctx.hosts = {"versions.example", ""};
    Show_And([&] {
        dialog.Tabs()->setCurrentIndex(1);
        QTest::mouseClick(dialog.Btn_Check_Update(), Qt::LeftButton);
        EXPECT_EQ(dialog.L_Update_Result()->text(), "New Version Available");
        EXPECT_FALSE(dialog.L_Update_Result()->text().contains("<a"));
    });
    EXPECT_EQ(checks, 1);
}

}  // namespace
}  // namespace cfq::gui
