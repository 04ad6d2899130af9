#pragma once

#include <functional>

namespace vorn {

// Runs its action once on the main loop, before the next redraw, however often it is requested
// until then; a request still pending when the owner goes is dropped with it.
class CoalescedIdleAction {
public:
    explicit CoalescedIdleAction(std::function<void()> action);
    ~CoalescedIdleAction();
    CoalescedIdleAction(const CoalescedIdleAction&) = delete;
    CoalescedIdleAction& operator=(const CoalescedIdleAction&) = delete;

    void request();
    bool pending() const { return sourceID_ != 0; }

private:
    std::function<void()> action_;
    unsigned sourceID_ = 0;
};

}  // namespace vorn
