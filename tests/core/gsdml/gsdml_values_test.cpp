// The value model: each type's bytes, written out from its layout (big-endian
// two's complement or unsigned, IEEE 754, one byte per character), and the
// problem of each value that does not fit.
#include "core/gsdml/gsdml_values.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace cfq::gsdml {
namespace {

using Bytes = std::vector<std::uint8_t>;
using F = TValue_Fault;

// One row of the table below: the type name and value text given to Encode_Value, the bytes it
// must return, and the fault it must report, where an empty optional means no problem at all.
struct Value_Case {
    const char* type;
    const char* text;
    Bytes bytes;
    std::optional<TValue_Fault> fault;
    // Allowed-values text; empty means no list, and the rows show that a list with no numbers,
    // such as "any", allows every value.
    const char* allowed = "";
    // Width in bits for BitArea; the rows expect 0 to mean one bit, and a Bit to stay one bit
    // whatever this says.
    std::int64_t bit_length = 0;
    // Largest number of characters for string types; 0 leaves the length unchecked.
    std::int64_t length = 0;
};

// Eight 0xFF bytes: the pattern expected for Unsigned64's largest value, for a sixteen-digit
// hexadecimal Integer64, and as the kept low bytes of "-1" given to Unsigned64.
const Bytes kAll_Ones = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

TEST(Encode_Value, EachTypeGivesItsBytesOrItsProblem)
{
    // Out-of-range rows still expect bytes: the value's low bytes in two's complement. Unsigned8
    // "300" is 0x12C, so 0x2C is kept; Integer8 "-129" is ...FF7F, so 0x7F; Unsigned16 "70000" is
    // 0x11170, so 0x11 0x70. A decimal text past the 64-bit range, such as "9223372036854775808"
    // for Integer64, is instead Not_Number with no bytes. BitArea "4097" at width 12 cuts 0x1001
    // to 0x001 and writes it in two bytes.
    const std::vector<Value_Case> cases = {
        // Integers: limits, one past them (low bytes kept), hexadecimal, signs.
        {"Integer8", "127", {0x7F}, {}},
        {"Integer8", "-128", {0x80}, {}},
        {"Integer8", "128", {0x80}, F::Out_Of_Range},
        {"Integer8", "-129", {0x7F}, F::Out_Of_Range},
        {"Integer8", "0xFF", {0xFF}, F::Out_Of_Range},  // a hexadecimal text is its number
        {"Integer8", "1.5", {}, F::Not_Number},
        {"Unsigned8", "255", {0xFF}, {}},
        {"Unsigned8", "256", {0x00}, F::Out_Of_Range},
        {"Unsigned8", "300", {0x2C}, F::Out_Of_Range},
        {"Unsigned8", "-1", {0xFF}, F::Out_Of_Range},
        {"Unsigned8", " $A0 ", {0xA0}, {}},
        {"Unsigned8", "12abc", {}, F::Not_Number},
        {"Unsigned8_S", "1", {0x01}, {}},
        {"Boolean", "255", {0xFF}, {}},
        {"Boolean", "256", {0x00}, F::Out_Of_Range},
        {"Integer16", "32767", {0x7F, 0xFF}, {}},
        {"Integer16", "-32768", {0x80, 0x00}, {}},
        {"Integer16", "32768", {0x80, 0x00}, F::Out_Of_Range},
        {"Integer16_S", "-2", {0xFF, 0xFE}, {}},
        {"Unsigned16", "65535", {0xFF, 0xFF}, {}},
        {"Unsigned16", "70000", {0x11, 0x70}, F::Out_Of_Range},
        {"Unsigned16_S", "X1234", {0x12, 0x34}, {}},
        {"Integer32", "2147483647", {0x7F, 0xFF, 0xFF, 0xFF}, {}},
        {"Integer32", "-2147483648", {0x80, 0x00, 0x00, 0x00}, {}},
        {"Integer32", "2147483648", {0x80, 0x00, 0x00, 0x00}, F::Out_Of_Range},
        {"Integer32", "0xFFFFFFFF", {0xFF, 0xFF, 0xFF, 0xFF}, F::Out_Of_Range},
        {"Unsigned32", "4294967295", {0xFF, 0xFF, 0xFF, 0xFF}, {}},
        {"Unsigned32", "4294967296", {0x00, 0x00, 0x00, 0x00}, F::Out_Of_Range},
        {"Unsigned32", "-1", {0xFF, 0xFF, 0xFF, 0xFF}, F::Out_Of_Range},
        {"Integer64", "-9223372036854775808", {0x80, 0, 0, 0, 0, 0, 0, 0}, {}},
        {"Integer64", "9223372036854775807", {0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {}},
        {"Integer64", "9223372036854775808", {}, F::Not_Number},
        {"Integer64", "0xFFFFFFFFFFFFFFFF", kAll_Ones, {}},  // sixteen digits: the pattern of -1
        {"Unsigned64", "0xFFFFFFFFFFFFFFFF", kAll_Ones, {}},
        {"Unsigned64", "18446744073709551615", kAll_Ones, {}},
        {"Unsigned64", "+9223372036854775808", {0x80, 0, 0, 0, 0, 0, 0, 0}, {}},
        {"Unsigned64", "18446744073709551616", {}, F::Not_Number},
        {"Unsigned64", "-1", kAll_Ones, F::Out_Of_Range},
        {"Unsigned64", "-0x1", kAll_Ones, F::Out_Of_Range},
        // Floats: "." or "," as decimal point; nothing that is not a finite
        // value of the type.
        {"Float32", "1.5", {0x3F, 0xC0, 0x00, 0x00}, {}},
        {"Float32", "1,5", {0x3F, 0xC0, 0x00, 0x00}, {}},
        {"Float32", "-2.5e1", {0xC1, 0xC8, 0x00, 0x00}, {}},
        {"Float32", "3.4028235e38", {0x7F, 0x7F, 0xFF, 0xFF}, {}},
        {"Float32", "1e39", {}, F::Not_Number},
        {"Float32", "1e400", {}, F::Not_Number},
        {"Float32", "inf", {}, F::Not_Number},
        {"Float32", "-inf", {}, F::Not_Number},
        {"Float32", "nan", {}, F::Not_Number},
        {"Float32", "1.5.2", {}, F::Not_Number},
        {"Float32", "0x1p3", {}, F::Not_Number},
        {"Float64", "-1,5E2", {0xC0, 0x62, 0xC0, 0, 0, 0, 0, 0}, {}},
        {"Float64", "1.7976931348623157e308", {0x7F, 0xEF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {}},
        {"Float64", "1e39", {0x48, 0x07, 0x82, 0x87, 0xF4, 0x9C, 0x4A, 0x1D}, {}},  // too large for Float32 only
        {"Float64", "1e400", {}, F::Not_Number},
        // Bit fields: the value cut to the field's width.
        {"Bit", "1", {0x01}, {}},
        {"Bit", "2", {0x00}, F::Out_Of_Range, "", 8},  // a Bit is one bit whatever its length
        {"Bit", "-1", {0x01}, F::Out_Of_Range},
        {"Bit", "on", {}, F::Not_Number},
        {"BitArea", "3", {0x03}, {}, "", 2},
        {"BitArea", "4", {0x00}, F::Out_Of_Range, "", 2},
        {"BitArea", "0xABC", {0x0A, 0xBC}, {}, "", 12},
        {"BitArea", "4097", {0x00, 0x01}, F::Out_Of_Range, "", 12},
        {"BitArea", "0xFFFFFFFFFFFFFFFF", kAll_Ones, {}, "", 64},
        {"BitArea", "2", {0x00}, F::Out_Of_Range, "", 0},  // no width: one bit
        // Allowed values, read as the value is; the type's range comes first.
        {"Unsigned16", "50", {0x00, 0x32}, {}, "1..1000"},
        {"Unsigned16", "0", {0x00, 0x00}, F::Not_Allowed, "1..1000"},
        {"Unsigned16", "300", {0x01, 0x2C}, {}, "1..10 300"},
        {"Unsigned8", "300", {0x2C}, F::Out_Of_Range, "1..10"},
        {"Integer8", "-5", {0xFB}, {}, "-10..-1"},
        {"Integer8", "5", {0x05}, F::Not_Allowed, "-10..-1"},
        {"Unsigned64", "0xFFFFFFFFFFFFFFFF", kAll_Ones, {}, "0x8000000000000000..0xFFFFFFFFFFFFFFFF"},
        {"Unsigned64", "1", {0, 0, 0, 0, 0, 0, 0, 0x01}, F::Not_Allowed, "0x8000000000000000..0xFFFFFFFFFFFFFFFF"},
        {"Bit", "1", {0x01}, F::Not_Allowed, "0"},
        {"Unsigned8", "7", {0x07}, {}, "any"},                     // a list without numbers allows everything
        {"Float32", "1.5", {0x3F, 0xC0, 0x00, 0x00}, {}, "2..3"},  // only integers and bits have allowed values
        // Strings: one byte per character, at most their length.
        {"VisibleString", "AB", {0x41, 0x42}, {}, "", 0, 2},
        {"VisibleString", "ABC", {0x41, 0x42, 0x43}, F::Too_Long, "", 0, 2},
        {"VisibleString", "ABCDEF", {0x41, 0x42, 0x43, 0x44, 0x45, 0x46}, {}},  // no length: not checked
        {"UnicodeString8", "A\xC3\xA9", {0x41, 0xE9}, {}, "", 0, 2},            // "é" is one character
        {"61131_STRING", "\xE2\x82\xAC", {0xAC}, F::Character_Not_Byte},
        {"61131_WSTRING", "x", {0x78}, {}},
        // Octet strings: comma-separated bytes.
        {"OctetString", "1, 2, 0xFF", {0x01, 0x02, 0xFF}, {}},
        {"OctetString", "1,300", {0x01, 0x2C}, F::Out_Of_Range},
        {"OctetString", "1,x,3", {0x01, 0xFF, 0x03}, F::Not_Number},
        {"OctetString_S", "-1", {0xFF}, F::Out_Of_Range},
        // Types this model does not write, and no value.
        {"N2", "5", {}, {}},
        {"unsigned8", "5", {}, {}},  // names are compared exactly
        {"Unsigned8", " ", {}, {}},
    };
    // Each row becomes one input in the order type, text, allowed list, bit length, length.
    for (const auto& c : cases) {
        // Many rows share a type, so the trace names type, text and allowed list to tell a failing
        // row apart.
        SCOPED_TRACE(std::string(c.type) + " \"" + c.text + "\" allowed \"" + c.allowed + "\"");
        const auto out = Encode_Value({c.type, c.text, c.allowed, c.bit_length, c.length});
        // Bytes are compared for every row, faulted or not, because out-of-range values keep their
        // low bytes.
        EXPECT_EQ(out.Bytes, c.bytes);
        // ASSERT ends the whole test on a mismatch, so the dereference of Problem below runs only
        // when a problem exists; it also skips the remaining rows.
        ASSERT_EQ(out.Problem.has_value(), c.fault.has_value());
        if (c.fault) {
            EXPECT_EQ(out.Problem->Fault, *c.fault);
        }
    }
}

// A problem must carry the type's range as Lowest and Highest texts, and a too-long string must
// carry its character count and the length.
TEST(Encode_Value, ProblemsCarryWhatTheMessagesName)
{
    // Gives "Lowest..Highest" of the reported problem, or "none" when Encode_Value reports no
    // problem; no allowed list and no string length are passed.
    const auto range = [](const char* type, const char* text, std::int64_t bit_length = 0) {
        const auto problem = Encode_Value({type, text, "", bit_length, 0}).Problem;
        return problem ? problem->Lowest + ".." + problem->Highest : std::string("none");
    };
    EXPECT_EQ(range("Integer8", "200"), "-128..127");
    EXPECT_EQ(range("Unsigned16", "70000"), "0..65535");
    // Sixteen hexadecimal digits are read as a bit pattern, and 0x8000000000000000 is the pattern
    // of Integer64's lowest value, so it fits.
    EXPECT_EQ(range("Integer64", "0x8000000000000000"), "none");  // the pattern of the lowest value
    EXPECT_EQ(range("Unsigned64", "-1"), "0..18446744073709551615");
    // Width 3 gives the range 0..(2^3 - 1) = 0..7, so 9 is out of it.
    EXPECT_EQ(range("BitArea", "9", 3), "0..7");
    EXPECT_EQ(range("OctetString", "256"), "0..255");

    // The text is six bytes but five characters, since the two-byte UTF-8 "é" counts once; the
    // problem reports characters, not bytes, against the length of 3.
    const auto long_string = Encode_Value({"VisibleString", "A\xC3\xA9xyz", "", 0, 3}).Problem;
    ASSERT_TRUE(long_string);
    EXPECT_EQ(long_string->Characters, 5u);
    EXPECT_EQ(long_string->Length, 3u);
}

// Data_Type maps a name to its kind, its width in bytes and whether it is signed.
TEST(Data_Type, WidthSignAndKindOfEachType)
{
    struct Case {
        const char* name;
        TValue_Kind kind;
        std::size_t width;
        bool is_signed;
    };
    // Width 0 marks kinds whose size the type alone does not fix (bits, strings, octet strings,
    // other). Floats count as signed, and Boolean as a one-byte unsigned integer.
    const std::vector<Case> cases = {
        {"Integer8", TValue_Kind::Integer, 1, true},
        {"Unsigned8", TValue_Kind::Integer, 1, false},
        {"Boolean", TValue_Kind::Integer, 1, false},
        {"Integer16_S", TValue_Kind::Integer, 2, true},
        {"Unsigned16", TValue_Kind::Integer, 2, false},
        {"Integer32", TValue_Kind::Integer, 4, true},
        {"Unsigned64", TValue_Kind::Integer, 8, false},
        {"Float32", TValue_Kind::Float, 4, true},
        {"Float64", TValue_Kind::Float, 8, true},
        {"Bit", TValue_Kind::Bit, 0, false},
        {"BitArea", TValue_Kind::Bit_Area, 0, false},
        {"VisibleString", TValue_Kind::String, 0, false},
        {"OctetString_S", TValue_Kind::Octet_String, 0, false},
        {"TimeStamp", TValue_Kind::Other, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TData_Type t = Data_Type(c.name);
        EXPECT_EQ(t.Kind, c.kind);
        EXPECT_EQ(t.Width, c.width);
        EXPECT_EQ(t.Signed, c.is_signed);
    }
}

}  // namespace
}  // namespace cfq::gsdml
