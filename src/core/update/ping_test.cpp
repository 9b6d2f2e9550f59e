/*
 * Tests reachability with repeated echo attempts: each attempt sends the address text as its
 * payload and is polled every 10 ms until an answer comes or 400 ms pass, and the loop stops after
 * the second good answer or once more than 5000 ms have passed since the start.
 */
#include "core/update/ping_test.h"

#include "core/shell/text_rules.h"

namespace cfq {

TPing_Result Send_Ping(const std::string& address, TEcho_Client& echo, TClock& clock)
{
    TPing_Result result;
    const std::int64_t t0 = clock.Now_Ms();
    if (!Is_Strict_IPv4_Text(address)) {
        result.error = "\"" + address + "\" is not an IPv4 address";
        return result;
    }
    try {
        while (true) {
            const std::int64_t t1 = clock.Now_Ms();
            ++result.attempts;
            auto attempt = echo.Send(address, address);
            while (true) {
                const Echo_State state = attempt->Poll();
                if (state == Echo_State::Answer_With_Data) {
                    result.ping_res = 1;
                    break;
                }
                // A time-out is recorded like an answer without data, so that attempt ends with 2.
                if (state == Echo_State::Answer_Without_Data || clock.Now_Ms() - t1 >= kEcho_Answer_Limit_Ms) {
                    result.ping_res = 2;
                    break;
                }
                clock.Pause_Ms(kPing_Poll_Step_Ms);
            }
            attempt.reset();
            // At least one pause per attempt, so that the window is served
            // even when answers come at once.
            clock.Pause_Ms(kPing_Poll_Step_Ms);
            // Good answers are counted over all attempts, not in a row: good, none, good ends the
            // test after the third attempt.
            if (result.ping_res == 1 && ++result.good_answers >= kPing_Good_Answers) break;
            if (clock.Now_Ms() - t0 > kPing_Overall_Limit_Ms) break;
        }
    } catch (const std::exception& e) {
        result.error = e.what();
        result.reachable = false;
        return result;
    }
    result.reachable = result.ping_res == 1;
    return result;
}

}  // namespace cfq
