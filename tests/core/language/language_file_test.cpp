/*
 * Tests how language files fill a message catalog. The tests cover the rules for entry lines,
 * decoding a file's bytes to UTF-8 from byte order marks or a guess between UTF-8 and
 * Windows-1252, reading whole files, and how Load_Language falls back. Expect_Catalog checks every
 * catalog entry, so a test fails when any entry outside the expected changes differs from its
 * built-in English text. Load_Language changes the language name it is given to the one it
 * actually loaded.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/language/language_file.h"
#include "core/messages/message_catalog.h"
#include "support/temp_folder.h"

namespace cfq {
namespace {

const std::string kP = "\xC2\xB6";  // pilcrow

// Every entry of the catalog equals its built-in English text, except the
// ones listed in `changed`.
void Expect_Catalog(const TMessage_Catalog& catalog, const std::map<int, std::string>& changed)
{
    // ASSERT_EQ stops at the first wrong entry, so one mistake does not print thousands of
    // failures.
    for (int n = 0; n < TMessage_Catalog::kSize; ++n) {
        const auto it = changed.find(n);
        const std::string expected = it != changed.end() ? it->second : Builtin_English_Text(n);
        ASSERT_EQ(catalog.Message(n), expected) << "message " << n;
    }
}

struct Reader_Case {
    const char* name;
    std::string file_text;
    std::map<int, std::string> changed;
};

TEST(Language_File_Reader, Applies_Entry_Lines_By_The_File_Rules)
{
    // Each case starts from a fresh catalog. Indexes run from 0 to 3499; anything else, a
    // lower-case prefix, a missing blank before = or an empty text leaves the built-in text in
    // place.
    const Reader_Case cases[] = {
        {"pilcrows keep the blank before the closing one",
         "STR11 = " + kP + "Configurazione aperta : " + kP + "\r\n",
         {{11, "Configurazione aperta : "}}},
        {"comment cut and trimmed", "STR12 = Info   /#/ translator note", {{12, "Info"}}},
        {"only the first = separates", "STR13 = a=b = c", {{13, "a=b = c"}}},
        {"index 3500 ignored", "STR3500 = x", {}},
        {"negative index ignored", "STR-1 = x", {}},
        {"index that is no number ignored", "STRab = x", {}},
        {"lower-case prefix ignored", "str12 = x\nStr12 = y", {}},
        {"leading blanks and tabs before STR", "   \t STR12 = x", {{12, "x"}}},
        {"blanks around the index", "STR   12    = x", {{12, "x"}}},
        {"nothing after =", "STR12 =\nSTR13 =    \t", {}},
        {"two pilcrows give the empty text", "STR12 = " + kP + kP, {{12, ""}}},
        {"later line wins", "STR12 = first\nSTR12 = second", {{12, "second"}}},
        {"text without pilcrows keeps inner blanks", "STR12 =   a  b   ", {{12, "a  b"}}},
        {"text after the closing pilcrow dropped", "STR12 = " + kP + " a " + kP + " tail", {{12, " a "}}},
        {"opening pilcrow without a closing one", "STR12 = " + kP + " a ", {{12, " a"}}},
        {"pilcrow inside the text ends it", "STR12 = ab " + kP + "cd", {{12, "ab "}}},
        {"comment only leaves the entry unchanged", "STR12 = /#/ note", {}},
        {"no blank before = is not an entry", "STR12=x", {}},
        {"no = at all", "STR12 x", {}},
        {"first and last index", "STR0 = first\nSTR3499 = last", {{0, "first"}, {3499, "last"}}},
        {"CR, LF and CR LF end lines",
         "STR1 = a\rSTR2 = b\r\nSTR3 = c\nSTR4 = d\n\r\n",
         {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}}},
        {"titles and comments skipped", "[English]\n; note\n\nSTR5 = e", {{5, "e"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMessage_Catalog catalog;
        Apply_Language_Text(catalog, c.file_text);
        Expect_Catalog(catalog, c.changed);
    }
}

// The comment cut runs before the pilcrow rule: a "/#/" inside pilcrows
// still starts a comment.
TEST(Language_File_Reader, Comment_Cut_Comes_Before_Pilcrows)
{
    TMessage_Catalog catalog;
    Apply_Language_Text(catalog, "STR12 = " + kP + " a /#/ b " + kP);
    // The cut leaves a pilcrow followed by " a " with no closing pilcrow. As in that case, the
    // trailing blank goes, giving " a".
    EXPECT_EQ(catalog.Message(12), " a");
}

struct Decode_Case {
    const char* name;
    std::string bytes;
    std::string utf8;
};

TEST(Language_File_Decoding, Byte_Order_Marks_And_Code_Pages)
{
    using namespace std::string_literals;
    // A byte order mark picks UTF-8 or UTF-16 and is dropped; broken sequences then become U+FFFD.
    // Without a mark, text that is valid UTF-8 stays as it is; otherwise the whole text is read as
    // Windows-1252, so one bad sequence changes the meaning of every byte.
    const Decode_Case cases[] = {
        {"UTF-8 with BOM",
         "\xEF\xBB\xBF"
         "STR1 = caf\xC3\xA9",
         "STR1 = caf\xC3\xA9"},
        {"UTF-8 BOM with a broken sequence",
         "\xEF\xBB\xBF"
         "a\xC3"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"UTF-16 LE",
         "\xFF\xFE"
         "A\0\xAC\x20\x3D\xD8\x00\xDE"s,
         "A\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"UTF-16 BE",
         "\xFE\xFF"
         "\0A\x20\xAC\xD8\x3D\xDE\x00"s,
         "A\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"UTF-16 LE lone surrogate and odd byte",
         "\xFF\xFE"
         "\x00\xDC"
         "B\0"
         "C"s,
         "\xEF\xBF\xBD"
         "B"
         "\xEF\xBF\xBD"},
        {"valid UTF-8 without BOM", "STR1 = caf\xC3\xA9 \xE2\x82\xAC", "STR1 = caf\xC3\xA9 \xE2\x82\xAC"},
        {"Windows-1252 euro", "\x80", "\xE2\x82\xAC"},
        {"Windows-1252 quotes and accents",
         "\x93"
         "caf\xE9\x94",
         "\xE2\x80\x9C"
         "caf\xC3\xA9\xE2\x80\x9D"},
        {"overlong UTF-8 read as Windows-1252", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
        {"truncated UTF-8 read as Windows-1252", "ab\xC3", "ab\xC3\x83"},
        {"encoded surrogate read as Windows-1252", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        {"plain ASCII", "STR1 = x", "STR1 = x"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decode_Language_Bytes(c.bytes), c.utf8);
    }
}

TEST(Language_File_Decoding, Windows_1252_Upper_Control_Range)
{
    std::string bytes;
    // The 32 bytes 0x80 to 0x9F are the range where Windows-1252 and Latin-1 differ.
    for (int b = 0x80; b <= 0x9F; ++b) bytes += static_cast<char>(b);
    // The 27 characters of the code page, and the five codes it leaves
    // undefined (81, 8D, 8F, 90, 9D) as the C1 controls of the same value.
    const std::string expected =
        "€\u0081‚ƒ„…†‡"
        "ˆ‰Š‹Œ\u008DŽ\u008F"
        "\u0090‘’“”•–—"
        "˜™š›œ\u009DžŸ";
    EXPECT_EQ(Decode_Language_Bytes(bytes), expected);
}

TEST(Language_File_Decoding, Files_In_Each_Encoding_Set_The_Same_Entry)
{
    using namespace std::string_literals;
    // Temp_Folder is a folder for this test's files.
    test::Temp_Folder folder;
    // STR7 = "Schlie€en" in several encodings (the euro sign stands for a
    // character outside ASCII).
    const std::map<std::string, std::string> files = {
        {"utf8_bom.lng",
         "\xEF\xBB\xBF"
         "STR7 = Schlie\xE2\x82\xAC"
         "en\r\n"},
        {"utf8.lng",
         "STR7 = Schlie\xE2\x82\xAC"
         "en\n"},
        {"cp1252.lng",
         "STR7 = Schlie\x80"
         "en\r\n"},
        {"utf16le.lng",
         "\xFF\xFE"
         "S\0T\0R\0"
         "7\0 \0=\0 \0S\0c\0h\0l\0i\0e\0\xAC\x20"
         "e\0n\0\r\0\n\0"s},
        {"utf16be.lng",
         "\xFE\xFF"
         "\0S\0T\0R\0"
         "7\0 \0=\0 \0S\0c\0h\0l\0i\0e\x20\xAC\0"
         "e\0n\0\r\0\n"s},
    };
    // Every file, whatever its encoding or line ending, must give entry 7 the same UTF-8 text and
    // change nothing else.
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        test::Write_Text(folder / name, bytes);
        TMessage_Catalog catalog;
        Read_Language_File(catalog, folder / name);
        Expect_Catalog(catalog, {{7,
                                  "Schlie\xE2\x82\xAC"
                                  "en"}});
    }
}

TEST(Language_File_Reader, Missing_File_Changes_Nothing)
{
    test::Temp_Folder folder;
    TMessage_Catalog catalog;
    catalog.Set_Message(12, "kept");
    // A file that does not exist is no error, and the catalog keeps its earlier text.
    Read_Language_File(catalog, folder / "absent.lng");
    Expect_Catalog(catalog, {{12, "kept"}});
}

class Load_Language_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Italiano.lng sets entries 12 and 13, and English.lng sets only entry 12, so the tests
        // can tell which file was applied.
        test::Write_Text(folder / "Italiano.lng", "STR12 = Informazioni\nSTR13 = Opzioni\n");
        test::Write_Text(folder / "English.lng", "STR12 = Info\n");
    }

    test::Temp_Folder folder;
    TMessage_Catalog catalog;
};

TEST_F(Load_Language_Test, Applies_The_Named_Language_Over_Fresh_English)
{
    // Texts of a language used before do not survive the switch.
    catalog.Set_Message(14, "Chiudi");
    std::string name = "Italiano";
    // The catalog is reset to built-in English before the file is applied, so entry 14 reverts.
    Load_Language(catalog, folder.path(), name);
    EXPECT_EQ(name, "Italiano");
    Expect_Catalog(catalog, {{12, "Informazioni"}, {13, "Opzioni"}});
}

TEST_F(Load_Language_Test, Missing_Language_Falls_Back_To_English_File)
{
    std::string name = "Deutsch";
    // With no Deutsch.lng, English.lng is applied and the name is set to English.
    Load_Language(catalog, folder.path(), name);
    EXPECT_EQ(name, "English");
    Expect_Catalog(catalog, {{12, "Info"}});
}

TEST_F(Load_Language_Test, Missing_Language_Without_English_File_Gives_Builtin_Texts)
{
    std::filesystem::remove(folder / "English.lng");
    catalog.Set_Message(12, "stale");
    std::string name = "Deutsch";
    // With no English file either, only the built-in texts remain; the name still becomes English.
    Load_Language(catalog, folder.path(), name);
    EXPECT_EQ(name, "English");
    Expect_Catalog(catalog, {});
}

TEST_F(Load_Language_Test, Name_Reaching_Outside_The_Folder_Is_Not_Followed)
{
    const auto language_folder = folder / "LANGUAGE";
    std::filesystem::create_directory(language_folder);
    test::Write_Text(language_folder / "English.lng", "STR12 = Info\n");
    // folder/Italiano.lng lies next to the language folder, not inside it.
    for (std::string name : {"../Italiano", "..\\Italiano", "", ".."}) {
        SCOPED_TRACE(name);
        Load_Language(catalog, language_folder, name);
        EXPECT_EQ(name, "English");
        Expect_Catalog(catalog, {{12, "Info"}});
    }
}

}  // namespace
}  // namespace cfq
