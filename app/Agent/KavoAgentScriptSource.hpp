#pragma once

#include <optional>
#include <string>

namespace vorn {

// The page agent scripts as the driver uses them: each builder returns the text of a script that
// answers with JSON text; arguments go in as JSON literals and the builders apply their clamps.
class KavoAgentScriptSource {
public:
    virtual ~KavoAgentScriptSource() = default;

    // The isolated script world every program runs in, so the page's own scripts can neither read
    // nor forge what the programs keep between calls.
    virtual std::string scriptWorld() const = 0;

    virtual std::string snapshotScript(int maxNodes, int maxTextChars, const std::string& mode, bool diff) const = 0;
    virtual std::string formatCompactSnapshot(const std::string& snapshotJSON) const = 0;
    virtual std::string extractTextScript(int maxChars) const = 0;
    virtual std::string inspectTargetScript(const std::string& target) const = 0;
    virtual std::string clickScript(const std::string& target, const std::optional<std::string>& label) const = 0;
    virtual std::string fillScript(const std::string& target, const std::string& value,
                                   const std::optional<std::string>& label) const = 0;
    virtual std::string pressKeyScript(const std::string& key) const = 0;
    virtual std::string scrollScript(const std::string& direction, int amount) const = 0;
    // Answers {"ok": true, "composer": Boolean}: whether the focused element is a multi-line text
    // field or editable content, where Enter sends the message.
    virtual std::string focusedComposerScript() const = 0;
    virtual bool isRiskyAction(const std::string& target, const std::optional<std::string>& label,
                               const std::optional<std::string>& resolvedElementText) const = 0;
};

}  // namespace vorn
