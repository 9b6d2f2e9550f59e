/*
 * Writes Json_Value trees as indented JSON text. Set keeps an object's keys sorted, with elements_
 * in step with them, so Write emits the members in key order. Write recurses one level deeper for
 * each nested array or object. Json_Text starts it at level 0 and adds the closing line end.
 */
#include "cli/cli_json.h"

#include "core/shell/text_encoding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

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
    // Each code point arrives with the bytes it came from, so any character that needs no escape
    // is copied as those same bytes.
    For_Each_Character(text, [&out](char32_t cp, std::string_view bytes) {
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
                out += bytes;
            }
        }
    });
    out += '"';
    return out;
}

Json_Value Json_Value::Object(std::initializer_list<Json_Member> members)
{
    Json_Value o(Kind::Object);
    for (const auto& m : members) o.Set(m.key, m.value);
    return o;
}

Json_Value& Json_Value::Append(Json_Value value)
{
    elements_.push_back(std::move(value));
    return *this;
}

Json_Value& Json_Value::Set(std::string key, Json_Value value)
{
    // Binary search over the sorted keys. An equal key has its value replaced in place; otherwise
    // key and value are inserted at the same index, so keys_[i] stays paired with elements_[i].
    // Example: keys {a, c}, then Set("b") inserts at index 1, giving {a, b, c}.
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key);
    const auto i = at - keys_.begin();
    if (at != keys_.end() && *at == key) {
        elements_[static_cast<std::size_t>(i)] = std::move(value);
    } else {
        keys_.insert(at, std::move(key));
        elements_.insert(elements_.begin() + i, std::move(value));
    }
    return *this;
}

void Json_Value::Write(std::string& out, int level) const
{
    switch (kind_) {
    case Kind::Null: out += "null"; return;
    case Kind::Bool: out += number_ ? "true" : "false"; return;
    case Kind::Number: out += std::to_string(number_); return;
    case Kind::Real: {
        if (!std::isfinite(real_)) {
            out += "null";
            return;
        }
        char buf[32];
        // Without a format, to_chars gives the shortest text that reads back as the same double,
        // and 32 bytes are enough for that.
        const auto r = std::to_chars(buf, buf + sizeof buf, real_);
        out.append(buf, r.ptr);
        return;
    }
    case Kind::String: out += Json_String(text_); return;
    case Kind::Array:
    case Kind::Object: break;
    }
    const bool object = kind_ == Kind::Object;
    // Members sit one level deeper than their brackets: at level 0 they get four blanks and the
    // closing bracket none.
    const std::string indent(4 * static_cast<std::size_t>(level + 1), ' ');
    out += object ? "{\n" : "[\n";
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        out += indent;
        if (object) out += Json_String(keys_[i]) + ": ";
        elements_[i].Write(out, level + 1);
        // A comma follows every element but the last, so an empty container writes only its two
        // bracket lines.
        out += i + 1 < elements_.size() ? ",\n" : "\n";
    }
    out.append(4 * static_cast<std::size_t>(level), ' ');
    out += object ? '}' : ']';
}

std::string Json_Text(const Json_Value& value)
{
    std::string out;
    value.Write(out, 0);
    out += '\n';
    return out;
}

}  // namespace cfq::cli
