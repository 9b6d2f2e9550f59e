/*
 * Checks that Echo_Value shortens a value for display. A value of up to max characters comes back
 * unchanged. A longer one is cut after max characters and followed by "...", with each multi-byte
 * UTF-8 character counted as one. The one-argument form caps at kEcho_Max_Chars.
 */
#include "core/messages/echo_value.h"

#include <gtest/gtest.h>

#include <string>

namespace cfq {
namespace {

TEST(Echo_Value, ShortValuesStayAndLongOnesAreCutOnACharacter)
{
    const std::string ae = "\xC3\xA4";        // two bytes, one character
    const std::string euro = "\xE2\x82\xAC";  // three bytes, one character
    const struct {
        std::string value;
        std::size_t max;
        std::string expected;
    } cases[] = {
        {"", 5, ""},
        {"Line7", 5, "Line7"},
        {"Line 7", 5, "Line ..."},
        {ae + ae + ae, 3, ae + ae + ae},
        {ae + ae + ae + "x", 3, ae + ae + ae + "..."},
        {"ab" + euro + "cd", 3, "ab" + euro + "..."},
    };
    for (const auto& c : cases) EXPECT_EQ(Echo_Value(c.value, c.max), c.expected) << c.value;
}

TEST(Echo_Value, AHugeValueBecomesAReadableOne)
{
    const std::string huge(10 * 1024 * 1024, 'S');
    const std::string echoed = Echo_Value(huge);
    EXPECT_EQ(echoed, std::string(kEcho_Max_Chars, 'S') + "...");
}

}  // namespace
}  // namespace cfq
