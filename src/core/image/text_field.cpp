/*
 * Converts UTF-8 text to the banks' one-byte-per-UTF-16-unit form by keeping each unit's low byte,
 * and reads such bytes back as characters U+0000 to U+00FF. Text with characters outside that
 * range does not survive the round trip.
 */
#include "core/image/text_field.h"

#include "core/shell/text_encoding.h"

namespace cfq {

std::string Text_Field_Bytes(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        const std::size_t n = Utf8_Sequence(utf8, i, cp);
        if (n == 0) {
            out.push_back(utf8[i]);
            ++i;
            continue;
        }
        i += n;
        // U+1F600 gives surrogates D83D and DE00, stored as 0x3D and 0x00.
        if (cp >= 0x10000) {
            // Two UTF-16 code units: the low bytes of both surrogates.
            const char32_t v = cp - 0x10000;
            out.push_back(static_cast<char>((0xD800u + (v >> 10)) & 0xFFu));
            out.push_back(static_cast<char>((0xDC00u + (v & 0x3FFu)) & 0xFFu));
        } else {
            out.push_back(static_cast<char>(cp & 0xFFu));
        }
    }
    return out;
}

std::string Text_Field_Utf8(std::string_view field) { return Single_Byte_To_Utf8(field, TCode_Page::ISO_8859_1); }

}  // namespace cfq
