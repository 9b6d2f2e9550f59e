// Small text rules shared by every dialog, file reader and the image compiler:
// the integer text rule, dotted IPv4 address texts and the truth text of
// device description files.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cfq {

// Integer text rule: optional leading blanks (code 32 only), an optional sign,
// then decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X".
// Nothing may follow the digits. Decimal values must fit a signed 32-bit
// integer; hexadecimal values may use all 32 bits (taken as the bit pattern).
// Empty, unreadable or overflowing texts give no value.
std::optional<std::int32_t> Parse_Int_Text(std::string_view text);

// Same rule with 64-bit range (decimal fits int64, hexadecimal up to 16 digits).
std::optional<std::int64_t> Parse_Int64_Text(std::string_view text);

// The rule with the caller's default.
std::int32_t Str_To_Int_Def(std::string_view text, std::int32_t def);
std::int64_t Str_To_Int64_Def(std::string_view text, std::int64_t def);

// The value of a hexadecimal digit (either case), -1 for another character.
constexpr int Hex_Digit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Leading and trailing blanks and control characters (code <= 32) removed.
std::string Trim(std::string_view text);
std::string_view Trim_View(std::string_view text);
std::string Upper_Ascii(std::string_view text);

struct Split_IP_Result {
    bool valid = false;
    std::array<std::string, 4> parts;  // trimmed part texts
};
// Checks and splits a dotted IPv4 text; each part is trimmed and read with
// default 1000; valid when all four lie in 0..255.
Split_IP_Result Split_IP_Text(std::string_view text);

struct IP_Bytes_Result {
    bool error = false;
    std::array<std::uint8_t, 4> bytes{};
};
// Turns a dotted text into four bytes; a part outside 0..255 gives byte 0 and
// the error flag. An empty text is an error with the bytes left as given.
IP_Bytes_Result IP_Text_To_Bytes(std::string_view text, std::array<std::uint8_t, 4> initial = {0, 0, 0, 0});

// True exactly when the trimmed, upper-cased text equals "TRUE".
bool Is_True_Text(std::string_view text);

// A dotted IPv4 text in the strict form a.b.c.d with four decimal groups of
// 0..255 (one to three digits each) and nothing else (used before an address
// leaves the program).
bool Is_Strict_IPv4_Text(std::string_view text);

// The address rule of the converter's IO devices: the strict form above, with
// blanks (codes up to 32) allowed only around the whole text. The four bytes,
// or nothing for any other text, the empty one included.
std::optional<std::array<std::uint8_t, 4>> Parse_IPv4_Text(std::string_view text);

}  // namespace cfq
