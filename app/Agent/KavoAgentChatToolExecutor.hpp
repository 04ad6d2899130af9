#pragma once

#include "app/Agent/KavoAgentActions.hpp"
#include "app/Agent/KavoAgentWorkspace.hpp"
#include "kit/Cloud/SprandelBridge.hpp"
#include "kit/Cloud/VornAgentToolCall.hpp"
#include "kit/Cloud/VornAgentToolResult.hpp"

#include <functional>
#include <memory>

namespace vorn {

// Runs the assistant's tool calls through the agent driver and turns the driver's answers into
// tool results; a refusal or failure is a result with `ok` false, never an error. External
// lookups go to the sibling agent browser on a worker. Main thread only.
class KavoAgentChatToolExecutor {
public:
    using Done = std::function<void(VornAgentToolResult)>;

    static constexpr const char* sourceAgent = "VornKavo AI";
    static constexpr const char* lookupAgentID = "vornkavo-research";

    // Holds the driver and the workspace without owning them; both outlive the executor.
    KavoAgentChatToolExecutor(KavoAgentActions& driver, const KavoAgentWorkspace& workspace,
                              SprandelBridge agentBrowser = SprandelBridge());

    // `done` runs once, on the main loop (at once for the tools that need no page).
    void execute(const VornAgentToolCall& call, Done done);

private:
    void lookUpExternally(const AnySendableValue::Object& arguments, Done done);

    KavoAgentActions& driver_;
    const KavoAgentWorkspace& workspace_;
    SprandelBridge agentBrowser_;
    // A lookup that ends after the executor is gone still answers, without reading the workspace.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vorn
