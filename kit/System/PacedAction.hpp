#pragma once

#include <chrono>
#include <functional>

namespace vorn {

// Runs its action on the main loop at most once per interval, however often it is requested: a
// request after a quiet spell runs at the next idle moment, one within the interval after a run
// waits for the interval's end. A request still pending when the owner goes is dropped with it.
class PacedAction {
public:
    PacedAction(std::chrono::milliseconds interval, std::function<void()> action);
    ~PacedAction();
    PacedAction(const PacedAction&) = delete;
    PacedAction& operator=(const PacedAction&) = delete;

    void request();
    bool pending() const { return sourceID_ != 0; }

private:
    void run();

    std::chrono::milliseconds interval_;
    std::function<void()> action_;
    std::chrono::steady_clock::time_point lastRun_{};
    unsigned sourceID_ = 0;
};

}  // namespace vorn
