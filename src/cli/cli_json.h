// JSON output of the commands.
#pragma once

#include <string>
#include <string_view>

namespace cfq::cli {

// A JSON string literal in UTF-8 that is valid JSON whatever the text holds:
// quotes, backslash and control characters escaped, bytes that are not
// UTF-8 written as U+FFFD.
std::string Json_String(std::string_view text);

}  // namespace cfq::cli
