// Text encodings: the program keeps every text as UTF-8. This unit checks
// and writes UTF-8, and turns the other encodings that files arrive in
// (UTF-16, UTF-32 and the single-byte code pages of device makers and of
// Windows) into it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cfq {

// U+FFFD, put in place of what cannot be read as a character.
inline constexpr char32_t kReplacement_Character = 0xFFFD;

// Length (1 to 4) of the well-formed UTF-8 sequence that starts at `s[i]`,
// with its code point in `cp`; 0 when none starts there (a stray
// continuation byte, an overlong form, an encoded surrogate, a value above
// U+10FFFF or a sequence cut short by the end of the text).
std::size_t Utf8_Sequence(std::string_view s, std::size_t i, char32_t& cp);

// The characters of a UTF-8 text as code points; a byte that begins no
// well-formed sequence is one character of its own value.
std::vector<char32_t> Code_Points(std::string_view text);

// True when the whole text is well-formed UTF-8.
bool Is_Valid_Utf8(std::string_view s);

// Position of the first byte that does not begin a well-formed sequence, or
// the size of the text when it is all valid.
std::size_t First_Invalid_Utf8(std::string_view s, std::size_t from = 0);

// Appends the UTF-8 form of one code point (at most U+10FFFF).
void Append_Utf8(std::string& out, char32_t cp);

// The text with every byte that is not part of a well-formed sequence
// replaced by U+FFFD.
std::string Repair_Utf8(std::string_view s);

// Calls each(code_point, bytes) for the characters of a UTF-8 text in order,
// as Repair_Utf8 reads them: a byte that begins no well-formed sequence comes
// as U+FFFD with the bytes of U+FFFD.
template <typename Each>
void For_Each_Character(std::string_view text, Each&& each)
{
    static constexpr std::string_view kReplacement_Bytes = "\xEF\xBF\xBD";
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t n = Utf8_Sequence(text, i, cp);
        if (n == 0) {
            each(kReplacement_Character, kReplacement_Bytes);
            ++i;
            continue;
        }
        each(cp, text.substr(i, n));
        i += n;
    }
}

// UTF-16 and UTF-32 (without their byte order mark) to UTF-8. A lone
// surrogate, a value above U+10FFFF or an incomplete last unit gives U+FFFD.
std::string Utf16_To_Utf8(std::string_view bytes, bool big_endian);
std::string Utf32_To_Utf8(std::string_view bytes, bool big_endian);

// The text after a UTF-16 byte order mark (little- or big-endian) in UTF-8;
// no value when the bytes do not start with one.
std::optional<std::string> Utf16_After_Byte_Order_Mark(std::string_view bytes);

// The single-byte code pages files are written in: the Latin members of
// ISO-8859 and the Windows pages for Central and Western Europe. Bytes
// below 0x80 are ASCII in all of them.
enum class TCode_Page {
    ISO_8859_1,   // Latin-1, Western European
    ISO_8859_2,   // Latin-2, Central European
    ISO_8859_3,   // Latin-3, South European
    ISO_8859_4,   // Latin-4, North European
    ISO_8859_9,   // Latin-5, Turkish
    ISO_8859_10,  // Latin-6, Nordic
    ISO_8859_13,  // Latin-7, Baltic
    ISO_8859_14,  // Latin-8, Celtic
    ISO_8859_15,  // Latin-9, Western European with the euro sign
    ISO_8859_16,  // Latin-10, South-Eastern European
    Windows_1250,
    Windows_1252,
};

// The code page of an encoding name as XML declarations and language tags
// spell it ("ISO-8859-15", "iso8859-1", "ISO_8859-1:1987", "latin1", "cp1252",
// "windows-1250", ...): case, blanks, "-", "_" and "." do not count. No value
// for names of other encodings (UTF-8, US-ASCII, UTF-16, unknown names).
std::optional<TCode_Page> Code_Page_Named(std::string_view name);

// The code point of one byte. A byte the code page leaves undefined stands
// for the code point of its own value, as the Windows conversion does.
char32_t Code_Point_Of(TCode_Page page, unsigned char byte);

// A text of the code page in UTF-8.
std::string Single_Byte_To_Utf8(std::string_view bytes, TCode_Page page);

// The same in place; a text without any byte of 0x80 or more (plain ASCII)
// is left as it is, without a copy.
void Single_Byte_To_Utf8_In_Place(std::string& bytes, TCode_Page page);

// A UTF-8 text in the code page: a character the code page has no byte for
// (or a byte that is not UTF-8) becomes `unfit`. `lost`, when given, is set
// when one did and left alone otherwise.
std::string Utf8_To_Single_Byte(std::string_view utf8, TCode_Page page, char unfit = '?', bool* lost = nullptr);

// A text meant to be UTF-8 that may hold bytes of an older code page: every
// well-formed UTF-8 sequence is kept, every other byte is read as
// windows-1252.
std::string Utf8_Or_Windows1252(std::string_view bytes);

}  // namespace cfq
