// The catalog dialog driven as a user would: the tree, picking, searching,
// importing with its questions and failures, the files left out; the loader
// thread's notifications; and the main window loading a real catalog.
#include "gui/catalog/catalog_dialog.h"

#include "core/catalog/catalog_fixture.h"
#include "core/messages/message_numbers.h"
#include "core/shell/paths.h"
#include "gui/catalog/catalog_loader_thread.h"
#include "gui/gui_test_support.h"
#include "gui/shell/main_window.h"
#include "support/temp_folder.h"
#include "support/writable_copy.h"

#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <set>

namespace cfq::gui {
namespace {

namespace fs = std::filesystem;
using catalog::test::Description;

// The tree as indented lines; folders end with "/".
QStringList Lines(QTreeWidget* tree)
{
    QStringList lines;
    // The iterator visits items depth-first in tree order, so each folder's line comes before its
    // children's lines, as the expected lists assume.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        int depth = 0;
        // Depth is the number of ancestors. For example, "Std" sits under Basic, IO, Blocks, Acme
        // and I/O, so it gets 5 × 2 = 10 spaces. A folder with no children would print without the
        // trailing "/".
        for (auto* p = (*it)->parent(); p; p = p->parent()) ++depth;
        lines << QString(depth * 2, ' ') + (*it)->text(0) + ((*it)->childCount() ? "/" : "");
    }
    return lines;
}

// Returns the first item whose column-0 text matches exactly, or nullptr. Device rows carry their
// file name in parentheses, so callers must pass "Std (GSDML-io.xml)" and not just "Std".
QTreeWidgetItem* Item(QTreeWidget* tree, const QString& text)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == text) return *it;
    return nullptr;
}

// Scrolling first keeps the row's rectangle inside the viewport, so the click lands on the row's
// centre in viewport coordinates. With twice, a single click comes before the double click, so the
// row is already current when the double click reaches it.
void Click(QTreeWidget* tree, QTreeWidgetItem* item, bool twice = false)
{
    tree->scrollToItem(item);
    const QPoint at = tree->visualItemRect(item).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    if (twice) QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
}

// Each test gets its own temporary folder holding two descriptions: "io" with three access points
// under the default family, vendor and product family, and "zeta" with one under
// Gateway/Zeta/Links. The tree is loaded before the dialog is built on it. Messages the dialog
// raises are read from sink.
class Catalog_Dialog_Test : public ::testing::Test {
protected:
    Catalog_Dialog_Test()
    {
        state.Catalog_Folder = dir / "PROFINET_Catalog";
        fs::create_directories(state.Catalog_Folder);
        fs::create_directories(dir / "downloads");
        Description io;
        io.vendor_id = "0x00B1";
        // D3 has empty category fields, so it is filed directly under the product family; the
        // first test expects "Bare" there.
        io.daps = {{"D1", "Std", "IO", "Basic", "STD-100", "V1.0", "1", "Standard head"},
                   {"D2", "Adv", "IO", "Basic", "ADV-200", "V2.3", "4", "Advanced head"},
                   {"D3", "Bare", "", ""}};
        io.Write(state.Catalog_Folder / "GSDML-io.xml");
        Description gw;
        gw.main_family = "Gateway";
        gw.vendor = "Zeta";
        gw.product_family = "Links";
        gw.daps = {{"G1", "Coupler", "", ""}};
        gw.Write(state.Catalog_Folder / "GSDML-zeta.xml");
        // The dialog is constructed over an already-filled tree, so its first showing has
        // something to list.
        catalog::Load_Catalog(tree, state.Catalog_Folder);
        dialog = std::make_unique<TFPROFINETCatalog>(ctx, tree);
    }

    // Opens the dialog as its caller does and runs `act` while it is open.
    int Run(std::function<void()> act)
    {
        // act runs inside Execute's modal loop. If act left the dialog open, reject ends the loop,
        // so Execute returns Rejected instead of blocking the test.
        test::When_Modal_Opens([&](QWidget* modal) {
            act();
            if (modal->isVisible()) static_cast<QDialog*>(modal)->reject();
        });
        return dialog->Execute();
    }

    // Expected texts come from the message catalog by number, so the tests do not hard-code
    // wording.
    QString Msg(int n) const { return QString::fromStdString(texts.Message(n)); }

    test::Temp_Folder dir;
    TApp_State state;
    TMessage_Catalog texts;
    // ctx binds to state and texts, so it must stay declared after them; members are constructed
    // in declaration order.
    TGui_Context ctx{state, texts};
    test::Recording_Sink sink;
    catalog::TPROFINET_Catalog tree;
    std::unique_ptr<TFPROFINETCatalog> dialog;
};

TEST_F(Catalog_Dialog_Test, Tree_Shows_Families_Categories_And_Devices_With_Their_Texts)
{
    Run([&] {
        dialog->TW_Catalog()->expandAll();
        // Folders are family, vendor, product family, category and subcategory. "Bare" is a
        // sibling of the IO folder because its category is empty.
        const QStringList expected = {"I/O/",
                                      "  Acme/",
                                      "    Blocks/",
                                      "      IO/",
                                      "        Basic/",
                                      "          Std (GSDML-io.xml)",
                                      "          Adv (GSDML-io.xml)",
                                      "      Bare (GSDML-io.xml)",
                                      "Gateway/",
                                      "  Zeta/",
                                      "    Links/",
                                      "      Coupler (GSDML-zeta.xml)"};
        EXPECT_EQ(Lines(dialog->TW_Catalog()), expected);
        EXPECT_EQ(dialog->windowTitle(), Msg(1300));
        EXPECT_EQ(dialog->Btn_AddDevice()->text(), Msg(1306));
        EXPECT_EQ(dialog->Btn_OK()->toolTip(), Msg(1303));
    });
}

TEST_F(Catalog_Dialog_Test, Picking_A_Device_Sets_The_Three_Fields_And_A_Folder_Clears_Them)
{
    const int result = Run([&] {
        auto* tw = dialog->TW_Catalog();
        tw->expandAll();
        // Clicking a device fills all three selection fields; clicking a folder ("Acme") must
        // empty all three together.
        Click(tw, Item(tw, "Adv (GSDML-io.xml)"));
        ASSERT_NE(dialog->Selected_GSDML, nullptr);
        EXPECT_EQ(dialog->Selected_GSDML->GSDML.GSDML_FileName, "GSDML-io.xml");
        EXPECT_EQ(dialog->Selected_Device, "Adv");
        EXPECT_EQ(dialog->Selected_CategoryRef, "IO");
        Click(tw, Item(tw, "Acme"));
        EXPECT_EQ(dialog->Selected_GSDML, nullptr);
        EXPECT_EQ(dialog->Selected_Device, "");
        EXPECT_EQ(dialog->Selected_CategoryRef, "");
        // OK on a folder says what to do and keeps the dialog open.
        dialog->Btn_OK()->click();
        // Exactly one message, the request to choose a device. OK on a folder neither accepts nor
        // closes, so Run's reject ends the dialog and the result is Rejected.
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_EQ(sink.messages[0].text, Msg(msg::kCatalog_Choose_Device));
        EXPECT_TRUE(dialog->isVisible());
    });
    EXPECT_EQ(result, QDialog::Rejected);
    // The last click was on a folder, so the rejected dialog leaves no GSDML picked.
    EXPECT_EQ(dialog->Selected_GSDML, nullptr);
}

TEST_F(Catalog_Dialog_Test, Selecting_A_Device_Shows_Its_Details_A_Folder_Clears_Them_Reopening_Shows_Them_Again)
{
    const auto shown = [&] { return dialog->P_Details()->toPlainText(); };
    // Every caption, and every field of the core's details of the access point.
    const auto shows_details_of = [&](const char* name) {
        // Appending an empty path gives the catalog folder with a trailing separator, which is the
        // form of folder passed to the lookup here.
        const auto* entry = tree.Find_File(Utf8_From_Path(state.Catalog_Folder / ""), "GSDML-io.xml");
        // Expected values come from the core's own details for the filed entry, so the pane is
        // checked field by field against the same source.
        const auto d = catalog::Device_Details(*entry, *entry->GSDML.Find_Dap(name, ""));
        const QString text = shown();
        bool all = true;
        for (const auto& t : {d.Vendor, d.Family, d.OrderNumber, d.SoftwareRelease, d.HardwareRelease, d.Ids, d.Version,
                              d.File, d.InfoText})
            all = all && text.contains(QString::fromStdString(t));
        // Captions are checked as well as values, so a pane that showed values without their
        // labels would fail.
        for (int n : {msg::kCatalog_Details_Vendor, msg::kCatalog_Details_Order_Number, msg::kCatalog_Details_Ids,
                      msg::kCatalog_Details_Version, msg::kCatalog_Skipped_File})
            all = all && text.contains(Msg(n));
        return all;
    };
    Run([&] {
        auto* tw = dialog->TW_Catalog();
        tw->expandAll();
        EXPECT_EQ(shown(), "");
        Click(tw, Item(tw, "Adv (GSDML-io.xml)"));
        EXPECT_TRUE(shows_details_of("Adv")) << shown().toStdString();
        // Literal values are checked too, so the test does not depend only on the core's output
        // agreeing with itself.
        for (const char* value : {"ADV-200", "V2.3", "Advanced head", "0x00B1 / 0x0002", "Acme"})
            EXPECT_TRUE(shown().contains(value)) << value;
        Click(tw, Item(tw, "Std (GSDML-io.xml)"));
        EXPECT_TRUE(shows_details_of("Std")) << shown().toStdString();
        // Switching devices must replace the pane's text, not append to it.
        EXPECT_FALSE(shown().contains("ADV-200"));
        Click(tw, Item(tw, "Acme"));
        EXPECT_EQ(shown(), "");
        Click(tw, Item(tw, "Adv (GSDML-io.xml)"));
        dialog->Btn_OK()->click();
    });
    // After OK on Adv, showing the form again restores the pick and fills the pane without any
    // click.
    dialog->FormShow();
    EXPECT_TRUE(shows_details_of("Adv")) << shown().toStdString();
    // A search that hides the device leaves nothing selected and the pane empty.
    dialog->E_Search()->setText("Zeta");
    EXPECT_EQ(shown(), "");
}

TEST_F(Catalog_Dialog_Test, Reopening_Shows_The_Last_Pick_Selected_And_Visible_With_The_Search_Empty)
{
    Run([&] {
        auto* tw = dialog->TW_Catalog();
        // The pick is made under a filter, so the second showing must both drop the filter and
        // still find the device.
        QTest::keyClicks(dialog->E_Search(), "basic");
        Click(tw, Item(tw, "Adv (GSDML-io.xml)"));
        dialog->Btn_OK()->click();
    });
    // The catalog is loaded again between the two showings.
    catalog::Load_Catalog(tree, state.Catalog_Folder);
    Run([&] {
        auto* tw = dialog->TW_Catalog();
        EXPECT_TRUE(dialog->E_Search()->text().isEmpty());
        // Coupler does not match "basic"; finding it proves the earlier filter was not carried
        // over.
        EXPECT_TRUE(Item(tw, "Coupler (GSDML-zeta.xml)") != nullptr);
        auto* adv = Item(tw, "Adv (GSDML-io.xml)");
        ASSERT_NE(adv, nullptr);
        EXPECT_EQ(tw->currentItem(), adv);
        // Every ancestor must be expanded so the current row is actually visible, not just
        // selected.
        for (auto* p = adv->parent(); p; p = p->parent()) EXPECT_TRUE(p->isExpanded()) << p->text(0).toStdString();
        EXPECT_EQ(dialog->Selected_Device, "Adv");
    });
}

TEST_F(Catalog_Dialog_Test, Search_Filters_As_The_User_Types_And_Double_Click_Picks_And_Closes)
{
    const int result = Run([&] {
        auto* tw = dialog->TW_Catalog();
        // Matching ignores case: "ZETA" finds vendor "Zeta". The matching branch is kept with its
        // ancestors and shown expanded.
        QTest::keyClicks(dialog->E_Search(), "ZETA");
        EXPECT_EQ(Lines(tw), (QStringList{"Gateway/", "  Zeta/", "    Links/", "      Coupler (GSDML-zeta.xml)"}));
        EXPECT_TRUE(Item(tw, "Links")->isExpanded());
        dialog->E_Search()->clear();
        // "basic" matches the subcategory folder, so both devices beneath it stay, while "Bare",
        // outside that folder, is dropped.
        QTest::keyClicks(dialog->E_Search(), "basic");
        EXPECT_EQ(Lines(tw), (QStringList{"I/O/", "  Acme/", "    Blocks/", "      IO/", "        Basic/",
                                          "          Std (GSDML-io.xml)", "          Adv (GSDML-io.xml)"}));
        // A double click on a device both picks it and accepts the dialog, so Execute returns
        // Accepted.
        Click(tw, Item(tw, "Std (GSDML-io.xml)"), true);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    ASSERT_NE(dialog->Selected_GSDML, nullptr);
    EXPECT_EQ(dialog->Selected_Device, "Std");
    EXPECT_EQ(dialog->Selected_CategoryRef, "IO");
}

TEST_F(Catalog_Dialog_Test, Import_Over_A_Filed_File_Asks_No_Changes_Nothing_Yes_Replaces_The_Entry)
{
    Description newer;
    newer.daps = {{"N1", "Newer", "", ""}};
    // The new file has the same name as a filed one, which triggers the overwrite question.
    newer.Write(dir / "downloads" / "GSDML-io.xml");
    const std::string old_bytes = test::Read_Text(state.Catalog_Folder / "GSDML-io.xml");
    dialog->Set_File_Chooser(
        [&] { return QString::fromStdString(Utf8_From_Path(dir / "downloads" / "GSDML-io.xml")); });
    Run([&] {
        auto* tw = dialog->TW_Catalog();
        tw->expandAll();
        Click(tw, Item(tw, "Coupler (GSDML-zeta.xml)"));
        const QStringList before = Lines(tw);
        // The recorded answer replies to the dialog's confirmation; false means "no".
        sink.answers = {false};
        dialog->Btn_AddDevice()->click();
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_EQ(sink.messages[0].kind, Msg_Kind::Confirmation);
        // The question starts with the overwrite text and ends with the file name, so the user
        // sees which file is meant.
        EXPECT_TRUE(sink.messages[0].text.startsWith(Msg(msg::kCatalog_Import_Overwrite)));
        EXPECT_TRUE(sink.messages[0].text.endsWith("GSDML-io.xml"));
        // Refusing must leave both the file's bytes and the tree exactly as they were.
        EXPECT_EQ(test::Read_Text(state.Catalog_Folder / "GSDML-io.xml"), old_bytes);
        EXPECT_EQ(Lines(tw), before);

        sink.answers = {true};
        dialog->Btn_AddDevice()->click();
        // The second click asks again; this time "yes" replaces the entry. The old access points
        // disappear and the new one is listed.
        EXPECT_EQ(sink.messages.size(), 2u);
        EXPECT_TRUE(Item(tw, "Newer (GSDML-io.xml)") != nullptr);
        EXPECT_EQ(Item(tw, "Std (GSDML-io.xml)"), nullptr);
    });
}

TEST_F(Catalog_Dialog_Test, An_Imported_Device_Is_Picked_And_Shown_Whatever_The_Search)
{
    Description added;
    added.vendor = "Omega";
    added.daps = {{"A1", "Added", "", ""}};
    added.Write(dir / "downloads" / "GSDML-added.xml");
    dialog->Set_File_Chooser(
        [&] { return QString::fromStdString(Utf8_From_Path(dir / "downloads" / "GSDML-added.xml")); });
    Run([&] {
        auto* tw = dialog->TW_Catalog();
        // The filter "ZETA" would hide the new device, so the import must clear the search to show
        // and select it.
        QTest::keyClicks(dialog->E_Search(), "ZETA");
        dialog->Btn_AddDevice()->click();
        EXPECT_TRUE(dialog->E_Search()->text().isEmpty());
        auto* item = Item(tw, "Added (GSDML-added.xml)");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(tw->currentItem(), item);
        EXPECT_EQ(dialog->Selected_Device, "Added");
        ASSERT_NE(dialog->Selected_GSDML, nullptr);
        EXPECT_EQ(dialog->Selected_GSDML->GSDML.GSDML_FileName, "GSDML-added.xml");
    });
}

TEST_F(Catalog_Dialog_Test, Import_Failures_Are_Shown_With_The_File_Name)
{
    // Only an opening root tag, so the file is not well-formed and cannot be decoded.
    test::Write_Text(dir / "downloads" / "GSDML-bad.xml", "<ISO15745Profile>");
    const std::string bad = Utf8_From_Path(dir / "downloads" / "GSDML-bad.xml");
    // This path is a file already inside the catalog folder; importing it copies a file onto
    // itself.
    const std::string own = Utf8_From_Path(state.Catalog_Folder / "GSDML-zeta.xml");
    Run([&] {
        dialog->Set_File_Chooser([&] { return QString::fromStdString(bad); });
        dialog->Btn_AddDevice()->click();
        dialog->Set_File_Chooser([&] { return QString::fromStdString(own); });
        dialog->Btn_AddDevice()->click();
        // An empty path from the chooser stands for Cancel and must raise no message, which is why
        // exactly two messages are expected.
        dialog->Set_File_Chooser([] { return QString(); });  // Cancel
        dialog->Btn_AddDevice()->click();
    });
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(sink.messages[0].kind, Msg_Kind::Error);
    // The error names the full path of the bad file, followed by the parser's reason.
    EXPECT_TRUE(sink.messages[0].text.startsWith(Msg(msg::kCatalog_Import_Not_Decoded) + QString::fromStdString(bad)));
    EXPECT_TRUE(sink.messages[0].text.contains(Msg(msg::kCatalog_Not_Well_Formed)));
    EXPECT_EQ(sink.messages[1].text, Msg(msg::kCatalog_Import_Onto_Itself) + QString::fromStdString(own));
    // A failed import must not leave a copy in the catalog folder.
    EXPECT_FALSE(fs::exists(state.Catalog_Folder / "GSDML-bad.xml"));
}

TEST_F(Catalog_Dialog_Test, Files_Left_Out_Are_Listed_On_Request)
{
    dialog->Set_Skipped({{"GSDML-ro.xml", catalog::TSkip_Reason::Read_Only, ""},
                         {"GSDML-x.xml", catalog::TSkip_Reason::Not_Complete, "no ExternalTextList"},
                         {"GSDML-y.xml", catalog::TSkip_Reason::Not_Well_Formed, "Unexpected end (offset 40)", 3, 7},
                         {"GSDML-z.xml", catalog::TSkip_Reason::Already_Filed, ""}});
    Run([&] {
        // The button caption ends with the count of files left out, here 4.
        EXPECT_EQ(dialog->Btn_Skipped()->text(), Msg(msg::kCatalog_Skipped_Button) + "4");
        // The list stays hidden until the button is clicked.
        EXPECT_FALSE(dialog->TW_Skipped()->isVisible());
        dialog->Btn_Skipped()->click();
        EXPECT_TRUE(dialog->TW_Skipped()->isVisible());
        ASSERT_EQ(dialog->TW_Skipped()->topLevelItemCount(), 4);
        EXPECT_EQ(dialog->TW_Skipped()->topLevelItem(0)->text(1), Msg(msg::kCatalog_Read_Only));
        EXPECT_EQ(dialog->TW_Skipped()->topLevelItem(1)->text(1),
                  Msg(msg::kCatalog_Not_Complete) + "no ExternalTextList");
        EXPECT_EQ(dialog->TW_Skipped()->topLevelItem(2)->text(1),
                  Msg(msg::kCatalog_Not_Well_Formed) + "Unexpected end (offset 40), line 3, column 7");
        // What to do, beside each reason that has a step to name.
        EXPECT_EQ(dialog->TW_Skipped()->headerItem()->text(2), Msg(msg::kCatalog_Skipped_Fix));
        // Read-only has its own fix. Not_Complete and Not_Well_Formed share one fix. Already_Filed
        // has none, so its cell is empty.
        const QString fixes[] = {Msg(msg::kCatalog_Read_Only_Fix), Msg(msg::kCatalog_Not_Description_Fix),
                                 Msg(msg::kCatalog_Not_Description_Fix), ""};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(dialog->TW_Skipped()->topLevelItem(i)->text(2), fixes[i]) << i;
    });
}

TEST(Catalog_Loader_Thread, Notifications_Run_On_The_Interface_Thread_In_Order)
{
    test::Temp_Folder dir;
    // Six default descriptions under different file names give six entries to file.
    for (int i = 0; i < 6; ++i) Description().Write(dir / ("GSDML-" + std::to_string(i) + ".xml"));
    catalog::TPROFINET_Catalog tree;
    std::vector<std::string> events;
    bool all_on_ui = true;
    // Records each notification and checks that every one ran on the application's main thread,
    // not on a loader thread.
    const auto note = [&](std::string e) {
        all_on_ui = all_on_ui && QThread::currentThread() == qApp->thread();
        events.push_back(std::move(e));
    };
    // Three callbacks: start, progress with files done and found, and end. Two worker threads load
    // the files.
    TPROFINETCatLoad loader(tree, dir.path(), {.Threads = 2},
                            {[&] { note("started, " + std::to_string(tree.Count()) + " filed"); },
                             [&](std::size_t done, std::size_t found) {
                                 note("progress " + std::to_string(done) + "/" + std::to_string(found));
                             },
                             [&] { note("ended, " + std::to_string(tree.Count()) + " filed"); }});
    loader.start();
    // QTRY_VERIFY keeps processing events, which is what delivers the queued notifications, until
    // the end event arrives or the macro times out.
    QTRY_VERIFY(!events.empty() && events.back().starts_with("ended"));
    EXPECT_TRUE(all_on_ui);
    // The start notification sees an empty tree, and the end notification sees all six filed, so
    // they bracket the whole load.
    EXPECT_EQ(events.front(), "started, 0 filed");
    EXPECT_EQ(events.back(), "ended, 6 filed");
    EXPECT_EQ(loader.Result().Files_Found, 6u);
}

TEST(Catalog_Loader_Thread, Closing_While_Loading_Ends_The_Loader_Without_Waiting_For_The_Interface)
{
    test::Temp_Folder dir;
    test::Copy_Files_Writable(CFQ_CORPUS_DIR, dir / "cat");
    catalog::TPROFINET_Catalog tree;
    bool notified = false;
    {
        // Progress is passed as nullptr, so this loader only reports start and end.
        TPROFINETCatLoad loader(tree, dir / "cat", {.Threads = 2},
                                {[&] { notified = true; }, nullptr, [&] { notified = true; }});
        // Leaving the block destroys the loader while loading may still be running.
        loader.start();
        // No event is processed: the start notification is still queued
        // when the window goes, and the loader must not wait for it.
    }
    // Any notification still queued would run here; the test requires that none runs after the
    // loader is gone.
    QCoreApplication::processEvents();
    EXPECT_FALSE(notified);
    // The tree must also have gained no entries from the abandoned load.
    EXPECT_EQ(tree.Count(), 0u);
}

TEST(Catalog_Main_Window, New_User_With_The_Corpus_Sees_The_Count_And_Every_Vendor)
{
    test::Temp_Folder dir;
    test::Copy_Files_Writable(CFQ_CORPUS_DIR, dir / "PROFINET_Catalog");
    TApp_State state;
    TMessage_Catalog texts;
    TGui_Context ctx{state, texts};
    test::Recording_Sink sink;
    // The window is given the temporary folder. Its catalog folder, PROFINET_Catalog, is inside
    // it, and loading is already under way once construction returns.
    TFOrvaneleFirmWare w(ctx, dir.path());
    EXPECT_TRUE(w.Catalog_Loading());
    std::set<int> counts_seen;
    // Every value the progress bar takes is recorded, to prove that progress was reported during
    // the load.
    QObject::connect(w.Catalog_Progress(), &QProgressBar::valueChanged, [&](int v) { counts_seen.insert(v); });
    w.show();
    // A large corpus can take a while, so the wait is extended to 60 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!w.Catalog_Loading(), 60000);
    EXPECT_FALSE(counts_seen.empty());
    EXPECT_GT(w.Catalog_Progress()->maximum(), 50);

    // Every vendor of the catalog shows in the dialog.
    std::set<std::string> vendors;
    // Vendors are collected from the core's tree, the second level under each main family.
    for (const auto& m : w.PROFINET_Catalog().MainFamily_list)
        for (const auto& v : m->Vendor_List) vendors.insert(v->Vendor);
    ASSERT_GT(vendors.size(), 10u);
    std::set<std::string> shown;
    test::When_Modal_Opens([&](QWidget* modal) {
        // In the dialog, the children of the top-level family rows are the vendor rows, matching
        // the core's second level.
        auto* tw = w.Catalog_Dialog()->TW_Catalog();
        for (int i = 0; i < tw->topLevelItemCount(); ++i)
            for (int k = 0; k < tw->topLevelItem(i)->childCount(); ++k)
                shown.insert(tw->topLevelItem(i)->child(k)->text(0).toStdString());
        static_cast<QDialog*>(modal)->reject();
    });
    // Execute runs the modal loop; the callback reads the vendor rows and rejects, so Execute
    // returns.
    w.Catalog_Dialog()->Execute();
    EXPECT_EQ(shown, vendors);
    // A finished load leaves a cache file beside the catalog folder.
    EXPECT_TRUE(fs::exists(dir / "PROFINET_Catalog.cache"));
}

}  // namespace
}  // namespace cfq::gui
