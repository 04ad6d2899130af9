/*
 * Adapts the driver's script interface to the static builders of the web page agent bridge,
 * holding no state of its own. Most calls pass straight through and return script text for the
 * caller to run; formatting a snapshot and judging an action's risk are answered directly. The
 * focused-composer check is the exception, taken from a script bundled with the driver.
 */
#include "app/Agent/KavoPageAgentScriptSource.hpp"

#include "KavoAgentDriverScripts.hpp"
#include "kit/Cloud/VornWebPageAgentBridge.hpp"

namespace vorn {
namespace {

// Turns an optional string into the optional view the bridge takes. An absent label stays absent,
// while an empty one stays present and empty. The view borrows the caller's characters, so it must
// not be kept beyond the call it is made for.
std::optional<std::string_view> view(const std::optional<std::string>& text) {
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

}  // namespace

std::string KavoPageAgentScriptSource::scriptWorld() const { return std::string(worldName); }

std::string KavoPageAgentScriptSource::snapshotScript(int maxNodes, int maxTextChars, const std::string& mode,
                                                      bool diff) const {
    return VornWebPageAgentBridge::snapshotScript(maxNodes, maxTextChars, mode, diff);
}

// Works on the JSON a snapshot script has already answered with, so it comes after that script has
// run.
std::string KavoPageAgentScriptSource::formatCompactSnapshot(const std::string& snapshotJSON) const {
    return VornWebPageAgentBridge::formatCompactSnapshot(snapshotJSON);
}

std::string KavoPageAgentScriptSource::extractTextScript(int maxChars) const {
    return VornWebPageAgentBridge::extractTextScript(maxChars);
}

std::string KavoPageAgentScriptSource::inspectTargetScript(const std::string& target) const {
    return VornWebPageAgentBridge::inspectTargetScript(target);
}

std::string KavoPageAgentScriptSource::clickScript(const std::string& target,
                                                   const std::optional<std::string>& label) const {
    return VornWebPageAgentBridge::clickScript(target, view(label));
}

std::string KavoPageAgentScriptSource::fillScript(const std::string& target, const std::string& value,
                                                  const std::optional<std::string>& label) const {
    return VornWebPageAgentBridge::fillScript(target, value, view(label));
}

std::string KavoPageAgentScriptSource::pressKeyScript(const std::string& key) const {
    return VornWebPageAgentBridge::pressKeyScript(key);
}

std::string KavoPageAgentScriptSource::scrollScript(const std::string& direction, int amount) const {
    return VornWebPageAgentBridge::scrollScript(direction, amount);
}

// This program takes no arguments, so its text is the same on each call and nothing needs escaping
// into it.
std::string KavoPageAgentScriptSource::focusedComposerScript() const {
    return std::string(agent_scripts::agent_focused_composer_js());
}

// Both optional texts are passed on as they are, so the bridge can tell a missing label or element
// text from an empty one.
bool KavoPageAgentScriptSource::isRiskyAction(const std::string& target, const std::optional<std::string>& label,
                                              const std::optional<std::string>& resolvedElementText) const {
    return VornWebPageAgentBridge::isRiskyAction(target, view(label), view(resolvedElementText));
}

}  // namespace vorn
