// A clock whose pause keeps the window alive: it serves the user interface's
// events while it waits.
#pragma once

#include "core/update/clock.h"

namespace cfq::gui {

class TEvent_Clock : public TSteady_Clock {
public:
    void Pause_Ms(int ms) override;
};

}  // namespace cfq::gui
