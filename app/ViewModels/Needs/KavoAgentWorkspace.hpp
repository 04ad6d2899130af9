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
// the unread total, waking, the banner that asks for a person, and the pool whose pages they act on. The
// store's folder holds the screenshots. The workspace's parts make it. Main thread only; every read gives
// the state at the moment of the call.
struct KavoAgentWorkspace {
    KavoServiceListing listing;
    const KavoFeedModel& feed;
    const KavoBadgeSummaries& badges;
    KavoServiceSleep& sleep;
    KavoBannersModel& banners;
    KavoWebViewPoolInterface& pool;
    std::filesystem::path storeDirectory;
};

}  // namespace vorn
