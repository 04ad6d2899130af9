#include "app_core/agent/AgentFakes.hpp"

#include "kit/Utilities/UnicodeText.hpp"

#include <algorithm>

namespace vorn::test {

std::string TaggedAgentScripts::snapshotScript(int maxNodes, int maxTextChars, const std::string& mode,
                                               bool diff) const {
    return "snapshot:" + mode + ":" + std::to_string(maxNodes) + ":" + std::to_string(maxTextChars) + ":" +
           (diff ? "diff" : "full");
}

std::string TaggedAgentScripts::extractTextScript(int maxChars) const { return "extract:" + std::to_string(maxChars); }

std::string TaggedAgentScripts::clickScript(const std::string& target, const std::optional<std::string>& label) const {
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
    const auto text = UnicodeText::lowercased(target + " " + label.value_or("") + " " + resolved.value_or(""));
    return text.find("send") != std::string::npos || text.find("gönder") != std::string::npos;
}

void FakeWebViewPool::evaluateJavaScriptString(const std::string& script, const VornUUID& id,
                                               const std::string& scriptWorld, double, ScriptCompletion completion) {
    scriptsRun.push_back(script);
    scriptWorlds.insert(scriptWorld);
    PageResult result = resident.contains(id) ? page(script) : tl::unexpected(KavoWebViewPoolError::notResident());
    scheduler_.post([completion = std::move(completion), result = std::move(result)] { completion(result); });
}

void FakeWebViewPool::captureScreenshot(const VornUUID& id, double maxWidth, const std::filesystem::path& dir, double,
                                        ScreenshotCompletion completion) {
    lastCaptureWidth = maxWidth;
    lastCapturesDirectory = dir;
    auto result = resident.contains(id) ? nextCapture : tl::unexpected(KavoWebViewPoolError::notResident());
    scheduler_.post([completion = std::move(completion), result = std::move(result)] { completion(result); });
}

KavoServiceInstance& FakeAgentWorkspace::add(const std::string& name, const std::string& templateID) {
    KavoServiceInstance service;
    service.id = VornUUID::random();
    service.name = name;
    service.templateID = templateID;
    service.urlString = "https://" + templateID + ".example/";
    services.push_back(service);
    return services.back();
}

KavoServiceRuntimeState FakeAgentWorkspace::runtimeStateFor(const VornUUID& id) const {
    const auto it = states.find(id);
    return it == states.end() ? KavoServiceRuntimeState{} : it->second;
}

long long FakeAgentWorkspace::totalUnreadCount() const {
    long long total = 0;
    for (const auto& s : services) total += runtimeStateFor(s.id).unreadCount;
    return total;
}

int FakeAgentWorkspace::residentServiceCount() const {
    return static_cast<int>(std::count_if(services.begin(), services.end(),
                                          [&](const auto& s) { return runtimeStateFor(s.id).isResidentInMemory(); }));
}

const KavoServiceInstance* FakeAgentWorkspace::byID(const VornUUID& id) const {
    const auto it = std::find_if(services.begin(), services.end(), [&](const auto& s) { return s.id == id; });
    return it == services.end() ? nullptr : &*it;
}

void FakeAgentWorkspace::selectService(const VornUUID& id, bool wake) {
    const auto* service = byID(id);
    if (!service) return;
    selected = id;
    calls.push_back("select " + service->name + (wake ? " wake" : ""));
    if (wake) pool_.ensureWebView(*service);
}

void FakeAgentWorkspace::wakeService(const KavoServiceInstance& service) {
    calls.push_back("wake " + service.name);
    pool_.ensureWebView(service);
}

void FakeAgentWorkspace::requestHumanAttention(const std::string& name, const std::string& reason,
                                               const std::string& agent) {
    calls.push_back("human " + name + "|" + reason + "|" + agent);
}

}  // namespace vorn::test
