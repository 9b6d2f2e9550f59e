// The network and modules dialogs driven as a user would: devices added from
// the catalog (the sample and two real descriptions), station names,
// addresses and times with their checks, modules, submodules and parameter
// values, OK and reopening, the shared-address mark and the loss report.
#include "gui/network/network_dialog.h"

#include "core/catalog/catalog_loader.h"
#include "core/messages/error_message.h"
#include "core/messages/message_numbers.h"
#include "core/network/modules_edit.h"
#include "core/network/network_file.h"
#include "core/network/sample_device.h"
#include "core/shell/paths.h"
#include "gui/catalog/catalog_dialog.h"
#include "gui/common/table_model.h"
#include "gui/common/table_view.h"
#include "gui/gui_test_support.h"
#include "gui/network/modules_dialog.h"
#include "support/temp_folder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <set>

namespace cfq::gui {
namespace {

namespace fs = std::filesystem;
using namespace cfq::network;

// Two descriptions from the test corpus, copied into the catalog folder beside the sample device.
const char* const kCorpus_A = "GSDML-V2.2-Advantech-ADAM6100-20111216.xml";
const char* const kCorpus_B = "GSDML-V2.31-ur-UR-20160505.xml";
// Send clocks 8 to 128 with ratios 1 to 512: most update times are offered by several pairs.
const char* const kCorpus_Shared_Times = "GSDML-V2.3-SIEMENS-SIMOCODEproVPN-20201104.xml";

// Builds a catalog folder with the sample device and the corpus descriptions and loads it into
// tree. It also builds a project folder P with its files set, then the catalog and network dialogs
// over them. Each test opens the dialog itself.
class Network_Dialog_Test : public ::testing::Test {
protected:
    Network_Dialog_Test()
    {
        state.Catalog_Folder = dir / "PROFINET_Catalog";
        fs::create_directories(state.Catalog_Folder);
        // The sample device's description is put into the catalog folder before the corpus files
        // are added.
        Provide_Sample_Device(state.Catalog_Folder);
        for (const char* f : {kCorpus_A, kCorpus_B, kCorpus_Shared_Times}) {
            fs::copy_file(fs::path(CFQ_CORPUS_DIR) / f, state.Catalog_Folder / f);
            // Owner write permission is added to each copy, so a read-only corpus file still
            // yields a writable copy.
            fs::permissions(state.Catalog_Folder / f, fs::perms::owner_write, fs::perm_options::add);
        }
        // The tree is loaded before the catalog dialog is built over it.
        catalog::Load_Catalog(tree, state.Catalog_Folder);
        state.Project_Name = "P";
        state.Project_Folder = dir / "P";
        fs::create_directories(state.Project_Folder);
        // Called once the project's name and folder are set; state.Files is read from then on, for
        // Network_File and ParGen_File.
        state.Set_Files();
        catalog_dialog = std::make_unique<TFPROFINETCatalog>(ctx, tree);
        // The network dialog is given the catalog dialog by reference. Declared after it, the
        // network dialog is destroyed first.
        dialog = std::make_unique<TFPROFINET_Network_Access>(ctx, *catalog_dialog);
    }

    // Opens the dialog (not modally, so that the test drives it).
    void Open()
    {
        // FormShow fills the dialog from the project's files; reopening after OK shows what was
        // saved.
        dialog->FormShow();
        dialog->show();
        dialog->activateWindow();
        // Type relies on focus, so the window must be active before any edit is used.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }

    // Add From Catalog, picking the first access point of description `file`
    // in the catalog dialog's tree.
    void Add(const std::string& file)
    {
        Choose_From_Catalog(file);
        // The count before the add; the add must raise it by exactly one.
        const auto before = dialog->Devices().size();
        dialog->Add_Device();
        EXPECT_EQ(dialog->Devices().size(), before + 1) << file;
    }

    // Add From Catalog from now on picks the first access point of `file`.
    void Choose_From_Catalog(const std::string& file)
    {
        // The catalog pick runs directly instead of as a modal dialog. It fills the catalog
        // dialog, clicks the first leaf whose text ends with "(file)", and reports a choice made.
        dialog->Set_Catalog_Chooser([this, file] {
            catalog_dialog->FormShow();
            auto* tw = catalog_dialog->TW_Catalog();
            tw->expandAll();
            for (QTreeWidgetItemIterator it(tw); *it; ++it)
                if ((*it)->childCount() == 0 && (*it)->text(0).endsWith("(" + QString::fromStdString(file) + ")")) {
                    catalog_dialog->TW_CatalogClick(*it);
                    break;
                }
            // Selected_GSDML stays null when no leaf matched the file.
            EXPECT_NE(catalog_dialog->Selected_GSDML, nullptr) << file;
            return true;
        });
    }

    // Types into an edit and leaves it, as the user does.
    void Type(QLineEdit* edit, const QString& text)
    {
        // The edit gets the focus and the text, then a FocusOut sent by hand makes the dialog take
        // the value as when the user tabs away. setText alone leaves it typed but not yet taken.
        edit->setFocus();
        edit->setText(text);
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &leave);
    }

    // The catalog's message n as a QString, to compare with recorded texts.
    QString Msg(int n) const { return QString::fromStdString(texts.Message(n)); }

    // The modules dialog with a fresh working copy of device `index`, not yet shown.
    TFPROFINET_Modules_Def* Working_Copy_Of(std::size_t index)
    {
        // Device is set before Prepare_Temp_Data, so the working copy is made from that device.
        // Showing it is left to the caller.
        auto* m = dialog->Modules_Dialog();
        m->Device = dialog->Devices().at(index).get();
        m->Prepare_Temp_Data();
        return m;
    }

    // A network of the sample device, stored as OK stores it.
    void Add_Sample_Saved()
    {
        Open();
        Add(std::string(Sample_GSDML_File_Name()));
        // OK with one valid device saves without a question, so the network file must exist
        // afterwards.
        dialog->Btn_OK()->click();
        ASSERT_TRUE(fs::exists(state.Files.Network_File));
    }

    test::Temp_Folder dir;
    TApp_State state;
    TMessage_Catalog texts;
    TGui_Context ctx{state, texts};
    test::Recording_Sink sink;
    catalog::TPROFINET_Catalog tree;
    std::unique_ptr<TFPROFINETCatalog> catalog_dialog;
    std::unique_ptr<TFPROFINET_Network_Access> dialog;
};

TEST_F(Network_Dialog_Test, Three_Devices_Edited_Confirmed_And_Found_Again_On_Reopening)
{
    Open();
    // Each Add goes through the chooser, picking the first access point of that description.
    Add(std::string(Sample_GSDML_File_Name()));
    Add(kCorpus_A);
    Add(kCorpus_B);
    ASSERT_EQ(dialog->Devices().size(), 3u);
    // Adding a corpus device copies its description into the project's GSDML folder.
    for (const char* f : {kCorpus_A, kCorpus_B}) EXPECT_TRUE(fs::exists(state.Project_Folder / "GSDML" / f));
    // Table row 3 is the third device: column 0 numbers it and column 4 holds its description
    // file.
    EXPECT_EQ(dialog->Device_Table().Cell(3, 0), "3");
    EXPECT_EQ(dialog->Device_Table().Cell(3, 4), kCorpus_B);
    // The device just added is selected; Selected_Device counts from 0.
    EXPECT_EQ(dialog->Selected_Device(), 2);

    const char* names[] = {"head-a", "adam-b", "ur-c"};
    const char* ips[] = {"10.0.0.1", "10.0.0.2", "10.0.0.3"};
    for (int i = 0; i < 3; ++i) {
        // Each device is selected before its name and address are typed, so the edits write into
        // that device.
        dialog->Select_Device(i);
        Type(dialog->E_NameOfStation(), names[i]);
        Type(dialog->E_IPAddress(), ips[i]);
    }
    dialog->Select_Device(0);
    dialog->CB_UpdateTimeChange(3);  // 1 ms send clock, ratio 8: 8 ms
    dialog->CB_NewSessionSPI()->click();

    // Modules of the sample: DIO 4/4 gets the pulse output, whose period is set.
    dialog->Select_Device(0);
    // Modules_Definition runs the modules dialog modally, so what to do in it is queued first and
    // runs once it is open.
    test::When_Modal_Opens([&](QWidget*) {
        auto* m = dialog->Modules_Dialog();
        int row = 0;
        // Keeps the last row of slot 4 whose subslot column starts with "2 ".
        for (int r = 1; r < m->Slot_Table().Row_Count(); ++r)
            if (m->Slot_Table().Cell(r, 0) == "4" && m->Slot_Table().Cell(r, 1).rfind("2 ", 0) == 0) row = r;
        ASSERT_GT(row, 0);
        m->Choose_Submodule(row, "DO 4 pulse");
        const int p = m->Param_Row("Pulse period [ms]");
        ASSERT_GT(p, 0);
        // Model rows are one less than table rows because table row 0 holds the headers; column 1
        // is the value.
        m->ASG_ModProp()->Model().setData(m->ASG_ModProp()->Model().index(p - 1, 1), "250", Qt::EditRole);
        // OK closes the modal dialog, which lets Modules_Definition return.
        m->Btn_OK()->click();
    });
    dialog->Modules_Definition();
    // With valid names and addresses OK hides the dialog and records no message.
    dialog->Btn_OK()->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(sink.messages.empty()) << sink.messages.front().text.toStdString();

    // Reopened: everything as it was.
    Open();
    ASSERT_EQ(dialog->Devices().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dialog->Devices()[static_cast<std::size_t>(i)]->NameOfStation, names[i]);
        EXPECT_EQ(dialog->Devices()[static_cast<std::size_t>(i)]->IPAddress, ips[i]);
    }
    const auto& d = *dialog->Devices()[0];
    // UpdateTime stores the position in the list, 3, not the time itself.
    EXPECT_EQ(d.UpdateTime, 3);
    EXPECT_TRUE(d.NewSessionSPI);
    EXPECT_EQ(dialog->E_NameOfStation()->text(), "head-a");
    EXPECT_EQ(dialog->CB_UpdateTime()->currentIndex(), 3);
    // The entries edited in the modules dialog above: slot 4 and its second subslot.
    const auto& sub = d.SlotList[4].SubSlotList[1];
    ASSERT_NE(sub.Selected_SubModule, nullptr);
    EXPECT_EQ(sub.Selected_SubModule->Name, "DO 4 pulse");
    // The pulse period is the first parameter of the subslot's first group.
    EXPECT_EQ(sub.ParametersList.at(0).Parameters_List.at(0).Value, "250");
}

TEST_F(Network_Dialog_Test, Station_Name_And_Address_Checks)
{
    Open();
    Add(std::string(Sample_GSDML_File_Name()));
    // 31 characters are taken without a message.
    const std::string name31(31, 'n');
    Type(dialog->E_NameOfStation(), QString::fromStdString(name31));
    EXPECT_TRUE(sink.messages.empty());
    // 32 characters bring message 1131 alone, and the device keeps the 31-character name.
    Type(dialog->E_NameOfStation(), QString(32, 'n'));
    ASSERT_EQ(sink.Texts(), std::vector<QString>{Msg(1131)});
    EXPECT_EQ(dialog->Devices()[0]->NameOfStation, name31);
    // The accepted name is put back so that the field is valid before the address cases.
    Type(dialog->E_NameOfStation(), QString::fromStdString(name31));

    struct Case {
        const char* text;
        bool ok;
    } cases[] = {{" 10.0.0.1", true}, {"10.0.0", false}, {"10.0.0.256", false}};
    for (const auto& c : cases) {
        // Messages are cleared per case so that each case is judged on its own.
        sink.messages.clear();
        Type(dialog->E_IPAddress(), c.text);
        EXPECT_EQ(sink.messages.empty(), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(sink.Texts().front(), Msg(1132)) << c.text;
        }
    }
    // Only the accepted address reached the device, leading space and all; the refused ones left
    // it unchanged.
    EXPECT_EQ(dialog->Devices()[0]->IPAddress, " 10.0.0.1");
}

TEST_F(Network_Dialog_Test, Ok_Takes_The_Edit_That_Still_Has_The_Focus)
{
    Open();
    Add(std::string(Sample_GSDML_File_Name()));
    // No FocusOut is sent, so OK itself must take the text still held by the focused edit.
    dialog->E_IPAddress()->setFocus();
    dialog->E_IPAddress()->setText("192.168.0.9");
    dialog->Btn_OK()->click();
    // Reading the saved file back shows what OK stored.
    const auto read = Load_PROFINET_Network_Project(state.Files.Network_File, state.Project_Folder / "GSDML", texts);
    ASSERT_EQ(read.Devices.size(), 1u);
    EXPECT_EQ(read.Devices[0].Device->IPAddress, "192.168.0.9");

    // An invalid one keeps the dialog open with its message.
    Open();
    // A 40-character name in the focused edit is taken at OK and refused: the dialog stays open
    // with message 1131.
    dialog->E_NameOfStation()->setFocus();
    dialog->E_NameOfStation()->setText(QString(40, 'x'));
    dialog->Btn_OK()->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(sink.Texts().back(), Msg(1131));
}

TEST_F(Network_Dialog_Test, Answer_Time_Limit_Of_1920_ms)
{
    Open();
    Add(std::string(Sample_GSDML_File_Name()));
    const auto& d = *dialog->Devices()[0];
    // 1 ms send clock with ratio 64 is position 6: 64 ms.
    ASSERT_EQ(d.UpdateTimeVal.at(6), "64");
    dialog->CB_UpdateTimeChange(6);
    // Position 27 of the list is factor 30: 64 × 30 = 1920 ms, the limit itself, so no message.
    dialog->CB_AnswerTimeChange(27);  // factor 30
    EXPECT_EQ(dialog->E_AnswerTimeMs()->text(), "1920 ms");
    EXPECT_TRUE(sink.messages.empty());
    // Factor 31 gives 1984 ms, shown with the message; then the kept factor shows again.
    QString shown_with_message;
    // Records, with each message, what the answer-time edit shows at that moment. It lives in a
    // block so that its destructor gives the sink back to the fixture's recorder.
    struct Watch : test::Recording_Sink {
        QString* out;
        QLineEdit* edit;
        bool Show(QWidget* w, Msg_Kind k, const QString& t) override
        {
            *out = edit->text();
            return Recording_Sink::Show(w, k, t);
        }
    };
    {
        Watch watch;
        watch.out = &shown_with_message;
        watch.edit = dialog->E_AnswerTimeMs();
        // Position 28 is factor 31, 64 × 31 = 1984 ms. Its message, 1135 followed by " ms", goes
        // to the watch, not to the fixture's sink.
        dialog->CB_AnswerTimeChange(28);
        EXPECT_EQ(watch.Texts(), std::vector<QString>{Msg(1135) + " ms"});
    }
    EXPECT_EQ(shown_with_message, "1984 ms");
    EXPECT_EQ(dialog->E_AnswerTimeMs()->text(), "1920 ms");
    EXPECT_EQ(dialog->CB_AnswerTime()->currentText(), "30");
    // The refused factor never reached the device, which still holds position 27.
    EXPECT_EQ(d.AnswerTime, 27);

    // A longer update time under factor 30 is kept, with message 1134.
    dialog->CB_UpdateTimeChange(7);
    EXPECT_EQ(d.UpdateTime, 7);
    // The note is message 1134 with the " ms" suffix.
    EXPECT_EQ(sink.Texts().back(), Msg(1134) + " ms");

    // OK refuses that answer time-out, naming the device, and saves nothing.
    Type(dialog->E_IPAddress(), "127.0.0.21");
    // A valid address is typed first, so the answer time is the only thing OK can refuse.
    sink.messages.clear();
    dialog->Btn_OK()->click();
    ASSERT_EQ(sink.messages.size(), 1u);
    // The refusal names the device by its number, counted from 1, and its station name.
    EXPECT_TRUE(sink.Texts()[0].startsWith("Device 1 (" + QString::fromStdString(d.NameOfStation) + "): the answer"))
        << sink.Texts()[0].toStdString();
    // While a device is refused, nothing is written and the dialog stays open.
    EXPECT_FALSE(fs::exists(state.Files.Network_File));
    EXPECT_TRUE(dialog->isVisible());
    // A factor that fits again lets OK save.
    dialog->CB_AnswerTimeChange(0);
    sink.messages.clear();
    dialog->Btn_OK()->click();
    // With factor position 0 the answer time fits again, so OK saves without a message.
    EXPECT_TRUE(sink.messages.empty()) << sink.Texts().at(0).toStdString();
    EXPECT_TRUE(fs::exists(state.Files.Network_File));
}

TEST_F(Network_Dialog_Test, Update_Times_That_Share_A_Time_Show_Their_Send_Clock_And_Ratio)
{
    Open();
    Add(kCorpus_Shared_Times);
    const auto& d = *dialog->Devices()[0];
    auto* list = dialog->CB_UpdateTime();
    // The list has one entry per update time the device offers.
    ASSERT_EQ(list->count(), static_cast<int>(d.UpdateTimeVal.size()));
    std::set<QString> distinct;
    for (int k = 0; k < list->count(); ++k) distinct.insert(list->itemText(k));
    // No two entries read the same, even where several send clock and ratio pairs give one time.
    EXPECT_EQ(distinct.size(), d.UpdateTimeVal.size());
    // 1 ms is send clock 8 with ratio 4, 16 with 2 and 32 with 1; choosing one of
    // them gives the device that pair, and the list shows the same entry again.
    const int at = list->findText("1 ms (send clock 16, ratio 2)");
    ASSERT_GE(at, 0);
    EXPECT_GE(list->findText("1 ms (send clock 32, ratio 1)"), 0);
    dialog->CB_UpdateTimeChange(at);
    // The choice stores its position, and the pair behind it as SendClock and ReductionRadio.
    EXPECT_EQ(d.UpdateTime, at);
    EXPECT_EQ(d.SendClock, 16);
    EXPECT_EQ(d.ReductionRadio, 2);
    // Selecting the device again fills the list from the device, which must show the same pair.
    dialog->Select_Device(0);
    EXPECT_EQ(list->currentText(), "1 ms (send clock 16, ratio 2)");
    // A time no other pair gives shows the time with its unit alone.
    EXPECT_EQ(list->itemText(list->count() - 1), "2048 ms");
}

TEST_F(Network_Dialog_Test, Settings_The_Converter_Cannot_Use_Are_Marked_And_Ok_Asks)
{
    Open();
    Add(std::string(Sample_GSDML_File_Name()));
    // A new device has a valid default name and no address yet.
    const auto& d = *dialog->Devices()[0];
    // A new device gets a default station name but no address, so it starts with exactly one
    // problem: the missing IP.
    EXPECT_FALSE(d.NameOfStation.empty());
    ASSERT_EQ(dialog->Marks().at(0).Problems.size(), 1u);
    EXPECT_EQ(dialog->Marks()[0].Problems[0].Number, msg::kDevice_IP_Missing);
    const auto& model = dialog->ACG_ListDevice()->Model();
    // Model row 0, device 1, is marked by a background and a tooltip that names the missing
    // address.
    EXPECT_TRUE(model.data(model.index(0, 1), Qt::BackgroundRole).isValid());
    EXPECT_TRUE(model.data(model.index(0, 1), Qt::ToolTipRole).toString().contains("has no IP address"));
    // The address edit carries the problem as its tooltip too.
    EXPECT_FALSE(dialog->E_IPAddress()->toolTip().isEmpty());

    // A name outside the rules is taken and marked; the address is refused where typed.
    Type(dialog->E_NameOfStation(), "IO Head");
    // The name is stored as typed, with no message; only its tooltip tells what the rules want.
    EXPECT_EQ(d.NameOfStation, "IO Head");
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_TRUE(dialog->E_NameOfStation()->toolTip().contains("lower-case"));
    // An address with a space inside is refused where it is typed, and the device's address stays
    // empty.
    Type(dialog->E_IPAddress(), "192.168.1 .5");
    EXPECT_EQ(sink.Texts(), std::vector<QString>{Msg(msg::kNet_IP_Not_Valid)});
    EXPECT_EQ(d.IPAddress, "");
    Type(dialog->E_IPAddress(), "");

    // OK asks; no keeps the dialog open, yes saves.
    sink.messages.clear();
    // OK gathers every problem into one question; answered No, the dialog stays open and nothing
    // is written.
    sink.answers = {false};
    dialog->Btn_OK()->click();
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_TRUE(sink.Texts()[0].contains("Device 1 (IO Head): the name of station")) << sink.Texts()[0].toStdString();
    EXPECT_TRUE(sink.Texts()[0].contains("Device 1 (IO Head) has no IP address"));
    EXPECT_FALSE(fs::exists(state.Files.Network_File));
    // Answered Yes, the network is saved despite the problems.
    sink.answers = {true};
    dialog->Btn_OK()->click();
    EXPECT_TRUE(fs::exists(state.Files.Network_File));

    // Mended, nothing is marked and OK asks nothing.
    Open();
    // A valid name and address clear the device's problems, its row's background and the edit's
    // tooltip.
    Type(dialog->E_NameOfStation(), "io-head");
    Type(dialog->E_IPAddress(), "127.0.0.21");
    EXPECT_TRUE(dialog->Marks().at(0).Problems.empty());
    EXPECT_FALSE(model.data(model.index(0, 1), Qt::BackgroundRole).isValid());
    EXPECT_TRUE(dialog->E_IPAddress()->toolTip().isEmpty());
    sink.messages.clear();
    // With nothing marked, OK asks nothing.
    dialog->Btn_OK()->click();
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(Network_Dialog_Test, Eleventh_Device_Refused_And_Deleting_The_Last_Leaves_An_Empty_Row)
{
    Open();
    // Ten adds are taken without a message.
    for (int i = 0; i < 10; ++i) Add(std::string(Sample_GSDML_File_Name()));
    EXPECT_EQ(dialog->Devices().size(), 10u);
    EXPECT_TRUE(sink.messages.empty());
    // The eleventh brings message 1129 and leaves ten devices.
    dialog->Add_Device();
    EXPECT_EQ(sink.Texts(), std::vector<QString>{Msg(1129)});
    EXPECT_EQ(dialog->Devices().size(), 10u);

    // Ten deletions empty the list, so each deletion leaves a device selected for the next one.
    for (int i = 0; i < 10; ++i) dialog->Delete_Device();
    EXPECT_TRUE(dialog->Devices().empty());
    // An empty device table still has two rows: the headers and one empty row.
    EXPECT_EQ(dialog->Device_Table().Row_Count(), 2);
    EXPECT_EQ(dialog->E_NameOfStation()->text(), "");
    // With no device, Modules_Definition shows message 1130 instead of the modules dialog.
    dialog->Modules_Definition();
    EXPECT_EQ(sink.Texts().back(), Msg(1130));
}

TEST_F(Network_Dialog_Test, Shared_Addresses_Are_Marked_And_Ok_Asks)
{
    test::Write_Text(state.Files.ParGen_File,
                     "<ParGen><PROFINET_Master_IP1>10</PROFINET_Master_IP1><PROFINET_Master_IP2>0</PROFINET_Master_IP2>"
                     "<PROFINET_Master_IP3>0</PROFINET_Master_IP3><PROFINET_Master_IP4>99</PROFINET_Master_IP4>"
                     "</ParGen>");
    Open();
    Add(std::string(Sample_GSDML_File_Name()));
    Add(std::string(Sample_GSDML_File_Name()));
    Add(kCorpus_A);
    dialog->Select_Device(0);
    Type(dialog->E_IPAddress(), "10.0.0.5");
    Type(dialog->E_NameOfStation(), "one");
    dialog->Select_Device(1);
    // With its leading space the address still counts as the same as device 1's.
    Type(dialog->E_IPAddress(), " 10.0.0.5");
    Type(dialog->E_NameOfStation(), "two");
    dialog->Select_Device(2);
    Type(dialog->E_IPAddress(), "10.0.0.99");  // the converter's own
    Type(dialog->E_NameOfStation(), "three");
    ASSERT_EQ(dialog->Marks().size(), 3u);
    EXPECT_TRUE(dialog->Marks()[0].Clash.IP);
    EXPECT_TRUE(dialog->Marks()[1].Clash.IP);
    EXPECT_TRUE(dialog->Marks()[2].Clash.IP);
    EXPECT_FALSE(dialog->Marks()[0].Clash.Station);
    EXPECT_TRUE(dialog->ACG_ListDevice()->Model().index(0, 1).data(Qt::BackgroundRole).isValid());

    // Answered No, the clash question on OK keeps the dialog open and writes nothing; its text
    // names the converter's address.
    sink.answers = {false};
    dialog->Btn_OK()->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(fs::exists(state.Files.Network_File));
    ASSERT_FALSE(sink.messages.empty());
    EXPECT_EQ(sink.messages.back().kind, Msg_Kind::Confirmation);
    EXPECT_TRUE(sink.messages.back().text.contains("10.0.0.99"));
}

TEST_F(Network_Dialog_Test, A_Parameter_Without_Value_Shows_Its_Default_Choice)
{
    Open();
    Add(std::string(Sample_GSDML_File_Name()));
    test::When_Modal_Opens([&](QWidget*) {
        auto* m = dialog->Modules_Dialog();
        int row = 0;
        for (int r = 1; r < m->Slot_Table().Row_Count(); ++r)
            if (m->Slot_Table().Cell(r, 0) == "3") row = r;
        ASSERT_GT(row, 0);
        // The parameter table is filled for that row without opening the dialog's editors.
        m->Show_Submodule_Parameters(row);
        const int p = m->Param_Row("Measuring range");
        ASSERT_GT(p, 0);
        // Default 1 is "0..10 V", not the first choice "-10..+10 V".
        EXPECT_EQ(m->Param_Table().Cell(p, 1), "0..10 V");
        const auto index = m->ASG_ModProp()->Model().index(p - 1, 1);
        // A value shown from its default, not set by the user, has its own foreground and the
        // default hint as its tooltip.
        EXPECT_TRUE(index.data(Qt::ForegroundRole).isValid());
        EXPECT_EQ(index.data(Qt::ToolTipRole).toString(), Msg(msg::kMod_Dlg_Default_Hint));

        // A value outside the allowed values is marked and asked about on OK.
        const int f = m->Param_Row("Filter time [ms]");
        // 5000 is outside the allowed values, yet it is kept and its cell marked.
        m->ASG_ModProp()->Model().setData(m->ASG_ModProp()->Model().index(f - 1, 1), "5000", Qt::EditRole);
        EXPECT_TRUE(m->ASG_ModProp()->Model().index(f - 1, 1).data(Qt::BackgroundRole).isValid());
        // OK asks about it: No keeps the modules dialog open, and the question names 5000.
        sink.answers = {false};
        m->Btn_OK()->click();
        EXPECT_TRUE(m->isVisible());
        EXPECT_TRUE(sink.messages.back().text.contains("5000"));
        // Yes closes the dialog with the value kept.
        sink.answers = {true};
        m->Btn_OK()->click();
    });
    dialog->Modules_Definition();
    // The filter time is the fifth parameter of the first group of slot 3's first subslot, and it
    // reached the device.
    EXPECT_EQ(dialog->Devices()[0]->SlotList[3].SubSlotList[0].ParametersList[0].Parameters_List[4].Value, "5000");
}

TEST_F(Network_Dialog_Test, The_Totals_Line_Shows_The_Current_Slot_And_The_Device)
{
    Open();
    Add(std::string(Sample_GSDML_File_Name()));
    test::When_Modal_Opens([&](QWidget*) {
        auto* m = dialog->Modules_Dialog();
        // Slot 4 holds DIO 4/4 in two subslots: its sum is both rows together,
        // counted as the process image holds them: each direction's data with
        // its provider status, one consumer status for the other direction.
        int row = 0;
        // The first row of slot 4.
        for (int r = 1; r < m->Slot_Table().Row_Count(); ++r)
            if (m->Slot_Table().Cell(r, 0) == "4" && row == 0) row = r;
        ASSERT_GT(row, 0);
        int in = 0, out = 0;
        for (int r = 1; r < m->Slot_Table().Row_Count(); ++r)
            if (m->Slot_Table().Cell(r, 0) == "4") {
                // Each row's input length l and output length o come from the third-last and
                // second-last columns.
                const int l = std::stoi(m->Slot_Table().Cell(r, m->Slot_Table().Col_Count() - 3));
                const int o = std::stoi(m->Slot_Table().Cell(r, m->Slot_Table().Col_Count() - 2));
                in += l == 0 && o == 0 ? 1 : (l > 0 ? l + 1 : 0) + (o > 0 ? 1 : 0);
                out += l == 0 && o == 0 ? 1 : (o > 0 ? o + 1 : 0) + (l > 0 ? 1 : 0);
            }
        // Selecting the row makes the totals line describe slot 4.
        m->ASG_SlotModule()->setCurrentIndex(m->ASG_SlotModule()->Model().index(row - 1, 1));
        const QString text = m->L_Totals()->text();
        EXPECT_TRUE(text.startsWith(QString::fromStdString("Slot 4: input " + std::to_string(in) + " bytes, output " +
                                                           std::to_string(out) + " bytes")))
            << text.toStdString();
        // The line ends with the device total as Device_IO_Bytes counts it for the same device.
        const auto total = Device_IO_Bytes(*dialog->Devices()[0]);
        EXPECT_TRUE(text.endsWith(QString::fromStdString("Device total: input " + std::to_string(total.In) +
                                                         " bytes, output " + std::to_string(total.Out) + " bytes")))
            << text.toStdString();
        // Cancel closes the modal dialog so that Modules_Definition returns.
        m->Btn_Cancel()->click();
    });
    dialog->Modules_Definition();
}

TEST_F(Network_Dialog_Test, A_File_Read_With_Losses_Is_Reported_On_Opening)
{
    Open();
    Add(std::string(Sample_GSDML_File_Name()));
    // The network is saved, then the project's copy of its description is removed, so reading the
    // file back loses the device.
    dialog->Btn_OK()->click();
    fs::remove(state.Project_Folder / "GSDML" / std::string(Sample_GSDML_File_Name()));
    sink.messages.clear();
    Open();
    // The device is dropped, and a single warning names the missing description.
    EXPECT_TRUE(dialog->Devices().empty());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].kind, Msg_Kind::Warning);
    EXPECT_TRUE(sink.messages[0].text.contains(QString::fromStdString(std::string(Sample_GSDML_File_Name()))));
}

TEST_F(Network_Dialog_Test, Devices_Are_Numbered_From_1_And_Empty_Tables_Show_No_Number)
{
    Open();
    // With no device the table holds the header row and one empty row with no number.
    EXPECT_EQ(dialog->Device_Table().Row_Count(), 2);
    EXPECT_EQ(dialog->Device_Table().Cell(1, 0), "");
    Add(std::string(Sample_GSDML_File_Name()));
    Add(std::string(Sample_GSDML_File_Name()));
    // Devices are numbered from 1 in column 0.
    EXPECT_EQ(dialog->Device_Table().Cell(1, 0), "1");
    EXPECT_EQ(dialog->Device_Table().Cell(2, 0), "2");

    // Both devices on one address: the question names them as the table does.
    for (int i = 0; i < 2; ++i) {
        dialog->Select_Device(i);
        Type(dialog->E_IPAddress(), "10.0.0.5");
    }
    // Answered No, the dialog stays open; only the question's text is checked.
    sink.answers = {false};
    dialog->Btn_OK()->click();
    ASSERT_FALSE(sink.messages.empty());
    const QString ask = sink.messages.back().text;
    // Each clash line carries the device's number as the table shows it, from 1, with the shared
    // address.
    EXPECT_TRUE(ask.contains(Q(Message_Text(texts, {msg::kNet_Dlg_Clash_IP, {"1", "10.0.0.5"}})))) << U8(ask);
    EXPECT_TRUE(ask.contains(Q(Message_Text(texts, {msg::kNet_Dlg_Clash_IP, {"2", "10.0.0.5"}})))) << U8(ask);

    // A subslot without parameters: the parameter table's one row is empty.
    auto* m = Working_Copy_Of(0);
    m->FormShow();
    // The table is the header row and one empty row.
    EXPECT_EQ(m->Param_Table().Row_Count(), 2);
    EXPECT_EQ(m->Param_Table().Cell(1, 0), "");
}

TEST_F(Network_Dialog_Test, The_Device_Table_Shows_Each_Name_Of_Station_And_Address_After_The_Number)
{
    Open();
    Add(std::string(Sample_GSDML_File_Name()));
    Add(kCorpus_A);
    const char* names[] = {"head-a", "adam-b"};
    const char* ips[] = {"127.0.0.21", "127.0.0.22"};
    for (int i = 0; i < 2; ++i) {
        dialog->Select_Device(i);
        Type(dialog->E_NameOfStation(), names[i]);
        Type(dialog->E_IPAddress(), ips[i]);
    }
    const auto& table = dialog->Device_Table();
    int station = -1, ip = -1;
    // The two columns are found by their header texts, whatever their place in the data.
    for (int c = 0; c < table.Col_Count(); ++c) {
        if (table.Cell(0, c) == texts.Message(msg::kNet_Col_Station)) station = c;
        if (table.Cell(0, c) == texts.Message(msg::kNet_Col_IP)) ip = c;
    }
    ASSERT_GE(station, 0);
    ASSERT_GE(ip, 0);
    auto* header = dialog->ACG_ListDevice()->horizontalHeader();
    // The header moves them to show right after the number, while their columns in the data stay.
    EXPECT_EQ(header->visualIndex(station), 1);
    EXPECT_EQ(header->visualIndex(ip), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(table.Cell(i + 1, station), names[i]);
        EXPECT_EQ(table.Cell(i + 1, ip), ips[i]);
    }
    EXPECT_EQ(table.Cell(2, 4), kCorpus_A) << "the other columns keep their places";
    // Shown, not edited there: the edits beside the table change them.
    auto& model = dialog->ACG_ListDevice()->Model();
    // The cells are read-only; a name typed in the edit beside the table changes both the data and
    // what the model shows.
    EXPECT_FALSE(model.flags(model.index(0, station)) & Qt::ItemIsEditable);
    dialog->Select_Device(1);
    Type(dialog->E_NameOfStation(), "adam-c");
    EXPECT_EQ(table.Cell(2, station), "adam-c");
    EXPECT_EQ(model.data(model.index(1, station), Qt::DisplayRole).toString(), "adam-c");
}

TEST_F(Network_Dialog_Test, The_Edited_Device_Stays_Selected_For_Delete_And_Modules)
{
    // Pointers to the two edit getters, each with a text, so that one loop runs the same steps
    // through each edit.
    const std::pair<QLineEdit* (TFPROFINET_Network_Access::*)() const, QString> edits[] = {
        {&TFPROFINET_Network_Access::E_NameOfStation, "renamed"},
        {&TFPROFINET_Network_Access::E_IPAddress, "10.1.2.3"},
    };
    Open();
    for (const auto& [edit, text] : edits) {
        SCOPED_TRACE(text.toStdString());
        Add(std::string(Sample_GSDML_File_Name()));
        Add(std::string(Sample_GSDML_File_Name()));
        dialog->Select_Device(0);
        // Leaving the edit must keep device 1 selected, with one row selected in the view.
        Type((dialog.get()->*edit)(), text);
        EXPECT_EQ(dialog->Selected_Device(), 0);
        EXPECT_EQ(dialog->ACG_ListDevice()->selectionModel()->selectedRows().size(), 1);
        sink.messages.clear();
        // With the selection kept, Delete_Device removes device 1 without a message, leaving one
        // device.
        dialog->Delete_Device();
        EXPECT_TRUE(sink.messages.empty()) << (sink.messages.empty() ? "" : U8(sink.messages[0].text));
        ASSERT_EQ(dialog->Devices().size(), 1u);
        // The other device is deleted too, so the next pass starts with none.
        dialog->Select_Device(0);
        dialog->Delete_Device();
        ASSERT_TRUE(dialog->Devices().empty());
    }
}

TEST_F(Network_Dialog_Test, Values_And_Choices_Fit_Their_Column_And_Descriptions_Are_Not_Repeated)
{
    Open();
    Add(std::string(Sample_GSDML_File_Name()));
    // The modules dialog is shown so that its column widths and font metrics are real.
    auto* m = Working_Copy_Of(0);
    m->FormShow();
    m->show();
    const auto& table = m->Slot_Table();
    // Every subslot row with parameters: the Value column holds its longest value and choice.
    int shown_with_choices = 0;
    // For each slot table row the parameters are shown, and the Value column must be wide enough
    // for each value's text in the view's font.
    for (int row = 1; row < table.Row_Count(); ++row) {
        m->Show_Submodule_Parameters(row);
        const QFontMetrics metrics = m->ASG_ModProp()->fontMetrics();
        const int width = m->ASG_ModProp()->columnWidth(1);
        for (int p = 1; p < m->Param_Table().Row_Count(); ++p) {
            EXPECT_GE(width, metrics.horizontalAdvance(QString::fromStdString(m->Param_Table().Cell(p, 1))))
                << "row " << row << " parameter " << p;
        }
        // Slot_Rows maps table row row - 1, past the header, to its slot and subslot; a negative
        // subslot has no parameters to check.
        const auto rows = Slot_Rows(m->SlotList);
        const auto& slot = m->SlotList[static_cast<std::size_t>(rows[static_cast<std::size_t>(row - 1)].Slot)];
        if (rows[static_cast<std::size_t>(row - 1)].Subslot < 0) continue;
        for (const auto& group :
             slot.SubSlotList[static_cast<std::size_t>(rows[static_cast<std::size_t>(row - 1)].Subslot)].ParametersList)
            for (const auto& p : group.Parameters_List)
                for (const auto& choice : p.DiscreteList) {
                    ++shown_with_choices;
                    // Each discrete choice must fit as well, since the choices appear in the same
                    // column.
                    EXPECT_GE(width, metrics.horizontalAdvance(QString::fromStdString(choice.Text))) << choice.Text;
                }
    }
    // At least one parameter with choices was checked.
    EXPECT_GT(shown_with_choices, 0);

    // A module's description only on the first row of its slot; every row has it as its tip.
    int later_rows = 0;
    // Only rows that continue the slot of the row above are checked.
    for (int row = 2; row < table.Row_Count(); ++row) {
        if (table.Cell(row, 0) != table.Cell(row - 1, 0)) continue;
        ++later_rows;
        // Column 3 is the description, empty on later rows of a slot.
        EXPECT_EQ(table.Cell(row, 3), "") << "row " << row;
        const auto tip = m->ASG_SlotModule()->Model().index(row - 1, 3).data(Qt::ToolTipRole).toString();
        // The search steps back to the slot's first row, whose description the tooltip must
        // repeat.
        int first = row;
        while (first > 1 && table.Cell(first - 1, 0) == table.Cell(row, 0)) --first;
        EXPECT_EQ(tip.toStdString(), table.Cell(first, 3)) << "row " << row;
    }
    EXPECT_GT(later_rows, 0);
    m->hide();
}

TEST_F(Network_Dialog_Test, A_Slot_Whose_Module_Has_No_Subslots_Keeps_Its_Row)
{
    Open();
    Add(std::string(Sample_GSDML_File_Name()));
    auto* m = Working_Copy_Of(0);
    // Slot 1's module, as a description may give it: without subslots.
    auto& slot = m->SlotList[1];
    ASSERT_NE(slot.Selected_Module, nullptr);
    const std::string module = slot.Selected_Module->Name;
    slot.SubSlotList.clear();
    m->FormShow();
    const auto& table = m->Slot_Table();
    int row = 0;
    for (int r = 1; r < table.Row_Count(); ++r)
        if (table.Cell(r, 0) == std::to_string(slot.SlotNum)) row = r;
    // The slot still gets a row with its module's choice text, which starts with the module's
    // name, and an empty subslot column.
    ASSERT_GT(row, 0) << "the slot has no row";
    EXPECT_EQ(table.Cell(row, 2), Module_Choice_Text(slot, *slot.Selected_Module));
    EXPECT_EQ(table.Cell(row, 2).rfind(module, 0), 0u) << "the module's name first";
    EXPECT_EQ(table.Cell(row, 1), "");
    // Its module can be changed there.
    ASSERT_GE(slot.ModNameList.size(), 2u);
    // Picking another module from ModNameList gives the slot subslots again.
    m->Choose_Module(row, slot.ModNameList[1]);
    EXPECT_EQ(m->SlotList[1].Selected_Module->Name, slot.ModNameList[1]);
    EXPECT_FALSE(m->SlotList[1].SubSlotList.empty());
}

TEST_F(Network_Dialog_Test, Flags_And_Mnemonic_Of_A_Subslot_Take_Input_Only_With_A_Submodule)
{
    Open();
    Add(std::string(Sample_GSDML_File_Name()));
    auto* m = Working_Copy_Of(0);
    m->FormShow();
    const auto& table = m->Slot_Table();
    // Column 4 is the submodule, the last column the mnemonic, and the two flag columns lie four
    // and three before it.
    const int submodule_col = 4;
    const int last = table.Col_Count() - 1;  // the mnemonic
    const int flag_cols[] = {last - 4, last - 3};
    // Slot 4, subslot 2: it offers submodules; the user takes its submodule away.
    int row = 0;
    for (int r = 1; r < table.Row_Count(); ++r)
        if (table.Cell(r, 0) == "4" && table.Cell(r, 1).rfind("2 ", 0) == 0) row = r;
    ASSERT_GT(row, 0);
    // An empty name takes the submodule away.
    m->Choose_Submodule(row, "");
    ASSERT_EQ(table.Cell(row, submodule_col), "");
    auto& model = m->ASG_SlotModule()->Model();
    // Without a submodule the flag cells cannot be ticked, show no check state and refuse setData.
    for (int col : flag_cols) {
        const auto index = model.index(row - 1, col);
        EXPECT_FALSE(model.flags(index) & Qt::ItemIsUserCheckable) << col;
        EXPECT_FALSE(index.data(Qt::CheckStateRole).isValid()) << col;
        EXPECT_FALSE(model.setData(index, Qt::Checked, Qt::CheckStateRole)) << col;
    }
    const auto mnemonic = model.index(row - 1, last);
    EXPECT_FALSE(model.flags(mnemonic) & Qt::ItemIsEditable);
    // The mnemonic refuses input too, and its cell stays empty.
    EXPECT_FALSE(model.setData(mnemonic, "lost", Qt::EditRole));
    EXPECT_EQ(table.Cell(row, last), "");

    // Once a submodule is chosen, the same cells take input and reach the subslot.
    const auto& slot = m->SlotList[4];
    ASSERT_FALSE(slot.SubSlotList[1].SubModNameList.empty());
    // The first name the subslot offers.
    m->Choose_Submodule(row, slot.SubSlotList[1].SubModNameList.front());
    ASSERT_FALSE(m->Slot_Table().Cell(row, submodule_col).empty());
    for (int col : flag_cols) {
        const auto index = model.index(row - 1, col);
        EXPECT_TRUE(model.flags(index) & Qt::ItemIsUserCheckable) << col;
        EXPECT_TRUE(model.setData(index, Qt::Checked, Qt::CheckStateRole)) << col;
    }
    EXPECT_TRUE(model.setData(model.index(row - 1, last), "kept", Qt::EditRole));
    // Both flags and the mnemonic reached the subslot in the working copy.
    EXPECT_TRUE(m->SlotList[4].SubSlotList[1].Status);
    EXPECT_TRUE(m->SlotList[4].SubSlotList[1].Word_Pos);
    EXPECT_EQ(m->SlotList[4].SubSlotList[1].Mnemonic, "kept");
}

TEST_F(Network_Dialog_Test, Leaving_Without_OK_Asks_Only_When_Something_Changed)
{
    const QString question = Msg(msg::kForm_Discard_Changes);
    // A saved network of one sample device means an unchanged dialog has nothing to lose.
    Add_Sample_Saved();
    auto* m = dialog->Modules_Dialog();
    // The modules dialog on a fresh working copy of device 1.
    const auto open_modules = [&] {
        Working_Copy_Of(0);
        m->FormShow();
        m->show();
    };
    // What the user changes in each dialog before leaving it.
    const std::pair<QDialog*, std::function<void()>> cases[] = {
        {dialog.get(), [&] { Type(dialog->E_NameOfStation(), "changed"); }},
        {dialog.get(), [&] { dialog->E_IPAddress()->setText("10.9.9.9"); }},  // typed, not yet taken
        {m,
         [&] {
             // "Map Only Data" ticked on the first row with a submodule.
             auto& model = m->ASG_SlotModule()->Model();
             // The status column lies five before the end.
             const int status = m->Slot_Table().Col_Count() - 5;
             for (int r = 1; r < m->Slot_Table().Row_Count(); ++r)
                 if (!m->Slot_Table().Cell(r, 4).empty()) {
                     ASSERT_TRUE(model.setData(model.index(r - 1, status), Qt::Checked, Qt::CheckStateRole));
                     break;
                 }
         }},
    };
    // Every way of leaving is tried for each change, in the dialog that change belongs to.
    for (const auto way : test::kLeave_Ways) {
        for (const auto& [shown, change] : cases) {
            SCOPED_TRACE(std::string(test::Leave_Way_Name(way)) + " " + shown->objectName().toStdString());
            // The Cancel button of the dialog being left.
            auto& cancel = shown == m ? *m->Btn_Cancel() : *dialog->Btn_Cancel();
            const auto open = [&] { shown == m ? open_modules() : Open(); };

            open();  // unchanged: closes at once, without a question
            sink.messages.clear();
            test::Leave(*shown, cancel, way);
            EXPECT_FALSE(shown->isVisible());
            EXPECT_TRUE(sink.messages.empty());

            open();
            change();
            sink.messages.clear();
            // No to the discard question keeps the dialog open.
            sink.answers = {false};
            test::Leave(*shown, cancel, way);
            EXPECT_TRUE(shown->isVisible());
            ASSERT_EQ(sink.messages.size(), 1u);
            EXPECT_EQ(sink.messages[0].kind, Msg_Kind::Confirmation);
            EXPECT_EQ(sink.messages[0].text, question);
            // Yes closes it and drops the change.
            sink.answers = {true};
            test::Leave(*shown, cancel, way);
            EXPECT_FALSE(shown->isVisible());
        }
    }
    // Nothing reached the file.
    const auto stored = Load_PROFINET_Network_Project(state.Files.Network_File, state.Project_Folder / "GSDML", texts);
    // The file still holds the one saved device under its old name.
    ASSERT_EQ(stored.Devices.size(), 1u);
    EXPECT_NE(stored.Devices[0].Device->NameOfStation, "changed");
}

TEST_F(Network_Dialog_Test, OK_Over_A_Damaged_File_Asks_And_Keeps_The_Old_One)
{
    Open();
    for (int i = 0; i < 3; ++i) {
        Add(std::string(Sample_GSDML_File_Name()));
        Type(dialog->E_IPAddress(), QString("127.0.0.%1").arg(21 + i));
    }
    dialog->Btn_OK()->click();
    // The second device's update time is no number: reading stops there.
    std::string text = test::Read_Text(state.Files.Network_File);
    // Finds the second UpdateTime attribute and replaces its value with "x".
    auto at = text.find("UpdateTime=\"");
    at = text.find("UpdateTime=\"", at + 1) + std::string("UpdateTime=\"").size();
    text.replace(at, text.find('"', at) - at, "x");
    test::Write_Text(state.Files.Network_File, text);
    // The backup's name is the network file's name with ".bak" added.
    const auto backup = state.Files.Network_File.string() + ".bak";

    sink.messages.clear();
    Open();
    // Reading stops at the damaged device: only the first is loaded, with one error.
    ASSERT_EQ(dialog->Devices().size(), 1u);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].kind, Msg_Kind::Error);

    // OK asks before writing over the partly read file and names the backup. Answered No, the file
    // stays as it was and no backup is made.
    sink.answers = {false};
    dialog->Btn_OK()->click();
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(sink.messages[1].kind, Msg_Kind::Confirmation);
    EXPECT_TRUE(sink.messages[1].text.contains(QString::fromStdString(backup))) << U8(sink.messages[1].text);
    EXPECT_EQ(test::Read_Text(state.Files.Network_File), text);
    EXPECT_FALSE(fs::exists(backup));

    // Answered Yes, the damaged text goes to the backup, and the one device is saved as a complete
    // file.
    sink.answers = {true};
    dialog->Btn_OK()->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(test::Read_Text(backup), text);
    const auto stored = Load_PROFINET_Network_Project(state.Files.Network_File, state.Project_Folder / "GSDML", texts);
    EXPECT_TRUE(stored.Complete);
    EXPECT_EQ(stored.Devices.size(), 1u);
}

TEST_F(Network_Dialog_Test, A_Newer_Description_Of_The_Same_Name_Is_Not_Copied_Unasked)
{
    const std::string name(Sample_GSDML_File_Name());
    const auto project_copy = state.Project_Folder / "GSDML" / name;
    const auto catalog_file = state.Catalog_Folder / name;
    // The newer copy differs only in allowing DO 8 in slots 1..2 instead of 1..5, so a device with
    // DO 8 in slot 5 would lose it.
    const std::string old_copy = test::Read_Text(catalog_file);
    std::string newer = old_copy;
    const std::string offered = R"(ModuleItemTarget="MOD_DO8" AllowedInSlots="1..5")";
    ASSERT_NE(newer.find(offered), std::string::npos);
    newer.replace(newer.find(offered), offered.size(), R"(ModuleItemTarget="MOD_DO8" AllowedInSlots="1..2")");

    struct Case {
        std::deque<bool> answers;  // replace?, then: despite the losses?
        std::size_t devices;       // after adding
        const std::string* copy_after;
        bool slot5_kept;  // the first device keeps DO 8 in slot 5
    };
    const Case cases[] = {
        {{false}, 2, &old_copy, true},        // the project's copy serves the new device
        {{true, false}, 1, &old_copy, true},  // the losses shown, then nothing done
        {{true, true}, 2, &newer, false},     // replaced; the network rebuilt with it
    };
    for (const auto& c : cases) {
        // Each case is traced by its answer count times 10 plus its last answer: 10, 20 or 21.
        SCOPED_TRACE(c.answers.size() * 10 + c.answers.back());
        // Each case starts over with the old catalog copy, no project copy and no saved network.
        test::Write_Text(catalog_file, old_copy);
        fs::remove_all(state.Project_Folder / "GSDML");
        fs::remove(state.Files.Network_File);
        Open();
        Add(name);
        auto& slot5 = dialog->Devices()[0]->SlotList[5];
        // Slot 5 of the first device gets DO 8, which the newer copy does not allow there.
        slot5.Select_Module(slot5.ModulesList.at(1));  // DO 8
        // The catalog's file now differs from the project's copy of the same name.
        test::Write_Text(catalog_file, newer);

        sink.messages.clear();
        sink.answers = c.answers;
        // The second add meets the difference and asks.
        dialog->Add_Device();
        EXPECT_EQ(dialog->Devices().size(), c.devices);
        EXPECT_EQ(test::Read_Text(project_copy), *c.copy_after);
        EXPECT_EQ(dialog->Devices()[0]->SlotList[5].Selected_Module != nullptr, c.slot5_kept);
        // One message per answer: first the difference, then, when replacing, the losses, which
        // name slot 5.
        ASSERT_EQ(sink.messages.size(), c.answers.size());
        EXPECT_EQ(sink.messages[0].text, Q(Message_Text(texts, {msg::kNet_Description_Differs, {name}})));
        if (c.answers.size() > 1) {
            EXPECT_TRUE(sink.messages[1].text.contains("5")) << U8(sink.messages[1].text);
        }
    }
}

// A modular head of the corpus: its first access point offers 135 modules in
// eight categories for slot 2, several names twice (with different order numbers).
const char* const kCorpus_Modular_Head = "GSDML-V2.25-Siemens-ET200S-20191007.xml";

TEST_F(Network_Dialog_Test, A_Slot_Offers_Its_Modules_By_Category_With_Order_Numbers)
{
    // The modular head joins the catalog folder, and the catalog is loaded again before the dialog
    // opens.
    fs::copy_file(fs::path(CFQ_CORPUS_DIR) / kCorpus_Modular_Head, state.Catalog_Folder / kCorpus_Modular_Head);
    fs::permissions(state.Catalog_Folder / kCorpus_Modular_Head, fs::perms::owner_write, fs::perm_options::add);
    catalog::Load_Catalog(tree, state.Catalog_Folder);
    Open();
    Add(kCorpus_Modular_Head);
    auto* m = Working_Copy_Of(0);
    m->FormShow();
    m->show();
    const auto& table = m->Slot_Table();
    const int module_col = 2;
    int row = 0;
    // The first row of slot 2.
    for (int r = 1; r < table.Row_Count() && row == 0; ++r)
        if (table.Cell(r, 0) == "2") row = r;
    ASSERT_GT(row, 0);
    // The working copy's slot 2, whose ModulesList the list must show in full.
    const TPROFINET_Slot* offered = nullptr;
    for (const auto& s : m->SlotList)
        if (s.SlotNum == 2) offered = &s;
    ASSERT_NE(offered, nullptr);
    ASSERT_GE(offered->ModulesList.size(), 100u);

    auto* view = m->ASG_SlotModule();
    // Editing the module cell makes its editor the cell's index widget, a combo box.
    const auto open_list = [&] {
        const QModelIndex cell = view->model()->index(row - 1, module_col);
        view->setCurrentIndex(cell);
        view->edit(cell);
        auto* combo = qobject_cast<QComboBox*>(view->indexWidget(cell));
        EXPECT_NE(combo, nullptr);
        return combo;
    };
    QComboBox* combo = open_list();
    ASSERT_NE(combo, nullptr);
    const QAbstractItemModel& items = *combo->model();

    // None first; each heading (bold, not to be picked) names the category
    // of the modules below it; every module once, no two reading the same.
    EXPECT_EQ(items.index(0, 0).data(Qt::EditRole).toString(), "");
    std::set<QString> shown;
    std::set<int> modules;
    int headings = 0;
    std::string category;
    for (int i = 1; i < items.rowCount(); ++i) {
        const QModelIndex item = items.index(i, 0);
        const QString text = item.data(Qt::DisplayRole).toString();
        // Items that cannot be selected are headings; each gives the category of the items after
        // it.
        if (!(items.flags(item) & Qt::ItemIsSelectable)) {
            ++headings;
            category = text.toStdString();
            EXPECT_TRUE(item.data(Qt::FontRole).value<QFont>().bold()) << category;
            continue;
        }
        EXPECT_TRUE(shown.insert(text).second) << "twice: " << text.toStdString();
        // Module_Choice_Index maps an item's edit text back to the module's place in ModulesList;
        // -1 means no match.
        const int at = Module_Choice_Index(*offered, item.data(Qt::EditRole).toString().toStdString());
        ASSERT_GE(at, 0) << text.toStdString();
        const auto* module = offered->ModulesList[static_cast<std::size_t>(at)];
        modules.insert(at);
        EXPECT_EQ(module->Category, category) << text.toStdString();
        EXPECT_TRUE(text.startsWith(QString::fromStdString(module->Name))) << text.toStdString();
        if (!module->OrderNumber.empty()) {
            EXPECT_TRUE(text.contains(QString::fromStdString(module->OrderNumber))) << text.toStdString();
        }
    }
    EXPECT_GE(headings, 2);
    // The set of places found equals the module count, so every module appears.
    EXPECT_EQ(modules.size(), offered->ModulesList.size());

    // The second of two modules of one name is the one taken when picked.
    int second = -1;
    // Finds the first module whose name an earlier module already has.
    for (std::size_t i = 0; i < offered->ModulesList.size() && second < 0; ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (offered->ModulesList[j]->Name == offered->ModulesList[i]->Name) {
                second = static_cast<int>(i);
                break;
            }
    ASSERT_GE(second, 0) << "no name twice";
    const auto* wanted = offered->ModulesList[static_cast<std::size_t>(second)];
    combo->showPopup();
    // Module_Choice_Text gives the text that tells the two modules apart, looked up by the items'
    // EditRole.
    const int wanted_item =
        combo->findData(QString::fromStdString(Module_Choice_Text(*offered, *wanted)), Qt::EditRole);
    ASSERT_GT(wanted_item, 0);
    // Return in the open popup picks the item as a user would; processing events lets the commit
    // run.
    combo->view()->setCurrentIndex(items.index(wanted_item, 0));
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QApplication::processEvents();
    // (the working copy's slots stay where they are: only the choice changes)
    EXPECT_EQ(offered->Selected_Module, wanted);
    EXPECT_EQ(table.Cell(row, module_col), Module_Choice_Text(*offered, *wanted));

    // Typing a name's start in the open list jumps to a module of that name.
    combo = open_list();
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    // The first four letters of the last module's name.
    const std::string prefix = offered->ModulesList.back()->Name.substr(0, 4);
    // Typing them into the popup moves to an item that starts with them, and never to a heading.
    QTest::keyClicks(combo->view(), QString::fromStdString(prefix));
    const QModelIndex found = combo->view()->currentIndex();
    ASSERT_TRUE(found.isValid());
    EXPECT_TRUE(found.data(Qt::DisplayRole).toString().startsWith(QString::fromStdString(prefix)))
        << found.data(Qt::DisplayRole).toString().toStdString() << " for " << prefix;
    EXPECT_TRUE(found.flags() & Qt::ItemIsSelectable);
    combo->hidePopup();
    // The edit is ended before the dialog hides.
    m->ASG_SlotModule()->Commit_Edit();
    m->hide();
}

}  // namespace
}  // namespace cfq::gui
