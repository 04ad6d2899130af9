#pragma once

#include <chrono>
#include <deque>

namespace vorn {

// Bounds the automatic reloads after web process crashes: a page that crashes again and again
// is reloaded at most `maxReloads` times within `window`, then left for the user to reload.
class KavoCrashReloadBudget {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    static constexpr int defaultMaxReloads = 3;
    static constexpr std::chrono::minutes defaultWindow{5};

    explicit KavoCrashReloadBudget(int maxReloads = defaultMaxReloads,
                                   std::chrono::steady_clock::duration window = defaultWindow)
        : maxReloads_(maxReloads), window_(window) {}

    // Records a crash at `now`; true when the page may be reloaded once more.
    bool takeReload(TimePoint now) {
        while (!reloads_.empty() && now - reloads_.front() >= window_) reloads_.pop_front();
        if (static_cast<int>(reloads_.size()) >= maxReloads_) return false;
        reloads_.push_back(now);
        return true;
    }
    // A reload the user asked for starts afresh.
    void reset() { reloads_.clear(); }

private:
    int maxReloads_;
    std::chrono::steady_clock::duration window_;
    std::deque<TimePoint> reloads_;
};

}  // namespace vorn
