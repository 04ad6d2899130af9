#pragma once

#include "app/Interfaces/KavoWebViewPoolInterface.hpp"
#include "app/ViewModels/Contracts/KavoServiceSleep.hpp"
#include "app/ViewModels/Models/KavoBannersModel.hpp"
#include "app/ViewModels/Models/KavoFeedModel.hpp"
#include "app/ViewModels/Needs/KavoServiceListing.hpp"
#include "app/ViewModels/Rules/KavoBadgeSummaries.hpp"

#include <filesystem>

namespace vorn {

// What the agent driver and the assistant read and call of the workspace: the services with their states,
// the selection and the settings (whose language their texts are written in), choosing a service, the feed,
// the unread total, waking, the banner that asks for a person, the pool whose pages they act on, and whether
// the window takes requests (under the privacy lock nothing is selected). The store's folder holds the
// screenshots. The workspace's parts make it. Main thread only; every read gives the state at the moment of
// the call.
struct KavoAgentWorkspace {
    KavoServiceListing listing;
    const KavoFeedModel& feed;
    const KavoBadgeSummaries& badges;
    KavoServiceSleep& sleep;
    KavoBannersModel& banners;
    KavoWebViewPoolInterface& pool;
    const Published<bool>& windowTakesRequests;
    std::filesystem::path storeDirectory;
};

}  // namespace vorn
