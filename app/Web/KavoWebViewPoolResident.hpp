#pragma once

#include <functional>
#include <string>

#include "app/Web/KavoCrashReloadBudget.hpp"
#include "app/Web/KavoWebViewPool.hpp"
#include "kit/Utilities/VornUUID.hpp"

namespace vorn {

// What the pool keeps for one resident service; engine callbacks carry a pointer to it.
struct KavoWebViewPool::Resident {
    KavoWebViewPool* pool = nullptr;
    VornUUID serviceID;
    VornUUID sessionID;
    WebKitWebView* view = nullptr;                       // the pool's reference
    WebKitUserContentManager* contentManager = nullptr;  // the pool's reference
    std::string secret;
    bool loadFailed = false;
    KavoCrashReloadBudget crashBudget;
    std::function<void(bool)> pendingFind;
};

}  // namespace vorn
