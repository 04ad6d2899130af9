#pragma once

#include "core/Models/KavoLoadFailure.hpp"
#include "core/Models/KavoServiceLifecycle.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace vorn {

// The live, never stored state of one service; a default-made state is the fresh one.
struct KavoServiceRuntimeState {
    using TimePoint = std::chrono::system_clock::time_point;

    KavoServiceLifecycle lifecycle = KavoServiceLifecycle::notLoaded;
    std::int64_t unreadCount = 0;
    bool hasActivityDot = false;
    std::string pageTitle;
    std::string currentURL;
    bool canGoBack = false;
    bool canGoForward = false;
    bool isLoading = false;
    // Whether the page of the live view has painted yet (or loaded with nothing to paint).
    bool pageShown = false;
    bool isPlayingAudio = false;
    std::optional<TimePoint> lastActiveAt;
    std::optional<TimePoint> lastNotificationAt;
    std::optional<KavoLoadFailure> loadFailure;

    bool operator==(const KavoServiceRuntimeState&) const = default;

    bool isResidentInMemory() const {
        return lifecycle == KavoServiceLifecycle::loading || lifecycle == KavoServiceLifecycle::awake;
    }
    // A count of 0 or below defers to the activity dot.
    bool hasUnreadIndicator() const { return unreadCount > 0 || hasActivityDot; }
};

}  // namespace vorn
