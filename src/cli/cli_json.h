// JSON output of the commands.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace cfq::cli {

// A JSON string literal in UTF-8 that is valid JSON whatever the text holds:
// quotes, backslash and control characters escaped, bytes that are not
// UTF-8 written as U+FFFD.
std::string Json_String(std::string_view text);

struct Json_Member;

// A JSON value built in memory and written whole with Json_Text: null, true
// or false, an integer, a number, a text, an array or an object. An object keeps its
// members in key order (a key set twice keeps the later value), so the output
// does not depend on the order the members were set in.
class Json_Value {
public:
    Json_Value() = default;  // null
    Json_Value(std::nullptr_t) {}
    Json_Value(bool value) : kind_(Kind::Bool), number_(value ? 1 : 0) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) Json_Value(T value)
        : kind_(Kind::Number), number_(static_cast<std::int64_t>(value))
    {
    }
    // A finite number written in its shortest exact form ("0.25", "1");
    // anything else is written as null, which JSON has no number for.
    Json_Value(double value) : kind_(Kind::Real), real_(value) {}
    Json_Value(std::string text) : kind_(Kind::String), text_(std::move(text)) {}
    Json_Value(const char* text) : kind_(Kind::String), text_(text) {}

    static Json_Value Array() { return Json_Value(Kind::Array); }
    static Json_Value Object(std::initializer_list<Json_Member> members = {});

    // Adds to an array.
    Json_Value& Append(Json_Value value);
    // Sets a member of an object.
    Json_Value& Set(std::string key, Json_Value value);

    // Indented text: four blanks per level, one member or element per line,
    // "key": value, an empty array or object on two lines, a line end after
    // the last bracket.
    friend std::string Json_Text(const Json_Value& value);

private:
    enum class Kind { Null, Bool, Number, Real, String, Array, Object };
    explicit Json_Value(Kind kind) : kind_(kind) {}
    void Write(std::string& out, int level) const;

    Kind kind_ = Kind::Null;
    std::int64_t number_ = 0;  // also a bool's value
    double real_ = 0;
    std::string text_;
    std::vector<std::string> keys_;     // an object's keys, sorted
    std::vector<Json_Value> elements_;  // an array's elements, or the values of keys_
};

struct Json_Member {
    std::string key;
    Json_Value value;
};

std::string Json_Text(const Json_Value& value);

}  // namespace cfq::cli
