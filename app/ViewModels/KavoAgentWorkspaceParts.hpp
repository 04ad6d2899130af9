#pragma once

#include "app/Agent/KavoAgentWorkspace.hpp"
#include "app/Interfaces/KavoWebViewPoolInterface.hpp"
#include "app/ViewModels/KavoBadgeSummaries.hpp"
#include "app/ViewModels/KavoBannersModel.hpp"
#include "app/ViewModels/KavoFeedModel.hpp"
#include "app/ViewModels/KavoServiceListing.hpp"
#include "app/ViewModels/KavoServiceSleep.hpp"

#include <filesystem>

namespace vorn {

// The workspace as the agent driver and the assistant see it: the parts they read and
// call, gathered once by the composition root. Main thread only; every read gives the state at the
// moment of the call.
class KavoAgentWorkspaceParts final : public KavoAgentWorkspace {
public:
    struct Parts {
        KavoServiceListing listing;
        const KavoFeedModel& feed;
        const KavoBadgeSummaries& badges;
        KavoServiceSleep& sleep;
        KavoBannersModel& banners;
        KavoWebViewPoolInterface& pool;
        std::filesystem::path storeDirectory;
    };

    explicit KavoAgentWorkspaceParts(Parts parts) : parts_(std::move(parts)) {}

    const std::vector<KavoServiceInstance>& currentServices() const override;
    KavoServiceRuntimeState runtimeStateFor(const VornUUID& serviceID) const override;
    std::optional<VornUUID> currentSelectedServiceID() const override;
    const KavoSettings& currentSettings() const override;
    const std::vector<KavoNotificationItem>& currentNotificationFeed() const override;
    long long totalUnreadCount() const override;
    int residentServiceCount() const override;
    std::string localizedText(std::string_view english, std::string_view turkish) const override;
    void selectService(const VornUUID& serviceID, bool wakeIfNeeded) override;
    void wakeService(const KavoServiceInstance& service) override;
    void requestHumanAttention(const std::string& serviceName, const std::string& reason,
                               const std::string& sourceAgent) override;
    KavoWebViewPoolInterface& agentWebPool() override { return parts_.pool; }
    std::filesystem::path storeDirectory() const override { return parts_.storeDirectory; }

private:
    Parts parts_;
};

}  // namespace vorn
