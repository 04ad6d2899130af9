#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/Interfaces/KavoNavigationState.hpp"
#include "app/Interfaces/KavoPageStateReports.hpp"
#include "app/ViewModels/Models/KavoUnreadSources.hpp"
#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoServiceRuntimeState.hpp"
#include "kit/Utilities/PublishedMap.hpp"

namespace vorn {

// The live, never stored state of each service: lifecycle, page title and address, unread counts
// and navigation, as waking, sleeping and the pool's reports change them. Keeps the sources of the
// unread counts. A change to one service is published for that service alone.
class KavoRuntimeStatesModel final : public KavoPageStateReports {
public:
    using RuntimeStates = std::map<VornUUID, KavoServiceRuntimeState>;
    using TimePoint = std::chrono::system_clock::time_point;

    OwnedPublishedMap<VornUUID, KavoServiceRuntimeState, KavoRuntimeStatesModel> runtimeStates;

    // A fresh state when the service has none. Valid until the states change.
    const KavoServiceRuntimeState& stateOf(const VornUUID& serviceID) const;
    bool contains(const VornUUID& serviceID) const;

    // One fresh state per listed service, and nothing else.
    void resetFor(const std::vector<KavoServiceInstance>& services);
    // After the list was reloaded: states of services still listed stay, new ones start fresh.
    void keepOnly(const std::vector<KavoServiceInstance>& services);
    void addFresh(const std::vector<KavoServiceInstance>& services);
    // Forgets the state and the unread sources of a removed service.
    void forget(const VornUUID& serviceID);

    // Loading when the web view is new, and the error cleared; else awake, with the error its page still shows.
    void markWaking(const VornUUID& serviceID, bool hadWebView, TimePoint now);
    void markSleeping(const VornUUID& serviceID);
    // After its website data was deleted: fresh, and asleep.
    void markSessionReset(const VornUUID& serviceID);
    // A service without a state (a removed one) is left alone.
    void stampLastActive(const VornUUID& serviceID, TimePoint now);
    void stampLastActiveIfResident(const VornUUID& serviceID, TimePoint now);

    // KavoPageStateReports
    void titleReported(const VornUUID& serviceID, const std::string& title, const std::string& url) override;
    void badgeReported(const VornUUID& serviceID, int count, bool hasFlag) override;
    void audioReported(const VornUUID& serviceID, bool playing) override;
    void errorReported(const VornUUID& serviceID, std::optional<KavoLoadFailure> failure) override;
    void navigationReported(const VornUUID& serviceID, const KavoNavigationState& navigation) override;
    void pageShown(const VornUUID& serviceID) override;

    // A page notification: stamped, and counted unless already read or the title carries a count.
    void notificationArrived(const VornUUID& serviceID, TimePoint at, bool isRead);
    // On selection the count made up from notifications goes, unless the title carries one.
    void notificationCountDropped(const VornUUID& serviceID);

    int residentCount(const std::vector<KavoServiceInstance>& services) const;

private:
    struct ParsedTitle {
        std::string title;
        KavoUnreadSources::TitleCount count;
    };

    void store(const VornUUID& serviceID, const KavoServiceRuntimeState& state);
    // What `title` carries, parsed once per title of a service: badges and notifications ask again
    // for the title they last saw.
    KavoUnreadSources::TitleCount titleCount(const VornUUID& serviceID, const std::string& title);

    KavoUnreadSources unreadSources_;
    std::unordered_map<VornUUID, ParsedTitle> parsedTitles_;
};

}  // namespace vorn
