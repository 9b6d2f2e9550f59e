// The message catalog: every text the user sees, by number, 0 to 3299.
// Filled with the built-in English texts, then overlaid by a language file.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace cfq {

class TMessage_Catalog {
public:
    static constexpr int kSize = 3300;

    // A catalog holding the built-in English texts.
    TMessage_Catalog();

    // Text N; an index outside 0..3299 gives an empty text.
    const std::string& Message(int n) const;
    void Set_Message(int n, std::string text);

    // Refills every entry with its built-in English text.
    void Load_Builtin();

    // Applies one language file (see language_file.cpp for the format).
    // A file that cannot be read changes nothing.
    void Read_Language_File(const std::filesystem::path& path);

    // Applies the lines of a language file already decoded to UTF-8.
    void Apply_Language_Text(std::string_view utf8_text);

    // "text A" + number + "text B" on one line, as composed messages are shown.
    std::string Compose(int first, long long number, int second) const;

private:
    std::array<std::string, kSize> texts_;
};

// Built-in English text of entry N (a single blank for entries no dialog uses).
const char* Builtin_English_Text(int n);

// Refills the catalog with English, then applies `language_folder`/<name>.lng.
// When that file is missing, `language_name` becomes "English" and
// English.lng is applied when present. A name that is not a plain file name
// (empty, "..", or holding a path separator) counts as missing.
void Load_Language(TMessage_Catalog& catalog, const std::filesystem::path& language_folder,
                   std::string& language_name);

// Decodes the bytes of a language file to UTF-8: a byte-order mark selects
// UTF-8 or UTF-16 (LE/BE); without one, valid UTF-8 stays UTF-8 and anything
// else is read as Windows-1252.
std::string Decode_Language_Bytes(std::string_view bytes);

}  // namespace cfq
