// Loading a catalog folder: which files are taken, in which order, why the
// others are not, the same tree from one thread and from many, and the cache.
#include "core/catalog/catalog_loader.h"

#include "core/catalog/catalog_cache.h"
#include "core/catalog/catalog_fixture.h"
#include "core/catalog/catalog_view.h"
#include "core/messages/message_catalog.h"
#include "core/messages/message_numbers.h"
#include "core/shell/paths.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace cfq::catalog::test {
namespace {

namespace fs = std::filesystem;
using cfq::test::Read_Text;
using cfq::test::Temp_Folder;
using cfq::test::Write_Text;

// One name per filed file, in tree order, whatever the number of access points in each.
std::vector<std::string> Filed_Files(const TPROFINET_Catalog& c)
{
    std::vector<std::string> names;
    for (const auto& m : c.MainFamily_list)
        for (const auto& v : m->Vendor_List)
            for (const auto& p : v->ProductFamily_List)
                for (const auto& e : p->GSDML_List) names.push_back(e->GSDML.GSDML_FileName);
    return names;
}

// A description whose required element `name` is spelled otherwise: well-formed, but it does not decode.
std::string Without_Element(const std::string& name)
{
    std::string xml = Description().Xml();
    // The length covers the name plus "<" and ">", e.g. "ExternalTextList" is 16 characters and
    // "<ExternalTextList>" 18.
    xml.replace(xml.find("<" + name + ">"), name.size() + 2, "<" + name + "_Renamed>");
    // Plus 3 for "</" and ">" of the closing tag.
    xml.replace(xml.find("</" + name + ">"), name.size() + 3, "</" + name + "_Renamed>");
    return xml;
}

TEST(CatalogLoader, MalformedAndIncompleteFilesAreListedWithTheirReasonAndLoadingGoesOn)
{
    Temp_Folder dir;
    // Root and header left open: not well-formed XML.
    Write_Text(dir / "GSDML-a.xml", "<ISO15745Profile><ProfileHeader>");
    Write_Text(dir / "GSDML-c.xml", Without_Element("DeviceAccessPointList"));
    Description().Write(dir / "GSDML-b.xml");
    TPROFINET_Catalog c;
    // One thread, so the order of the skip list is only the name order.
    const TLoad_Result r = Load_Catalog(c, dir.path(), {.Threads = 1});
    EXPECT_TRUE(r.Folder_Found);
    // Files found counts every file that matches the name pattern, skipped ones included.
    EXPECT_EQ(r.Files_Found, 3u);
    EXPECT_EQ(Filed_Files(c), std::vector<std::string>{"GSDML-b.xml"});
    ASSERT_EQ(r.Skipped.size(), 2u);
    // Skipped files are listed in name order: a, then c, with the good b filed between them.
    EXPECT_EQ(r.Skipped[0].File, "GSDML-a.xml");
    EXPECT_EQ(r.Skipped[0].Reason, TSkip_Reason::Not_Well_Formed);
    // The parser's message and where it stopped.
    EXPECT_NE(r.Skipped[0].Detail.find("(offset "), std::string::npos) << r.Skipped[0].Detail;
    // Longer than a bare "(offset 0)", so the parser's own message comes before the offset.
    EXPECT_GT(r.Skipped[0].Detail.size(), std::string("(offset 0)").size()) << r.Skipped[0].Detail;
    EXPECT_EQ(r.Skipped[1].File, "GSDML-c.xml");
    EXPECT_EQ(r.Skipped[1].Reason, TSkip_Reason::Not_Complete);
    // The detail of an incomplete file names the required element that is missing.
    EXPECT_NE(r.Skipped[1].Detail.find("DeviceAccessPointList"), std::string::npos) << r.Skipped[1].Detail;
    // What the user reads comes from the message catalog.
    const TMessage_Catalog texts;
    EXPECT_EQ(Skip_Reason_Text(r.Skipped[1], texts), "not a complete device description: " + r.Skipped[1].Detail);
}

TEST(CatalogLoader, NamesMatchWithoutRegardToCaseAndFilesAreTakenInNameOrder)
{
    Temp_Folder dir;
    // Only the first four names are catalog files: "device.xml" lacks the prefix,
    // "GSDML-y.xml.bak" ends in ".bak", and "XGSDML-z.xml" does not start with "GSDML-"; these are
    // neither filed, skipped nor counted.
    for (const char* name :
         {"gsdml-x.XML", "GSDML-b.xml", "GSDML-a.xml", "gsdml-A.xml", "device.xml", "GSDML-y.xml.bak", "XGSDML-z.xml"})
        Description().Write(dir / name);
    TPROFINET_Catalog c;
    const TLoad_Result r = Load_Catalog(c, dir.path());
    // Case-insensitive first, byte order between names that differ only in
    // case (on a file system that ignores case, as Windows does, the two are
    // one file, under the name written first).
    std::vector<std::string> expected = {"GSDML-a.xml", "gsdml-A.xml", "GSDML-b.xml", "gsdml-x.XML"};
    // On a case-insensitive file system the second write went to the same file, so one name drops
    // out of both the count and the list.
    if (fs::equivalent(dir / "GSDML-a.xml", dir / "gsdml-A.xml")) expected.erase(expected.begin() + 1);
    EXPECT_EQ(r.Files_Found, expected.size());
    EXPECT_EQ(Filed_Files(c), expected);
    EXPECT_TRUE(r.Skipped.empty());
}

TEST(CatalogLoader, ReadOnlyAndNonRegularFilesAreListedWithTheirReason)
{
    Temp_Folder dir;
    Description().Write(dir / "GSDML-1-ro.xml");
    // Without any write bit the file is skipped as read-only rather than filed.
    fs::permissions(dir / "GSDML-1-ro.xml", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // A folder whose name matches the pattern is found but skipped as not a regular file.
    fs::create_directory(dir / "GSDML-2-dir.xml");
    // The numbers in the names fix the order of the skip list; these reasons carry no detail text.
    std::vector<TSkipped_File> expected = {{"GSDML-1-ro.xml", TSkip_Reason::Read_Only, ""},
                                           {"GSDML-2-dir.xml", TSkip_Reason::Not_Regular_File, ""}};
#if !defined(_WIN32)  // a link needs a right that Windows users seldom have
    Description().Write(dir / "target.txt");
    // A link is skipped even though its target would decode.
    fs::create_symlink(dir / "target.txt", dir / "GSDML-3-link.xml");
    expected.push_back({"GSDML-3-link.xml", TSkip_Reason::Not_Regular_File, ""});
#endif
    Description().Write(dir / "GSDML-4.xml");
    TPROFINET_Catalog c;
    const TLoad_Result r = Load_Catalog(c, dir.path());
    // The extra one is GSDML-4.xml, the only file filed.
    EXPECT_EQ(r.Files_Found, expected.size() + 1);
    EXPECT_EQ(Filed_Files(c), std::vector<std::string>{"GSDML-4.xml"});
    EXPECT_EQ(r.Skipped, expected);
    const TMessage_Catalog texts;
    EXPECT_EQ(Skip_Reason_Text(r.Skipped[0], texts), "read-only");
}

TEST(CatalogLoader, SkippedFilesSayWhereTheParserStoppedAndWhatToDo)
{
    Temp_Folder dir;
    // The parser stops at the name of the end tag that does not match: line 3,
    // the eighth character ("\xC3\xA9" is two bytes, one character). A root of
    // another name is placed at its name.
    Write_Text(dir / "GSDML-1-bad.xml", "<?xml version=\"1.0\"?>\n<a>\n<b>\xC3\xA9 </a>\n");
    Write_Text(dir / "GSDML-2-root.xml", "<?xml version=\"1.0\"?>\r\n\r\n  <Other/>");
    Write_Text(dir / "GSDML-3-incomplete.xml", Without_Element("ExternalTextList"));
    Description().Write(dir / "GSDML-4-ro.xml");
    fs::permissions(dir / "GSDML-4-ro.xml", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_directory(dir / "GSDML-5-dir.xml");
    TPROFINET_Catalog c;
    const TLoad_Result r = Load_Catalog(c, dir.path(), {.Threads = 1});
    ASSERT_EQ(r.Skipped.size(), 5u);
    const TMessage_Catalog texts;
    const std::string not_a_description = texts.Message(msg::kCatalog_Not_Description_Fix);
    struct Case {
        int line, column;
        std::string fix;
    };
    // An incomplete file has no parser position, so line and column stay 0; a folder gets no fix
    // text.
    const Case expected[] = {{3, 8, not_a_description},
                             {3, 4, not_a_description},
                             {0, 0, not_a_description},
                             {0, 0, texts.Message(msg::kCatalog_Read_Only_Fix)},
                             {0, 0, ""}};
    for (std::size_t i = 0; i < r.Skipped.size(); ++i) {
        const auto& s = r.Skipped[i];
        EXPECT_EQ(std::pair(s.Line, s.Column), std::pair(expected[i].line, expected[i].column)) << s.File;
        EXPECT_EQ(Skip_Fix_Text(s, texts), expected[i].fix) << s.File;
        // The place follows the parser's message and offset, in the catalog's words.
        const std::string place = "line " + std::to_string(s.Line) + ", column " + std::to_string(s.Column);
        EXPECT_EQ(Skip_Reason_Text(s, texts).ends_with(s.Detail + ", " + place), s.Line > 0) << s.File;
    }
    EXPECT_EQ(r.Skipped[0].Reason, TSkip_Reason::Not_Well_Formed);
    EXPECT_EQ(r.Skipped[2].Reason, TSkip_Reason::Not_Complete);
}

TEST(CatalogLoader, LineAndColumnOfAnOffset)
{
    struct Case {
        std::string text;
        std::ptrdiff_t offset;
        std::pair<int, int> expected;
    };
    // Offsets count bytes, and lines and columns count characters; CRLF counts as one break.
    const Case cases[] = {
        {"abc", 0, {1, 1}},
        {"abc", 3, {1, 4}},
        {"a\nbc", 3, {2, 2}},
        {"a\r\n\r\nb", 5, {3, 1}},
        {"\xC3\xA4\xE2\x82\xAC\nx\xF0\x9F\x98\x80y", 11, {2, 3}},  // characters, not bytes
        {"abc", 4, {0, 0}},                                        // past the end
        {"abc", -1, {0, 0}},
        {"a\xE4"
         "b",
         2,
         {0, 0}},                               // not UTF-8: the parser read a converted text
        {std::string("<\0a\0", 4), 2, {0, 0}},  // 16 bits a character
    };
    for (const auto& c : cases) EXPECT_EQ(Text_Line_Column(c.text, c.offset), c.expected) << c.text;
}

TEST(CatalogLoader, MissingOrEmptyFolderGivesAnEmptyCatalog)
{
    Temp_Folder dir;
    TPROFINET_Catalog c;
    const TLoad_Result missing = Load_Catalog(c, dir / "none");
    EXPECT_FALSE(missing.Folder_Found);
    // The same catalog object is reused; a missing folder added nothing to it.
    const TLoad_Result empty = Load_Catalog(c, dir.path());
    EXPECT_TRUE(empty.Folder_Found);
    EXPECT_EQ(empty.Files_Found, 0u);
    EXPECT_EQ(c.Count(), 0u);
}

TEST(CatalogLoader, ProgressCountsEveryFileUpToTheNumberFound)
{
    Temp_Folder dir;
    // Five good files and one bad, six in all.
    for (int i = 0; i < 5; ++i) Description().Write(dir / ("GSDML-" + std::to_string(i) + ".xml"));
    Write_Text(dir / "GSDML-bad.xml", "not xml");
    std::vector<std::pair<std::size_t, std::size_t>> seen;
    TPROFINET_Catalog c;
    Load_Catalog(c, dir.path(), {.Threads = 3, .Progress = [&](std::size_t done, std::size_t found) {
                                     seen.emplace_back(done, found);
                                 }});
    // With three threads, progress still comes once per file, the bad one included, with `done`
    // rising by one from 1 to 6 and `found` fixed at 6.
    ASSERT_EQ(seen.size(), 6u);
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], std::make_pair(i + 1, std::size_t{6}));
}

TEST(CatalogLoader, OneThreadAndManyThreadsFileTheCorpusIntoTheSameTree)
{
    Temp_Folder dir;
    Copy_Corpus(dir / "cat");
    TPROFINET_Catalog one, many;
    const TLoad_Result r1 = Load_Catalog(one, dir / "cat", {.Threads = 1});
    const TLoad_Result r4 = Load_Catalog(many, dir / "cat", {.Threads = 4});
    // More than 50 entries shows the corpus was actually copied and loaded.
    ASSERT_GT(one.Count(), 50u);
    EXPECT_EQ(r1.Files_Found, r4.Files_Found);
    // Every file found is either filed or skipped, never both or neither.
    EXPECT_EQ(one.Count() + r1.Skipped.size(), r1.Files_Found);
    EXPECT_TRUE(Same_Tree(one, many));
    // Thread count changes neither the tree nor the order of the skip list.
    EXPECT_EQ(r1.Skipped, r4.Skipped);
}

TEST(CatalogLoader, CorpusCategoryFoldersShowCategoryTextsNotElementIds)
{
    Temp_Folder dir;
    Copy_Corpus(dir / "cat");
    TPROFINET_Catalog c;
    Load_Catalog(c, dir / "cat", {});
    std::size_t with_category = 0, raw_ids = 0;
    for (const auto& m : c.MainFamily_list)
        for (const auto& v : m->Vendor_List)
            for (const auto& p : v->ProductFamily_List)
                for (const auto& e : p->GSDML_List)
                    for (const auto& d : e->GSDML.Daps) {
                        if (d.Category.empty()) continue;
                        ++with_category;
                        // rfind with position 0 is a starts-with test for "ID_".
                        if (d.Category.rfind("ID_", 0) == 0) ++raw_ids;
                    }
    ASSERT_GT(with_category, 50u);
    // Fewer than one in ten categorized access points may show a string starting with "ID_", so
    // category references must mostly resolve to their texts.
    EXPECT_LT(raw_ids * 10, with_category) << raw_ids << " of " << with_category << " show a raw id";
}

class CatalogCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directory(dir / "cat");
        for (int i = 0; i < 4; ++i) {
            Description d;
            d.vendor = "Vendor " + std::to_string(i % 2);
            d.daps = {{"D" + std::to_string(i), "Head\t" + std::to_string(i), "CAT", "SUB"}};
            d.category_list = R"(<CategoryList><CategoryItem ID="CAT" TextId="T_Cat"/></CategoryList>)";
            d.extra_texts = R"(<Text TextId="T_Cat" Value="M&#xFC;ller &amp; &lt;Co&gt;"/>)";
            d.Write(dir / "cat" / ("GSDML-" + std::to_string(i) + ".xml"));
        }
        Write_Text(dir / "cat" / "GSDML-bad.xml", "<oops>");
    }

    TLoad_Result Load(TPROFINET_Catalog& c, unsigned threads = 2)
    {
        // The cache file is the one Catalog_Cache_File gives for the catalog folder.
        return Load_Catalog(c, dir / "cat", {.Threads = threads, .Cache_File = Catalog_Cache_File(dir / "cat")});
    }

    Temp_Folder dir;
};

TEST_F(CatalogCache, LivesBesideTheCatalogFolder)
{
    EXPECT_EQ(Catalog_Cache_File(dir / "cat"), dir / "cat.cache");
    // A trailing separator does not change the cache file name.
    EXPECT_EQ(Catalog_Cache_File(dir / "cat" / ""), dir / "cat.cache");
    // A folder given relative to the working folder, as a command line gives it.
    const auto was = fs::current_path();
    // Relative folders are resolved against the working folder at call time, so it is changed for
    // each call.
    fs::current_path(dir / "cat");
    const auto dot = Catalog_Cache_File(".");
    fs::current_path(dir.path());
    const auto sub = Catalog_Cache_File("cat");
    const auto sub_slash = Catalog_Cache_File("cat/");
    // The working folder is restored before the checks, so a failing expectation cannot leave it
    // changed.
    fs::current_path(was);
    for (const auto& file : {dot, sub, sub_slash}) EXPECT_TRUE(fs::equivalent(file.parent_path(), dir.path())) << file;
    for (const auto& file : {dot, sub, sub_slash}) EXPECT_EQ(file.filename(), "cat.cache") << file;
}

TEST_F(CatalogCache, WarmLoadDecodesNothingAndBuildsTheSameTree)
{
    TPROFINET_Catalog cold, warm, plain;
    const TLoad_Result r_cold = Load(cold);
    // A cold load decodes all five files, the malformed one included.
    EXPECT_EQ(r_cold.Files_Decoded, 5u);
    EXPECT_TRUE(r_cold.Cache_Error.empty()) << r_cold.Cache_Error;
    ASSERT_TRUE(fs::exists(dir / "cat.cache"));
    const TLoad_Result r_warm = Load(warm);
    // A warm load decodes nothing, yet gives the tree and the skip list of a plain load with no
    // cache.
    EXPECT_EQ(r_warm.Files_Decoded, 0u);
    Load_Catalog(plain, dir / "cat", {.Threads = 1});
    EXPECT_TRUE(Same_Tree(cold, plain));
    EXPECT_TRUE(Same_Tree(warm, plain));
    EXPECT_EQ(r_warm.Skipped, r_cold.Skipped);
    // The category text from the cache has its references and entities already decoded.
    EXPECT_EQ(warm.Find_File((dir / "cat" / "").string(), "GSDML-1.xml")->GSDML.Daps.at(0).Category,
              "M\xC3\xBCller & <Co>");
}

TEST_F(CatalogCache, ChangedFilesAreDecodedAgainAndRemovedOnesDropped)
{
    TPROFINET_Catalog first;
    Load(first);
    Description changed;
    changed.vendor = "Changed vendor";
    changed.daps = {{"N", "Renamed head", "", ""}};
    changed.Write(dir / "cat" / "GSDML-2.xml");
    fs::last_write_time(dir / "cat" / "GSDML-2.xml",
                        fs::last_write_time(dir / "cat" / "GSDML-2.xml") + std::chrono::seconds(5));
    fs::remove(dir / "cat" / "GSDML-3.xml");
    TPROFINET_Catalog second, plain;
    const TLoad_Result r = Load(second);
    // Only the changed file is decoded again; the removed one is dropped from the rewritten cache.
    EXPECT_EQ(r.Files_Decoded, 1u);
    Load_Catalog(plain, dir / "cat", {.Threads = 1});
    EXPECT_TRUE(Same_Tree(second, plain));
    EXPECT_EQ(Read_Catalog_Cache(dir / "cat.cache").count("GSDML-3.xml"), 0u);
}

TEST_F(CatalogCache, AFileReplacedWithTheSameSizeAndTimeIsDecodedAgain)
{
    TPROFINET_Catalog first;
    Load(first);
    // Another vendor name of the same length, put in place by a rename (as
    // a save that replaces a file does) and given the old modification time.
    const fs::path file = dir / "cat" / "GSDML-2.xml";
    // "Vendor 7" has the length of the old "Vendor 0", so after the rename size and time both
    // match the cached ones and the loader must notice the change some other way.
    const auto size = fs::file_size(file);
    const auto time = fs::last_write_time(file);
    Description replaced;
    replaced.vendor = "Vendor 7";
    replaced.daps = {{"D2", "Head\t2", "CAT", "SUB"}};
    replaced.category_list = R"(<CategoryList><CategoryItem ID="CAT" TextId="T_Cat"/></CategoryList>)";
    replaced.extra_texts = R"(<Text TextId="T_Cat" Value="M&#xFC;ller &amp; &lt;Co&gt;"/>)";
    replaced.Write(dir / "GSDML-2.new");
    fs::rename(dir / "GSDML-2.new", file);
    fs::last_write_time(file, time);
    // Guards the premise: if the sizes differed, the test would not show anything.
    ASSERT_EQ(fs::file_size(file), size);

    TPROFINET_Catalog second, plain;
    const TLoad_Result r = Load(second);
    EXPECT_EQ(r.Files_Decoded, 1u);
    Load_Catalog(plain, dir / "cat", {.Threads = 1});
    EXPECT_TRUE(Same_Tree(second, plain));
    // The replaced file's vendor comes through, not the cached one.
    EXPECT_EQ(second.Find_File((dir / "cat" / "").string(), "GSDML-2.xml")->GSDML.Vendor, "Vendor 7");
}

TEST_F(CatalogCache, DamagedOrOtherVersionCacheIsIgnoredAndRewritten)
{
    const std::string other_version = R"(<PROFINET_Catalog_Cache Version="999"><File Name="GSDML-0.xml" Size="1" )"
                                      R"(Time="1" MainFamily="Wrong" ProductFamily="Wrong" Vendor="Wrong"/>)"
                                      R"(</PROFINET_Catalog_Cache>)";
    // A truncated cache and a cache of another version, whose one entry names wrong families, must
    // both be ignored.
    for (const std::string& bad : {std::string("<PROFINET_Catalog_Cache Version=\"1\"><File Name="), other_version}) {
        Write_Text(dir / "cat.cache", bad);
        TPROFINET_Catalog c, plain;
        const TLoad_Result r = Load(c);
        // All five files are decoded again and the cache is rewritten with one record for each,
        // the malformed one included.
        EXPECT_EQ(r.Files_Decoded, 5u);
        Load_Catalog(plain, dir / "cat", {.Threads = 1});
        EXPECT_TRUE(Same_Tree(c, plain));
        EXPECT_EQ(Read_Catalog_Cache(dir / "cat.cache").size(), 5u);
    }
}

TEST_F(CatalogCache, CacheThatCannotBeWrittenIsReportedAndTheCatalogStillLoads)
{
    // A folder at the cache path makes writing fail.
    fs::create_directory(dir / "cat.cache");  // a folder where the file would go
    TPROFINET_Catalog c;
    const TLoad_Result r = Load(c);
    // The four good files still load; the error message names the cache file.
    EXPECT_EQ(c.Count(), 4u);
    EXPECT_NE(r.Cache_Error.find("cat.cache"), std::string::npos) << r.Cache_Error;
}

TEST_F(CatalogCache, AccessPointDetailsReadBackFromTheCacheAreTheDecodedOnes)
{
    Description d;
    // Identity values are kept as raw text, not converted to numbers.
    d.vendor_id = "0x002A";
    d.device_id = "0xBEEF";
    // The first access point has every module-info detail, with entities and a newline reference
    // in them; the second has none.
    d.daps = {{"D1", "Head\t1", "", "", "ORD &lt;1&gt;", "V4.2.0", "2", "First line&#xA;second &amp; last"},
              {"D2", "Head 2", "", ""}};
    // Device_Details takes the version and date shown from the fields of this file name.
    const std::string name = "GSDML-V2.35-Acme-Blocks-20261201.xml";
    d.Write(dir / "cat" / name);
    TPROFINET_Catalog cold, warm;
    Load(cold);
    const TLoad_Result r_warm = Load(warm);
    // The details below must therefore come from the cache, not from decoding.
    ASSERT_EQ(r_warm.Files_Decoded, 0u);
    const auto folder = Utf8_From_Path(dir / "cat" / "");
    const TGSDML_Summary decoded = Summary_Of(d, name, folder);
    const TCat_GSDML* entry = warm.Find_File(folder, name);
    ASSERT_NE(entry, nullptr);
    // The cached entry equals the summary made by decoding the same text directly.
    EXPECT_EQ(entry->GSDML, decoded);
    const TDevice_Details first = Device_Details(*entry, entry->GSDML.Daps.at(0));
    EXPECT_EQ(first.Vendor, "Acme");
    // Main and product family are joined by a separator into one text.
    EXPECT_EQ(first.Family, "I/O \xE2\x80\x94 Blocks");
    EXPECT_EQ(first.OrderNumber, "ORD <1>");
    EXPECT_EQ(first.SoftwareRelease, "V4.2.0");
    EXPECT_EQ(first.HardwareRelease, "2");
    EXPECT_EQ(first.Ids, "0x002A / 0xBEEF");
    EXPECT_EQ(first.Version, "V2.35, 2026-12-01");
    EXPECT_EQ(first.File, name);
    EXPECT_EQ(first.InfoText, "First line\nsecond & last");
    // What the second access point's description leaves out stays empty.
    const TDevice_Details second = Device_Details(*entry, entry->GSDML.Daps.at(1));
    EXPECT_EQ(second.OrderNumber + second.SoftwareRelease + second.HardwareRelease, "");
    // Identity values belong to the file, so both access points show the same ones.
    EXPECT_EQ(second.Ids, first.Ids);
}

TEST(CatalogCorpusCache, TreeFromTheCacheIsTheTreeFromDecoding)
{
    Temp_Folder dir;
    Copy_Corpus(dir / "cat");
    const auto cache = dir / "corpus.cache";
    TPROFINET_Catalog cold, warm;
    // An explicit cache file outside the catalog folder works as well as the default one.
    const TLoad_Result r_cold = Load_Catalog(cold, dir / "cat", {.Cache_File = cache});
    const TLoad_Result r_warm = Load_Catalog(warm, dir / "cat", {.Cache_File = cache});
    ASSERT_GT(cold.Count(), 50u);
    EXPECT_EQ(r_warm.Files_Decoded, 0u);
    EXPECT_TRUE(Same_Tree(cold, warm));
    EXPECT_EQ(r_cold.Skipped, r_warm.Skipped);
}

TEST(CatalogFileNames, MatchingNameForAnImport)
{
    const std::pair<const char*, const char*> cases[] = {
        {"GSDML-a.xml", "GSDML-a.xml"},     {"gsdml-a.XML", "gsdml-a.XML"}, {"device.xml", "GSDML-device.xml"},
        {"GSDML-a.txt", "GSDML-a.txt.xml"}, {"dev", "GSDML-dev.xml"},       {"GSDML.xml", "GSDML.xml"},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(Catalog_File_Name_For(name), expected) << name;
        // Every name produced is one the loader would take.
        EXPECT_TRUE(Is_Catalog_File_Name(Catalog_File_Name_For(name))) << name;
    }
    // The prefix needs its hyphen and must stand at the very start.
    EXPECT_FALSE(Is_Catalog_File_Name("GSDMLxml"));
    EXPECT_FALSE(Is_Catalog_File_Name("xGSDML-a.xml"));
}

}  // namespace
}  // namespace cfq::catalog::test
