/*
 * Decides whether a remembered window place can still be used on the current screens, and computes
 * where a window opens. Place_Is_On_Screens tests the stored rectangle. Fit_On_Screen centres a
 * new size in a screen's available area, and Keep_Within clamps a stored place vertically into
 * one.
 */
#include "core/shell/window_place.h"

#include <algorithm>

namespace cfq {

bool Place_Is_On_Screens(const TWindow_Place& place, const std::vector<TWindow_Place>& screens)
{
    if (place.width <= 0 || place.height <= 0) return false;
    const int need_w = std::min(kPlace_Min_Visible_Width, place.width);
    const int need_h = std::min(kPlace_Min_Visible_Height, place.height);
    // 64-bit sums: stored values come from a file and may be anything.
    const long long strip_left = place.left, strip_right = strip_left + place.width;
    // Only the top need_h rows are tested across the full width: a place at left -780 with width
    // 800 leaves 20 pixels on a screen starting at 0, below 64, so it is rejected.
    const long long strip_top = place.top, strip_bottom = strip_top + need_h;
    for (const auto& s : screens) {
        const long long l = std::max<long long>(strip_left, s.left);
        const long long r = std::min<long long>(strip_right, static_cast<long long>(s.left) + s.width);
        const long long t = std::max<long long>(strip_top, s.top);
        const long long b = std::min<long long>(strip_bottom, static_cast<long long>(s.top) + s.height);
        if (r - l >= need_w && b - t >= need_h) return true;
    }
    return false;
}

TWindow_Place Fit_On_Screen(int width, int height, int frame_width, int frame_height, const TWindow_Place& area)
{
    TWindow_Place place;
    // Area 1920x1040 with frame 16x39 and a wanted 2000x1200 gives 1904x1001 at the area's corner;
    // the max with 1 keeps a size even when the frame exceeds the area.
    place.width = std::max(1, std::min(width, area.width - frame_width));
    place.height = std::max(1, std::min(height, area.height - frame_height));
    place.left = area.left + std::max(0, (area.width - place.width - frame_width) / 2);
    place.top = area.top + std::max(0, (area.height - place.height - frame_height) / 2);
    return place;
}

TWindow_Place Keep_Within(const TWindow_Place& place, int frame_height, const TWindow_Place& area)
{
    TWindow_Place kept = place;
    kept.height = std::max(1, std::min(place.height, area.height - frame_height));
    // The lowest top that keeps the frame's bottom inside the area; the max with area.top wins
    // when the window is taller than that allows.
    const int bottom = area.top + area.height - kept.height - frame_height;
    kept.top = std::max(area.top, std::min(place.top, bottom));
    return kept;
}

}  // namespace cfq
