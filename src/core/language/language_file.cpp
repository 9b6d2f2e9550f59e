// Language files: plain text files LANGUAGE\<name>.lng that overlay the
// built-in English texts of the message catalog.
//
// Format, one entry per line (lines end in CR, LF or CR LF):
//   STR<index> =<text>
// Each line is trimmed of blanks and control characters first; only lines
// beginning with "STR" count. The index runs from the fourth character up to
// the blank standing just before the first "="; the text is everything after
// that "=", trimmed. "/#/" starts a comment. A leading pilcrow is dropped
// and the text ends before the next pilcrow, so blanks inside a pair of
// pilcrows are kept.
#include <optional>
#include <stdexcept>
#include <system_error>

#include "core/language/message_catalog.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"
#include "core/shell/text_rules.h"

namespace cfq {

namespace {

constexpr std::string_view kEntry_Prefix = "STR";
constexpr std::string_view kComment_Mark = "/#/";
constexpr std::string_view kPilcrow = "\xC2\xB6";  // U+00B6 in UTF-8
constexpr char32_t kReplacement = 0xFFFD;

void Append_Utf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Length of the well-formed UTF-8 sequence starting at `i` (no overlong
// forms, no surrogates, nothing above U+10FFFF), or 0 when there is none.
std::size_t Utf8_Sequence_Length(std::string_view s, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) return 1;
    std::size_t len = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        if (b0 == 0xE0) lo = 0xA0;  // overlong
        if (b0 == 0xED) hi = 0x9F;  // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        if (b0 == 0xF0) lo = 0x90;  // overlong
        if (b0 == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    const unsigned char b1 = byte(i + 1);
    if (b1 < lo || b1 > hi) return 0;
    for (std::size_t k = 2; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    }
    return len;
}

bool Is_Valid_Utf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t len = Utf8_Sequence_Length(s, i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

// UTF-8 that follows a byte-order mark: kept as it is, with every broken
// sequence replaced by U+FFFD so that the catalog only ever holds valid text.
std::string Repair_Utf8(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t len = Utf8_Sequence_Length(s, i);
        if (len == 0) {
            Append_Utf8(out, kReplacement);
            ++i;
        } else {
            out.append(s.substr(i, len));
            i += len;
        }
    }
    return out;
}

std::string Decode_Utf16(std::string_view s, bool big_endian)
{
    std::string out;
    out.reserve(s.size());
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(s[i]);
        const auto b = static_cast<unsigned char>(s[i + 1]);
        return big_endian ? static_cast<char32_t>((a << 8) | b) : static_cast<char32_t>((b << 8) | a);
    };
    std::size_t i = 0;
    for (; i + 1 < s.size(); i += 2) {
        const char32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 3 < s.size()) {
                const char32_t v = unit(i + 2);
                if (v >= 0xDC00 && v <= 0xDFFF) {
                    Append_Utf8(out, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
                    i += 2;
                    continue;
                }
            }
            Append_Utf8(out, kReplacement);
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            Append_Utf8(out, kReplacement);
        } else {
            Append_Utf8(out, u);
        }
    }
    if (i < s.size()) Append_Utf8(out, kReplacement);  // a lone last byte
    return out;
}

// Windows-1252: 0x80 to 0x9F hold typographic characters; the five codes the
// code page leaves undefined map to the C1 control of the same value, as the
// system's conversion does. Every other byte is its own code point.
constexpr char32_t kCp1252_High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

std::string Decode_Cp1252(std::string_view s)
{
    std::string out;
    out.reserve(s.size() * 2);
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        Append_Utf8(out, (b >= 0x80 && b <= 0x9F) ? kCp1252_High[b - 0x80] : static_cast<char32_t>(b));
    }
    return out;
}

bool Starts_With(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

struct Language_Entry {
    int index = -1;
    std::string text;
};

// Reads one line of a language file; no value when the line is not an entry
// or its text is empty (the entry then keeps its text).
std::optional<Language_Entry> Parse_Entry_Line(std::string_view raw_line)
{
    const std::string_view line = Trim_View(raw_line);
    if (!Starts_With(line, kEntry_Prefix)) return std::nullopt;

    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || eq <= kEntry_Prefix.size()) return std::nullopt;
    // The character just before "=" is the separating blank; a line that has
    // none ("STR11=...") does not follow the format and would otherwise lose
    // the last digit of its index.
    if (static_cast<unsigned char>(line[eq - 1]) > ' ') return std::nullopt;

    const auto index = Parse_Int_Text(Trim_View(line.substr(kEntry_Prefix.size(), eq - 1 - kEntry_Prefix.size())));
    if (!index || *index < 0 || *index >= TMessage_Catalog::kSize) return std::nullopt;

    std::string_view text = Trim_View(line.substr(eq + 1));
    if (text.empty()) return std::nullopt;

    if (const std::size_t comment = text.find(kComment_Mark); comment != std::string_view::npos) {
        text = Trim_View(text.substr(0, comment));
        // Nothing left before the comment: treated like an empty text.
        if (text.empty()) return std::nullopt;
    }

    if (Starts_With(text, kPilcrow)) text.remove_prefix(kPilcrow.size());
    if (const std::size_t close = text.find(kPilcrow); close != std::string_view::npos) {
        text = text.substr(0, close);
    }
    return Language_Entry{*index, std::string(text)};
}

// A language name taken from the settings file names a file inside the
// language folder and nothing else.
bool Is_Plain_Language_Name(std::string_view name)
{
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name) {
        if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
    }
    return true;
}

bool Is_Language_File(const std::filesystem::path& file)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

}  // namespace

std::string Decode_Language_Bytes(std::string_view bytes)
{
    if (Starts_With(bytes, "\xEF\xBB\xBF")) return Repair_Utf8(bytes.substr(3));
    if (Starts_With(bytes, "\xFF\xFE")) return Decode_Utf16(bytes.substr(2), false);
    if (Starts_With(bytes, "\xFE\xFF")) return Decode_Utf16(bytes.substr(2), true);
    if (Is_Valid_Utf8(bytes)) return std::string(bytes);
    return Decode_Cp1252(bytes);
}

void TMessage_Catalog::Apply_Language_Text(std::string_view utf8_text)
{
    std::size_t start = 0;
    while (start <= utf8_text.size()) {
        std::size_t end = utf8_text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = utf8_text.size();
        if (auto entry = Parse_Entry_Line(utf8_text.substr(start, end - start))) {
            Set_Message(entry->index, std::move(entry->text));
        }
        if (end == utf8_text.size()) break;
        // CR LF is one line end.
        start = end + ((utf8_text[end] == '\r' && end + 1 < utf8_text.size() && utf8_text[end + 1] == '\n') ? 2 : 1);
    }
}

void TMessage_Catalog::Read_Language_File(const std::filesystem::path& path)
{
    std::string bytes;
    try {
        bytes = Read_Whole_File(path);
    } catch (const std::exception&) {
        return;  // an unreadable language file leaves the catalog as it is
    }
    Apply_Language_Text(Decode_Language_Bytes(bytes));
}

void Load_Language(TMessage_Catalog& catalog, const std::filesystem::path& language_folder,
                   std::string& language_name)
{
    catalog.Load_Builtin();
    if (Is_Plain_Language_Name(language_name)) {
        const auto file = language_folder / Path_From_Utf8(language_name + ".lng");
        if (Is_Language_File(file)) {
            catalog.Read_Language_File(file);
            return;
        }
    }
    language_name = "English";
    const auto english = language_folder / "English.lng";
    if (Is_Language_File(english)) catalog.Read_Language_File(english);
}

}  // namespace cfq
