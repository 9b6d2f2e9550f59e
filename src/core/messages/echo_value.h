// Values that a message repeats to the user (a name, a file, a reason) are
// cut to a readable length, so that a huge value never becomes a huge
// message box.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cfq {

// Characters of an echoed value that a message keeps.
inline constexpr std::size_t kEcho_Max_Chars = 260;

// The UTF-8 text as it stands when it has at most `max_chars` characters;
// otherwise its first `max_chars` characters followed by "...". The cut never
// splits a character.
std::string Echo_Value(std::string_view utf8, std::size_t max_chars = kEcho_Max_Chars);

}  // namespace cfq
