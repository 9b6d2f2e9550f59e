/*
 * Tests how Encode_Param writes one stored parameter into a record's bytes, most significant byte
 * first, and which warnings it adds. They also cover how Put_Constant_Data lays a group's constant
 * bytes into a record, and how Build_Parameter_Records turns a stored device's slots, subslots and
 * groups into records. Every call reports through one TDevice_Context, which points at the
 * fixture's warnings list. Warnings therefore pile up across calls, so tests that count them per
 * case clear the list first. Errors that stop the compile come as Compile_Error exceptions rather
 * than warnings.
 */
#include "core/image/parameter_records.h"

#include "core/image/compile_error.h"
#include "core/messages/message_numbers.h"
#include "core/network/modules_edit.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>
#include <vector>

namespace cfq {
namespace {

using Bytes = std::vector<std::uint8_t>;
using network::TStored_Attributes;

// The attribute order is fixed: Value, then ByteOffset at index 1, which the missing-attribute
// test erases and overwrites by position. Every parameter is named "P", so warnings name it that
// way.
TStored_Attributes Param(const std::string& type, const std::string& value, int byte_offset, int bit_offset = 0,
                         int bit_length = 0, const std::string& default_value = "")
{
    // Offsets and lengths are stored as decimal text, as in the stored network, so the encoder
    // parses them just as it parses stored data.
    TStored_Attributes p;
    p.List = {{"Value", value},
              {"ByteOffset", std::to_string(byte_offset)},
              {"BitOffset", std::to_string(bit_offset)},
              {"BitLength", std::to_string(bit_length)},
              {"Name", "P"},
              {"DataType", type},
              {"DefaultValue", default_value}};
    return p;
}

// warnings is declared before context, so it is built first and context's pointer to it is valid
// from the start.
struct Fixture : ::testing::Test {
    std::vector<TMessage_Text> warnings;
    TDevice_Context context{"net.xml", 1, "io-a", &warnings};
    // These three strings appear in every warning's arguments right after the device name, in this
    // order.
    TRecord_Where where{"3", "1", "256"};

    // data is taken by value, so each call starts from the caller's bytes and returns the changed
    // copy.
    Bytes Encode(Bytes data, const TStored_Attributes& param)
    {
        Encode_Param(data, param, where, context);
        return data;
    }
};

struct Encoding_Case {
    const char* type;
    const char* value;
    int byte_offset;
    int bit_offset;
    int bit_length;
    Bytes before;
    Bytes after;
};

using Encoding_Test = Fixture;

TEST_F(Encoding_Test, EachTypeWritesItsBytesMostSignificantFirst)
{
    // Worked examples: 1000 is 0x03E8, written into bytes 2 and 3; -2 as Integer16 is 0xFFFE from
    // offset 1; setting bit 3 of 0x81 gives 0x89; writing 1 into the 2-bit field at bit 4 of 0xFF
    // clears bit 5, giving 0xDF. A VisibleString overwrites only its own characters. A decimal
    // comma reads like a point. Unknown type names such as N2, or a wrong case, leave the bytes
    // untouched.
    const std::vector<Encoding_Case> cases = {
        {"Unsigned16", "1000", 2, 0, 0, Bytes(4, 0), {0x00, 0x00, 0x03, 0xE8}},
        {"Integer8", "-1", 0, 0, 0, {0x00}, {0xFF}},
        {"Integer32", "0x10", 0, 0, 0, Bytes(4, 0), {0x00, 0x00, 0x00, 0x10}},
        {"Integer16", "-2", 1, 0, 0, Bytes(3, 0), {0x00, 0xFF, 0xFE}},
        {"Unsigned64", "0x0102030405060708", 0, 0, 0, Bytes(8, 0), {1, 2, 3, 4, 5, 6, 7, 8}},
        {"Bit", "1", 0, 3, 0, {0x81}, {0x89}},
        {"Bit", "0", 0, 3, 0, {0x89}, {0x81}},
        {"BitArea", "3", 0, 4, 2, {0xFF}, {0xFF}},
        {"BitArea", "1", 0, 4, 2, {0xFF}, {0xDF}},
        {"VisibleString", "AB", 0, 0, 0, Bytes(4, 0x20), {0x41, 0x42, 0x20, 0x20}},
        {"OctetString", "1, 2, 300, x", 0, 0, 0, Bytes(4, 0), {0x01, 0x02, 0x2C, 0xFF}},
        {"Float32", "1.5", 0, 0, 0, Bytes(4, 0), {0x3F, 0xC0, 0x00, 0x00}},
        {"Float32", "1,5", 0, 0, 0, Bytes(4, 0), {0x3F, 0xC0, 0x00, 0x00}},
        {"Float32", "-2.5e1", 0, 0, 0, Bytes(4, 0), {0xC1, 0xC8, 0x00, 0x00}},
        {"Float64", "1.5", 0, 0, 0, Bytes(8, 0), {0x3F, 0xF8, 0, 0, 0, 0, 0, 0}},
        {"N2", "5", 0, 0, 0, {0x11, 0x22}, {0x11, 0x22}},
        {"unsigned8", "5", 0, 0, 0, {0x11}, {0x11}},  // names are compared exactly
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.value);
        EXPECT_EQ(Encode(c.before, Param(c.type, c.value, c.byte_offset, c.bit_offset, c.bit_length)), c.after);
    }
    // warnings is not cleared between these cases, so this counts every warning from the whole
    // table.
    EXPECT_TRUE(warnings.size() == 1 && warnings[0].Number == msg::kPrm_Value_Not_Converted)
        << "only the octet string's x is reported";
}

TEST_F(Encoding_Test, DefaultValueStandsInForAnEmptyValue)
{
    // A value of only blanks counts as empty, so the default 3 is written.
    EXPECT_EQ(Encode({0x00}, Param("Unsigned8", " ", 0, 0, 0, "3")), Bytes{0x03});
    // With both value and default empty, nothing is written and the byte keeps 0x44.
    EXPECT_EQ(Encode({0x44}, Param("Unsigned8", "", 0, 0, 0, "")), Bytes{0x44});
    EXPECT_TRUE(warnings.empty());
}

TEST_F(Encoding_Test, ValueWiderThanItsBitFieldKeepsTheNeighbouringBits)
{
    // A 2-bit field at bit 2 of 0b1100'0011: the value 7 sets the field to 3
    // and leaves bits 0, 1 and 4 to 7 as they were.
    EXPECT_EQ(Encode({0xC3}, Param("BitArea", "7", 0, 2, 2)), Bytes{0xCF});
    // 2 is 0b10 and a Bit keeps only its lowest bit, so bit 0 stays clear.
    EXPECT_EQ(Encode({0x00}, Param("Bit", "2", 0, 0)), Bytes{0x00});
    // One warning from each call; the first comes from the 2-bit field, and its last argument is
    // that width, 2.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].Number, msg::kPrm_Bit_Value_Cut);
    EXPECT_EQ(warnings[0].Args.back(), "2");
}

// A decimal comma as a user's locale would have it, for the C++ library.
struct Comma_Point : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST_F(Encoding_Test, FloatsReadTheSameWhateverTheLocale)
{
    // Neither the C locale nor the C++ global locale may change the bytes.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new Comma_Point));
    // setlocale returns nullptr when the locale is not installed; the C locale then stays "C", and
    // the test still checks the C++ global locale.
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    EXPECT_EQ(Encode(Bytes(4, 0), Param("Float32", "0.25", 0)), (Bytes{0x3E, 0x80, 0x00, 0x00}));
    EXPECT_EQ(Encode(Bytes(4, 0), Param("Float32", "0,25", 0)), (Bytes{0x3E, 0x80, 0x00, 0x00}));
    // -150 as an IEEE double is 0xC062C00000000000, written most significant byte first.
    EXPECT_EQ(Encode(Bytes(8, 0), Param("Float64", "-1.5E2", 0)), (Bytes{0xC0, 0x62, 0xC0, 0, 0, 0, 0, 0}));
    // Both locales are restored before the log line, so later tests see the classic settings
    // again.
    std::setlocale(LC_ALL, "C");
    std::locale::global(before);
    if (!german) GTEST_LOG_(INFO) << "de_DE.UTF-8 is not installed: the C locale stayed \"C\"";
    EXPECT_TRUE(warnings.empty());
}

TEST_F(Encoding_Test, UnconvertibleValuesKeepTheBytesAndNameTheirPlace)
{
    // Each value fails to parse as its type: letters, a fraction for an integer, NaN, too large
    // for a float, two points, a word for a bit, or trailing characters. The last case is the
    // empty value.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Unsigned16", "abc"}, {"Integer8", "1.5"}, {"Float32", "nan"}, {"Float32", "1e99"},
        {"Float64", "1.2.3"},  {"Bit", "on"},       {"BitArea", "1x"},  {"Float64", ""},
    };
    for (const auto& [type, value] : cases) {
        SCOPED_TRACE(std::string(type) + " " + value);
        warnings.clear();
        // Bit length 1 is given to every case; whatever the type, no byte of the 0x5A pattern may
        // change.
        EXPECT_EQ(Encode({0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A}, Param(type, value, 0, 0, 1)),
                  Bytes(8, 0x5A));
        if (*value == '\0') {
            EXPECT_TRUE(warnings.empty()) << "an empty value is no value";
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].Number, msg::kPrm_Value_Not_Converted);
        // The arguments run: the device name, the three parts of where, the parameter name, the
        // value as written and the type name.
        EXPECT_EQ(warnings[0].Args, (std::vector<std::string>{"2", "io-a", "3", "1", "256", "P", value, type}));
    }
}

// A stored parameter with what its value is checked against, as the network
// dialog stores it.
TStored_Attributes Checked_Param(const std::string& type, const std::string& value, const std::string& allowed,
                                 int length, int bit_length = 0)
{
    // Length and AllowedValues follow the seven entries from Param, so Param's positions stay
    // valid.
    auto p = Param(type, value, 0, 0, bit_length);
    p.List.push_back({"Length", std::to_string(length)});
    p.List.push_back({"AllowedValues", allowed});
    return p;
}

TEST_F(Encoding_Test, OutOfRangeIntegersKeepTheirLowBytesWithAWarning)
{
    struct Case {
        const char* type;
        const char* value;
        Bytes after;
        const char* range;
    };
    // Only the low bytes of the value are written: 300 & 0xFF = 0x2C; 70000 = 0x11170 leaves
    // 0x1170; -129 in two's complement ends in 0x7F; -1 fills all four bytes of an Unsigned32; 256
    // in an octet string becomes 0x00. The last argument is the type's range.
    const std::vector<Case> cases = {
        {"Unsigned8", "300", {0x2C, 0x5A, 0x5A, 0x5A}, "0..255"},
        {"Unsigned16", "70000", {0x11, 0x70, 0x5A, 0x5A}, "0..65535"},
        {"Integer8", "-129", {0x7F, 0x5A, 0x5A, 0x5A}, "-128..127"},
        {"Unsigned32", "-1", {0xFF, 0xFF, 0xFF, 0xFF}, "0..4294967295"},
        {"OctetString", "1,256", {0x01, 0x00, 0x5A, 0x5A}, "0..255"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.value);
        warnings.clear();
        EXPECT_EQ(Encode(Bytes(4, 0x5A), Param(c.type, c.value, 0)), c.after);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].Number, msg::kPrm_Value_Out_Of_Type);
        EXPECT_EQ(warnings[0].Args,
                  (std::vector<std::string>{"2", "io-a", "3", "1", "256", "P", c.value, c.type, c.range}));
    }
}

TEST_F(Encoding_Test, ValuesOutsideTheAllowedOrTooLongAreWrittenWithAWarning)
{
    // The value 0 is still written, with a warning. The blanks around the allowed range are
    // dropped in the warning's argument.
    EXPECT_EQ(Encode(Bytes(4, 0x5A), Checked_Param("Unsigned16", "0", " 1..1000 ", 0)), (Bytes{0, 0, 0x5A, 0x5A}));
    // A 2-bit field at bit 0 of 0x5A (0b01011010): 1 replaces its 2.
    EXPECT_EQ(Encode(Bytes(4, 0x5A), Checked_Param("BitArea", "1", "2..3", 0, 2)), (Bytes{0x59, 0x5A, 0x5A, 0x5A}));
    // With Length 2, "ABC" still writes all three characters, since the record has room; the
    // warning's last argument is the length 2.
    EXPECT_EQ(Encode(Bytes(4, 0x5A), Checked_Param("VisibleString", "ABC", "", 2)), (Bytes{'A', 'B', 'C', 0x5A}));
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0].Number, msg::kPrm_Value_Not_Allowed);
    EXPECT_EQ(warnings[0].Args,
              (std::vector<std::string>{"2", "io-a", "3", "1", "256", "P", "0", "Unsigned16", "1..1000"}));
    EXPECT_EQ(warnings[1].Number, msg::kPrm_Value_Not_Allowed);
    EXPECT_EQ(warnings[2].Number, msg::kPrm_Value_Too_Long);
    EXPECT_EQ(warnings[2].Args.back(), "2");
}

TEST_F(Encoding_Test, ADefaultIsCheckedOnlyWhereItApplies)
{
    // An empty value takes the default 300, which is then checked like a value: 0x2C is written,
    // and the warning names 300 as the value.
    EXPECT_EQ(Encode({0x00}, Param("Unsigned8", "", 0, 0, 0, "300")), Bytes{0x2C});
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].Number, msg::kPrm_Value_Out_Of_Type);
    EXPECT_EQ(warnings[0].Args[6], "300");
    // The default is neither used nor checked here, so no new warning is added.
    EXPECT_EQ(Encode({0x00}, Param("Unsigned8", "7", 0, 0, 0, "300")), Bytes{0x07});
    EXPECT_EQ(warnings.size(), 1u) << "a value of its own hides the default";
}

TEST_F(Encoding_Test, TheCompileWarnsExactlyWhereTheModulesDialogMarks)
{
    struct Case {
        const char* type;
        const char* value;
        const char* allowed;
        int length;
        int bit_length;
        bool marked;
    };
    // marked says whether the modules dialog flags the value. Examples: 0xFF exceeds Integer8's
    // 127, 1e39 fits a Float64 but not a Float32, the largest Unsigned64 is accepted in hex and
    // decimal, and the unknown type N2 is never flagged.
    const std::vector<Case> cases = {
        {"Unsigned8", "300", "", 0, 0, true},
        {"Unsigned8", "255", "", 0, 0, false},
        {"Unsigned16", "70000", "", 0, 0, true},
        {"Integer8", "0xFF", "", 0, 0, true},
        {"Integer32", "abc", "", 0, 0, true},
        {"Float32", "1,5", "", 0, 0, false},
        {"Float32", "1.5", "", 0, 0, false},
        {"Float32", "inf", "", 0, 0, true},
        {"Float32", "nan", "", 0, 0, true},
        {"Float32", "1e39", "", 0, 0, true},
        {"Float64", "1e39", "", 0, 0, false},
        {"Float64", "1e400", "", 0, 0, true},
        {"Unsigned64", "0xFFFFFFFFFFFFFFFF", "", 0, 0, false},
        {"Unsigned64", "18446744073709551615", "", 0, 0, false},
        {"Unsigned64", "-1", "", 0, 0, true},
        {"Integer64", "-9223372036854775808", "", 0, 0, false},
        {"Bit", "2", "", 0, 1, true},
        {"BitArea", "3", "", 0, 2, false},
        {"BitArea", "4", "", 0, 2, true},
        {"Unsigned16", "0", "1..1000", 0, 0, true},
        {"Unsigned16", "1000", "1..1000", 0, 0, false},
        {"VisibleString", "ABC", "", 2, 0, true},
        {"VisibleString", "AB", "", 2, 0, false},
        {"61131_STRING", "\xE2\x82\xAC", "", 0, 0, true},
        {"OctetString", "1,300", "", 0, 0, true},
        {"OctetString", "1,2", "", 0, 0, false},
        {"N2", "x", "", 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.value);
        // The same type, value, range, length and bit length go into a network::TParam, so the
        // dialog's check and the compile see identical input.
        network::TParam p;
        p.DataType = c.type;
        p.Value = c.value;
        p.AllowedValues = c.allowed;
        p.Length = c.length;
        p.BitLength = c.bit_length;
        warnings.clear();
        // The bytes are ignored; only whether any warning appears is compared with the dialog.
        Encode(Bytes(8, 0), Checked_Param(c.type, c.value, c.allowed, c.length, c.bit_length));
        EXPECT_EQ(network::Param_Value_Problem(p).has_value(), c.marked);
        EXPECT_EQ(!warnings.empty(), c.marked);
    }
}

TEST_F(Encoding_Test, StringsTakeOneBytePerCharacter)
{
    // "é" is one character of code 0xE9; "€" (U+20AC) has no byte of its own.
    EXPECT_EQ(Encode(Bytes(3, 0), Param("VisibleString", "A\xC3\xA9", 0)), (Bytes{0x41, 0xE9, 0x00}));
    EXPECT_TRUE(warnings.empty());
    // Only the character's low byte, 0xAC, is written, and that loss is reported as a value that
    // could not be converted.
    EXPECT_EQ(Encode(Bytes(2, 0), Param("61131_STRING", "\xE2\x82\xAC", 0)), (Bytes{0xAC, 0x00}));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].Number, msg::kPrm_Value_Not_Converted);
}

TEST_F(Encoding_Test, NoByteOutsideTheRecord)
{
    // Each value starts inside a 4-byte record and runs past its end, or lies
    // wholly outside it: only the record's own bytes change.
    struct Case {
        TStored_Attributes param;
        Bytes after;
    };
    // Worked examples: an Unsigned32 at offset 2 keeps only 0x11 0x22; an offset of -1 leaves only
    // the low byte 0x02 at offset 0; 15 in a 4-bit field at bit 6 sets bits 6 and 7 of byte 0,
    // giving 0xC0, while its other two bits lie outside the record.
    const std::vector<Case> cases = {
        {Param("Unsigned32", "0x11223344", 2), {0, 0, 0x11, 0x22}},
        {Param("Float64", "1.5", 1), {0, 0x3F, 0xF8, 0}},
        {Param("VisibleString", "ABCDEF", 1), {0, 'A', 'B', 'C'}},
        {Param("OctetString", "1,2,3,4,5", 3), {0, 0, 0, 1}},
        {Param("Unsigned8", "1", 4), {0, 0, 0, 0}},
        {Param("Unsigned16", "0x0102", -1), {0x02, 0, 0, 0}},
        {Param("Bit", "1", 9, 0), {0, 0, 0, 0}},
        {Param("BitArea", "15", 0, 6, 4), {0xC0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.param.Text("DataType") + " at " + c.param.Text("ByteOffset"));
        warnings.clear();
        Bytes data(4, 0);
        // The reserve and the insert followed by resize leave 0xEE in capacity just past the
        // record's four bytes. A write past size() would change it without changing data's size.
        data.reserve(64);
        data.insert(data.end(), 8, 0xEE);  // beyond the record: must stay
        data.resize(4);
        Encode_Param(data, c.param, where, context);
        EXPECT_EQ(data, c.after);
        // Reads inside the reserved capacity, one byte past the end, to catch a write beyond the
        // record.
        EXPECT_EQ(data.data()[4], 0xEE);
        ASSERT_FALSE(warnings.empty());
        EXPECT_EQ(warnings.back().Number, msg::kPrm_Value_Cut);
        // The cut warning's last argument is the record length, 4.
        EXPECT_EQ(warnings.back().Args.back(), "4");
    }
}

TEST_F(Encoding_Test, MissingAttributeRefusesTheCompile)
{
    auto p = Param("Unsigned8", "1", 0);
    // Index 1 is ByteOffset, given Param's order of attributes.
    p.List.erase(p.List.begin() + 1);  // ByteOffset
    Bytes data(1, 0);
    try {
        Encode_Param(data, p, where, context);
        FAIL() << "no error";
    } catch (const Compile_Error& e) {
        // A missing attribute is reported as one that is not a number, naming the attribute as the
        // last argument.
        EXPECT_EQ(e.Text().Number, msg::kDevice_Attribute_Not_Number);
        EXPECT_EQ(e.Text().Args.back(), "ByteOffset");
    }
    auto q = Param("Unsigned8", "1", 0);
    // A ByteOffset that is no number also stops the compile.
    q.List[1].second = "two";
    EXPECT_THROW(Encode_Param(data, q, where, context), Compile_Error);
}

// ---- constant data and whole records ----------------------------------------------

using Constant_Data_Test = Fixture;

TEST_F(Constant_Data_Test, ElementsTakeTheNextFreePlace)
{
    Bytes a(4, 0);
    // The third argument is the offset of the first element, so the bytes fill offsets 1 to 3.
    Put_Constant_Data(a, "1, 2, 3", 1, where, context);
    EXPECT_EQ(a, (Bytes{0x00, 0x01, 0x02, 0x03}));
    Bytes b(2, 0);
    Put_Constant_Data(b, "7, 999, 8", 0, where, context);
    // 999 does not fit a byte; the next element takes its place, and no warning is added.
    EXPECT_EQ(b, (Bytes{0x07, 0x08})) << "999 is skipped without taking a place";
    Bytes c(3, 0);
    Put_Constant_Data(c, " x , -1,0x41", 0, where, context);
    // "x" and -1 are skipped the same way, so 0x41 lands at offset 0.
    EXPECT_EQ(c, (Bytes{0x41, 0x00, 0x00}));
    EXPECT_TRUE(warnings.empty());
    Bytes d(2, 0);
    // Three elements from offset 1 in two bytes: only 1 fits, and the cut is the one warning.
    Put_Constant_Data(d, "1,2,3", 1, where, context);
    EXPECT_EQ(d, (Bytes{0x00, 0x01}));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].Number, msg::kPrm_Constant_Data_Cut);
}

network::TStored_Group Group(const std::string& index, const std::string& length, const std::string& data_const,
                             const std::string& data_offset, std::vector<TStored_Attributes> params)
{
    network::TStored_Group g;
    g.List = {{"GroupName", "G"},
              {"Index", index},
              {"DataConst", data_const},
              {"DataByteOffset", data_offset},
              {"Length", length}};
    g.Params = std::move(params);
    return g;
}

TEST_F(Constant_Data_Test, RecordsFollowTheStoredSlotsSubslotsAndGroups)
{
    network::TStored_Device device;
    device.Has_Slots = true;
    auto& slot = device.Slots.emplace_back();
    slot.List = {{"Module_ID", "M"}, {"SlotNumber", "2"}};
    auto& sub = slot.Subslots.emplace_back();
    sub.List = {{"SubslotNumber", "32769"}, {"Submodule_ID", "S"}, {"API", "4294967295"}};
    // Later parameters overwrite the constant data; bit fields only their bits.
    sub.Groups.push_back(
        Group("0x100", "4", "0xF0, 2, 3, 4", "0", {Param("Unsigned16", "0x0A0B", 1), Param("Bit", "1", 0, 0)}));
    // A group of length 0 still makes a record, with empty data.
    sub.Groups.push_back(Group("7", "0", "", "0", {}));
    // The connection leaves out a submodule that may not be parameterised,
    // and a subslot without submodule: so do the records.
    for (const auto& [id, disallowed] : {std::pair{"PORT", "true"}, std::pair{"", "false"}}) {
        auto& left_out = slot.Subslots.emplace_back();
        left_out.List = {{"SubslotNumber", "32770"}, {"Submodule_ID", id}, {"ParameterizationDisallowed", disallowed}};
        left_out.Groups.push_back(Group("9", "1", "5", "0", {}));
    }
    auto& bare = device.Slots.emplace_back();  // no subslots: no records
    bare.List = {{"Module_ID", ""}, {"SlotNumber", "3"}};

    TDevice_wr_Data list;
    // Five stale records beforehand; only the two built ones remain.
    list.Records.resize(5);  // replaced, not appended to
    Build_Parameter_Records(list, device, context);
    ASSERT_EQ(list.Records.size(), 2u);
    const auto& r = list.Records[0];
    EXPECT_EQ(r.Len, 4u);
    EXPECT_EQ(r.API, 0xFFFFFFFFu);
    EXPECT_EQ(r.Slot, 2);
    // Subslot 32769 is 0x8001, and the API 4294967295 is 0xFFFFFFFF.
    EXPECT_EQ(r.Subslot, 0x8001);
    EXPECT_EQ(r.Index, 0x100);
    EXPECT_EQ(r.Data, (Bytes{0xF1, 0x0A, 0x0B, 0x04}));
    EXPECT_EQ(list.Records[1].Index, 7);
    EXPECT_TRUE(list.Records[1].Data.empty());
}

TEST_F(Constant_Data_Test, RecordLongerThanBankTwoRefusesTheCompile)
{
    network::TStored_Device device;
    device.Has_Slots = true;
    auto& slot = device.Slots.emplace_back();
    slot.List = {{"Module_ID", "M"}, {"SlotNumber", "1"}};
    auto& sub = slot.Subslots.emplace_back();
    sub.List = {{"SubslotNumber", "1"}, {"Submodule_ID", "S"}, {"API", "0"}};
    // 0x40001 is 262145, one byte more than the limit of 262144 that the error names second.
    sub.Groups.push_back(Group("1", "0x40001", "", "0", {}));  // 262145 bytes
    TDevice_wr_Data list;
    try {
        Build_Parameter_Records(list, device, context);
        FAIL() << "no error";
    } catch (const Compile_Error& e) {
        EXPECT_EQ(e.Text().Number, msg::kDevice_Section_Too_Big);
        EXPECT_EQ(e.Text().Args, (std::vector<std::string>{"262145", "262144"}));
    }
}

}  // namespace
}  // namespace cfq
