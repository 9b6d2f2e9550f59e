// The reachability test of the device update: echo requests to the device
// until two good answers came, at most 400 ms per answer and 5000 ms in all.
#pragma once

#include "core/update/clock.h"
#include "core/update/echo.h"

#include <string>

namespace cfq {

inline constexpr int kEcho_Answer_Limit_Ms = 400;
inline constexpr int kPing_Overall_Limit_Ms = 5000;
inline constexpr int kPing_Poll_Step_Ms = 10;
inline constexpr int kPing_Good_Answers = 2;

struct TPing_Result {
    bool reachable = false;  // the last answer carried data
    // 0 = no answer yet, 1 = the last answer carried data, 2 = the last
    // answer carried none (a time-out counts as such an answer).
    int ping_res = 0;
    int attempts = 0;
    int good_answers = 0;
    std::string error;  // what ended the test early
};

// Sends echo requests carrying the address text to `address`. Between polls
// the clock's pause runs (a user interface serves its events there). A text
// that is not a dotted IPv4 address, or any echo failure, ends the test with
// the result false.
TPing_Result Send_Ping(const std::string& address, TEcho_Client& echo, TClock& clock);

}  // namespace cfq
