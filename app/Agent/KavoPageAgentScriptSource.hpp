#pragma once

#include <string_view>

#include "app/Agent/KavoAgentScriptSource.hpp"

namespace vorn {

// The real page agent programs of VornWebPageAgentBridge, plus the driver's focused-composer check.
class KavoPageAgentScriptSource final : public KavoAgentScriptSource {
public:
    // The script world the programs run in: the page's own scripts then can neither read nor forge
    // the reference map. Snapshot and actions must share one world.
    static constexpr std::string_view worldName = "vornkavo-agent";

    std::string scriptWorld() const override;
    std::string snapshotScript(int maxNodes, int maxTextChars, const std::string& mode, bool diff) const override;
    std::string formatCompactSnapshot(const std::string& snapshotJSON) const override;
    std::string extractTextScript(int maxChars) const override;
    std::string inspectTargetScript(const std::string& target) const override;
    std::string clickScript(const std::string& target, const std::optional<std::string>& label) const override;
    std::string fillScript(const std::string& target, const std::string& value,
                           const std::optional<std::string>& label) const override;
    std::string pressKeyScript(const std::string& key) const override;
    std::string scrollScript(const std::string& direction, int amount) const override;
    std::string focusedComposerScript() const override;
    bool isRiskyAction(const std::string& target, const std::optional<std::string>& label,
                       const std::optional<std::string>& resolvedElementText) const override;
};

}  // namespace vorn
