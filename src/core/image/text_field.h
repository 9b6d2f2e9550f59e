// Text fields of the banks hold one byte per character: the low byte of each
// UTF-16 code unit of the text.
#pragma once

#include <string>
#include <string_view>

namespace cfq {

// The bytes of a UTF-8 text as the banks store it. A byte that is not part of
// a valid UTF-8 sequence stands for itself.
std::string Text_Field_Bytes(std::string_view utf8);

// The bytes of a text field read back as text: each byte is the character of
// that number (U+0000 to U+00FF), in UTF-8.
std::string Text_Field_Utf8(std::string_view field);

}  // namespace cfq
