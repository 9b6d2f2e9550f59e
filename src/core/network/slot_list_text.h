// Slot and subslot list texts of a device description ("PhysicalSlots",
// "AllowedInSlots", "UsedInSubslots", ...): blank-separated items, each a
// number or a range "low..high", read into the numbers they place.
#pragma once

#include <string_view>
#include <vector>

namespace cfq::network {

// How many numbers one list text may place. A range that would go beyond is
// not expanded at all (a hand-made "0..4294967295" must not exhaust memory).
inline constexpr int kMax_List_Numbers = 0x7FFF;

struct TList_Numbers {
    std::vector<int> Numbers;  // item by item, each range ascending
    bool Capped = false;       // an item was left out for the cap above
};

// Reads a list text: surrounding white space (codes up to 32) is removed, the
// items are split at single blanks; a range reads its two ends by the integer
// text rule, anything unreadable, negative or backwards is skipped silently.
TList_Numbers Read_List_Text(std::string_view text);

}  // namespace cfq::network
