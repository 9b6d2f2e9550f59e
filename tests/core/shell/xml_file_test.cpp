// What the program's XML files may hold: no character that XML 1.0 refuses,
// whatever a text brought in.
#include "core/shell/xml_file.h"

#include <gtest/gtest.h>

#include <string>

namespace cfq {
namespace {

// Serialising must drop control characters from attributes and text instead of writing them as
// character references, keep tab, line feed and carriage return, and leave a typed "&#01;" as
// literal text that reads back unchanged.
TEST(Xml_File, Serialised_Files_Hold_No_Reference_To_A_Disallowed_Character)
{
    using namespace std::string_literals;
    pugi::xml_document doc;
    auto root = doc.append_child("Root");
    // The literals are split so that the hex escapes end at 01 and 1F; written as one literal,
    // "\x01b" would also swallow the following letter as a hex digit.
    root.append_attribute("Mnemonic") =
        "a\x01"
        "b\x1F"
        "c";
    root.append_attribute("Kept") = "tab\tline\ncr\r";
    root.append_attribute("Typed") = "&#01; as typed";
    root.append_child(pugi::node_pcdata).set_value("x\x02y");
    const std::string xml = Xml_To_String(doc);
    // 0x1F would be written as the reference "&#31;", so both reference forms and the raw 0x02
    // byte are checked for.
    EXPECT_EQ(xml.find("&#01;"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("&#31;"), std::string::npos) << xml;
    EXPECT_EQ(xml.find('\x02'), std::string::npos) << xml;

    pugi::xml_document back;
    ASSERT_TRUE(back.load_string(xml.c_str()));
    const auto r = back.child("Root");
    EXPECT_STREQ(r.attribute("Mnemonic").value(), "abc");
    EXPECT_STREQ(r.attribute("Kept").value(), "tab\tline\ncr\r");
    EXPECT_STREQ(r.attribute("Typed").value(), "&#01; as typed");
    EXPECT_STREQ(r.text().get(), "xy");
}

TEST(Xml_File, Disallowed_Characters_Are_The_Controls_But_Tab_And_Line_Ends)
{
    using namespace std::string_literals;
    EXPECT_FALSE(Xml_Disallowed_Character("plain \t\r\n M\xC3\xBCller \x7F"));
    // The std::string literal keeps the NUL after "ab", where a C string would end.
    EXPECT_EQ(Xml_Disallowed_Character("ab\0c"s), 0);
    EXPECT_EQ(Xml_Disallowed_Character("a\x1B[0m"), 0x1B);
    // Codes are shown as "U+" and four upper-case hex digits.
    EXPECT_EQ(Character_Code_Text(0x1B), "U+001B");
}

}  // namespace
}  // namespace cfq
