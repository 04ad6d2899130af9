#pragma once

#include <chrono>
#include <functional>

namespace vorn {

// Runs its action once on the main loop, before the next redraw, however often it is requested
// until then. Given a minimum interval, it runs at most once per interval: a request within the
// interval after a run waits for the interval's end. A request still pending when the owner goes is
// dropped with it.
// Every turn of the loop visits every source attached to it, so a request costs no turn of its own:
// it runs when the loop next prepares its sources, once nothing more urgent is ready, after the
// turn that made it and before that turn's redraw.
class CoalescedIdleAction {
public:
    explicit CoalescedIdleAction(std::function<void()> action,
                                 std::chrono::milliseconds minimumInterval = std::chrono::milliseconds(0));
    ~CoalescedIdleAction();
    CoalescedIdleAction(const CoalescedIdleAction&) = delete;
    CoalescedIdleAction& operator=(const CoalescedIdleAction&) = delete;

    void request();
    bool pending() const { return due_ || timerID_ != 0; }

private:
    friend class CoalescedIdleActions;
    void run();

    std::function<void()> action_;
    std::chrono::milliseconds minimumInterval_;
    std::chrono::steady_clock::time_point lastRun_{};
    bool due_ = false;
    unsigned timerID_ = 0;
};

}  // namespace vorn
