/*
 * Reads a list text in two passes: it first splits the text into trimmed items, then reads each
 * item as a number or a range. The numbers are appended in item order, with a running total held
 * under kMax_List_Numbers.
 */
#include "core/network/slot_list_text.h"

#include "core/shell/text_rules.h"

#include <cstdint>
#include <string>

namespace cfq::network {

TList_Numbers Read_List_Text(std::string_view text)
{
    const std::string_view whole = Trim_View(text);
    std::vector<std::string_view> items;
    // The rest is trimmed after each blank, so a run of blanks yields no empty item.
    for (std::string_view rest = whole; !rest.empty();) {
        const auto blank = rest.find(' ');
        if (blank == std::string_view::npos) {
            items.push_back(rest);
            rest = {};
        } else {
            items.push_back(Trim_View(rest.substr(0, blank)));
            rest = Trim_View(rest.substr(blank + 1));
        }
    }

    TList_Numbers out;
    std::int64_t placed = 0;
    for (const auto item : items) {
        std::int32_t low = 0;
        std::int32_t high = 0;
        const auto dots = item.find("..");
        if (dots == std::string_view::npos) {
            // Unreadable text reads as -1, which the negative check below then skips.
            low = high = Str_To_Int_Def(item, -1);
        } else {
            low = Str_To_Int_Def(Trim_View(item.substr(0, dots)), -1);
            high = Str_To_Int_Def(Trim_View(item.substr(dots + 2)), -1);
        }
        if (low < 0 || high < 0 || high < low) continue;
        // The count is taken in 64 bits, so "0..2147483647" cannot overflow.
        const std::int64_t count = std::int64_t{high} - low + 1;
        // A whole item is skipped when it would pass the cap, not cut short. For example, after
        // 32760 numbers, "0..9" is left out, but a later "7" still fits and is placed.
        if (placed + count > kMax_List_Numbers) {
            out.Capped = true;
            continue;
        }
        placed += count;
        for (std::int64_t n = low; n <= high; ++n) out.Numbers.push_back(static_cast<int>(n));
    }
    return out;
}

}  // namespace cfq::network
