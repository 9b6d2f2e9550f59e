// UTF-8 checks and writing, UTF-16/UTF-32 and the single-byte code pages,
// each against bytes written out from the published encodings.
#include "core/shell/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

#if !defined(_WIN32)
#include <iconv.h>
#endif

namespace cfq {
namespace {

using namespace std::string_literals;

// One table row: the bytes, the length Utf8_Sequence must report for the sequence at offset 0, and
// the code point it must decode.
struct Utf8_Case {
    const char* what;
    std::string bytes;
    std::size_t length;  // of the sequence at 0; 0 when it is not well-formed
    char32_t cp;
};

TEST(Text_Encoding, Utf8_Sequences_And_What_Is_Not_One)
{
    // Boundary code points for each length, then lead bytes that are out of range or give an
    // overlong or surrogate form, then sequences cut off or broken by a byte that is not a
    // continuation. The NUL case uses a std::string literal, so the string holds one zero byte
    // instead of being empty.
    const Utf8_Case cases[] = {
        {"ASCII", "A", 1, 0x41},
        {"NUL", "\0"s, 1, 0},
        {"last one-byte", "\x7F", 1, 0x7F},
        {"first two-byte", "\xC2\x80", 2, 0x80},
        {"last two-byte", "\xDF\xBF", 2, 0x7FF},
        {"first three-byte", "\xE0\xA0\x80", 3, 0x800},
        {"euro sign", "\xE2\x82\xAC", 3, 0x20AC},
        {"last before surrogates", "\xED\x9F\xBF", 3, 0xD7FF},
        {"first after surrogates", "\xEE\x80\x80", 3, 0xE000},
        {"last three-byte", "\xEF\xBF\xBF", 3, 0xFFFF},
        {"first four-byte", "\xF0\x90\x80\x80", 4, 0x10000},
        {"last code point", "\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
        {"stray continuation byte", "\x80", 0, 0},
        {"overlong two-byte", "\xC0\xAF", 0, 0},
        {"overlong C1", "\xC1\xBF", 0, 0},
        {"overlong three-byte", "\xE0\x9F\xBF", 0, 0},
        {"encoded surrogate", "\xED\xA0\x80", 0, 0},
        {"overlong four-byte", "\xF0\x8F\xBF\xBF", 0, 0},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
        {"F5 lead byte", "\xF5\x80\x80\x80", 0, 0},
        {"FF byte", "\xFF", 0, 0},
        {"cut short at the end", "\xE2\x82", 0, 0},
        {"second byte not a continuation", "\xC3(", 0, 0},
        {"third byte not a continuation", "\xE2\x82(", 0, 0},
        {"Latin-1 e acute before a letter", "\xE9t", 0, 0},
    };
    // Each well-formed case is also written back with Append_Utf8 and must give the same bytes,
    // and the whole text counts as valid only when that one sequence is all of it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        char32_t cp = 0;
        EXPECT_EQ(Utf8_Sequence(c.bytes, 0, cp), c.length);
        if (c.length) {
            EXPECT_EQ(cp, c.cp);
            std::string written;
            Append_Utf8(written, c.cp);
            EXPECT_EQ(written, c.bytes.substr(0, c.length));
        }
        EXPECT_EQ(Is_Valid_Utf8(c.bytes), c.length == c.bytes.size());
    }
}

TEST(Text_Encoding, First_Invalid_Byte_Is_Found_At_Every_Position_Of_A_Long_Text)
{
    // Long ASCII runs are skipped eight bytes at a time; a bad byte must be
    // found wherever it lies in such a run, and a good sequence must not stop it.
    for (std::size_t at = 0; at < 40; ++at) {
        // A fresh 40-byte ASCII text each round, with a valid two-byte sequence at 10 and 11 that
        // the scan must pass over.
        std::string s(40, 'a');
        s.replace(10, 2, "\xC3\xA9");  // a well-formed sequence first
        // Positions 10 and 11 hold that sequence, so they are skipped rather than overwritten.
        if (at == 10 || at == 11) continue;
        // 0xE9 followed by an ASCII letter is not a valid sequence, so the first invalid byte is
        // exactly at.
        s[at] = '\xE9';
        SCOPED_TRACE(at);
        EXPECT_EQ(First_Invalid_Utf8(s), at);
        EXPECT_FALSE(Is_Valid_Utf8(s));
    }
    // With no bad byte the result is the text's length, here 40 plus 2.
    EXPECT_EQ(First_Invalid_Utf8(std::string(40, 'a') + "\xC3\xA9"), 42u);
    // The second argument starts the scan at offset 2; the two-byte sequence at 2 passes and the
    // lone continuation byte at 4 is reported.
    EXPECT_EQ(First_Invalid_Utf8("ab\xC3\xA9\x80", 2), 4u);
}

TEST(Text_Encoding, Repair_Puts_One_Replacement_Character_Per_Bad_Byte)
{
    EXPECT_EQ(Repair_Utf8("caf\xC3\xA9"), "caf\xC3\xA9");
    // The literal is split so the hex escape does not take the b as one more hex digit; the
    // cut-off lead byte gives one replacement and the b stays.
    EXPECT_EQ(Repair_Utf8("a\xC3"
                          "b"),
              "a\xEF\xBF\xBD"
              "b");
    // Each byte of a rejected sequence becomes its own U+FFFD: an encoded surrogate gives three,
    // and a three-byte sequence cut after two bytes gives two.
    EXPECT_EQ(Repair_Utf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(Repair_Utf8("\xE2\x82"), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(Repair_Utf8(""), "");
}

TEST(Text_Encoding, Utf16_And_Utf32_To_Utf8)
{
    // "A", the euro sign, and U+1F600 (a surrogate pair in UTF-16).
    const std::string expected = "A\xE2\x82\xAC\xF0\x9F\x98\x80";
    // The second argument picks big-endian order; with false the low byte of each unit comes
    // first, so U+20AC is written AC 20.
    EXPECT_EQ(Utf16_To_Utf8("A\0\xAC\x20\x3D\xD8\x00\xDE"s, false), expected);
    EXPECT_EQ(Utf16_To_Utf8("\0A\x20\xAC\xD8\x3D\xDE\x00"s, true), expected);
    // UTF-32 units are four bytes, in the same two orders.
    EXPECT_EQ(Utf32_To_Utf8("A\0\0\0\xAC\x20\0\0\x00\xF6\x01\x00"s, false), expected);
    EXPECT_EQ(Utf32_To_Utf8("\0\0\0A\0\0\x20\xAC\x00\x01\xF6\x00"s, true), expected);

    const std::string fffd = "\xEF\xBF\xBD";
    // Each lone or unpaired surrogate becomes one U+FFFD, and the unit after it is still read.
    EXPECT_EQ(Utf16_To_Utf8("\x00\xDC"
                            "B\0"s,
                            false),
              fffd + "B");  // lone low surrogate
    EXPECT_EQ(Utf16_To_Utf8("\x3D\xD8"
                            "B\0"s,
                            false),
              fffd + "B");                                 // high surrogate without a low one
    EXPECT_EQ(Utf16_To_Utf8("\x3D\xD8"s, false), fffd);    // high surrogate at the end
    EXPECT_EQ(Utf16_To_Utf8("B\0C"s, false), "B" + fffd);  // odd last byte
    EXPECT_EQ(Utf32_To_Utf8("\x00\xD8\0\0"
                            "B\0\0\0"s,
                            false),
              fffd + "B");                                       // surrogate
    EXPECT_EQ(Utf32_To_Utf8("\x00\x00\x11\x00"s, false), fffd);  // beyond U+10FFFF
    EXPECT_EQ(Utf32_To_Utf8("B\0\0\0C\0"s, false), "B" + fffd);  // incomplete last unit
}

TEST(Text_Encoding, Code_Page_Names_In_Their_Usual_Spellings)
{
    // Names match regardless of case and surrounding blanks, with or without the hyphen or
    // underscore, and several pages have alias names.
    const std::pair<const char*, TCode_Page> names[] = {
        {"ISO-8859-1", TCode_Page::ISO_8859_1},
        {"iso-8859-1", TCode_Page::ISO_8859_1},
        {"ISO8859-1", TCode_Page::ISO_8859_1},
        {"ISO_8859-1", TCode_Page::ISO_8859_1},
        {"ISO_8859-1:1987", TCode_Page::ISO_8859_1},
        {"iso88591", TCode_Page::ISO_8859_1},
        {"Latin1", TCode_Page::ISO_8859_1},
        {"latin-1", TCode_Page::ISO_8859_1},
        {"l1", TCode_Page::ISO_8859_1},
        {"CP819", TCode_Page::ISO_8859_1},
        {"ISO-8859-2", TCode_Page::ISO_8859_2},
        {"latin2", TCode_Page::ISO_8859_2},
        {"ISO-8859-3", TCode_Page::ISO_8859_3},
        {"ISO-8859-4", TCode_Page::ISO_8859_4},
        {"ISO-8859-9", TCode_Page::ISO_8859_9},
        {"latin5", TCode_Page::ISO_8859_9},
        {"ISO-8859-10", TCode_Page::ISO_8859_10},
        {"ISO-8859-13", TCode_Page::ISO_8859_13},
        {"ISO-8859-14", TCode_Page::ISO_8859_14},
        {"ISO-8859-15", TCode_Page::ISO_8859_15},
        {"ISO8859-15", TCode_Page::ISO_8859_15},
        {"ISO_8859-15", TCode_Page::ISO_8859_15},
        {"latin9", TCode_Page::ISO_8859_15},
        {"Latin-9", TCode_Page::ISO_8859_15},
        {"ISO-8859-16", TCode_Page::ISO_8859_16},
        {"windows-1250", TCode_Page::Windows_1250},
        {"Windows-1250", TCode_Page::Windows_1250},
        {"cp1250", TCode_Page::Windows_1250},
        {"x-cp1250", TCode_Page::Windows_1250},
        {"windows-1252", TCode_Page::Windows_1252},
        {"WINDOWS-1252", TCode_Page::Windows_1252},
        {"cp1252", TCode_Page::Windows_1252},
        {"CP-1252", TCode_Page::Windows_1252},
        {" windows-1252 ", TCode_Page::Windows_1252},
    };
    for (const auto& [name, page] : names) {
        SCOPED_TRACE(name);
        const auto found = Code_Page_Named(name);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(*found, page);
    }
    // Multi-byte and ASCII encodings, pages that are not supported, and names that only start like
    // a known one all give no value.
    for (const char* other : {"", "UTF-8", "utf8", "US-ASCII", "ascii", "UTF-16", "windows-1251", "ISO-8859-5",
                              "ISO-8859-11", "ISO-8859-150", "latin", "Shift_JIS"}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(Code_Page_Named(other).has_value());
    }
}

// One byte of one code page and the code point it must read as.
struct Code_Page_Case {
    TCode_Page page;
    unsigned char byte;
    char32_t cp;
};

// Characters that tell the code pages apart, from their published tables.
TEST(Text_Encoding, Each_Code_Page_Reads_Its_Own_Letters)
{
    const Code_Page_Case cases[] = {
        {TCode_Page::ISO_8859_1, 0xE9, 0x00E9},    // e acute
        {TCode_Page::ISO_8859_1, 0xA4, 0x00A4},    // currency sign
        {TCode_Page::ISO_8859_1, 0x80, 0x0080},    // C1 control
        {TCode_Page::ISO_8859_2, 0xA3, 0x0141},    // L stroke
        {TCode_Page::ISO_8859_2, 0xB1, 0x0105},    // a ogonek
        {TCode_Page::ISO_8859_3, 0xA1, 0x0126},    // H stroke
        {TCode_Page::ISO_8859_3, 0xA5, 0x00A5},    // undefined: its own value
        {TCode_Page::ISO_8859_4, 0xA2, 0x0138},    // kra
        {TCode_Page::ISO_8859_9, 0xDD, 0x0130},    // I with dot above
        {TCode_Page::ISO_8859_9, 0xF0, 0x011F},    // g breve
        {TCode_Page::ISO_8859_10, 0xA1, 0x0104},   // A ogonek
        {TCode_Page::ISO_8859_13, 0xFF, 0x2019},   // right single quotation mark
        {TCode_Page::ISO_8859_14, 0xA1, 0x1E02},   // B with dot above
        {TCode_Page::ISO_8859_15, 0xA4, 0x20AC},   // euro sign
        {TCode_Page::ISO_8859_15, 0xA6, 0x0160},   // S caron
        {TCode_Page::ISO_8859_15, 0xBC, 0x0152},   // OE
        {TCode_Page::ISO_8859_15, 0xBE, 0x0178},   // Y diaeresis
        {TCode_Page::ISO_8859_15, 0xE9, 0x00E9},   // e acute, as in Latin-1
        {TCode_Page::ISO_8859_16, 0xA4, 0x20AC},   // euro sign
        {TCode_Page::ISO_8859_16, 0xAA, 0x0218},   // S comma below
        {TCode_Page::Windows_1250, 0x8A, 0x0160},  // S caron
        {TCode_Page::Windows_1250, 0x9C, 0x015B},  // s acute
        {TCode_Page::Windows_1250, 0xB3, 0x0142},  // l stroke
        {TCode_Page::Windows_1250, 0x81, 0x0081},  // undefined: its own value
        {TCode_Page::Windows_1252, 0x80, 0x20AC},  // euro sign
        {TCode_Page::Windows_1252, 0x9F, 0x0178},  // Y diaeresis
        {TCode_Page::Windows_1252, 0x8D, 0x008D},  // undefined: its own value
        {TCode_Page::Windows_1252, 0xFC, 0x00FC},  // u diaeresis
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "code page " << static_cast<int>(c.page) << ", byte 0x" << std::hex
                                        << int{c.byte});
        // Each byte is checked both alone and inside a text, after an ASCII x that must stay
        // unchanged.
        EXPECT_EQ(Code_Point_Of(c.page, c.byte), c.cp);
        std::string expected = "x";
        Append_Utf8(expected, c.cp);
        EXPECT_EQ(Single_Byte_To_Utf8("x"s + static_cast<char>(c.byte), c.page), expected);
    }
    // Bytes below 0x80 read as ASCII in every enum value from 0 through Windows_1252.
    for (int b = 0; b < 0x80; ++b)
        for (int page = 0; page <= static_cast<int>(TCode_Page::Windows_1252); ++page)
            ASSERT_EQ(Code_Point_Of(static_cast<TCode_Page>(page), static_cast<unsigned char>(b)),
                      static_cast<char32_t>(b));
}

#if !defined(_WIN32)
// Every byte of every code page as the C library's converter reads it.
TEST(Text_Encoding, Every_Byte_Of_Every_Code_Page_Agrees_With_The_System_Converter)
{
    // Each page paired with the name the system converter knows it by.
    const std::pair<TCode_Page, const char*> pages[] = {
        {TCode_Page::ISO_8859_1, "ISO-8859-1"},   {TCode_Page::ISO_8859_2, "ISO-8859-2"},
        {TCode_Page::ISO_8859_3, "ISO-8859-3"},   {TCode_Page::ISO_8859_4, "ISO-8859-4"},
        {TCode_Page::ISO_8859_9, "ISO-8859-9"},   {TCode_Page::ISO_8859_10, "ISO-8859-10"},
        {TCode_Page::ISO_8859_13, "ISO-8859-13"}, {TCode_Page::ISO_8859_14, "ISO-8859-14"},
        {TCode_Page::ISO_8859_15, "ISO-8859-15"}, {TCode_Page::ISO_8859_16, "ISO-8859-16"},
        {TCode_Page::Windows_1250, "CP1250"},     {TCode_Page::Windows_1252, "CP1252"},
    };
    for (const auto& [page, name] : pages) {
        SCOPED_TRACE(name);
        iconv_t cd = iconv_open("UTF-8", name);
        // A C library without this converter skips the test rather than failing it.
        if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "the C library has no converter for " << name;
        for (int b = 0x80; b <= 0xFF; ++b) {
            char in[1] = {static_cast<char>(b)};
            char out[8] = {};
            char* in_p = in;
            char* out_p = out;
            std::size_t in_left = 1, out_left = sizeof out;
            // Calling iconv with null input resets the converter's state, so each byte is
            // converted on its own.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // iconv returns (size_t)-1 for a byte it cannot convert; such a byte must then read as
            // its own value, as in the table test above.
            const bool defined = iconv(cd, &in_p, &in_left, &out_p, &out_left) != static_cast<std::size_t>(-1);
            std::string expected;
            if (defined)
                expected.assign(out, sizeof out - out_left);
            else
                Append_Utf8(expected, static_cast<char32_t>(b));  // undefined: its own value
            EXPECT_EQ(Single_Byte_To_Utf8(std::string(1, static_cast<char>(b)), page), expected)
                << "byte 0x" << std::hex << b;
        }
        iconv_close(cd);
    }
}
#endif

TEST(Text_Encoding, Conversion_In_Place_Leaves_Ascii_Alone)
{
    std::string ascii(100, 'a');
    const char* before = ascii.data();
    Single_Byte_To_Utf8_In_Place(ascii, TCode_Page::ISO_8859_15);
    // An all-ASCII text keeps its buffer: the data pointer is unchanged, so nothing was
    // reallocated or copied.
    EXPECT_EQ(ascii.data(), before);
    EXPECT_EQ(ascii, std::string(100, 'a'));

    std::string text =
        "Preis: 5 \xA4, \xBC"
        "uvre";
    // Per the ISO-8859-15 rows above, 0xA4 is the euro sign and 0xBC is OE, which grow to three
    // and two bytes.
    Single_Byte_To_Utf8_In_Place(text, TCode_Page::ISO_8859_15);
    EXPECT_EQ(text, "Preis: 5 \xE2\x82\xAC, \xC5\x92uvre");
}

TEST(Text_Encoding, Utf8_With_Stray_Bytes_Reads_Them_As_Windows_1252)
{
    EXPECT_EQ(Utf8_Or_Windows1252("caf\xC3\xA9"), "caf\xC3\xA9");
    // A valid sequence stays, each stray byte is read as windows-1252.
    EXPECT_EQ(Utf8_Or_Windows1252("caf\xC3\xA9 \xE9t\xE9 \x80"), "caf\xC3\xA9 \xC3\xA9t\xC3\xA9 \xE2\x82\xAC");
    // A lone lead byte with nothing after it is read as a windows-1252 character and becomes two
    // UTF-8 bytes.
    EXPECT_EQ(Utf8_Or_Windows1252("\xC3"), "\xC3\x83");
    // An encoded surrogate is rejected as a whole, so each of its three bytes is read alone, and
    // 0x80 gives the euro sign as in the table above.
    EXPECT_EQ(Utf8_Or_Windows1252("\xED\xA0\x80"), "\xC3\xAD\xC2\xA0\xE2\x82\xAC");
}

}  // namespace
}  // namespace cfq
