#pragma once

#include "kit/System/Clock.hpp"

namespace vorn::test {

// A clock that moves only when the test says so; the scheduler advances it.
class ManualClock final : public Clock {
public:
    ManualClock();
    std::chrono::system_clock::time_point now() const override { return wall_; }
    std::chrono::steady_clock::time_point monotonicNow() const override { return mono_; }

    void advance(std::chrono::milliseconds d) {
        wall_ += d;
        mono_ += d;
    }
    // Moves the wall clock alone (the user set the clock), leaving monotonic time alone.
    void setWall(std::chrono::system_clock::time_point t) { wall_ = t; }

private:
    std::chrono::system_clock::time_point wall_;
    std::chrono::steady_clock::time_point mono_;
};

}  // namespace vorn::test
