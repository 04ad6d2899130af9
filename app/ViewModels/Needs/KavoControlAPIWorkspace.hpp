#pragma once

#include "app/ViewModels/Contracts/KavoDoNotDisturbControl.hpp"
#include "app/ViewModels/Contracts/KavoServiceSleep.hpp"
#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoSettings.hpp"
#include "kit/Utilities/Published.hpp"

#include <filesystem>
#include <vector>

namespace vorn {

// What the Control API reads and calls of the workspace beside the agent's actions: the settings and the
// services its health reports, the sleep and do-not-disturb it switches, and the store's folder its token
// lies in. The workspace's parts make it.
struct KavoControlAPIWorkspace {
    const Published<KavoSettings>& settings;
    const Published<std::vector<KavoServiceInstance>>& services;
    KavoServiceSleep& sleep;
    KavoDoNotDisturbControl& doNotDisturb;
    std::filesystem::path storeDirectory;
};

}  // namespace vorn
