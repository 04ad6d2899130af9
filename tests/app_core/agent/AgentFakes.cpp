/*
 * Joins script arguments into colon-separated tags, which a test compares with plain strings, and
 * judges the risk of an action from its words alone.
 */
#include "app_core/agent/AgentFakes.hpp"

#include "kit/Utilities/UnicodeText.hpp"

namespace vorn::test {

std::string TaggedAgentScripts::snapshotScript(int maxNodes, int maxTextChars, const std::string& mode,
                                               bool diff) const {
    // The mode goes first although it is the third argument: 5 nodes, 100 characters, "menus" and
    // a diff give "snapshot:menus:5:100:diff".
    return "snapshot:" + mode + ":" + std::to_string(maxNodes) + ":" + std::to_string(maxTextChars) + ":" +
           (diff ? "diff" : "full");
}

std::string TaggedAgentScripts::extractTextScript(int maxChars) const { return "extract:" + std::to_string(maxChars); }

std::string TaggedAgentScripts::clickScript(const std::string& target, const std::optional<std::string>& label) const {
    // Without a label the tag ends at the target, as in "click:@e1"; a fill keeps its last colon
    // even then.
    return "click:" + target + (label ? ":" + *label : "");
}

std::string TaggedAgentScripts::fillScript(const std::string& target, const std::string& value,
                                           const std::optional<std::string>& label) const {
    return "fill:" + target + ":" + value + ":" + label.value_or("");
}

std::string TaggedAgentScripts::scrollScript(const std::string& direction, int amount) const {
    return "scroll:" + direction + ":" + std::to_string(amount);
}

bool TaggedAgentScripts::isRiskyAction(const std::string& target, const std::optional<std::string>& label,
                                       const std::optional<std::string>& resolved) const {
    // The spaces keep a word from forming across two parts. A substring is enough, so "Resend"
    // counts as risky too.
    const auto text = UnicodeText::lowercased(target + " " + label.value_or("") + " " + resolved.value_or(""));
    return text.find("send") != std::string::npos || text.find("gönder") != std::string::npos;
}

}  // namespace vorn::test
