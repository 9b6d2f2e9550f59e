// The message catalog: every text the user sees, by number, 0 to 3499.
// Filled with the built-in English texts, then overlaid by a language file
// (core/language/language_file.h).
#pragma once

#include <array>
#include <string>

namespace cfq {

class TMessage_Catalog {
public:
    static constexpr int kSize = 3500;

    // A catalog holding the built-in English texts.
    TMessage_Catalog();

    // Text N; an index outside 0..3499 gives an empty text.
    const std::string& Message(int n) const;
    void Set_Message(int n, std::string text);

    // Refills every entry with its built-in English text.
    void Load_Builtin();

    // "text A" + number + "text B" on one line, as composed messages are shown.
    std::string Compose(int first, long long number, int second) const;

private:
    std::array<std::string, kSize> texts_;
};

// Built-in English text of entry N (a single blank for entries no dialog uses).
const char* Builtin_English_Text(int n);

}  // namespace cfq
