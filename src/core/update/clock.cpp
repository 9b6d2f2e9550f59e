/*
 * Implements the abstract clock with std::chrono's steady clock and a pause that sleeps the
 * calling thread.
 */
#include "core/update/clock.h"

#include <chrono>
#include <thread>

namespace cfq {

std::int64_t TSteady_Clock::Now_Ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TSteady_Clock::Pause_Ms(int ms)
{
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace cfq
