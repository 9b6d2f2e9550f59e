// Size and position of a window, remembered in the settings file from one run
// to the next, and the rule that keeps a window from opening where no screen
// shows it.
#pragma once

#include <vector>

namespace cfq {

// A rectangle in desktop pixels: the window's outer top-left corner and the
// size of its inside.
struct TWindow_Place {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const TWindow_Place&) const = default;
};

// How much of a window must lie on one screen for its stored place to be
// used: enough of its top strip to grab it by the title bar.
inline constexpr int kPlace_Min_Visible_Width = 64;
inline constexpr int kPlace_Min_Visible_Height = 32;

// True when the place has a size and its top strip (the first
// kPlace_Min_Visible_Height pixels) overlaps one of `screens` by at least
// kPlace_Min_Visible_Width x kPlace_Min_Visible_Height pixels (less for a
// window smaller than that).
bool Place_Is_On_Screens(const TWindow_Place& place, const std::vector<TWindow_Place>& screens);

// Where a window whose inside should be `width` x `height` opens on a screen
// whose available area (the screen without its task bars) is `area`, when
// its frame (title bar and borders) adds `frame_width` x `frame_height`
// pixels: the inside as wanted, but no larger than leaves the whole frame
// within the area, and the frame centred on the area.
TWindow_Place Fit_On_Screen(int width, int height, int frame_width, int frame_height, const TWindow_Place& area);

// Where a window stored at `place` (a window that keeps its size from one
// run to the next) opens on the available area `area` of the screen that
// shows it, its frame adding `frame_height` pixels to its height: no taller
// than leaves the whole frame within the area's height, and moved up no more
// than needed for its bottom (where its buttons are) to lie within the area.
// Its width and left edge stay as stored: Place_Is_On_Screens already keeps
// its title bar in reach.
TWindow_Place Keep_Within(const TWindow_Place& place, int frame_height, const TWindow_Place& area);

}  // namespace cfq
