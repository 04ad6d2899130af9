#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Web/KavoCrashReloadBudget.hpp"
#include "app/Web/KavoOneShot.hpp"
#include "app/Web/KavoPageAddress.hpp"
#include "app/Web/KavoRefusedLoadWatch.hpp"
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
    KavoPageAddress address;
    KavoRefusedLoadWatch refusal;
    KavoCrashReloadBudget crashBudget;
    std::function<void(bool)> pendingFind;
    bool findMatchStyled = false;
    // Script evaluations and snapshots the engine may still work on; abandoned when the view goes.
    std::vector<std::weak_ptr<KavoAbandonable>> engineCalls;

    void trackEngineCall(const std::shared_ptr<KavoAbandonable>& call) {
        std::erase_if(engineCalls, [](const auto& weak) { return weak.expired(); });
        engineCalls.push_back(call);
    }
    void abandonEngineCalls() {
        for (const auto& weak : std::exchange(engineCalls, {}))
            if (auto call = weak.lock()) call->abandon();
    }
};

}  // namespace vorn
