// The switches of the software options: the enabling rule of the connection
// tab.
#pragma once

namespace cfq {

struct TConnection_Enabling {
    bool update_box_enabled = false;    // "Check Software Update at Start of Program"
    bool check_button_enabled = false;  // "Check Available Update"
};

// The update box is enabled only while the internet box is ticked; the check
// button only while the update box is enabled and ticked. A disabled update
// box keeps its tick.
constexpr TConnection_Enabling Connection_Enabling(bool internet_ticked, bool update_ticked)
{
    return {internet_ticked, internet_ticked && update_ticked};
}

}  // namespace cfq
