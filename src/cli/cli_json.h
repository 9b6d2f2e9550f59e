// JSON output of the commands.
#pragma once

#include <string>
#include <string_view>

namespace cfq::cli {

// A JSON string literal: quotes, backslash and control characters escaped;
// all other bytes (UTF-8) pass unchanged.
std::string Json_String(std::string_view text);

}  // namespace cfq::cli
