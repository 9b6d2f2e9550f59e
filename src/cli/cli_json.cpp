#include "cli/cli_json.h"

#include "core/shell/text_encoding.h"

#include <cstdio>

namespace cfq::cli {

// A JSON string literal in UTF-8: quotes and backslash escaped, every
// control character (C0, DEL and C1) and the two line separators that
// script parsers trip over written as \u escapes, and any byte that is not
// part of a well-formed UTF-8 sequence written as U+FFFD, so the output is
// valid JSON whatever the text holds.
std::string Json_String(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t n = Utf8_Sequence(text, i, cp);
        if (n == 0) {
            Append_Utf8(out, kReplacement_Character);
            ++i;
            continue;
        }
        switch (cp) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(cp));
                out += buf;
            } else {
                out.append(text, i, n);
            }
        }
        i += n;
    }
    out += '"';
    return out;
}

}  // namespace cfq::cli
