// Importing a file into the catalog: every failure comes back, and a file
// copied over a filed one replaces its entry at once.
#include "core/catalog/catalog_import.h"

#include "core/catalog/catalog_fixture.h"
#include "core/shell/paths.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace cfq::catalog::test {
namespace {

namespace fs = std::filesystem;
using cfq::test::Read_Text;
using cfq::test::Temp_Folder;
using cfq::test::Write_Text;

// Every test starts from a catalog folder that holds one filed description, GSDML-a.xml, with one
// access point "Old head", plus an empty "downloads" folder for files to import.
class CatalogImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(folder);
        fs::create_directories(outside);
        Description old_one;
        old_one.daps = {{"D1", "Old head", "", ""}};
        old_one.Write(folder / "GSDML-a.xml");
        Load_Catalog(catalog, folder);
    }

    // Both questions are answered with `answer` and logged in `asked`, so a test can check which
    // question was asked, with which name, and how many times.
    TImport_Result Import(const fs::path& source)
    {
        TImport_Questions q;
        q.Rename = [this](const std::string& name) {
            asked.push_back("rename " + name);
            return answer;
        };
        q.Overwrite = [this](const std::string& target) {
            asked.push_back("overwrite " + target);
            return answer;
        };
        return Import_Catalog_File(catalog, folder, source, q);
    }

    // Lists each access point as "file:name", walking main family, vendor, product family, file
    // and access point in the catalog's own order, so a duplicate or stale entry shows up as an
    // extra item.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& m : catalog.MainFamily_list)
            for (const auto& v : m->Vendor_List)
                for (const auto& p : v->ProductFamily_List)
                    for (const auto& e : p->GSDML_List)
                        for (const auto& d : e->GSDML.Daps) names.push_back(e->GSDML.GSDML_FileName + ":" + d.Name);
        return names;
    }

    // Must stay declared before `folder` and `outside`, because their initializers read it and
    // members are built in declaration order.
    Temp_Folder dir;
    fs::path folder = dir / "PROFINET_Catalog";
    fs::path outside = dir / "downloads";
    TPROFINET_Catalog catalog;
    std::vector<std::string> asked;
    bool answer = true;
};

TEST_F(CatalogImport, NewFileIsCopiedAndFiled)
{
    Description d;
    d.vendor = "Zeta";
    d.Write(outside / "GSDML-z.xml");
    const auto r = Import(outside / "GSDML-z.xml");
    EXPECT_EQ(r.Outcome, TImport_Outcome::Imported);
    // The source name already fits the loader's pattern and nothing of that name is filed, so
    // neither question is asked.
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(Read_Text(folder / "GSDML-z.xml"), d.Xml());
    ASSERT_NE(r.Entry, nullptr);
    // The entry points at the copy in the catalog folder, not at the downloaded source.
    EXPECT_EQ(r.Entry->GSDML.File(), Utf8_From_Path(folder / "GSDML-z.xml"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"GSDML-a.xml:Old head", "GSDML-z.xml:Head"}));
}

TEST_F(CatalogImport, OverwriteQuestionNoChangesNothingYesReplacesTheEntry)
{
    Description newer;
    newer.daps = {{"D1", "New head", "", ""}};
    newer.Write(outside / "GSDML-a.xml");
    const std::string old_bytes = Read_Text(folder / "GSDML-a.xml");

    // With "no", the filed file keeps its bytes and the catalog keeps the old entry.
    answer = false;
    EXPECT_EQ(Import(outside / "GSDML-a.xml").Outcome, TImport_Outcome::Declined);
    // The question names the full target path, asked once.
    EXPECT_EQ(asked, std::vector<std::string>{"overwrite " + Utf8_From_Path(folder / "GSDML-a.xml")});
    EXPECT_EQ(Read_Text(folder / "GSDML-a.xml"), old_bytes);
    EXPECT_EQ(Names(), std::vector<std::string>{"GSDML-a.xml:Old head"});

    answer = true;
    EXPECT_EQ(Import(outside / "GSDML-a.xml").Outcome, TImport_Outcome::Imported);
    EXPECT_EQ(Read_Text(folder / "GSDML-a.xml"), newer.Xml());
    // One item, not two, so the old entry was replaced rather than joined by a new one.
    EXPECT_EQ(Names(), std::vector<std::string>{"GSDML-a.xml:New head"});
}

TEST_F(CatalogImport, FileThatDoesNotDecodeIsNotImported)
{
    // An unclosed root element, so the file fails as XML before any copy is made.
    Write_Text(outside / "GSDML-bad.xml", "<ISO15745Profile>");
    const auto r = Import(outside / "GSDML-bad.xml");
    EXPECT_EQ(r.Outcome, TImport_Outcome::Not_Decoded);
    EXPECT_EQ(r.Skipped.Reason, TSkip_Reason::Not_Well_Formed);
    // For a decode failure the result names the source file, since nothing reached the catalog
    // folder.
    EXPECT_EQ(r.File, Utf8_From_Path(outside / "GSDML-bad.xml"));
    EXPECT_FALSE(fs::exists(folder / "GSDML-bad.xml"));
    EXPECT_EQ(catalog.Count(), 1u);
}

TEST_F(CatalogImport, NameThatTheLoaderWouldNotFindIsOfferedAMatchingName)
{
    Description().Write(outside / "device.xml");
    answer = false;
    EXPECT_EQ(Import(outside / "device.xml").Outcome, TImport_Outcome::Declined);
    // "device.xml" lacks the "GSDML-" prefix, so the offered name adds it; declining copies
    // nothing.
    EXPECT_EQ(asked, std::vector<std::string>{"rename GSDML-device.xml"});
    EXPECT_FALSE(fs::exists(folder / "device.xml"));
    EXPECT_EQ(catalog.Count(), 1u);

    answer = true;
    EXPECT_EQ(Import(outside / "device.xml").Outcome, TImport_Outcome::Imported);
    EXPECT_TRUE(fs::exists(folder / "GSDML-device.xml"));
    // The next start finds it.
    TPROFINET_Catalog next;
    Load_Catalog(next, folder);
    // A fresh load of the folder gives the same tree as the one changed in place by the import.
    EXPECT_TRUE(Same_Tree(next, catalog));
}

TEST_F(CatalogImport, FailingCopyIsReportedAndNothingIsFiled)
{
    // The catalog's own file onto itself.
    const auto onto = Import(folder / "GSDML-a.xml");
    // Importing a catalog file onto itself is reported on its own and is neither copied nor asked
    // about.
    EXPECT_EQ(onto.Outcome, TImport_Outcome::Onto_Itself);
    EXPECT_EQ(onto.File, Utf8_From_Path(folder / "GSDML-a.xml"));
    // A catalog folder that is gone.
    Description().Write(outside / "GSDML-n.xml");
    fs::remove_all(folder);
    const auto failed = Import(outside / "GSDML-n.xml");
    // With the folder gone, the copy fails; the result names the target path and carries the
    // system's message.
    EXPECT_EQ(failed.Outcome, TImport_Outcome::Copy_Failed);
    EXPECT_EQ(failed.File, Utf8_From_Path(folder / "GSDML-n.xml"));
    EXPECT_FALSE(failed.Detail.empty());
    // The catalog in memory is left as it was, even though its folder no longer exists.
    EXPECT_EQ(Names(), std::vector<std::string>{"GSDML-a.xml:Old head"});
}

}  // namespace
}  // namespace cfq::catalog::test
