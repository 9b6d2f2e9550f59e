// Size and position of windows from one run to the next (kept in the
// application state, stored in the settings file).
#pragma once

#include "core/shell/app_state.h"

#include <string>

class QWidget;

namespace cfq::gui {

// Moves (and, with `with_size`, resizes) the window to the place stored under
// `name`, when there is one and a screen shows it. Returns whether it did.
bool Restore_Window_Place(QWidget& window, const TApp_State& state, const std::string& name, bool with_size);

// Resizes the window to `wanted` (its inside), no larger than leaves its
// whole frame within the available area of its screen (Fit_On_Screen). Before
// the window has a frame, one of a usual desktop is assumed.
void Fit_Window_On_Screen(QWidget& window, int width, int height);

// Stores the window's current place under `name`.
void Store_Window_Place(const QWidget& window, TApp_State& state, const std::string& name);

}  // namespace cfq::gui
