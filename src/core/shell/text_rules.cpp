/*
 * Integer, trim, case and IPv4 text rules built on one parser. Parse_Rule reads signed decimal or
 * hexadecimal text into the width asked for, and the public int and default-valued readers wrap
 * it. The dotted-address helpers split on '.' and read each part with that same integer rule, so a
 * part such as "$FF" counts as 255. Parse_IPv4_Text and Is_Strict_IPv4_Text instead use a separate
 * digits-only scanner. Trim_View removes every byte of code 32 or below from both ends, and Trim,
 * Is_True_Text and Parse_IPv4_Text all rely on it.
 */
#include "core/shell/text_rules.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace cfq {

namespace {

// Reads the rule with the given bit width; returns the value as the signed
// type of that width.
template <typename T>
std::optional<T> Parse_Rule(std::string_view s)
{
    using U = std::make_unsigned_t<T>;
    // Only the space character is skipped here, not tabs, and nothing after the digits is skipped,
    // so " 12" reads as 12 but "12 " gives no value.
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
    }
    // A lone sign or an empty text gives no value.
    if (i >= s.size()) return std::nullopt;

    bool hex = false;
    if (s[i] == '$' || s[i] == 'x' || s[i] == 'X') {
        hex = true;
        ++i;
    } else if (s[i] == '0' && i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // A prefix with no digits after it, such as "$" or "0x", gives no value.
    if (i >= s.size()) return std::nullopt;

    if (hex) {
        U value = 0;
        for (; i < s.size(); ++i) {
            const int d = Hex_Digit(s[i]);
            if (d < 0) return std::nullopt;
            // Refuses a shift that would push set bits off the top: for 32 bits a ninth
            // significant digit is refused, while leading zeros are accepted because the value
            // stays 0 until a non-zero digit arrives.
            if (value > (std::numeric_limits<U>::max() >> 4)) return std::nullopt;
            value = static_cast<U>((value << 4) | static_cast<U>(d));
        }
        // A minus sign on hex negates the bit pattern modulo two to the width, so "-$1" gives -1,
        // and "$FFFFFFFF" also gives -1 for 32 bits.
        if (negative) value = static_cast<U>(U{0} - value);
        return static_cast<T>(value);
    }

    // Decimal: accumulate as unsigned magnitude, then range-check.
    U magnitude = 0;
    // Negative decimals may reach one more than the maximum: for 32 bits the limit is 2147483648
    // with a minus sign and 2147483647 without.
    const U limit =
        negative ? static_cast<U>(std::numeric_limits<T>::max()) + 1u : static_cast<U>(std::numeric_limits<T>::max());
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c < '0' || c > '9') return std::nullopt;
        const U d = static_cast<U>(c - '0');
        // Checked before multiplying so magnitude*10+d never passes the limit: with limit
        // 2147483647 and magnitude 214748364, digit 7 gives 2147483640/10 = 214748364, not
        // greater, so it is accepted; digit 8 gives 214748363, so it is refused.
        if (magnitude > (limit - d) / 10u) return std::nullopt;
        magnitude = static_cast<U>(magnitude * 10u + d);
    }
    // Negating in the unsigned type avoids signed overflow: magnitude 2147483648 becomes the
    // pattern 0x80000000, the smallest int32.
    if (negative) return static_cast<T>(U{0} - magnitude);
    return static_cast<T>(magnitude);
}

// Every control byte including NUL counts as trimmable; bytes above 127 do not, since the char is
// read as unsigned.
bool Is_Trim_Char(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

std::optional<std::int32_t> Parse_Int_Text(std::string_view text) { return Parse_Rule<std::int32_t>(text); }
std::optional<std::int64_t> Parse_Int64_Text(std::string_view text) { return Parse_Rule<std::int64_t>(text); }

std::int32_t Str_To_Int_Def(std::string_view text, std::int32_t def) { return Parse_Int_Text(text).value_or(def); }

std::int64_t Str_To_Int64_Def(std::string_view text, std::int64_t def) { return Parse_Int64_Text(text).value_or(def); }

std::string_view Trim_View(std::string_view text)
{
    std::size_t b = 0, e = text.size();
    while (b < e && Is_Trim_Char(text[b])) ++b;
    while (e > b && Is_Trim_Char(text[e - 1])) --e;
    return text.substr(b, e - b);
}

std::string Trim(std::string_view text) { return std::string(Trim_View(text)); }

std::string Upper_Ascii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

Split_IP_Result Split_IP_Text(std::string_view text)
{
    Split_IP_Result r;
    std::string rest = Trim(text);
    // Exactly three dots are looked for, and anything after the third, further dots included,
    // lands in the fourth part and then fails the number check. Fewer than three dots returns with
    // valid false and only the parts read so far.
    for (int k = 0; k < 3; ++k) {
        const auto dot = rest.find('.');
        if (dot == std::string::npos) return r;
        r.parts[k] = Trim(std::string_view(rest).substr(0, dot));
        rest = Trim(std::string_view(rest).substr(dot + 1));
    }
    r.parts[3] = rest;
    r.valid = true;
    for (const auto& p : r.parts) {
        // The default 1000 lies outside 0..255, so an empty or unreadable part makes the result
        // invalid.
        const auto v = Str_To_Int_Def(p, 1000);
        if (v < 0 || v > 255) r.valid = false;
    }
    return r;
}

IP_Bytes_Result IP_Text_To_Bytes(std::string_view text, std::array<std::uint8_t, 4> initial)
{
    IP_Bytes_Result r;
    r.bytes = initial;
    if (text.empty()) {
        r.error = true;
        return r;
    }
    std::string_view rest = text;
    // A missing dot leaves `rest` unchanged and gives an empty part, which reads as -1: "1.2"
    // gives bytes 1, 0, 0, 2 with the error flag. Parts are not trimmed, so a trailing blank in a
    // part makes it an error.
    for (int k = 0; k < 4; ++k) {
        std::string_view part;
        if (k < 3) {
            const auto dot = rest.find('.');
            if (dot == std::string_view::npos) {
                part = {};
            } else {
                part = rest.substr(0, dot);
                rest = rest.substr(dot + 1);
            }
        } else {
            part = rest;
        }
        const auto v = Str_To_Int_Def(part, -1);
        if (v >= 0 && v <= 255) {
            r.bytes[k] = static_cast<std::uint8_t>(v);
        } else {
            r.bytes[k] = 0;
            r.error = true;
        }
    }
    return r;
}

bool Is_True_Text(std::string_view text)
{
    // Upper_Ascii(Trim_View(text)) == "TRUE", without making the upper-case copy.
    const std::string_view t = Trim_View(text);
    constexpr std::string_view kTrue = "TRUE";
    // Length is compared first, so std::equal never reads past the end of kTrue.
    return t.size() == kTrue.size() && std::equal(t.begin(), t.end(), kTrue.begin(), [](char c, char upper) {
               return (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) == upper;
           });
}

namespace {

std::optional<std::array<std::uint8_t, 4>> Parse_Strict_IPv4(std::string_view text)
{
    std::array<std::uint8_t, 4> bytes{};
    std::size_t i = 0;
    for (std::size_t group = 0; group < 4; ++group) {
        if (group > 0) {
            // Every group after the first must start right after one dot; signs, blanks and hex
            // are not accepted in this form.
            if (i >= text.size() || text[i] != '.') return std::nullopt;
            ++i;
        }
        std::size_t digits = 0;
        int value = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            if (++digits > 3) return std::nullopt;
            value = value * 10 + (text[i] - '0');
            ++i;
        }
        if (digits == 0 || value > 255) return std::nullopt;
        bytes[group] = static_cast<std::uint8_t>(value);
    }
    // Any byte left after the fourth group, such as a fifth group or a trailing blank, fails the
    // strict form.
    if (i != text.size()) return std::nullopt;
    return bytes;
}

}  // namespace

bool Is_Strict_IPv4_Text(std::string_view text) { return Parse_Strict_IPv4(text).has_value(); }

std::optional<std::array<std::uint8_t, 4>> Parse_IPv4_Text(std::string_view text)
{
    return Parse_Strict_IPv4(Trim_View(text));
}

}  // namespace cfq
