#pragma once

#include <optional>
#include <string>

#include "app/Interfaces/KavoNavigationState.hpp"
#include "core/Models/KavoLoadFailure.hpp"
#include "kit/Utilities/VornUUID.hpp"

namespace vorn {

// What a service's page reports of its own state: its title, badge, sound, load failure and history.
class KavoPageStateReports {
public:
    virtual ~KavoPageStateReports() = default;

    // `url` is empty when the page has no address.
    virtual void titleReported(const VornUUID& serviceID, const std::string& title, const std::string& url) = 0;
    // `count` is never negative.
    virtual void badgeReported(const VornUUID& serviceID, int count, bool hasFlag) = 0;
    virtual void audioReported(const VornUUID& serviceID, bool playing) = 0;
    // Nothing when a page load starts (clears the error), what went wrong when it fails.
    virtual void errorReported(const VornUUID& serviceID, std::optional<KavoLoadFailure> failure) = 0;
    virtual void navigationReported(const VornUUID& serviceID, const KavoNavigationState& navigation) = 0;
    // The page of a view made since it was last asked for painted for the first time (or finished
    // loading with nothing to paint).
    virtual void pageShown(const VornUUID& serviceID) = 0;
};

}  // namespace vorn
