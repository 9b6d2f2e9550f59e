/*
 * Tests the main window of the configurator: its six step buttons, the project, options, info and
 * process image buttons, the version check timer, and the settings file Orvanel.xml in a temporary
 * application folder. Start builds a window over the fixture's context; the window reads settings
 * and prepares folders as it is built. Dialogs are caught by When_Modal_Opens callbacks, which
 * record their object names and close them, while Modal_Closer catches any dialog that opens
 * unexpectedly. Messages and answers go through the recording sink, and restarts are tested by
 * building a second window over a fresh state.
 */
#include "gui/shell/main_window.h"

#include "core/language/language_file.h"
#include "core/messages/message_numbers.h"
#include "core/network/sample_device.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"
#include "core/shell/projects.h"
#include "core/shell/xml_file.h"
#include "gui/can/receive_can_dialog.h"
#include "gui/common/table_view.h"
#include "gui/gui_test_support.h"
#include "gui/image/process_image_dialog.h"
#include "gui/options/soft_options_dialog.h"
#include "gui/shell/about_box.h"
#include "gui/shell/project_dialogs.h"
#include "support/temp_folder.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace cfq::gui {
namespace {

class Main_Window_Test : public ::testing::Test {
protected:
    // Each call builds a new window over the fixture's context, with the temporary folder as the
    // application folder.
    std::unique_ptr<TFOrvaneleFirmWare> Start()
    {
        auto w = std::make_unique<TFOrvaneleFirmWare>(ctx, dir.path());
        return w;
    }

    // Returns catalog message n as a QString, for comparing with widget texts.
    QString Msg(int n) const { return QString::fromStdString(catalog.Message(n)); }

    // Closes every modal dialog that opens while it lives and names it.
    struct Modal_Closer {
        Modal_Closer()
        {
            // Polls the active modal widget every 5 ms, so it catches every dialog that opens
            // while the closer lives, not just the next one.
            timer.setInterval(5);
            QObject::connect(&timer, &QTimer::timeout, [this] {
                // qobject_cast gives null for a modal widget that is not a QDialog, and such a
                // widget is left open.
                if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    opened << modal->objectName();
                    // Rejecting the dialog lets the click that opened it return.
                    modal->reject();
                }
            });
            timer.start();
        }
        QTimer timer;
        QStringList opened;
    };

    // Declaration order matters: ctx takes state and catalog, so both must be built before it.
    test::Temp_Folder dir;
    TApp_State state;
    TMessage_Catalog catalog;
    TGui_Context ctx{state, catalog};
    test::Recording_Sink sink;
};

TEST_F(Main_Window_Test, Without_A_Project_Every_Project_Step_Is_Refused)
{
    auto w = Start();
    EXPECT_EQ(w->Status_Line_1()->text(), Msg(9));
    EXPECT_EQ(w->Status_Line_2()->text(), Msg(10));
    // Steps 2 to 6 make five clicks and five refusals; step 1 is left out.
    for (int step = 2; step <= 6; ++step) w->Step_Button(step)->click();
    ASSERT_EQ(sink.messages.size(), 5u);
    // Each says what to do: open or create a project in step 1.
    for (const auto& m : sink.messages) {
        EXPECT_EQ(m.kind, Msg_Kind::Error);
        EXPECT_EQ(m.text, Msg(18) + "\n" + Msg(msg::kMain_Open_Project_First));
    }
    // With no update switch set the timer never starts.
    EXPECT_FALSE(w->Update_Timer()->isActive());
}

TEST_F(Main_Window_Test, A_New_Catalog_Folder_Receives_The_Sample_Device)
{
    auto w = Start();
    // Building the window creates the PROFINET_Catalog folder and puts the sample device file into
    // it, byte for byte.
    const auto sample = dir / "PROFINET_Catalog" / Path_From_Utf8(network::Sample_GSDML_File_Name());
    ASSERT_TRUE(std::filesystem::exists(sample));
    EXPECT_EQ(test::Read_Text(sample), network::Sample_GSDML_Bytes());
}

TEST_F(Main_Window_Test, Profinet_Step_Waits_For_The_Catalog)
{
    std::filesystem::create_directories(dir / "PROJECTS" / "P1" / "bin");
    // The settings name P1 as the last project, so the window opens it at start and begins loading
    // the catalog.
    test::Write_Text(dir / "Orvanel.xml",
                     "<Conf_Settings><lastproj><projectname>P1</projectname></lastproj></Conf_Settings>");
    auto w = Start();
    EXPECT_TRUE(w->Catalog_Loading());
    // While the catalog loads, step 3 gives information message 27 and opens no dialog.
    w->Step_Button(3)->click();
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].kind, Msg_Kind::Information);
    EXPECT_EQ(sink.messages[0].text, Msg(27));

    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // The steps stay where they are while the catalog's indicator shows and hides.
    std::vector<QPoint> places;
    for (int step = 1; step <= 6; ++step) places.push_back(w->Step_Button(step)->mapTo(w.get(), QPoint(0, 0)));
    // QTRY_VERIFY runs the event loop until loading ends or its default timeout passes; the step
    // buttons must not move when the loading indicator hides.
    QTRY_VERIFY(!w->Catalog_Loading());
    QApplication::processEvents();
    for (int step = 1; step <= 6; ++step)
        EXPECT_EQ(w->Step_Button(step)->mapTo(w.get(), QPoint(0, 0)), places[static_cast<std::size_t>(step - 1)])
            << "step " << step;
    QString opened;
    test::When_Modal_Opens([&](QWidget* modal) {
        opened = modal->objectName();
        static_cast<QDialog*>(modal)->reject();
    });
    // Once the catalog is loaded, step 3 opens the network dialog and adds no message.
    w->Step_Button(3)->click();
    EXPECT_EQ(opened, "TFPROFINET_Network_Access");
    EXPECT_EQ(sink.messages.size(), 1u);
}

TEST_F(Main_Window_Test, A_Project_Another_Program_Holds_Opens_Read_Only_Or_Not_At_All)
{
    auto w = Start();
    ASSERT_EQ(Create_New_Project(state, "P"), 0);
    const auto folder = state.Project_Folder;
    // Another holder locks the project, so the window cannot take the lock for writing.
    auto held = Lock_Project(folder, "cfq4410-cli");
    ASSERT_TRUE(held.lock.Held());

    // Yes: open read-only; nothing can be saved into it, and the title says so.
    sink.answers = {true};
    // Yes opens the project read-only: the title is marked and an atomic write into the folder
    // throws.
    w->Take_Project_Lock();
    w->Show_Project_Status();
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_TRUE(sink.messages[0].text.contains("is open for writing in cfq4410-cli (process"))
        << sink.messages[0].text.toStdString();
    EXPECT_TRUE(sink.messages[0].text.endsWith(Msg(msg::kProject_Open_Read_Only)));
    EXPECT_TRUE(w->Project_Read_Only());
    EXPECT_TRUE(w->windowTitle().endsWith(Msg(msg::kProject_Read_Only_Mark))) << w->windowTitle().toStdString();
    EXPECT_THROW(Write_File_Atomic(folder / "ParGen.xml", "x"), File_Write_Error);

    // No: the project is not opened.
    sink.answers = {false};
    // No closes the project instead of opening it.
    w->Take_Project_Lock();
    EXPECT_FALSE(state.Project_Open());
    EXPECT_FALSE(w->Project_Read_Only());

    // Once the other program lets go, the project opens for writing again.
    held.lock.Release();
    Open_Project(state, "P");
    w->Take_Project_Lock();
    // Once the lock is free the window takes it with no question, so the message count stays at
    // two.
    EXPECT_EQ(sink.messages.size(), 2u);
    EXPECT_FALSE(w->Project_Read_Only());
    // Another locker now fails, because the window holds the lock.
    EXPECT_FALSE(Lock_Project(folder, "cfq4410-cli").lock.Held());  // the window holds it
    Write_File_Atomic(folder / "ParGen.xml", "x");
}

TEST_F(Main_Window_Test, Steps_Open_Their_Dialogs_With_A_Project)
{
    auto w = Start();
    ASSERT_EQ(Create_New_Project(state, "P"), 0);
    struct Step {
        int number;
        const char* dialog;
    };
    // With a project open, steps 2, 4 and 5 each open the dialog named here and give no message.
    for (const Step step : {Step{2, "FParGen"}, Step{4, "FReceiveCAN"}, Step{5, "FTransmitCAN"}}) {
        QString opened;
        test::When_Modal_Opens([&](QWidget* modal) {
            opened = modal->objectName();
            qobject_cast<QDialog*>(modal)->reject();
        });
        w->Step_Button(step.number)->click();
        EXPECT_EQ(opened, step.dialog);
    }
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(Main_Window_Test, The_Process_Image_Opens_Over_The_Project_And_Leads_To_A_CAN_Row)
{
    auto w = Start();
    // Without a project the process image is refused with the same message as the steps.
    w->Btn_Process_Image()->click();
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, Msg(18) + "\n" + Msg(msg::kMain_Open_Project_First))
        << "no project: refused like the steps";
    sink.messages.clear();

    ASSERT_EQ(Create_New_Project(state, "P"), 0);
    // Two receive rows, with one data byte and two data bytes.
    test::Write_Text(
        state.Files.CAN_Rec_File,
        "<Receive_Frames>"
        "<row Enable=\"Y\" COBID=\"0x10\" CAN_Type=\"2.0A (11 bits)\" Dim=\"1\" TimeOut=\"0\" Byte1=\"3\"/>"
        "<row Enable=\"Y\" COBID=\"0x11\" CAN_Type=\"2.0A (11 bits)\" Dim=\"2\" TimeOut=\"0\" Byte1=\"8\" "
        "Byte2=\"7\"/></Receive_Frames>");
    // In the window, a double-click on output position 7 opens the receive
    // dialog at row 2, byte 2; closing it goes back to the window.
    QString image, opened;
    QModelIndex current;
    test::When_Modal_Opens([&](QWidget* modal) {
        image = modal->objectName();
        auto* window = qobject_cast<TFProcessImage*>(modal);
        ASSERT_NE(window, nullptr);
        // Registered inside the first callback so that it catches the dialog the process image
        // opens in turn.
        test::When_Modal_Opens([&](QWidget* dialog) {
            opened = dialog->objectName();
            if (auto* frames = qobject_cast<TFCAN_Frames*>(dialog)) current = frames->Table_View().currentIndex();
            qobject_cast<QDialog*>(dialog)->reject();
        });
        window->Show_Image(false);
        window->Open_Position(7);
        window->reject();
    });
    w->Btn_Process_Image()->click();
    EXPECT_EQ(image, "TFProcessImage");
    EXPECT_EQ(opened, "FReceiveCAN");
    EXPECT_EQ(current.row(), 1);
    // The column is one past the byte column, meaning the second data byte of row 2.
    EXPECT_EQ(current.column(), Receive_CAN_Desc().Column_Of(TCAN_Field::Byte) + 1);
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(Main_Window_Test, Update_Step_Opens_The_Update_Dialog_Only_On_Banks_Just_Written)
{
    auto w = Start();
    ASSERT_EQ(Create_New_Project(state, "P"), 0);
    QString opened;
    test::When_Modal_Opens([&](QWidget* modal) {
        opened = modal->objectName();
        qobject_cast<QDialog*>(modal)->reject();
    });
    // Step 6 compiles the project, writes both banks (bank 1 is 2048 bytes) and opens the update
    // dialog.
    w->Step_Button(6)->click();
    EXPECT_EQ(opened, "TFBoot");
    EXPECT_TRUE(sink.messages.empty());
    const auto bank1 = test::Read_Text(state.Files.Bank1_File);
    EXPECT_EQ(bank1.size(), 2048u);
    EXPECT_TRUE(std::filesystem::exists(state.Files.Bank2_File));

    // A project file that is not well-formed: reported, earlier banks kept, no dialog.
    test::Write_Text(state.Files.ParGen_File, "<ParGen><PROFINET_Master_IP1>");
    opened.clear();
    w->Step_Button(6)->click();
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].kind, Msg_Kind::Error);
    EXPECT_TRUE(sink.messages[0].text.startsWith(Msg(msg::kCompile_Failed)));
    EXPECT_TRUE(sink.messages[0].text.contains("ParGen.xml"));
    EXPECT_EQ(test::Read_Text(state.Files.Bank1_File), bank1);

    // Banks that cannot be written: reported with the file name, no dialog.
    std::filesystem::remove(state.Files.ParGen_File);
    std::filesystem::remove(state.Files.Bank2_File);
    std::filesystem::create_directory(state.Files.Bank2_File);
    test::Write_Text(state.Files.Bank2_File / "x", "x");
    w->Step_Button(6)->click();
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_TRUE(sink.messages[1].text.startsWith(Msg(msg::kBanks_Not_Written)));
    EXPECT_TRUE(sink.messages[1].text.contains("bank2.bin"));
    QApplication::processEvents();
    // The events are processed first, so a dialog posted later would still have been recorded.
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(Main_Window_Test, Options_Ok_Saves_The_Settings_And_Sets_The_Timer_Cancel_Changes_Nothing)
{
    auto w = Start();
    test::When_Modal_Opens([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    // Cancel writes no settings file and starts no timer.
    w->Btn_Options()->click();
    EXPECT_FALSE(std::filesystem::exists(dir / "Orvanel.xml"));
    EXPECT_FALSE(w->Update_Timer()->isActive());

    test::When_Modal_Opens([&](QWidget* modal) {
        ASSERT_EQ(modal, static_cast<QWidget*>(w->Options_Dialog()));
        w->Options_Dialog()->CB_Enable_Internet()->setChecked(true);
        w->Options_Dialog()->CB_Check_Update()->setChecked(true);
        w->Options_Dialog()->Btn_OK()->click();
    });
    // Both ticks confirmed with OK save the settings and start the timer at 60000 ms.
    w->Btn_Options()->click();
    EXPECT_TRUE(state.Update_Check_Enabled());
    EXPECT_TRUE(w->Update_Timer()->isActive());
    EXPECT_EQ(w->Update_Timer()->interval(), 60000);

    // Confirming again keeps a running countdown; switching off stops it.
    // (the dialog opens from a 10 ms timer, so the countdown moves on meanwhile)
    const int remaining = w->Update_Timer()->remainingTime();
    test::When_Modal_Opens([&](QWidget*) { w->Options_Dialog()->Btn_OK()->click(); });
    w->Btn_Options()->click();
    EXPECT_LT(w->Update_Timer()->remainingTime(), remaining);
    test::When_Modal_Opens([&](QWidget*) {
        w->Options_Dialog()->CB_Check_Update()->setChecked(false);
        w->Options_Dialog()->Btn_OK()->click();
    });
    w->Btn_Options()->click();
    EXPECT_FALSE(w->Update_Timer()->isActive());
    pugi::xml_document doc;
    Load_Xml_File(doc, dir / "Orvanel.xml");
    // Switching the update tick off stops the timer and saves enable_update as "0".
    EXPECT_STREQ(doc.document_element().child("lastinternet").child_value("enable_update"), "0");
}

TEST_F(Main_Window_Test, New_Project_Refusals_Then_Creation)
{
    auto w = Start();
    int attempts = 0;
    test::When_Modal_Opens([&](QWidget* modal) {
        auto* dialog = qobject_cast<TFNew_Project*>(modal);
        ASSERT_NE(dialog, nullptr);
        auto* ok = dialog->findChild<QPushButton*>("Btn_OK");
        // An empty name gives message 107, and "../outside" gives message 105 with the rule that
        // is broken; neither creates a folder.
        ok->click();  // empty name
        ++attempts;
        dialog->Name_Field()->setText("../outside");
        ok->click();
        ++attempts;
        dialog->Name_Field()->setText("Line 7");
        // Enter creates the project, with its bin folder, under PROJECTS.
        QTest::keyClick(dialog->Name_Field(), Qt::Key_Return);  // Enter acts as OK
    });
    w->Step_Button(1)->click();
    EXPECT_EQ(attempts, 2);
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(sink.messages[0].text, Msg(107));
    // The refusal says which rule the name breaks.
    EXPECT_EQ(sink.messages[1].text, Msg(105) + "\n" + Msg(msg::kName_Rule_Dot_First));
    EXPECT_FALSE(std::filesystem::exists(dir / "outside"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "PROJECTS" / "Line 7" / "bin"));
    EXPECT_EQ(w->Status_Line_1()->text(), Msg(11));
    EXPECT_EQ(w->Status_Line_2()->text(), "Line 7");

    test::When_Modal_Opens([&](QWidget* modal) {
        auto* dialog = qobject_cast<TFNew_Project*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->Name_Field()->text().isEmpty());  // emptied at each showing
        dialog->Name_Field()->setText("line 7");
        dialog->findChild<QPushButton*>("Btn_OK")->click();
        dialog->findChild<QPushButton*>("Btn_Cancel")->click();
    });
    w->Step_Button(1)->click();
    ASSERT_EQ(sink.messages.size(), 3u);
    EXPECT_EQ(sink.messages[2].text, Msg(106));
    EXPECT_EQ(state.Project_Name, "Line 7");
}

TEST_F(Main_Window_Test, Open_Dialog_Selects_The_Listed_Form_Of_The_Name)
{
    std::filesystem::create_directories(dir / "PROJECTS" / "Alpha");
    std::filesystem::create_directories(dir / "PROJECTS" / "Plant");
    // Only folders are listed, so the text file is left out and two entries remain.
    test::Write_Text(dir / "PROJECTS" / "notes.txt", "not a project");
    auto w = Start();
    // The open project's folder differs in case from the listed "Plant"; the dialog still selects
    // it, and accepting stores the listed spelling.
    state.Project_Folder = dir / "PROJECTS" / "PLANT";  // differs only in letter case
    test::When_Modal_Opens([&](QWidget* modal) {
        auto* dialog = qobject_cast<TFOpenConf*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->List()->count(), 2);
        EXPECT_EQ(dialog->List()->currentItem()->text(), "Plant");
        dialog->accept();
    });
    w->Btn_Open()->click();
    EXPECT_EQ(state.Project_Name, "Plant");
    EXPECT_EQ(state.Project_Folder, dir / "PROJECTS" / "Plant");
    EXPECT_EQ(w->Status_Line_2()->text(), "Plant");

    test::When_Modal_Opens([&](QWidget* modal) {
        auto* dialog = qobject_cast<TFOpenConf*>(modal);
        dialog->List()->setCurrentRow(dialog->List()->currentRow() == 0 ? 1 : 0);
        // Another row is selected, but Cancel keeps the project as it was.
        dialog->reject();  // Cancel changes nothing
    });
    w->Btn_Open()->click();
    EXPECT_EQ(state.Project_Name, "Plant");
}

TEST_F(Main_Window_Test, Open_With_No_Projects_Leaves_None_Open)
{
    auto w = Start();
    test::When_Modal_Opens([](QWidget* modal) {
        auto* dialog = qobject_cast<TFOpenConf*>(modal);
        EXPECT_EQ(dialog->List()->count(), 0);
        // Accepting an empty list opens nothing and leaves the status line showing no project.
        dialog->accept();
    });
    w->Btn_Open()->click();
    EXPECT_FALSE(state.Project_Open());
    EXPECT_EQ(w->Status_Line_1()->text(), Msg(9));
}

TEST_F(Main_Window_Test, Closing_Saves_The_Settings_And_A_Restart_Restores_The_Project)
{
    {
        auto w = Start();
        ASSERT_EQ(Create_New_Project(state, "Kept"), 0);
        state.Enable_Internet = true;
        w->show();
        w->Btn_Close()->click();
        EXPECT_FALSE(w->isVisible());
    }
    pugi::xml_document doc;
    Load_Xml_File(doc, dir / "Orvanel.xml");
    EXPECT_STREQ(doc.document_element().child("lastproj").child_value("projectname"), "Kept");
    std::vector<std::string> groups;
    for (auto g : doc.document_element().children()) groups.emplace_back(g.name());
    // Closing saves every settings group in this order.
    EXPECT_EQ(groups, (std::vector<std::string>{"lastproj", "lastipadd", "lastlang", "lastinternet", "lastwindows"}));

    // A fresh state and window read the file back: the project reopens and the internet switch is
    // restored.
    TApp_State state2;
    TGui_Context ctx2{state2, catalog};
    TFOrvaneleFirmWare again(ctx2, dir.path());
    EXPECT_TRUE(state2.Project_Open());
    EXPECT_EQ(again.Status_Line_1()->text(), Msg(11));
    EXPECT_EQ(again.Status_Line_2()->text(), "Kept");
    EXPECT_TRUE(state2.Enable_Internet);
    EXPECT_FALSE(again.Update_Timer()->isActive());  // the update switch is still off
}

TEST_F(Main_Window_Test, A_Settings_File_That_Cannot_Be_Written_Is_Reported_And_The_Window_Still_Closes)
{
    auto w = Start();
    // A non-empty folder at the settings path makes the write fail; the error is shown and the
    // window still closes.
    std::filesystem::create_directory(dir / "Orvanel.xml");  // a folder stands where the file goes
    test::Write_Text(dir / "Orvanel.xml" / "x", "x");
    w->show();
    w->close();
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].kind, Msg_Kind::Error);
    EXPECT_TRUE(sink.messages[0].text.contains("Orvanel.xml"));
}

TEST_F(Main_Window_Test, A_Damaged_Settings_File_Is_Reported_At_Start_And_Kept_As_Bak)
{
    const std::string damaged = "<Conf_Settings><lastlang><language>Deutsch";
    test::Write_Text(dir / "Orvanel.xml", damaged);
    auto w = Start();
    // The warning about the damaged file waits until the window is shown and its events have run.
    EXPECT_TRUE(sink.messages.empty()) << "told only once the window is on screen";
    w->show();
    QApplication::processEvents();
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].kind, Msg_Kind::Warning);
    EXPECT_TRUE(sink.messages[0].text.contains(QString::fromStdString((dir / "Orvanel.xml.bak").string())))
        << sink.messages[0].text.toStdString();
    w->close();
    // Closing keeps the damaged content as Orvanel.xml.bak and adds no further message.
    EXPECT_EQ(test::Read_Text(dir / "Orvanel.xml.bak"), damaged);
    EXPECT_EQ(sink.messages.size(), 1u);
}

TEST_F(Main_Window_Test, Version_Timer_Runs_With_Both_Switches_And_Shows_The_Link)
{
    test::Write_Text(dir / "Orvanel.xml",
                     "<Conf_Settings><lastinternet><enable_internet>1</enable_internet>"
                     "<enable_update>1</enable_update></lastinternet></Conf_Settings>");
    auto w = Start();
    // Both switches set in the file start the timer at 60000 ms as soon as the window is built.
    ASSERT_TRUE(w->Update_Timer()->isActive());
    EXPECT_EQ(w->Update_Timer()->interval(), 60000);
    bool newer = true;
    w->Set_Version_Check([&] { return newer; });
    w->show();
    // A tick that finds a newer version shows the link and sets the interval to 7200000 ms, two
    // hours; a later tick without one hides the link.
    w->Timer_UpdateTimer();
    EXPECT_TRUE(w->Update_Link()->isVisible());
    EXPECT_TRUE(w->Update_Link()->text().contains(Msg(19).toHtmlEscaped()));
    EXPECT_TRUE(w->Update_Link()->text().contains("/Home/download/download.asp#DVQ4410"));
    EXPECT_EQ(w->Update_Timer()->interval(), 7200000);
    EXPECT_TRUE(w->Update_Timer()->isActive());
    newer = false;
    w->Timer_UpdateTimer();
    EXPECT_FALSE(w->Update_Link()->isVisible());
}

TEST_F(Main_Window_Test, Change_Language_Reapplies_Every_Window)
{
    std::filesystem::create_directories(dir / "LANGUAGE");
    test::Write_Text(dir / "LANGUAGE" / "Test.lng",
                     "STR15 = New Project Here\nSTR100 = Brand New\nSTR9 = \xC2\xB6Nothing open \xC2\xB6\n");
    auto w = Start();
    state.Language_Name = "Test";
    Load_Language(catalog, state.Language_Folder, state.Language_Name);
    // Change_Language reapplies the texts to the window and to the dialogs it owns; the texts the
    // file lacks keep their current catalog values.
    w->Change_Language();
    EXPECT_EQ(w->Step_Button(1)->text(), "New Project Here");
    EXPECT_EQ(w->Status_Line_1()->text(), "Nothing open ");
    EXPECT_EQ(w->New_Project_Dialog()->windowTitle(), "Brand New");
    EXPECT_EQ(w->Btn_Open()->text(), Msg(16));
}

TEST_F(Main_Window_Test, The_Step_Buttons_Show_Their_Whole_Texts_In_A_Language_With_Longer_Words)
{
    std::filesystem::create_directories(dir / "LANGUAGE");
    test::Write_Text(dir / "LANGUAGE" / "Lang.lng",
                     "STR" + std::to_string(msg::kMain_Communication) +
                         " = Kommunikationseinstellungen festlegen und ausführlich überprüfen\nSTR" +
                         std::to_string(msg::kMain_Update) +
                         " = Konfiguration übertragen und die Firmware des Umsetzers aktualisieren\n");
    auto w = Start();
    w->show();
    const int width_before = w->width();
    state.Language_Name = "Lang";
    Load_Language(catalog, state.Language_Folder, state.Language_Name);
    w->Change_Language();
    QApplication::processEvents();
    // Longer texts widen the window, so that every step button is at least as wide as its text and
    // its size hint.
    EXPECT_GT(w->width(), width_before);
    for (int step = 1; step <= 6; ++step) {
        auto* b = w->Step_Button(step);
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << step;
        EXPECT_GE(b->width(), b->sizeHint().width()) << step;
    }
}

TEST_F(Main_Window_Test, A_Project_Whose_Folder_Went_Away_Is_Closed_By_Every_Step)
{
    auto w = Start();
    // Steps 2 to 6 each get a new project whose folder is then deleted before the click.
    for (int step = 2; step <= 6; ++step) {
        sink.messages.clear();
        const std::string name = "P" + std::to_string(step);
        ASSERT_EQ(Create_New_Project(state, name), 0);
        w->Show_Project_Status();
        const auto folder = dir / "PROJECTS" / name;
        std::filesystem::remove_all(folder);

        // Built inside the loop, so any dialog this step opens is recorded for this step.
        Modal_Closer closer;
        w->Step_Button(step)->click();
        QApplication::processEvents();
        EXPECT_TRUE(closer.opened.isEmpty()) << step << " opened " << closer.opened.join(',').toStdString();
        ASSERT_EQ(sink.messages.size(), 1u) << step;
        EXPECT_EQ(sink.messages[0].kind, Msg_Kind::Error);
        // The error names the missing folder; the project closes, the status is reset, the name
        // leaves the title and the folder is not created again.
        EXPECT_EQ(sink.messages[0].text, Msg(msg::kProject_Folder_Missing) + Q(Utf8_From_Path(folder)));
        EXPECT_FALSE(state.Project_Open()) << step;
        EXPECT_EQ(w->Status_Line_1()->text(), Msg(9));
        EXPECT_EQ(w->Status_Line_2()->text(), Msg(10));
        EXPECT_FALSE(w->windowTitle().contains(Q(name)));
        EXPECT_FALSE(std::filesystem::exists(folder)) << "nothing is re-created, step " << step;
    }
    // Once closed, the steps refuse as without a project.
    sink.messages.clear();
    // With the project closed, steps refuse exactly as they do without a project.
    w->Step_Button(6)->click();
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, Msg(18) + "\n" + Msg(msg::kMain_Open_Project_First));
}

TEST_F(Main_Window_Test, The_Title_Names_The_Open_Project_And_Focus_Starts_On_Step_1)
{
    auto w = Start();
    EXPECT_EQ(w->windowTitle(), "Kelvaro - Configurator CFQ4410 - PROFINET Master / CAN");
    test::When_Modal_Opens([&](QWidget* modal) {
        auto* dialog = qobject_cast<TFNew_Project*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->Name_Field()->setText("Line 7");
        dialog->findChild<QPushButton*>("Btn_OK")->click();
    });
    w->Step_Button(1)->click();
    // Opening a project adds its name at the end of the title.
    EXPECT_EQ(w->windowTitle(), "Kelvaro - Configurator CFQ4410 - PROFINET Master / CAN - Line 7");

    // A huge name is cut in the title and the status line.
    const std::string huge(100000, 'N');
    Open_Project(state, huge);
    w->Show_Project_Status();
    EXPECT_LT(w->windowTitle().size(), 400);
    EXPECT_LT(w->Status_Line_2()->text().size(), 300);

    auto w2 = Start();
    w2->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w2.get()));
    // A newly shown window puts the focus on step 1.
    EXPECT_EQ(w2->focusWidget(), w2->Step_Button(1));
}

TEST_F(Main_Window_Test, Enter_In_An_Empty_Name_Field_Reports_Once)
{
    auto w = Start();
    test::When_Modal_Opens([&](QWidget* modal) {
        auto* dialog = qobject_cast<TFNew_Project*>(modal);
        ASSERT_NE(dialog, nullptr);
        // Enter in an empty name field gives message 107 once, not twice.
        QTest::keyClick(dialog->Name_Field(), Qt::Key_Return);
        dialog->reject();
    });
    w->Step_Button(1)->click();
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, Msg(107));
}

TEST_F(Main_Window_Test, Own_Texts_Come_From_The_Catalog)
{
    std::filesystem::create_directories(dir / "LANGUAGE");
    test::Write_Text(dir / "LANGUAGE" / "Test.lng",
                     "STR3124 = Katalog wird geladen\nSTR3130 = Info\nSTR3132 = Code :\n");
    auto w = Start();
    // Before any language is loaded these texts are the built-in English ones.
    EXPECT_EQ(w->Loading_Label()->text(), "Loading Catalog...");
    EXPECT_EQ(w->About_Dialog()->windowTitle(), "About...");
    state.Language_Name = "Test";
    Load_Language(catalog, state.Language_Folder, state.Language_Name);
    w->Change_Language();
    EXPECT_EQ(w->Loading_Label()->text(), "Katalog wird geladen");
    EXPECT_EQ(w->About_Dialog()->windowTitle(), "Info");
    QStringList labels;
    for (const QLabel* l : w->About_Dialog()->findChildren<QLabel*>()) labels << l->text();
    EXPECT_TRUE(labels.contains("Code :")) << labels.join('|').toStdString();
    // The version the build names (the CMake project's), as --version prints it.
    EXPECT_TRUE(labels.contains(CFQ_PROJECT_VERSION)) << labels.join('|').toStdString();
}

TEST_F(Main_Window_Test, Web_Links_Only_With_A_Web_Site)
{
    // Only a web site is set: the maker link shows, and the update link points into that site.
    ctx.hosts = {"", "www.maker.example"};
    {
        auto w = Start();
        w->show();
        EXPECT_TRUE(w->Maker_Link()->isVisible());
        EXPECT_TRUE(w->Maker_Link()->text().contains("https://www.maker.example/HOME/default.asp?frompg=CFQ4410"));
        w->Set_Version_Check([] { return true; });
        w->Timer_UpdateTimer();
        EXPECT_TRUE(w->Update_Link()->text().contains("https://www.maker.example/Home/download/download.asp#DVQ4410"));
        w->hide();
    }
    // With no hosts at all the maker link is hidden in the window and in the About box, and the
    // update link is plain text.
    ctx.hosts = {"", ""};
    auto w = Start();
    w->show();
    EXPECT_FALSE(w->Maker_Link()->isVisible());
    w->Set_Version_Check([] { return true; });
    w->Timer_UpdateTimer();
    EXPECT_TRUE(w->Update_Link()->isVisible());
    EXPECT_EQ(w->Update_Link()->text(), Msg(msg::kNewer_Version_Available));
    test::When_Modal_Opens([&](QWidget* modal) {
        EXPECT_FALSE(w->About_Dialog()->Maker_Link()->isVisible());
        qobject_cast<QDialog*>(modal)->accept();
    });
    w->Btn_Info()->click();
    w->hide();
}

TEST_F(Main_Window_Test, The_Window_And_The_Table_Dialogs_Remember_Their_Places)
{
    std::filesystem::create_directories(dir / "PROJECTS" / "P" / "bin");
    test::Write_Text(
        dir / "Orvanel.xml",
        "<Conf_Settings><lastproj><projectname>P</projectname></lastproj>"
        "<lastwindows>"
        "<TFOrvaneleFirmWare><left>30</left><top>40</top><width>1</width><height>1</height></TFOrvaneleFirmWare>"
        "<FReceiveCAN><left>20</left><top>25</top><width>910</width><height>520</height></FReceiveCAN>"
        "</lastwindows></Conf_Settings>");
    {
        auto w = Start();
        // The stored position is used, but the 1 by 1 size is not, because the main window keeps
        // the size its texts need.
        EXPECT_EQ(w->pos(), QPoint(30, 40));
        EXPECT_NE(w->size(), QSize(1, 1)) << "the main window keeps the size its texts need";
        QPoint dialog_pos;
        QSize dialog_size;
        test::When_Modal_Opens([&](QWidget* modal) {
            dialog_pos = modal->pos();
            dialog_size = modal->size();
            modal->move(50, 60);
            modal->resize(940, 550);
            qobject_cast<QDialog*>(modal)->reject();
        });
        // Step 4 opens the receive dialog at its stored place and size; the move and resize made
        // in the callback are saved on close.
        w->Step_Button(4)->click();
        EXPECT_EQ(dialog_pos, QPoint(20, 25));
        EXPECT_EQ(dialog_size, QSize(910, 520));
        w->show();
        w->move(70, 80);
        w->close();
    }
    pugi::xml_document doc;
    Load_Xml_File(doc, dir / "Orvanel.xml");
    const auto windows = doc.document_element().child("lastwindows");
    EXPECT_STREQ(windows.child("FReceiveCAN").child_value("left"), "50");
    EXPECT_STREQ(windows.child("FReceiveCAN").child_value("top"), "60");
    EXPECT_STREQ(windows.child("FReceiveCAN").child_value("width"), "940");
    EXPECT_STREQ(windows.child("FReceiveCAN").child_value("height"), "550");
    EXPECT_STREQ(windows.child("TFOrvaneleFirmWare").child_value("left"), "70");
    EXPECT_STREQ(windows.child("TFOrvaneleFirmWare").child_value("top"), "80");

    // A place off every screen is not used: the window opens centred.
    test::Write_Text(dir / "Orvanel.xml",
                     "<Conf_Settings><lastwindows>"
                     "<TFOrvaneleFirmWare><left>-9000</left><top>-9000</top><width>500</width><height>400</height>"
                     "</TFOrvaneleFirmWare></lastwindows></Conf_Settings>");
    TApp_State state2;
    TGui_Context ctx2{state2, catalog};
    TFOrvaneleFirmWare again(ctx2, dir.path());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(area.contains(again.geometry().center())) << again.pos().x() << "," << again.pos().y();
}

TEST_F(Main_Window_Test, Update_Step_Shows_The_Compile_Warnings_And_Asks_Before_Going_On)
{
    auto w = Start();
    ASSERT_EQ(Create_New_Project(state, "P"), 0);
    // Nine devices whose description copies are missing: compiled without
    // them, with a warning each; the box shows eight and counts the rest.
    std::string devices;
    // Nine devices name a description file that does not exist, so each compiles with a warning.
    for (int i = 1; i <= 9; ++i)
        devices += "<Device GSDML_FileName=\"gone.xml\" NameOfStation=\"io-gone" + std::to_string(i) +
                   "\" DeviceName=\"Head\"/>";
    test::Write_Text(state.Files.Network_File,
                     "<PROFINET_Master_Network><Network>" + devices + "</Network></PROFINET_Master_Network>");
    QString opened;
    const auto record_dialog = [&] {
        test::When_Modal_Opens([&](QWidget* modal) {
            opened = modal->objectName();
            qobject_cast<QDialog*>(modal)->reject();
        });
    };
    // The confirmation lists eight warnings and counts the ninth as one more; No writes no banks.
    sink.answers = {false};
    w->Step_Button(6)->click();
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].kind, Msg_Kind::Confirmation);
    EXPECT_TRUE(sink.messages[0].text.contains("io-gone8")) << sink.messages[0].text.toStdString();
    EXPECT_FALSE(sink.messages[0].text.contains("io-gone9"));
    EXPECT_TRUE(sink.messages[0].text.contains("gone.xml"));
    EXPECT_TRUE(sink.messages[0].text.contains("... and 1 more."));
    QApplication::processEvents();
    EXPECT_FALSE(std::filesystem::exists(state.Files.Bank1_File)) << "nothing is written after No";

    sink.answers = {true};
    record_dialog();
    w->Step_Button(6)->click();
    // Yes adds no message beyond the one question, writes the banks and opens the update dialog.
    EXPECT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(opened, "TFBoot");
    EXPECT_TRUE(std::filesystem::exists(state.Files.Bank1_File));
}

}  // namespace
}  // namespace cfq::gui
