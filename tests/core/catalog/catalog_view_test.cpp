// The catalog as the dialog shows it: folders, category folders per file,
// device nodes, and the search filter.
#include "core/catalog/catalog_view.h"

#include "core/catalog/catalog_fixture.h"
#include "core/catalog/catalog_loader.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace cfq::catalog::test {
namespace {

using Kind = TCatalog_View_Node::Kind;

// The view as indented lines; folders end with "/".
void Print(const std::vector<TCatalog_View_Node>& nodes, std::vector<std::string>& lines, int depth = 0)
{
    // Depth-first walk: each node is printed before its children, indented two spaces per level. A
    // device at depth 5, for example, gets ten leading spaces. The trailing "/" is what tells a
    // folder from a device in the expected lists.
    for (const auto& n : nodes) {
        lines.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + n.Text +
                        (n.Node_Kind == Kind::Folder ? "/" : ""));
        Print(n.Children, lines, depth + 1);
    }
}

// The default empty search shows the whole catalog, as the 11-line count at the end of the search
// test confirms.
std::vector<std::string> Lines(const TPROFINET_Catalog& c, std::string_view search = {})
{
    std::vector<std::string> lines;
    Print(Show_Catalog(c, search), lines);
    return lines;
}

// The fixture's defaults file the description under I/O, Acme, Blocks. Category texts without a
// matching text entry read as themselves, so "IO" and "Basic" become folder names.
TEST(CatalogView, TwoAccessPointsInOneCategoryAndSubcategory)
{
    Description d;
    d.daps = {{"D1", "Std", "IO", "Basic"}, {"D2", "Adv", "IO", "Basic"}};
    TPROFINET_Catalog c;
    c.Insert_in_Catalog(Summary_Of(d, "GSDML-io.xml"));
    const std::vector<std::string> expected = {"I/O/",
                                               "  Acme/",
                                               "    Blocks/",
                                               "      IO/",
                                               "        Basic/",
                                               "          Std (GSDML-io.xml)",
                                               "          Adv (GSDML-io.xml)"};
    EXPECT_EQ(Lines(c), expected);
    const auto view = Show_Catalog(c);
    // The indices follow the printed path: I/O, Acme, Blocks, IO, Basic, then the second device.
    const TCat_Node& adv = view[0].Children[0].Children[0].Children[0].Children[0].Children[1].Device;
    EXPECT_EQ(adv.ModuleName, "Adv");
    EXPECT_EQ(adv.CategoryRef, "IO");
    // The device node points back into the tree entry, which the fixture's default path "/cat/"
    // locates. It does not hold a copy of the entry.
    EXPECT_EQ(adv.Entry, c.Find_File("/cat/", "GSDML-io.xml"));
    // Dap is the position of the access point within its own file's list, so D2 is 1.
    EXPECT_EQ(adv.Dap, 1u);
}

// Within one file, the first access point with a category places that folder in the sequence.
// Later access points with the same category join it, which is why Adv appears before Other. A
// second file gets its own IO folder instead of sharing the first file's.
TEST(CatalogView, NodesFollowAccessPointOrderAndCategoryFoldersArePerFile)
{
    Description one;
    one.daps = {
        {"D1", "Plain", "", ""}, {"D2", "Std", "IO", ""}, {"D3", "Other", "", ""}, {"D4", "Adv", "IO", "Basic"}};
    Description two;
    two.daps = {{"E1", "Std", "IO", ""}};
    TPROFINET_Catalog c;
    c.Insert_in_Catalog(Summary_Of(one, "GSDML-1.xml"));
    c.Insert_in_Catalog(Summary_Of(two, "GSDML-2.xml"));
    const std::vector<std::string> expected = {"I/O/",
                                               "  Acme/",
                                               "    Blocks/",
                                               "      Plain (GSDML-1.xml)",
                                               "      IO/",
                                               "        Std (GSDML-1.xml)",
                                               "        Basic/",
                                               "          Adv (GSDML-1.xml)",
                                               "      Other (GSDML-1.xml)",
                                               "      IO/",
                                               "        Std (GSDML-2.xml)"};
    EXPECT_EQ(Lines(c), expected);
}

// Without a category reference, the subcategory "SUB" is ignored and the device sits directly
// under the product family. The text with an empty id must not turn into a folder name.
TEST(CatalogView, EmptyCategoryReferencePutsTheDeviceUnderTheProductFamily)
{
    Description d;
    d.daps = {{"D1", "Head", "", "SUB"}};
    d.extra_texts = R"(<Text TextId="" Value="ERROR-NO-HELP-AVAILABLE"/>)";
    TPROFINET_Catalog c;
    c.Insert_in_Catalog(Summary_Of(d, "GSDML-e.xml"));
    const std::vector<std::string> expected = {"I/O/", "  Acme/", "    Blocks/", "      Head (GSDML-e.xml)"};
    EXPECT_EQ(Lines(c), expected);
    EXPECT_EQ(Show_Catalog(c)[0].Children[0].Children[0].Children[0].Device.CategoryRef, "");
}

// A match keeps only the matching devices and the folders on their path. A match on a level or on
// the file name keeps every device below it.
TEST(CatalogView, SearchKeepsMatchingDevicesWithTheFoldersOnTheirPath)
{
    TPROFINET_Catalog c;
    Description a;
    a.vendor = "M\xC3\xBCller";
    a.daps = {{"A1", "Valve Terminal", "IO", ""}, {"A2", "Drive", "", ""}};
    c.Insert_in_Catalog(Summary_Of(a, "GSDML-mueller.xml"));
    Description b;
    b.main_family = "Gateway";
    b.vendor = "Zeta";
    b.product_family = "Links";
    b.daps = {{"B1", "Coupler", "Bus couplers", ""}};
    c.Insert_in_Catalog(Summary_Of(b, "GSDML-zeta.xml"));

    struct Case {
        const char* search;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> both_mueller = {"I/O/",
                                                   "  M\xC3\xBCller/",
                                                   "    Blocks/",
                                                   "      IO/",
                                                   "        Valve Terminal (GSDML-mueller.xml)",
                                                   "      Drive (GSDML-mueller.xml)"};
    // The coupler's category, "Bus couplers", becomes a folder of its own, so a category match
    // also keeps that folder.
    const std::vector<std::string> coupler = {"Gateway/", "  Zeta/", "    Links/", "      Bus couplers/",
                                              "        Coupler (GSDML-zeta.xml)"};
    const Case cases[] = {
        {"valve",
         {"I/O/", "  M\xC3\xBCller/", "    Blocks/", "      IO/", "        Valve Terminal (GSDML-mueller.xml)"}},
        {"M\xC3\x9CLLER", both_mueller},  // vendor, ignoring case beyond ASCII
        {"-MUELLER.X", both_mueller},     // file name
        {"gate", coupler},                // main family
        {"LINKS", coupler},               // product family
        {"couplers", coupler},            // category
        {"nothing like it", {}},
    };
    // The search text is streamed into the failure message so that a failing case names itself.
    for (const auto& k : cases) EXPECT_EQ(Lines(c, k.search), k.expected) << k.search;
    // The empty search shows six lines from the first file and five from the second.
    EXPECT_EQ(Lines(c, "").size(), 11u);
}

// Folding reaches past ASCII into Latin-1, Latin Extended and Cyrillic letters. A needle longer
// than the haystack fails. An empty needle always matches.
TEST(CatalogView, CaseFoldingCoversTheLettersOfVendorNames)
{
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"Siemens AG", "SIEMENS", true},
        {"\xC3\x84rger \xC3\x96l", "\xC3\xA4RGER \xC3\xB6L", true},  // Ärger Öl
        {"\xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         "\xC5\x82\xC3\x93"
         "D\xC5\xB9",
         true},                                                                                  // Łódź
        {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB1\xD0\xBE\xD1\x80", "\xD0\xBF\xD0\xA0\xD0\x98", true},  // Прибор
        {"Siemens", "siemens ag", false},
        {"abc", "", true},
    };
    for (const auto& [hay, needle, expected] : cases)
        EXPECT_EQ(Contains_Ignoring_Case(hay, needle), expected) << needle;
}

// The name must start with "GSDML-" in any case, so a longer prefix yields nothing. The version is
// a "V" field, and "v2.33" comes back as "V2.33". The date is an eight-digit field after at least
// a vendor field. An optional six-digit time is added only when it is a valid time of day, and an
// invalid date is dropped entirely.
TEST(CatalogView, VersionAndDateAreTakenFromTheFileNameOnlyWhereItStatesThem)
{
    struct Case {
        const char* name;
        const char* version;
        const char* date;
    };
    const Case cases[] = {
        {"GSDML-V2.35-Vendor-Device-20261201.xml", "V2.35", "2026-12-01"},
        {"gsdml-v2.33-abb robotics-robot device-20170522.XML", "V2.33", "2017-05-22"},
        {"GSDML-V2.33-Siemens-002A-SCALANCE_X200-20170328-103700.xml", "V2.33", "2017-03-28 10:37:00"},
        {"GSDML-V2.1-Vendor-Device-20110705-999999.xml", "V2.1", "2011-07-05"},  // no such time of day
        {"GSDML-V2.4-Vendor-20210202.xml", "V2.4", "2021-02-02"},
        {"GSDML-Vendor-Device-20261201.xml", "", "2026-12-01"},
        {"GSDML-V2.35-Vendor-Device.xml", "V2.35", ""},
        {"GSDML-V2.35-Vendor-20261301.xml", "V2.35", ""},  // month 13
        {"GSDML-V2.35-20261201.xml", "V2.35", ""},         // the date would be the vendor
        {"GSDML-Vx-Vendor-Device-2026120.xml", "", ""},
        {"GSDML.xml", "", ""},
        {"MyGSDML-V2.35-Vendor-Device-20261201.xml", "", ""},
    };
    for (const auto& c : cases) {
        const auto got = Version_And_Date_From_Name(c.name);
        EXPECT_EQ(got.Version, c.version) << c.name;
        EXPECT_EQ(got.Date, c.date) << c.name;
    }
}

// This checks every file in the corpus directory that passes the catalog-name test. The minimum
// count keeps a missing or empty directory from passing with no checks at all.
TEST(CatalogView, EveryCorpusFileNameStatesItsVersionAndDate)
{
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(CFQ_CORPUS_DIR)) {
        const std::string name = e.path().filename().string();
        if (!Is_Catalog_File_Name(name)) continue;
        ++files;
        const auto got = Version_And_Date_From_Name(name);
        EXPECT_FALSE(got.Version.empty()) << name;
        EXPECT_FALSE(got.Date.empty()) << name;
    }
    EXPECT_GT(files, 50);
}

}  // namespace
}  // namespace cfq::catalog::test
