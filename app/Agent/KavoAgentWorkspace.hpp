#pragma once

#include "kit/Utilities/VornUUID.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

struct KavoNotificationItem;
struct KavoServiceInstance;
struct KavoServiceRuntimeState;
struct KavoSettings;
class KavoWebViewPoolInterface;

// What the agent action driver and the assistant need from the workspace, implemented over its parts
// (`KavoAgentWorkspaceParts`). Main thread only; every read gives the state at the moment of the call.
class KavoAgentWorkspace {
public:
    virtual ~KavoAgentWorkspace() = default;

    // State.
    virtual const std::vector<KavoServiceInstance>& currentServices() const = 0;
    // The service's runtime state, or a fresh one when it has none.
    virtual KavoServiceRuntimeState runtimeStateFor(const VornUUID& serviceID) const = 0;
    virtual std::optional<VornUUID> currentSelectedServiceID() const = 0;
    virtual const KavoSettings& currentSettings() const = 0;
    // Newest first.
    virtual const std::vector<KavoNotificationItem>& currentNotificationFeed() const = 0;
    virtual long long totalUnreadCount() const = 0;
    virtual int residentServiceCount() const = 0;
    // The English or Turkish text (or a catalog's) in the interface language, through vornText.
    virtual std::string localizedText(std::string_view english, std::string_view turkish) const = 0;

    // Operations, as the workspace view model defines them.
    virtual void selectService(const VornUUID& serviceID, bool wakeIfNeeded) = 0;
    virtual void wakeService(const KavoServiceInstance& service) = 0;
    virtual void requestHumanAttention(const std::string& serviceName, const std::string& reason,
                                       const std::string& sourceAgent) = 0;

    // Resources.
    virtual KavoWebViewPoolInterface& agentWebPool() = 0;
    // The store's base directory: the token file lies here, screenshots go to its "captures".
    virtual std::filesystem::path storeDirectory() const = 0;
};

}  // namespace vorn
