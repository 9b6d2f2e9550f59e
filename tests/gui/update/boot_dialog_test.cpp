/*
 * Tests the Ethernet update dialog TFBoot. The fixture gives it a temporary project with a
 * firmware image, a fake ping clock, a steady wait clock and an echo factory whose clients pass
 * every request to a Scripted_Echo the test can inspect. Each test opens the dialog modally
 * through Show_And, which runs its checks while the dialog is open and then rejects it. Once
 * Execute returns, results are read from Last_Report, the sink's recorded messages, the
 * application state and the files in the temporary folder. Per-case loops replace the echo script,
 * process starter or clocks before each showing and clear the sink, so message counts stay per
 * case.
 */
#include "gui/update/boot_dialog.h"
#include "core/messages/message_numbers.h"
#include "core/update/update_address.h"
#include "core/update/update_fakes.h"
#include "core/update/update_job.h"
#include "gui/gui_test_support.h"
#include "gui/update/event_clock.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace cfq::gui {
namespace {

using test::Echo_Step;
using test::Fake_Clock;
using test::Scripted_Echo;

// ctx refers to state and catalog, and dialog is built from ctx, so these members must stay
// declared in this order; members are constructed top to bottom.
class Boot_Dialog_Test : public ::testing::Test {
protected:
    // Each test starts from a project named "Line" with a firmware image in place and a one-step
    // Data echo script, so an update gets past the firmware and echo checks unless a test changes
    // them.
    void SetUp() override
    {
        state.Init_Folders(tmp.path());
        state.Project_Name = "Line";
        state.Project_Folder = state.Projects_Folder / "Line";
        // Set_Files runs after the project name and folder are set; the project switch in a later
        // test repeats the same order.
        state.Set_Files();
        std::filesystem::create_directories(state.Project_Folder);
        // Only the file's presence is checked; the firmware-missing test deletes it to reach the
        // Firmware_Missing outcome.
        test::Write_Text(state.Master_Folder / kFirmware_Image_Name, "firmware");
        // The ping clock is fake, so echo waits pass without real time; the wait clock is a real
        // steady clock unless a test swaps it.
        dialog.Set_Clocks(&ping_clock, &wait_clock);
        Use_Echo({{Echo_Step::Data}});
    }

    // The dialog owns the echo client it makes; this one hands the requests
    // on to a script the test keeps.
    class Forward_Echo : public TEcho_Client {
    public:
        // Holding a shared_ptr keeps the script and its sent list alive after the dialog destroys
        // this client, so tests can read echo->sent afterwards.
        explicit Forward_Echo(std::shared_ptr<Scripted_Echo> to) : to_(std::move(to)) {}
        std::unique_ptr<TEcho_Attempt> Send(const std::string& a, const std::string& p) override
        {
            return to_->Send(a, p);
        }
        std::string Method_Name() const override { return to_->Method_Name(); }

    private:
        std::shared_ptr<Scripted_Echo> to_;
    };

    void Use_Echo(std::vector<Echo_Step> script)
    {
        // The script runs on ping_clock, so its silences and delays follow the fake clock the
        // dialog also waits on.
        echo = std::make_shared<Scripted_Echo>(ping_clock, std::move(script));
        // The factory captures this and reads the member echo each time it is called, so a later
        // Use_Echo takes effect at the next request without resetting the factory. Its string
        // argument is ignored.
        dialog.Set_Echo_Factory(
            [this](std::string&) -> std::unique_ptr<TEcho_Client> { return std::make_unique<Forward_Echo>(echo); });
    }

    // Shows the dialog the way the main window does and runs `action` in it.
    void Show_And(const std::function<void()>& action)
    {
        dialog.Set_Form_Type(1);
        // The hook must be armed before Execute, because Execute blocks in the modal loop. Calling
        // reject after the action ends that loop so Execute returns. A failing ASSERT inside
        // action only returns from the lambda, so reject still runs.
        test::When_Modal_Opens([&](QWidget*) {
            action();
            dialog.reject();
        });
        dialog.Execute();
    }

    void Type_Address(const char* a, const char* b, const char* c, const char* d)
    {
        const char* parts[] = {a, b, c, d};
        // setText fills the fields directly and bypasses the key handling that the dot-jump test
        // exercises.
        for (int i = 0; i < 4; ++i) dialog.E_IP(i)->setText(parts[i]);
    }

    test::Temp_Folder tmp;
    TApp_State state;
    TMessage_Catalog catalog;
    TGui_Context ctx{state, catalog};
    TFBoot dialog{ctx};
    Fake_Clock ping_clock;
    TSteady_Clock wait_clock;
    std::shared_ptr<Scripted_Echo> echo;
    test::Recording_Sink sink;
};

// The project's remembered address and the stored option index and read-back flag must all appear
// in the widgets, with focus on the first octet field.
TEST_F(Boot_Dialog_Test, ShowingTakesTheRememberedValues)
{
    Remember_Update_Address(state.Project_Folder, "10.1.2.3");
    state.Update_Option_Index = 2;
    state.Update_Read_Back = false;
    Show_And([&] {
        EXPECT_EQ(dialog.windowTitle(), "Update Device by Ethernet (UDP)");
        EXPECT_EQ(dialog.Address_Text(), "10.1.2.3");
        ASSERT_EQ(dialog.CB_Update_Options()->count(), 3);
        EXPECT_EQ(dialog.CB_Update_Options()->itemText(0), "Firmware + Configuration");
        EXPECT_EQ(dialog.CB_Update_Options()->itemText(1), "Firmware");
        EXPECT_EQ(dialog.CB_Update_Options()->itemText(2), "Configuration");
        EXPECT_EQ(dialog.CB_Update_Options()->currentIndex(), 2);
        EXPECT_FALSE(dialog.CB_Read_Back()->isChecked());
        EXPECT_EQ(dialog.focusWidget(), dialog.E_IP(0));
    });
    // The address of the application settings is not this project's.
    std::filesystem::remove(state.Project_Folder / kUpdate_Address_File_Name);
    // With the project's address file removed, the application-wide Last_IP_Address is not used;
    // the default device address is proposed instead.
    state.Last_IP_Address = "10.1.2.3";
    Show_And([&] { EXPECT_EQ(dialog.Address_Text(), kDefaultDeviceAddress); });
}

// These checks need no showing, since all texts and tool tips exist once the dialog is built.
// Label texts are joined with '|' in failure messages, so a missing one can be seen among those
// present.
TEST_F(Boot_Dialog_Test, EveryTextAndHint)
{
    EXPECT_EQ(dialog.windowTitle(), "Update Device by Ethernet (UDP)");
    ASSERT_TRUE(dialog.findChild<QLabel*>("L_Code"));
    EXPECT_EQ(dialog.findChild<QLabel*>("L_Code")->text(), "CFQ4410");
    ASSERT_TRUE(dialog.findChild<QLabel*>("L_Header"));
    EXPECT_EQ(dialog.findChild<QLabel*>("L_Header")->text(), "Update Device Using the Ethernet Port");
    QStringList labels;
    for (const QLabel* l : dialog.findChildren<QLabel*>()) labels << l->text();
    EXPECT_TRUE(labels.contains("Insert the IP Address of Device")) << labels.join('|').toStdString();
    EXPECT_TRUE(labels.contains("Select Update Options")) << labels.join('|').toStdString();
    const char* const hints[] = {"Insert first byte of IP Address", "Insert second byte of IP Address",
                                 "Insert third byte of IP Address", "Insert fourth byte of IP Address"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dialog.E_IP(i)->toolTip(), hints[i]) << i;
    EXPECT_EQ(dialog.CB_Update_Options()->toolTip(), "Select the operation to do in update");
    EXPECT_EQ(dialog.CB_Read_Back()->text(), "Read Back");
    EXPECT_EQ(dialog.CB_Read_Back()->toolTip(),
              "Enable or disable the possibility to read back the Firmware/Configuration");
    EXPECT_EQ(dialog.Btn_Cancel()->text(), "Cancel");
    EXPECT_EQ(dialog.Btn_Cancel()->toolTip(), "Exit without to do the Update");
    EXPECT_EQ(dialog.Btn_Update()->text(), "Execute Update Firmware");
    EXPECT_EQ(dialog.Btn_Update()->toolTip(), "Start the update of Device");
}

TEST_F(Boot_Dialog_Test, TheProposedAddressSaysWhereItComesFrom)
{
    const auto pargen = [](const char* ip4) {
        return std::string(
                   "<Par_Gen><PROFINET_Master_IP1>10</PROFINET_Master_IP1><PROFINET_Master_IP2>0"
                   "</PROFINET_Master_IP2><PROFINET_Master_IP3>0</PROFINET_Master_IP3><PROFINET_Master_IP4>") +
               ip4 + "</PROFINET_Master_IP4></Par_Gen>";
    };
    // Cases: no file falls back to the factory default; a valid remembered address is used; an
    // octet of 300 and a truncated XML both fall back to the factory default; a non-numeric
    // converter octet hides the converter button.
    const struct {
        const char* remembered;  // Update_Address.xml, nullptr: none
        std::string pargen;
        const char* proposed;
        int source;
        bool offer;  // the converter's address is offered
    } cases[] = {
        {nullptr, pargen("99"), "192.168.2.205", msg::kBoot_Source_Factory, true},
        {R"(<Update_Address IP_Address="10.0.0.99"/>)", pargen("99"), "10.0.0.99", msg::kBoot_Source_Last_Used, true},
        {R"(<Update_Address IP_Address="10.0.0.300"/>)", pargen("99"), "192.168.2.205", msg::kBoot_Source_Factory,
         true},
        {"<Update_Address", pargen("99"), "192.168.2.205", msg::kBoot_Source_Factory, true},
        {nullptr, pargen("x"), "192.168.2.205", msg::kBoot_Source_Factory, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remembered ? c.remembered : "none");
        // Removing the file first keeps an earlier case's remembered address from leaking into a
        // case with none.
        std::filesystem::remove(state.Project_Folder / kUpdate_Address_File_Name);
        if (c.remembered) test::Write_Text(state.Project_Folder / kUpdate_Address_File_Name, c.remembered);
        test::Write_Text(state.Files.ParGen_File, c.pargen);
        Show_And([&] {
            EXPECT_EQ(dialog.Address_Text(), c.proposed);
            EXPECT_TRUE(dialog.L_Address_Source()->text().contains(ctx.Msg(c.source)))
                << dialog.L_Address_Source()->text().toStdString();
            EXPECT_EQ(dialog.Btn_Use_Converter()->isVisible(), c.offer);
            // return leaves only the lambda, so Show_And still rejects the dialog for cases
            // without an offer.
            if (!c.offer) return;
            EXPECT_TRUE(dialog.Btn_Use_Converter()->text().contains("10.0.0.99"));
            dialog.Btn_Use_Converter()->click();
            EXPECT_EQ(dialog.Address_Text(), "10.0.0.99");
            EXPECT_TRUE(dialog.L_Address_Source()->text().contains(
                ctx.Msg(c.remembered && c.source == msg::kBoot_Source_Last_Used ? msg::kBoot_Source_Last_Used
                                                                                : msg::kBoot_Source_Converter)));
            // An address typed by hand matches no known source, so the source label must become
            // empty.
            Type_Address("10", "0", "0", "98");  // typed: from nowhere known
            EXPECT_EQ(dialog.L_Address_Source()->text(), "");
        });
    }
}

TEST_F(Boot_Dialog_Test, TheAddressThatAnsweredIsProposedNextTimeForThisProjectOnly)
{
    test::Write_Test_Updater(tmp.path(), kUpdater_Program_Name);
    state.Update_Option_Index = 1;  // the firmware only: the converter keeps its address
    Show_And([&] {
        Type_Address("127", "0", "0", "3");
        dialog.Btn_UpdateClick();
    });
    ASSERT_EQ(dialog.Last_Report().outcome, Update_Outcome::Updater_Ended);
    Show_And([&] {
        EXPECT_EQ(dialog.Address_Text(), "127.0.0.3");
        EXPECT_TRUE(dialog.L_Address_Source()->text().contains(ctx.Msg(msg::kBoot_Source_Last_Used)));
    });
    // Another project has its own.
    state.Project_Name = "Other";
    // After switching to project "Other", its folder has no address file, so the default is
    // proposed even though "Line" remembered one.
    state.Project_Folder = state.Projects_Folder / "Other";
    state.Set_Files();
    Show_And([&] { EXPECT_EQ(dialog.Address_Text(), kDefaultDeviceAddress); });
}

TEST_F(Boot_Dialog_Test, AMissingFirmwareImageIsSaidBeforeAnythingIsSent)
{
    test::Write_Test_Updater(tmp.path(), kUpdater_Program_Name);
    std::filesystem::remove(state.Master_Folder / kFirmware_Image_Name);
    // Only the two options that include firmware are looped. For each one the missing image must
    // produce one error naming the full image path, with no echo sent, no Ethernet_Update.xml
    // written and no address remembered.
    for (const int option : {kUpdate_Firmware_And_Configuration, kUpdate_Firmware}) {
        sink.messages.clear();
        state.Update_Option_Index = option;
        Show_And([&] {
            Type_Address("127", "0", "0", "1");
            dialog.Btn_UpdateClick();
        });
        EXPECT_EQ(dialog.Last_Report().outcome, Update_Outcome::Firmware_Missing);
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_EQ(sink.messages[0].kind, Msg_Kind::Error);
        EXPECT_TRUE(sink.messages[0].text.contains(
            QString::fromStdString((state.Master_Folder / kFirmware_Image_Name).string())));
        EXPECT_TRUE(echo->sent.empty());
        EXPECT_FALSE(std::filesystem::exists(tmp / "Ethernet_Update.xml"));
        EXPECT_FALSE(std::filesystem::exists(state.Project_Folder / kUpdate_Address_File_Name));
    }
}

TEST_F(Boot_Dialog_Test, DotJumpsToTheNextFieldAndIsNeverTyped)
{
    Show_And([&] {
        Type_Address("", "", "", "");
        // Each dot moves focus to the next field, so typing continues into focusWidget. After the
        // fourth dot focus stays on the last field, and no dot reaches any text.
        QTest::keyClicks(dialog.E_IP(0), "192.");
        QTest::keyClicks(dialog.focusWidget(), "168.");
        QTest::keyClicks(dialog.focusWidget(), "2.");
        QTest::keyClicks(dialog.focusWidget(), "205.");
        EXPECT_EQ(dialog.focusWidget(), dialog.E_IP(3));
        EXPECT_EQ(dialog.Address_Text(), "192.168.2.205");
    });
}

TEST_F(Boot_Dialog_Test, ReachableDeviceRunsTheUpdaterAndTheDialogStays)
{
    test::Write_Test_Updater(tmp.path(), kUpdater_Program_Name);
    Show_And([&] {
        Type_Address("127", "0", "0", "1");
        dialog.CB_Update_Options()->setCurrentIndex(1);
        dialog.CB_Read_Back()->setChecked(true);
        // A real mouse click goes through the button's signal instead of calling Btn_UpdateClick
        // directly, and the dialog must still be open after the update.
        QTest::mouseClick(dialog.Btn_Update(), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
    });
    EXPECT_EQ(dialog.Last_Report().outcome, Update_Outcome::Updater_Ended);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].kind, Msg_Kind::Information);
    EXPECT_EQ(sink.messages[0].text, ctx.Msg(msg::kUpdater_Ended_Ok));
    EXPECT_TRUE(std::filesystem::exists(tmp / "updater_ran.txt"));
    EXPECT_EQ(state.Last_IP_Address, "127.0.0.1");
    EXPECT_EQ(state.Update_Option_Index, 1);
    EXPECT_TRUE(state.Update_Read_Back);
    // The script has one Data step, from SetUp; the first request must go to the typed address.
    ASSERT_EQ(echo->sent.size(), 2u) << "two good answers suffice";
    EXPECT_EQ(echo->sent[0].address, "127.0.0.1");
}

TEST_F(Boot_Dialog_Test, FailuresAreShownAndNothingIsWritten)
{
    // A silent device gives a warning, while a failed send and an unparsable octet "x" both give
    // the same error message. In no case may the updater run or any file or last address be
    // written.
    const struct {
        std::vector<Echo_Step> script;
        std::array<const char*, 4> address;
        Msg_Kind kind;
        int message;
    } cases[] = {
        {{{Echo_Step::Silent}}, {"127", "0", "0", "1"}, Msg_Kind::Warning, 1036},
        {{{Echo_Step::Send_Fails}}, {"127", "0", "0", "1"}, Msg_Kind::Error, 1037},
        {{{Echo_Step::Data}}, {"127", "0", "0", "x"}, Msg_Kind::Error, 1037},
    };
    // The updater is present, so each failure comes from the echo or the address and not from a
    // missing program.
    test::Write_Test_Updater(tmp.path(), kUpdater_Program_Name);
    for (const auto& c : cases) {
        sink.messages.clear();
        Use_Echo(c.script);
        Show_And([&] {
            Type_Address(c.address[0], c.address[1], c.address[2], c.address[3]);
            dialog.Btn_UpdateClick();
        });
        ASSERT_EQ(sink.messages.size(), 1u) << c.message;
        EXPECT_EQ(sink.messages[0].kind, c.kind);
        EXPECT_EQ(sink.messages[0].text, ctx.Msg(c.message));
        EXPECT_FALSE(std::filesystem::exists(tmp / "Ethernet_Update.xml"));
        EXPECT_FALSE(std::filesystem::exists(tmp / "updater_ran.txt"));
        EXPECT_EQ(state.Last_IP_Address, kDefaultDeviceAddress);
    }
}

// No test updater is written here, so the error must name the path Updater_Program gives for the
// temporary folder.
TEST_F(Boot_Dialog_Test, MissingUpdaterIsReported)
{
    Show_And([&] {
        Type_Address("127", "0", "0", "1");
        dialog.Btn_UpdateClick();
    });
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].kind, Msg_Kind::Error);
    EXPECT_TRUE(sink.messages[0].text.contains(QString::fromStdString(Updater_Program(tmp.path()).string())))
        << sink.messages[0].text.toStdString();
}

TEST_F(Boot_Dialog_Test, CannotBeClosedWhileTheEchoTestRuns)
{
    bool checked = false;
    // on_pause fires while the dialog waits on the fake ping clock during the echo test. The flag
    // limits the checks to the first pause: both buttons are disabled, and reject leaves the
    // dialog visible.
    ping_clock.on_pause = [&] {
        if (checked) return;
        checked = true;
        EXPECT_FALSE(dialog.Btn_Update()->isEnabled());
        EXPECT_FALSE(dialog.Btn_Cancel()->isEnabled());
        dialog.reject();
        EXPECT_TRUE(dialog.isVisible());
    };
    Use_Echo({{Echo_Step::Silent}});
    Show_And([&] {
        Type_Address("127", "0", "0", "1");
        dialog.Btn_UpdateClick();
        EXPECT_TRUE(dialog.isVisible());
        // Once the silent echo test has ended, the Update button is enabled again, so another
        // attempt can be made.
        EXPECT_TRUE(dialog.Btn_Update()->isEnabled());
    });
    EXPECT_TRUE(checked);
}

TEST_F(Boot_Dialog_Test, TheWaitForTheUpdaterIsShownAndItsEndIsSaid)
{
    // polls is how many status reads happen before the starter reports the end; with -1 the
    // updater never ends and the dialog stops waiting at 150 s with a warning.
    const struct {
        int polls;  // status reads before the updater ends; -1: never
        int status;
        Msg_Kind kind;
        QString text;
    } cases[] = {
        {250, 0, Msg_Kind::Information, "The updater ended with status 0 (no error)."},
        {250, 3, Msg_Kind::Warning,
         "The updater ended with status 3. The update may not be complete: check the device and its updater's "
         "report."},
        {-1, 0, Msg_Kind::Warning,
         "The updater is still running after 150 s. The configurator no longer waits for it: check the updater's "
         "window for the result."},
    };
    for (const auto& c : cases) {
        sink.messages.clear();
        test::Scripted_Process_Starter starter(c.polls, c.status);
        Fake_Clock fake_wait;
        QStringList shown;
        // Each pause of the fake wait clock checks that the status is visible and Cancel is
        // disabled. It records the status text only when it differs from the last one, because
        // several pauses can show the same second.
        fake_wait.on_pause = [&] {
            EXPECT_TRUE(dialog.L_Status()->isVisible());
            if (shown.isEmpty() || shown.back() != dialog.L_Status()->text()) shown << dialog.L_Status()->text();
            EXPECT_FALSE(dialog.Btn_Cancel()->isEnabled());
        };
        dialog.Set_Process_Starter(&starter);
        dialog.Set_Clocks(&ping_clock, &fake_wait);
        Show_And([&] {
            Type_Address("127", "0", "0", "1");
            dialog.Btn_UpdateClick();
            EXPECT_EQ(dialog.L_Status()->text(), c.text);
        });
        ASSERT_EQ(sink.messages.size(), 1u) << c.text.toStdString();
        EXPECT_EQ(sink.messages[0].kind, c.kind);
        EXPECT_EQ(sink.messages[0].text, c.text);
        // The first two recorded texts prove the count starts at 0 s and advances by one second.
        // In the timeout case the last shown second is 149.
        ASSERT_GE(shown.size(), 2) << "the running time counts up";
        EXPECT_EQ(shown[0], "The updater is running: 0 s (the configurator waits at most 150 s)");
        EXPECT_EQ(shown[1], "The updater is running: 1 s (the configurator waits at most 150 s)");
        if (c.polls < 0) {
            EXPECT_EQ(shown.back(), "The updater is running: 149 s (the configurator waits at most 150 s)");
        }
    }
    // After the loop, a fresh showing must start with the status label hidden.
    Show_And([&] { EXPECT_FALSE(dialog.L_Status()->isVisible()) << "a new showing starts without a status"; });
}

TEST_F(Boot_Dialog_Test, WindowEventsAreServedWhileTheUpdaterRuns)
{
    // The dialog's own wait clock; the updater ends after three status reads.
    test::Scripted_Process_Starter starter(3, 0);
    dialog.Set_Process_Starter(&starter);
    // Passing nullptr for the wait clock leaves the dialog on its own wait clock rather than a
    // fake one.
    dialog.Set_Clocks(&ping_clock, nullptr);
    bool served_while_waiting = false;
    QString status_seen;
    Show_And([&] {
        Type_Address("127", "0", "0", "1");
        // The zero-delay timer is queued before the click. It fires only if the event loop is
        // served during Btn_UpdateClick, and then it records whether the dialog is busy with the
        // updater already started.
        QTimer::singleShot(0, &dialog, [&] {
            served_while_waiting = dialog.Busy() && !starter.started.empty();
            status_seen = dialog.L_Status()->text();
        });
        dialog.Btn_UpdateClick();
    });
    EXPECT_TRUE(served_while_waiting);
    EXPECT_EQ(status_seen, "The updater is running: 0 s (the configurator waits at most 150 s)");
    EXPECT_EQ(dialog.Last_Report().outcome, Update_Outcome::Updater_Ended);
}

TEST_F(Boot_Dialog_Test, WindowEventsAreServedDuringTheEchoTest)
{
    // TEvent_Clock serves as the ping clock here, so the echo test's waits pass through it.
    TEvent_Clock event_clock;
    dialog.Set_Clocks(&event_clock, &wait_clock);
    // This factory builds a Scripted_Echo directly instead of forwarding to the fixture's echo, so
    // echo->sent plays no part in this test.
    dialog.Set_Echo_Factory([&](std::string&) -> std::unique_ptr<TEcho_Client> {
        return std::make_unique<Scripted_Echo>(event_clock, std::vector<Echo_Step>{{Echo_Step::Data, 20}});
    });
    bool served_while_busy = false;
    Show_And([&] {
        Type_Address("127", "0", "0", "1");
        // served_while_busy is set only if the timer runs while Busy is true, which needs events
        // to be processed during the echo test.
        QTimer::singleShot(0, &dialog, [&] { served_while_busy = dialog.Busy(); });
        dialog.Btn_UpdateClick();
    });
    EXPECT_TRUE(served_while_busy);
}

}  // namespace
}  // namespace cfq::gui
