/*
 * Replaces the page scripts with readable tags that carry the action and its arguments, so no real
 * JavaScript is involved. The driver hands a tag to the pool as if it were a script, and the fake
 * pool records it and lets the test choose what the page answers.
 */
#pragma once

#include "app/Agent/KavoAgentScriptSource.hpp"

#include <optional>
#include <string>

namespace vorn::test {

// Scripts as short tags ("click:@e1") so a test reads which page action the driver asked for.
class TaggedAgentScripts final : public KavoAgentScriptSource {
public:
    std::string scriptWorld() const override { return "agent-world"; }
    std::string snapshotScript(int maxNodes, int maxTextChars, const std::string& mode, bool diff) const override;
    // Keeps the page's raw answer behind the prefix, so a test sees exactly which text the driver
    // handed over for compacting.
    std::string formatCompactSnapshot(const std::string& json) const override { return "compact:" + json; }
    std::string extractTextScript(int maxChars) const override;
    std::string inspectTargetScript(const std::string& target) const override { return "inspect:" + target; }
    std::string clickScript(const std::string& target, const std::optional<std::string>& label) const override;
    std::string fillScript(const std::string& target, const std::string& value,
                           const std::optional<std::string>& label) const override;
    std::string pressKeyScript(const std::string& key) const override { return "press:" + key; }
    std::string scrollScript(const std::string& direction, int amount) const override;
    // Takes no arguments, so a fake page can recognise this question by comparing the whole tag.
    std::string focusedComposerScript() const override { return "composer?"; }
    // Risky when any part mentions send or gönder.
    bool isRiskyAction(const std::string& target, const std::optional<std::string>& label,
                       const std::optional<std::string>& resolvedElementText) const override;
};

}  // namespace vorn::test
