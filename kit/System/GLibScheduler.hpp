#pragma once

#include "kit/System/Scheduler.hpp"

namespace vorn {

// Scheduler on the GLib default main context.
class GLibScheduler final : public Scheduler {
public:
    TimerHandle after(Duration delay, std::function<void()> fn) override;
    TimerHandle every(Duration interval, std::function<void()> fn) override;
    void post(std::function<void()> fn) override;
};

}  // namespace vorn
