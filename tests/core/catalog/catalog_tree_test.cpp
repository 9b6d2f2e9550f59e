// Filing descriptions into the tree, replacing a rewritten file, and what the
// summary of a description keeps.
#include "core/catalog/catalog_tree.h"

#include "core/catalog/catalog_fixture.h"

#include <gtest/gtest.h>

namespace cfq::catalog::test {
namespace {

// The tree as lines "main/vendor/product: file file ...", in tree order.
std::vector<std::string> Lines(const TPROFINET_Catalog& c)
{
    std::vector<std::string> lines;
    for (const auto& m : c.MainFamily_list)
        for (const auto& v : m->Vendor_List)
            for (const auto& p : v->ProductFamily_List) {
                std::string line = m->MainFamily + "/" + v->Vendor + "/" + p->ProductFamily + ":";
                for (const auto& e : p->GSDML_List) line += " " + e->GSDML.GSDML_FileName;
                lines.push_back(line);
            }
    return lines;
}

Description With_Keys(std::string main, std::string vendor, std::string product)
{
    Description d;
    d.main_family = std::move(main);
    d.vendor = std::move(vendor);
    d.product_family = std::move(product);
    return d;
}

TEST(CatalogTree, NewLevelsGoToTheEndInFilingOrder)
{
    TPROFINET_Catalog c;
    EXPECT_TRUE(c.Insert_in_Catalog(Summary_Of(With_Keys("I/O", "Acme", "Blocks"), "GSDML-1.xml")));
    EXPECT_TRUE(c.Insert_in_Catalog(Summary_Of(With_Keys("Gateway", "Acme", "Links"), "GSDML-2.xml")));
    EXPECT_TRUE(c.Insert_in_Catalog(Summary_Of(With_Keys("I/O", "Zeta", "Blocks"), "GSDML-3.xml")));
    EXPECT_TRUE(c.Insert_in_Catalog(Summary_Of(With_Keys("I/O", "Acme", "Drives"), "GSDML-4.xml")));
    EXPECT_TRUE(c.Insert_in_Catalog(Summary_Of(With_Keys("I/O", "Acme", "Blocks"), "GSDML-0.xml")));
    // The same vendor under two main families has a node under each; nothing is sorted.
    const std::vector<std::string> expected = {"I/O/Acme/Blocks: GSDML-1.xml GSDML-0.xml",
                                               "I/O/Acme/Drives: GSDML-4.xml", "I/O/Zeta/Blocks: GSDML-3.xml",
                                               "Gateway/Acme/Links: GSDML-2.xml"};
    EXPECT_EQ(Lines(c), expected);
    EXPECT_EQ(c.Count(), 5u);
    ASSERT_NE(c.SearchMainFamily("Gateway"), nullptr);
    EXPECT_EQ(c.SearchMainFamily("gateway"), nullptr);  // keys compare exactly
    EXPECT_NE(
        c.SearchMainFamily("I/O")->SearchVendor("Zeta")->SearchProductFamily("Blocks")->SearchGSDML("GSDML-3.xml"),
        nullptr);
}

TEST(CatalogTree, SameFileNameUnderTheSameKeysIsRefusedAndChangesNothing)
{
    TPROFINET_Catalog c;
    ASSERT_TRUE(c.Insert_in_Catalog(Summary_Of(With_Keys("I/O", "Acme", "Blocks"), "GSDML-1.xml", "/a/")));
    Description other = With_Keys("I/O", "Acme", "Blocks");
    other.daps = {{"X", "Other head", "", ""}};
    EXPECT_FALSE(c.Insert_in_Catalog(Summary_Of(other, "GSDML-1.xml", "/b/")));
    ASSERT_EQ(c.Count(), 1u);
    EXPECT_EQ(c.Find_File("/a/", "GSDML-1.xml")->GSDML.Daps.at(0).Name, "Head");
    // The same name under another product family is another identity.
    EXPECT_TRUE(c.Insert_in_Catalog(Summary_Of(With_Keys("I/O", "Acme", "Drives"), "GSDML-1.xml", "/b/")));
    EXPECT_EQ(c.Count(), 2u);
}

TEST(CatalogTree, RewrittenFileReplacesItsEntryWhereItStands)
{
    TPROFINET_Catalog c;
    c.Insert_in_Catalog(Summary_Of(With_Keys("I/O", "Acme", "Blocks"), "GSDML-1.xml"));
    c.Insert_in_Catalog(Summary_Of(With_Keys("I/O", "Acme", "Blocks"), "GSDML-2.xml"));
    Description newer = With_Keys("I/O", "Acme", "Blocks");
    newer.daps = {{"D1", "Head V2", "", ""}, {"D2", "Head V2 plus", "", ""}};
    const TCat_GSDML* entry = c.Replace_in_Catalog(Summary_Of(newer, "GSDML-1.xml"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GSDML.Daps.size(), 2u);
    EXPECT_EQ(Lines(c), std::vector<std::string>{"I/O/Acme/Blocks: GSDML-1.xml GSDML-2.xml"});
    EXPECT_EQ(c.Find_File("/cat/", "GSDML-1.xml"), entry);
}

TEST(CatalogTree, RewrittenFileWithOtherFamiliesLeavesNoStaleEntry)
{
    TPROFINET_Catalog c;
    c.Insert_in_Catalog(Summary_Of(With_Keys("I/O", "Acme", "Blocks"), "GSDML-1.xml"));
    c.Insert_in_Catalog(Summary_Of(With_Keys("Gateway", "Acme", "Links"), "GSDML-2.xml"));
    c.Replace_in_Catalog(Summary_Of(With_Keys("Gateway", "Acme", "Links"), "GSDML-1.xml"));
    // The old description of GSDML-1.xml and the levels it alone held are gone.
    EXPECT_EQ(Lines(c), std::vector<std::string>{"Gateway/Acme/Links: GSDML-2.xml GSDML-1.xml"});
}

TEST(CatalogTree, SummaryKeepsIdentityFamiliesAndAccessPointTexts)
{
    Description d = With_Keys("I/O", "M\xC3\xBCller", "Blocks");
    d.vendor_id = "0x002A";
    d.device_id = "0x0101";
    d.daps = {{"D1", "Std", "CAT_IO", "SUB_BASIC", "6ES7 151-1AA05", "V7.0.1", "3", "Head &amp; 8 channels"},
              {"D2", "Adv", "T_Raw", ""},
              {"D3", "Bare", "", ""}};
    d.category_list = R"(<CategoryList><CategoryItem ID="CAT_IO" TextId="T_IO"/><CategoryItem ID="SUB_BASIC" )"
                      R"(TextId="T_Basic"/><CategoryItem ID="CAT_NOTEXT"/></CategoryList>)";
    // "T_Raw" names no category item: it reads as a text id. The text with an
    // empty id must not leak into the empty references of D3.
    d.extra_texts = R"(<Text TextId="T_IO" Value="IO"/><Text TextId="T_Basic" Value="Basic"/>)"
                    R"(<Text TextId="T_Raw" Value="Raw name"/><Text TextId="" Value="ERROR-NO-HELP-AVAILABLE"/>)"
                    R"(<Text TextId="CAT_IO" Value="Id text"/>)";
    const TGSDML_Summary s = Summary_Of(d, "GSDML-m.xml", "/cat/");
    EXPECT_EQ(s.GSDML_FileName, "GSDML-m.xml");
    EXPECT_EQ(s.GSDML_Path, "/cat/");
    EXPECT_EQ(s.File(), "/cat/GSDML-m.xml");
    EXPECT_EQ(s.Vendor, "M\xC3\xBCller");
    EXPECT_EQ(s.MainFamily, "I/O");
    EXPECT_EQ(s.ProductFamily, "Blocks");
    EXPECT_EQ(s.VendorID, 0x2A);
    EXPECT_EQ(s.DeviceID, 0x101);
    // The folder shows the category item's text; the stored reference stays
    // the reference's own text lookup. Module-info details are kept per
    // access point, empty where the description has none; an info text id
    // without a text reads as itself, as every text id does.
    const std::vector<TCat_Dap> expected = {
        {"D1", "Std", "Id text", "IO", "Basic", "6ES7 151-1AA05", "V7.0.1", "3", "Head & 8 channels"},
        {"D2", "Adv", "Raw name", "Raw name", "", "", "", "", "T_Info"},
        {"D3", "Bare", "", "", "", "", "", "", "T_Info"}};
    EXPECT_EQ(s.Daps, expected);
    EXPECT_EQ(s.Find_Dap("Adv", ""), &s.Daps[1]);
    EXPECT_EQ(s.Find_Dap("Std", "Id text"), &s.Daps[0]);
    EXPECT_EQ(s.Find_Dap("Std", "IO"), nullptr);
}

}  // namespace
}  // namespace cfq::catalog::test
