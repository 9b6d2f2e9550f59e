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
#include <utility>

#include "core/language/language_file.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"
#include "core/shell/text_encoding.h"
#include "core/shell/text_rules.h"

namespace cfq {

namespace {

constexpr std::string_view kEntry_Prefix = "STR";
constexpr std::string_view kComment_Mark = "/#/";
constexpr std::string_view kPilcrow = "\xC2\xB6";  // U+00B6 in UTF-8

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
    if (auto text = Utf16_After_Byte_Order_Mark(bytes)) return std::move(*text);
    if (Is_Valid_Utf8(bytes)) return std::string(bytes);
    return Single_Byte_To_Utf8(bytes, TCode_Page::Windows_1252);
}

void Apply_Language_Text(TMessage_Catalog& catalog, std::string_view utf8_text)
{
    std::size_t start = 0;
    while (start <= utf8_text.size()) {
        std::size_t end = utf8_text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = utf8_text.size();
        if (auto entry = Parse_Entry_Line(utf8_text.substr(start, end - start))) {
            catalog.Set_Message(entry->index, std::move(entry->text));
        }
        if (end == utf8_text.size()) break;
        // CR LF is one line end.
        start = end + ((utf8_text[end] == '\r' && end + 1 < utf8_text.size() && utf8_text[end + 1] == '\n') ? 2 : 1);
    }
}

void Read_Language_File(TMessage_Catalog& catalog, const std::filesystem::path& path)
{
    std::string bytes;
    try {
        bytes = Read_Whole_File(path);
    } catch (const std::exception&) {
        return;  // an unreadable language file leaves the catalog as it is
    }
    Apply_Language_Text(catalog, Decode_Language_Bytes(bytes));
}

void Load_Language(TMessage_Catalog& catalog, const std::filesystem::path& language_folder, std::string& language_name)
{
    catalog.Load_Builtin();
    if (Is_Plain_Language_Name(language_name)) {
        const auto file = language_folder / Path_From_Utf8(language_name + ".lng");
        if (Is_Language_File(file)) {
            Read_Language_File(catalog, file);
            return;
        }
    }
    language_name = "English";
    const auto english = language_folder / "English.lng";
    if (Is_Language_File(english)) Read_Language_File(catalog, english);
}

}  // namespace cfq
