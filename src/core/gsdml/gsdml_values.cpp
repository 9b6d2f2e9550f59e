/*
 * Turns a value text of a device-description data type into the big-endian bytes of a parameter
 * record, together with the first problem found. Encode_Value trims the text, looks up the type
 * name in a fixed table and dispatches by kind. Integers and bit fields share one path, which
 * compares through TInteger so that a full 64-bit pattern and a negative value are never confused.
 * Each path writes bytes even when a check fails, so callers decide from Problem, not from Bytes,
 * whether a value is acceptable.
 */
#include "core/gsdml/gsdml_values.h"

#include "core/shell/text_encoding.h"
#include "core/shell/text_rules.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

namespace cfq::gsdml {

namespace {

struct TType_Name {
    std::string_view Name;
    TData_Type Type;
};

// Searched by exact name in Data_Type. Bit, BitArea, string and octet kinds have width 0 because
// their size comes from BitLength, Length or the element count.
constexpr TType_Name kTypes[] = {
    {"Integer8", {TValue_Kind::Integer, 1, true}},
    {"Unsigned8", {TValue_Kind::Integer, 1, false}},
    {"Unsigned8_S", {TValue_Kind::Integer, 1, false}},
    {"Boolean", {TValue_Kind::Integer, 1, false}},
    {"Integer16", {TValue_Kind::Integer, 2, true}},
    {"Integer16_S", {TValue_Kind::Integer, 2, true}},
    {"Unsigned16", {TValue_Kind::Integer, 2, false}},
    {"Unsigned16_S", {TValue_Kind::Integer, 2, false}},
    {"Integer32", {TValue_Kind::Integer, 4, true}},
    {"Unsigned32", {TValue_Kind::Integer, 4, false}},
    {"Integer64", {TValue_Kind::Integer, 8, true}},
    {"Unsigned64", {TValue_Kind::Integer, 8, false}},
    {"Float32", {TValue_Kind::Float, 4, true}},
    {"Float64", {TValue_Kind::Float, 8, true}},
    {"Bit", {TValue_Kind::Bit, 0, false}},
    {"BitArea", {TValue_Kind::Bit_Area, 0, false}},
    {"VisibleString", {TValue_Kind::String, 0, false}},
    {"UnicodeString8", {TValue_Kind::String, 0, false}},
    {"61131_STRING", {TValue_Kind::String, 0, false}},
    {"61131_WSTRING", {TValue_Kind::String, 0, false}},
    {"OctetString", {TValue_Kind::Octet_String, 0, false}},
    {"OctetString_S", {TValue_Kind::Octet_String, 0, false}},
};

// A value of any integer type: its 64-bit pattern and whether it is below
// zero (which tells 2^64 - 1 from -1).
struct TInteger {
    // The value as a two's complement pattern, so -1 and 2^64 - 1 share the same Bits.
    std::uint64_t Bits = 0;
    bool Negative = false;
};

bool Before(TInteger a, TInteger b)
{
    // Any negative value sorts before any non-negative one. Within one sign, unsigned comparison
    // of the patterns follows value order, e.g. -2 (…FE) before -1 (…FF).
    if (a.Negative != b.Negative) return a.Negative;
    return a.Bits < b.Bits;  // two patterns of one sign order as their values
}

std::string Decimal(TInteger v)
{
    // A negative value is printed through int64, so -128 shows as "-128" rather than as its
    // unsigned pattern.
    return v.Negative ? std::to_string(static_cast<std::int64_t>(v.Bits)) : std::to_string(v.Bits);
}

struct TRange {
    TInteger Lowest;
    TInteger Highest;
};

// The text without its leading blanks and "+".
std::string_view Unsigned_Digits(std::string_view text)
{
    // Only the space character counts as a blank here, and a single "+" is dropped.
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && text[i] == '+') ++i;
    return text.substr(i);
}

// The integer text rule; with `full_unsigned` (Unsigned64 and bit fields)
// sixteen hexadecimal digits are read unsigned and decimals may reach 2^64 - 1.
std::optional<TInteger> Read_Integer(std::string_view text, bool full_unsigned)
{
    if (const auto value = Parse_Int64_Text(text)) {
        const std::string_view digits = Unsigned_Digits(text);
        // Hex is detected on the text after blanks and "+". With full_unsigned, a hex text whose
        // pattern reads below zero keeps Negative false: "0xFFFFFFFFFFFFFFFF" gives Bits 2^64 - 1,
        // not -1.
        const bool hex = digits.starts_with('$') || digits.starts_with('x') || digits.starts_with('X') ||
                         digits.starts_with("0x") || digits.starts_with("0X");
        return TInteger{static_cast<std::uint64_t>(*value), *value < 0 && !(full_unsigned && hex)};
    }
    // The fallback only serves full_unsigned, e.g. a decimal such as "18446744073709551615". The
    // whole digit text must be consumed, and an empty text is refused.
    if (!full_unsigned) return std::nullopt;
    const std::string_view digits = Unsigned_Digits(text);
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return TInteger{value, false};
}

std::uint64_t Low_Bits(std::size_t bits)
{
    // A shift by 64 is undefined, hence the special case. Low_Bits(8) is 0xFF.
    return bits >= 64 ? std::numeric_limits<std::uint64_t>::max() : (std::uint64_t{1} << bits) - 1;
}

TRange Integer_Range(const TData_Type& type)
{
    const std::size_t bits = 8 * type.Width;
    if (!type.Signed) return {{0, false}, {Low_Bits(bits), false}};
    // Signed width 1: high = 0x7F, and ~high is the pattern of -128, so the range is -128 to 127.
    // Unsigned width 2 gives 0 to 0xFFFF.
    const std::uint64_t high = Low_Bits(bits - 1);
    return {{~high, true}, {high, false}};
}

std::size_t Field_Width(const TData_Type& type, std::int64_t bit_length)
{
    if (type.Kind == TValue_Kind::Bit) return 1;
    // A BitLength of 0 or below becomes 1, and one above 64 becomes 64.
    return static_cast<std::size_t>(std::clamp<std::int64_t>(bit_length, 1, 64));
}

// Whether `value` is among the allowed values: blank-separated numbers and
// ranges "low..high", read as the value is. An empty or unreadable list
// allows everything.
bool Allowed(std::string_view allowed, TInteger value, bool full_unsigned)
{
    bool any = false;
    std::string_view rest = Trim_View(allowed);
    while (!rest.empty()) {
        // Items are split on single spaces, so a run of blanks yields empty items, which are
        // skipped.
        const auto blank = rest.find(' ');
        const std::string_view item = rest.substr(0, blank);
        rest = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank + 1);
        if (item.empty()) continue;
        const auto dots = item.find("..");
        const auto low = Read_Integer(item.substr(0, dots), full_unsigned);
        const auto high = dots == std::string_view::npos ? low : Read_Integer(item.substr(dots + 2), full_unsigned);
        // An item with an unreadable bound is ignored. Only readable items set `any`, so a list
        // made only of unreadable items allows everything.
        if (!low || !high) continue;
        any = true;
        // Example "0..255 300": 300 matches the second item, while 256 matches neither and is
        // refused. A range with low above high matches nothing.
        if (!Before(value, *low) && !Before(*high, value)) return true;
    }
    return !any;
}

void Put_Big_Endian(std::vector<std::uint8_t>& bytes, std::uint64_t bits, std::size_t width)
{
    // Writes `width` bytes from the most significant down: 0x1234 at width 2 gives 12 34. Width 0
    // writes nothing.
    for (std::size_t i = width; i-- > 0;) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

TValue_Problem Fault(TValue_Fault fault) { return {fault, {}, {}, 0, 0}; }

TValue_Problem Out_Of(const TRange& range)
{
    return {TValue_Fault::Out_Of_Range, Decimal(range.Lowest), Decimal(range.Highest), 0, 0};
}

// Integers and bit fields: the `width` low bytes of the value's bits that
// `keep` keeps; checked against `range`, then the allowed values.
TEncoded_Value Encode_Integer(const TValue_Input& input, std::string_view text, const TRange& range, std::size_t width,
                              std::uint64_t keep, bool full_unsigned)
{
    const auto value = Read_Integer(text, full_unsigned);
    if (!value) return {{}, Fault(TValue_Fault::Not_Number)};
    TEncoded_Value out;
    // The bytes are written before any check, so an out-of-range or refused value still yields
    // them. The range is tested first, so Out_Of_Range wins over Not_Allowed.
    Put_Big_Endian(out.Bytes, value->Bits & keep, width);
    // Example Integer8 "200": the byte is C8 and the problem is Out_Of_Range with "-128" and
    // "127". For Integer16 "-1", the low two bytes of the pattern give FF FF.
    if (Before(*value, range.Lowest) || Before(range.Highest, *value))
        out.Problem = Out_Of(range);
    else if (!Allowed(input.Allowed_Values, *value, full_unsigned))
        out.Problem = Fault(TValue_Fault::Not_Allowed);
    return out;
}

// A decimal number with "." or "," as its decimal point, an exponent
// allowed; only finite values the type holds.
template <class Float>
std::optional<Float> Read_Float(std::string_view text)
{
    std::string s(text);
    // "1,5" becomes "1.5". The "+" is stripped by hand because from_chars does not take it, and a
    // second "+" is refused.
    std::replace(s.begin(), s.end(), ',', '.');
    std::string_view v = s;
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    if (v.empty() || v.front() == '+') return std::nullopt;
    Float value{};
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value, std::chars_format::general);
    // from_chars in general format reads "inf" and "nan", which isfinite then rejects. A partly
    // consumed text is also refused.
    if (ec != std::errc{} || end != v.data() + v.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

TEncoded_Value Encode_Float(const TData_Type& type, std::string_view text)
{
    TEncoded_Value out;
    // Width 4 reads a float and any other width a double; bit_cast gives the IEEE pattern, e.g.
    // 1.0f becomes 3F 80 00 00. Empty Bytes marks the failure.
    if (type.Width == 4) {
        if (const auto value = Read_Float<float>(text))
            Put_Big_Endian(out.Bytes, std::bit_cast<std::uint32_t>(*value), 4);
    } else if (const auto value = Read_Float<double>(text)) {
        Put_Big_Endian(out.Bytes, std::bit_cast<std::uint64_t>(*value), 8);
    }
    if (out.Bytes.empty()) out.Problem = Fault(TValue_Fault::Not_Number);
    return out;
}

TEncoded_Value Encode_String(const TValue_Input& input, std::string_view text)
{
    TEncoded_Value out;
    bool all_bytes = true;
    for (const char32_t cp : Code_Points(text)) {
        // A code point above 0xFF keeps only its low byte, e.g. U+20AC gives AC, along with
        // Character_Not_Byte.
        all_bytes = all_bytes && cp <= 0xFF;
        out.Bytes.push_back(static_cast<std::uint8_t>(cp & 0xFF));
    }
    // A Length of zero or below disables the length check. Character_Not_Byte is tested before
    // Too_Long.
    const auto length = static_cast<std::size_t>(std::max<std::int64_t>(input.Length, 0));
    if (!all_bytes)
        out.Problem = Fault(TValue_Fault::Character_Not_Byte);
    else if (length > 0 && out.Bytes.size() > length)
        out.Problem = TValue_Problem{TValue_Fault::Too_Long, {}, {}, out.Bytes.size(), length};
    return out;
}

// Comma-separated elements of 0 to 255; one that is not a number gives 0xFF.
TEncoded_Value Encode_Octets(std::string_view text)
{
    constexpr TRange kOctet{{0, false}, {0xFF, false}};
    TEncoded_Value out;
    bool numbers = true;
    bool in_range = true;
    while (true) {
        const auto comma = text.find(',');
        // Each element is trimmed and read with the signed rule. "1,,3" has an empty middle
        // element, which gives FF and Not_Number.
        const auto element = Read_Integer(Trim_View(text.substr(0, comma)), false);
        numbers = numbers && element;
        const TInteger value = element.value_or(TInteger{0xFF, false});
        in_range = in_range && !Before(value, kOctet.Lowest) && !Before(kOctet.Highest, value);
        // At least one byte is always pushed. An element above 255 keeps its low byte: "1, 256"
        // gives 01 00 with Out_Of_Range 0 to 255.
        out.Bytes.push_back(static_cast<std::uint8_t>(value.Bits));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    if (!numbers)
        out.Problem = Fault(TValue_Fault::Not_Number);
    else if (!in_range)
        out.Problem = Out_Of(kOctet);
    return out;
}

}  // namespace

TData_Type Data_Type(std::string_view name)
{
    // Linear scan; an unknown name returns the default type, kind Other with width 0.
    for (const auto& entry : kTypes)
        if (entry.Name == name) return entry.Type;
    return {};
}

TEncoded_Value Encode_Value(const TValue_Input& input)
{
    const std::string_view text = Trim_View(input.Text);
    // An empty or all-blank text returns no bytes and no problem, before the type is even looked
    // up.
    if (text.empty()) return {};
    const TData_Type type = Data_Type(input.Type);
    switch (type.Kind) {
    case TValue_Kind::Integer:
        // All 64 bits are kept. Only Unsigned64 reads unsigned, so large decimals and 16-digit hex
        // patterns stay non-negative for it alone.
        return Encode_Integer(input, text, Integer_Range(type), type.Width, Low_Bits(64), input.Type == "Unsigned64");
    case TValue_Kind::Float: return Encode_Float(type, text);
    case TValue_Kind::Bit:
    case TValue_Kind::Bit_Area: {
        const std::size_t bits = Field_Width(type, input.Bit_Length);
        const TRange range{{0, false}, {Low_Bits(bits), false}};
        // Example BitArea of 12 bits with "5000": the range is 0 to 4095, the width is 2 bytes and
        // 0x1388 masked to 0x388 gives 03 88, with Out_Of_Range.
        return Encode_Integer(input, text, range, (bits + 7) / 8, range.Highest.Bits, true);
    }
    case TValue_Kind::String: return Encode_String(input, text);
    case TValue_Kind::Octet_String: return Encode_Octets(text);
    // Kind Other returns empty bytes and no problem, so such values are never checked.
    case TValue_Kind::Other: break;
    }
    return {};
}

}  // namespace cfq::gsdml
