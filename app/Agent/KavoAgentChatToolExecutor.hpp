#pragma once

#include "app/Interfaces/KavoAgentActions.hpp"
#include "kit/Cloud/SprandelBridge.hpp"
#include "kit/Cloud/VornAgentToolCall.hpp"
#include "kit/Cloud/VornAgentToolResult.hpp"
#include "kit/Localization/VornLanguage.hpp"

#include <functional>

namespace vorn {

// Runs the assistant's tool calls through the agent driver and turns the driver's answers into
// tool results; a refusal or failure is a result with `ok` false, never an error. External
// lookups go to the sibling agent browser on a worker. Main thread only.
class KavoAgentChatToolExecutor {
public:
    using Done = std::function<void(VornAgentToolResult)>;

    static constexpr const char* sourceAgent = "VornKavo AI";
    static constexpr const char* lookupAgentID = "vornkavo-research";

    // Holds the driver without owning it; it outlives the executor.
    explicit KavoAgentChatToolExecutor(KavoAgentActions& driver, SprandelBridge agentBrowser = SprandelBridge());

    // `done` runs once, on the main loop (at once for the tools that need no page); the executor's own texts
    // are in `language`, the turn's.
    void execute(const VornAgentToolCall& call, VornLanguage language, Done done);

private:
    void lookUpExternally(const AnySendableValue::Object& arguments, VornLanguage language, Done done);

    KavoAgentActions& driver_;
    SprandelBridge agentBrowser_;
};

}  // namespace vorn
