// The catalog command, run as a script would: the tree and the files left
// out, in JSON and as text, the cache beside the folder, and its exit status.
#include "cli/cli_run_support.h"
#include "core/catalog/catalog_fixture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace cfq {
namespace {

namespace fs = std::filesystem;
using catalog::test::Description;
using test::Run_Cli_Tool;
using test::Shell_Quote;
using test::Temp_Folder;
using test::Write_Text;

// Builds a catalog folder inside scratch with three files whose names start with GSDML in either
// case: one with two DAPs, one with its own family, vendor and product family, and a default one
// made read-only. device.xml has another name, so it is not counted among the 3 files.
class CliCatalog : public ::testing::Test {
protected:
    CliCatalog()
    {
        fs::create_directory(folder);
        Description io;
        // D1's category and subcategory resolve through the category list and texts below to
        // Digital IO and Basic; D2 has neither, so it shows empty strings. The &quot; entities are
        // read back as double quotes.
        io.daps = {{"D1", "Std &quot;S&quot;", "CAT_IO", "SUB"}, {"D2", "Bare", "", ""}};
        io.category_list = R"(<CategoryList><CategoryItem ID="CAT_IO" TextId="T_IO"/></CategoryList>)";
        io.extra_texts = R"(<Text TextId="T_IO" Value="Digital IO"/><Text TextId="SUB" Value="Basic"/>)";
        io.Write(folder / "GSDML-io.xml");
        Description gw;
        gw.main_family = "Gateway";
        gw.vendor = "Zeta";
        gw.product_family = "Links";
        gw.daps = {{"G1", "Coupler", "", ""}};
        gw.Write(folder / "gsdml-gw.XML");
        Description().Write(folder / "GSDML-ro.xml");
        // Taking away every write bit makes the file read-only, so the tests expect it under
        // skipped with the reason read-only, not in the tree.
        fs::permissions(folder / "GSDML-ro.xml",
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        Write_Text(folder / "device.xml", "not a catalog file");
    }

    // The tool's output files go to scratch, beside the catalog folder and not inside it.
    test::Cli_Run Run(const std::string& args) { return Run_Cli_Tool(scratch.path(), args); }

    Temp_Folder scratch;
    fs::path folder = scratch / "PROFINET_Catalog";
};

TEST_F(CliCatalog, JsonGivesTreeInOrderSkippedFilesAndCount)
{
    // The seconds value changes from run to run, so only the text before it and the text from
    // ,"tree" on are compared.
    const auto r = Run("catalog --no-cache --json " + Shell_Quote(folder.string()));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string head = R"({"files":3,"seconds":)";
    ASSERT_EQ(r.out.substr(0, head.size()), head) << r.out;
    // gsdml-gw.XML comes before GSDML-io.xml: names compare without regard to case.
    const std::string tail =
        R"(,"tree":[{"main_family":"Gateway","vendors":[{"vendor":"Zeta","product_families":[{"product_family":"Links",)"
        R"("files":[{"file":"gsdml-gw.XML","daps":[{"id":"G1","name":"Coupler","category":"","subcategory":""}]}]}]}]},)"
        R"({"main_family":"I/O","vendors":[{"vendor":"Acme","product_families":[{"product_family":"Blocks",)"
        R"("files":[{"file":"GSDML-io.xml","daps":[{"id":"D1","name":"Std \"S\"","category":"Digital IO",)"
        R"("subcategory":"Basic"},{"id":"D2","name":"Bare","category":"","subcategory":""}]}]}]}]}],)"
        R"("skipped":[{"file":"GSDML-ro.xml","reason":"read-only"}]})"
        "\n";
    const auto after_seconds = r.out.find(",\"tree\"");
    ASSERT_NE(after_seconds, std::string::npos) << r.out;
    EXPECT_EQ(r.out.substr(after_seconds), tail);
    EXPECT_FALSE(fs::exists(scratch / "PROFINET_Catalog.cache"));
}

TEST_F(CliCatalog, TextListsTheTreeAndTheReasonsAndWritesTheCacheBesideTheFolder)
{
    // --threads may come after the folder. Files counts all three catalog files; Filed counts only
    // the two that are placed in the tree.
    const auto r = Run("catalog " + Shell_Quote(folder.string()) + " --threads 2");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* line :
         {"I/O\n  Acme\n    Blocks\n      GSDML-io.xml\n        D1: \"Std \"S\"\" category \"Digital IO\"",
          "  GSDML-ro.xml: read-only\n", "Files: 3\n", "Filed: 2\n", "Seconds: "})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n---\n" << r.out;
    EXPECT_TRUE(fs::exists(scratch / "PROFINET_Catalog.cache"));
    // The second run finds the cache that the first run wrote, so no file has to be decoded.
    const auto again = Run("catalog " + Shell_Quote(folder.string()));
    EXPECT_NE(again.out.find("Decoded: 0\n"), std::string::npos) << again.out;
}

TEST_F(CliCatalog, MissingFolderAndBadArgumentsExitWithTwo)
{
    // Covers a folder that does not exist, a thread count of zero, --threads without its number,
    // and no folder at all; each must give status 2 and a message on standard error.
    const std::string cases[] = {
        "catalog " + Shell_Quote((scratch / "none").string()),
        "catalog " + Shell_Quote(folder.string()) + " --threads 0",
        "catalog " + Shell_Quote(folder.string()) + " --threads",
        "catalog",
    };
    for (const auto& args : cases) {
        const auto r = Run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_FALSE(r.err.empty()) << args;
    }
}

}  // namespace
}  // namespace cfq
