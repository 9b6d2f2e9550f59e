/*
 * Tests for offering languages and paging through them, driven by files in a temporary folder.
 * List_Languages turns the plain, readable ".lng" files of a folder into names sorted without
 * regard to case. Language_Choices adds a built-in English to that list. Flag_Picture picks a
 * language's bitmap or a default one. TLanguage_Pages splits a list into pages of visible slots
 * that Next and Previous move between. Connection_Enabling decides which of two controls are
 * enabled from two ticks.
 */
#include "core/options/language_pages.h"
#include "core/options/software_options.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace cfq {
namespace {

using Names = std::vector<std::string>;

TEST(Language_Pages, ListsReadablePlainLngFilesSortedWithoutRegardToCase)
{
    test::Temp_Folder tmp;
    // Only names ending exactly in ".lng" count, so the ".bak", ".txt" and upper-case ".LNG" files
    // are left out; each file gets a line so that only the name decides.
    for (const char* f : {"english.lng", "Deutsch.lng", "Italiano.lng", "ESPANOL.lng", "notes.txt", "Francais.lng.bak",
                          "Polski.LNG.txt"})
        test::Write_Text(tmp / f, "STR11 = x\n");
    // A folder whose name ends in ".lng" is no language file and must not be listed.
    std::filesystem::create_directory(tmp / "Folder.lng");
#if !defined(_WIN32)  // a link needs a right that Windows users seldom have
    // The link points at a listed file but is itself left out, so "Deutsch" appears once.
    std::filesystem::create_symlink(tmp / "Deutsch.lng", tmp / "Link.lng");
#endif
    // The sort ignores case, so "english" falls between "Deutsch" and "ESPANOL" rather than after
    // all upper-case names.
    EXPECT_EQ(List_Languages(tmp.path()), (Names{"Deutsch", "english", "ESPANOL", "Italiano"}));
}

TEST(Language_Pages, UnreadableFileIsLeftOut)
{
    test::Temp_Folder tmp;
    test::Write_Text(tmp / "Hidden.lng", "STR11 = x\n");
    test::Write_Text(tmp / "Open.lng", "STR11 = x\n");
    std::filesystem::permissions(tmp / "Hidden.lng", std::filesystem::perms::none);
#if defined(_WIN32)
    // No access rights here: the file is marked read-only, which passes it over too.
    const bool readable_anyway = false;
#else
    // Which list to expect is decided by trying to read the file, since a user who can read every
    // file still sees it.
    const bool readable_anyway = std::ifstream(tmp / "Hidden.lng").good();  // an administrator reads all
#endif
    EXPECT_EQ(List_Languages(tmp.path()), readable_anyway ? (Names{"Hidden", "Open"}) : (Names{"Open"}));
}

TEST(Language_Pages, MissingFolderListsNothing)
{
    test::Temp_Folder tmp;
    EXPECT_TRUE(List_Languages(tmp / "LANGUAGE").empty());
}

TEST(Language_Pages, TheBuiltInEnglishIsAlwaysOffered)
{
    test::Temp_Folder tmp;
    // With no folder and with an empty folder alike, only the built-in entry is offered.
    EXPECT_EQ(Language_Choices(tmp / "LANGUAGE"), (Names{"English"})) << "no folder";
    EXPECT_EQ(Language_Choices(tmp.path()), (Names{"English"})) << "no files";
    for (const char* f : {"Deutsch.lng", "Italiano.lng", "ab.lng"}) test::Write_Text(tmp / f, "STR11 = x\n");
    // The built-in entry takes its place in the same case-blind order, so "ab" comes first and
    // "English" comes after "Deutsch".
    EXPECT_EQ(Language_Choices(tmp.path()), (Names{"ab", "Deutsch", "English", "Italiano"}));
    test::Write_Text(tmp / "english.lng", "STR11 = x\n");
    // A file named "english" stands in for the built-in entry, with the file's spelling, instead
    // of adding a second English.
    EXPECT_EQ(Language_Choices(tmp.path()), (Names{"ab", "Deutsch", "english", "Italiano"})) << "offered once";
}

TEST(Language_Pages, FlagPictureFallsBackToTheDefaultFlag)
{
    test::Temp_Folder tmp;
    // With neither a language bitmap nor the default one there is no picture at all.
    EXPECT_FALSE(Flag_Picture(tmp.path(), "Deutsch"));
    test::Write_Text(tmp / "DefaultFlag.bmp", "BM");
    EXPECT_EQ(Flag_Picture(tmp.path(), "Deutsch"), tmp / "DefaultFlag.bmp");
    test::Write_Text(tmp / "Deutsch.bmp", "BM");
    // A bitmap named after the language wins over the default flag once both exist.
    EXPECT_EQ(Flag_Picture(tmp.path(), "Deutsch"), tmp / "Deutsch.bmp");
}

// The visible slots of the shown page.
Names Shown(const TLanguage_Pages& pages)
{
    // Empty slots are skipped, so on a partly filled page the result is shorter than kSlots.
    Names out;
    for (int k = 0; k < TLanguage_Pages::kSlots; ++k)
        if (auto name = pages.Slot(k)) out.push_back(*name);
    return out;
}

TEST(Language_Pages, SevenLanguagesMakeTwoPages)
{
    TLanguage_Pages pages;
    pages.Set_Languages({"A", "B", "C", "D", "E", "F", "G"});
    EXPECT_EQ(pages.Page_Count(), 2);
    // Pages are numbered from 1, and a new list shows the first page.
    EXPECT_EQ(pages.Show_Page(), 1);
    EXPECT_EQ(Shown(pages), (Names{"A", "B", "C", "D", "E", "F"}));
    EXPECT_FALSE(pages.Previous_Visible());
    EXPECT_TRUE(pages.Next_Visible());
    EXPECT_FALSE(pages.Previous()) << "no page 0";

    EXPECT_TRUE(pages.Next());
    EXPECT_EQ(pages.Show_Page(), 2);
    EXPECT_EQ(Shown(pages), (Names{"G"}));
    // Page 2 holds only "G" in slot 0, so slot 1 and the rest give no name.
    EXPECT_FALSE(pages.Slot(1)) << "slots without an entry are hidden";
    EXPECT_TRUE(pages.Previous_Visible());
    EXPECT_FALSE(pages.Next_Visible());
    // Next at the last page fails and leaves the shown page where it was, as Previous does at page
    // 1.
    EXPECT_FALSE(pages.Next()) << "no page 3";
    EXPECT_EQ(pages.Show_Page(), 2);

    EXPECT_TRUE(pages.Previous());
    EXPECT_EQ(pages.Show_Page(), 1);
    pages.Next();
    pages.Set_Languages({"A"});
    // Setting a list while page 2 is shown goes back to page 1.
    EXPECT_EQ(pages.Show_Page(), 1) << "a new list starts on page 1";
}

TEST(Language_Pages, PageCountAtTheBorders)
{
    const struct {
        int languages, pages;
    } cases[] = {{0, 0}, {1, 1}, {6, 1}, {7, 2}, {12, 2}, {13, 3}};
    for (const auto& c : cases) {
        TLanguage_Pages pages;
        // The list is n copies of the same name, so repeated names are paged like distinct ones.
        pages.Set_Languages(Names(static_cast<std::size_t>(c.languages), "L"));
        EXPECT_EQ(pages.Page_Count(), c.pages) << c.languages;
        EXPECT_EQ(static_cast<int>(Shown(pages).size()), std::min(c.languages, 6)) << c.languages;
        // The next-page control shows only when more than one page exists.
        EXPECT_EQ(pages.Next_Visible(), c.pages > 1) << c.languages;
    }
}

TEST(Connection_Switches, EnablingRule)
{
    // The update box is enabled exactly when the internet tick is set; the check button needs both
    // ticks.
    const struct {
        bool internet, update, update_enabled, button_enabled;
    } cases[] = {
        {false, false, false, false},
        {false, true, false, false},  // the disabled box keeps its tick
        {true, false, true, false},
        {true, true, true, true},
    };
    for (const auto& c : cases) {
        const auto e = Connection_Enabling(c.internet, c.update);
        EXPECT_EQ(e.update_box_enabled, c.update_enabled) << c.internet << c.update;
        EXPECT_EQ(e.check_button_enabled, c.button_enabled) << c.internet << c.update;
    }
}

}  // namespace
}  // namespace cfq
