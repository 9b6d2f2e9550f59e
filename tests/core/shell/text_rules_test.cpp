/*
 * Tests the rules that turn text into numbers and addresses: Parse_Int_Text for signed decimal and
 * several hex forms, and the wrappers that return a default. It also covers the lenient
 * Split_IP_Text and IP_Text_To_Bytes, which apply that rule to each part, the word test
 * Is_True_Text, and the two strict dotted-quad forms that accept decimal groups only.
 */
#include "core/shell/text_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace cfq {
namespace {

struct Int_Case {
    const char* text;
    std::optional<std::int32_t> value;
};

TEST(Integer_Text_Rule, Reads_Decimal_And_Hex_Forms_And_Refuses_The_Rest)
{
    // Leading blanks and a sign are accepted; trailing blanks, tabs and other characters are not.
    // Hex takes $, x, X, 0x or 0X, with any sign before the prefix.
    const Int_Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"  42", 42},
        {"+7", 7},
        {"-7", -7},
        {"$7FF", 0x7FF},
        {"x7ff", 0x7FF},
        {"X10", 16},
        {"0x800", 0x800},
        {"0X1fffffff", 0x1FFFFFFF},
        {"-$10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"$FFFFFFFF", -1},  // hexadecimal takes all 32 bits as the pattern
        {"", std::nullopt},
        {" ", std::nullopt},
        {"42 ", std::nullopt},
        {"4 2", std::nullopt},
        {"\t42", std::nullopt},
        {"0x", std::nullopt},
        {"$", std::nullopt},
        {"-", std::nullopt},
        {"12a", std::nullopt},
        {"2147483648", std::nullopt},
        {"$100000000", std::nullopt},
        {"None", std::nullopt},
        {"1.5", std::nullopt},
        {"0b101", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Parse_Int_Text(c.text), c.value);
    }
    // On text that fails the rule, the given default comes back unchanged.
    EXPECT_EQ(Str_To_Int_Def("abc", -1), -1);
    EXPECT_EQ(Str_To_Int_Def("abc", 1000), 1000);
    // The 64-bit form holds a hex value too wide for 32 bits, while 9223372036854775808 is one
    // past the largest int64, so the default 5 is returned.
    EXPECT_EQ(Str_To_Int64_Def("$1FFFFFFFF", 0), 0x1FFFFFFFFLL);
    EXPECT_EQ(Str_To_Int64_Def("9223372036854775808", 5), 5);
}

TEST(Split_IP_Text, Checks_And_Splits_Dotted_Addresses)
{
    auto r = Split_IP_Text("  192.168.0.5  ");
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(r.parts, (std::array<std::string, 4>{"192", "168", "0", "5"}));

    // Blanks around the whole text and around each part are dropped.
    r = Split_IP_Text("192 . 168 .0. 5");
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(r.parts, (std::array<std::string, 4>{"192", "168", "0", "5"}));

    EXPECT_FALSE(Split_IP_Text("192.168.0").valid);
    // Splitting stops after three dots, so the fourth part keeps the rest and fails the check.
    r = Split_IP_Text("192.168.0.5.7");
    EXPECT_FALSE(r.valid);
    EXPECT_EQ(r.parts[3], "5.7");
    EXPECT_FALSE(Split_IP_Text("192.168.0.256").valid);
    EXPECT_FALSE(Split_IP_Text("192.168.-1.2").valid);
    EXPECT_FALSE(Split_IP_Text("").valid);
    // $C0 reads as 192 under the hex form.
    EXPECT_TRUE(Split_IP_Text("$C0.168.0.1").valid);  // parts follow the integer rule
}

TEST(IP_Text_To_Bytes, Converts_Each_Part_And_Flags_Errors)
{
    auto r = IP_Text_To_Bytes("10.0.0.1");
    EXPECT_FALSE(r.error);
    EXPECT_EQ(r.bytes, (std::array<std::uint8_t, 4>{10, 0, 0, 1}));

    EXPECT_TRUE(IP_Text_To_Bytes("10.0.1").error);

    r = IP_Text_To_Bytes("300.1.1.1");
    EXPECT_TRUE(r.error);
    // A part that fails gives byte 0 while the others are still converted: 300 is out of range,
    // and the rest are 1.
    EXPECT_EQ(r.bytes, (std::array<std::uint8_t, 4>{0, 1, 1, 1}));

    r = IP_Text_To_Bytes("", {9, 9, 9, 9});
    EXPECT_TRUE(r.error);
    // When the text does not split into four parts, the bytes stay at the start value passed in.
    EXPECT_EQ(r.bytes, (std::array<std::uint8_t, 4>{9, 9, 9, 9}));

    // Parts are not trimmed: the integer rule allows leading blanks only.
    r = IP_Text_To_Bytes(" 1. 2.3.4");
    EXPECT_FALSE(r.error);
    EXPECT_EQ(r.bytes, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
    r = IP_Text_To_Bytes("1.2.3.4 ");
    EXPECT_TRUE(r.error);
    // The trailing blank makes the last part fail, so only that byte is 0.
    EXPECT_EQ(r.bytes, (std::array<std::uint8_t, 4>{1, 2, 3, 0}));
}

TEST(Is_True_Text, Only_The_Word_True)
{
    EXPECT_TRUE(Is_True_Text("true"));
    // Case and blanks, tabs included, around the word are ignored.
    EXPECT_TRUE(Is_True_Text("  TrUe \t"));
    EXPECT_FALSE(Is_True_Text("1"));
    EXPECT_FALSE(Is_True_Text("yes"));
    EXPECT_FALSE(Is_True_Text("truex"));
    EXPECT_FALSE(Is_True_Text(""));
}

TEST(Strict_IPv4, Accepts_Only_Four_Decimal_Groups)
{
    EXPECT_TRUE(Is_Strict_IPv4_Text("127.0.0.1"));
    EXPECT_TRUE(Is_Strict_IPv4_Text("255.255.255.255"));
    for (const char* bad : {"127.0.0", "127.0.0.1.", "127.0.0.256", " 127.0.0.1", "127.0.0.1 -c 9", "-1.0.0.1",
                            "1..2.3", "0x7f.0.0.1", "", "1234.0.0.1"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Is_Strict_IPv4_Text(bad));
    }
}

TEST(Device_IPv4, Blanks_Only_Around_The_Whole_Text)
{
    using Bytes = std::array<std::uint8_t, 4>;
    EXPECT_EQ(Parse_IPv4_Text("192.168.1.5"), (Bytes{192, 168, 1, 5}));
    EXPECT_EQ(Parse_IPv4_Text(" \t10.0.0.1  "), (Bytes{10, 0, 0, 1}));
    EXPECT_EQ(Parse_IPv4_Text("0.0.0.0"), (Bytes{0, 0, 0, 0}));
    // Leading zeros are allowed up to three digits per part; 0004 in the list below is refused.
    EXPECT_EQ(Parse_IPv4_Text("010.001.0.255"), (Bytes{10, 1, 0, 255}));
    // Blanks inside, parts outside 0..255, other number forms, too few or too many parts.
    for (const char* bad : {"192.168.1 .5", "192. 168.1.5", "192.168.0.300", "192.168.0", "192.168.0.5.7", "", "   ",
                            "$C0.168.0.1", "0x7f.0.0.1", "+1.2.3.4", "1.2.3.-4", "1.2.3.4x", "1.2.3.0004"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Parse_IPv4_Text(bad).has_value());
    }
}

}  // namespace
}  // namespace cfq
