#include "core/messages/echo_value.h"

namespace cfq {

std::string Echo_Value(std::string_view utf8, std::size_t max_chars)
{
    std::size_t chars = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // A character starts at every byte that is not a continuation byte.
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
        if (chars == max_chars) return std::string(utf8.substr(0, i)) + "...";
        ++chars;
    }
    return std::string(utf8);
}

}  // namespace cfq
