// Text fields of the banks: one byte per UTF-16 code unit of the text, and
// those bytes read back as text.
#include "core/image/text_field.h"

#include <gtest/gtest.h>

#include <string>

namespace cfq {
namespace {

TEST(TextField, OneLowByteForEachUtf16CodeUnit)
{
    const std::pair<std::string, std::string> cases[] = {
        {"plc-1", "plc-1"},
        {"r\xC3\xA9s", "r\xE9s"},  // U+00E9
        {"\xE2\x82\xAC", "\xAC"},  // U+20AC: its low byte
        {"\xC5\x81"
         "d",
         "\x41"
         "d"},                                             // U+0141
        {"\xF0\x9F\x98\x80", std::string("\x3D\x00", 2)},  // U+1F600: D83D DE00
        {"a\xE9"
         "b",
         "a\xE9"
         "b"},  // a byte outside any sequence stands for itself
        {"", ""},
    };
    for (const auto& [utf8, field] : cases) {
        SCOPED_TRACE(utf8);
        EXPECT_EQ(Text_Field_Bytes(utf8), field);
    }
}

TEST(TextField, EveryByteReadsBackAsTheCharacterOfItsNumber)
{
    EXPECT_EQ(Text_Field_Utf8("plc"), "plc");
    EXPECT_EQ(Text_Field_Utf8("r\xE9s"), "r\xC3\xA9s");
    EXPECT_EQ(Text_Field_Utf8("\x80\xFF"), "\xC2\x80\xC3\xBF");
    for (int b = 1; b < 256; ++b) {
        const std::string field(1, static_cast<char>(b));
        EXPECT_EQ(Text_Field_Bytes(Text_Field_Utf8(field)), field) << b;
    }
}

}  // namespace
}  // namespace cfq
