// A millisecond clock with a pause, behind an interface so that the waits of
// the device update (echo test, updater) run on a fake clock in tests.
#pragma once

#include <cstdint>

namespace cfq {

class TClock {
public:
    virtual ~TClock() = default;
    // Milliseconds from an arbitrary, fixed start; never goes back.
    virtual std::int64_t Now_Ms() = 0;
    // Waits about `ms` milliseconds (a user interface may serve its events here).
    virtual void Pause_Ms(int ms) = 0;
};

// The steady clock of the machine; Pause_Ms sleeps the calling thread.
class TSteady_Clock : public TClock {
public:
    std::int64_t Now_Ms() override;
    void Pause_Ms(int ms) override;
};

}  // namespace cfq
