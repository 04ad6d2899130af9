#pragma once

#include "app/Agent/KavoAgentScriptSource.hpp"
#include "app/Agent/KavoAgentWorkspace.hpp"
#include "app_core/InertWebViewPool.hpp"
#include "core/Models/KavoNotificationItem.hpp"
#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoServiceRuntimeState.hpp"
#include "core/Models/KavoSettings.hpp"
#include "kit/System/Scheduler.hpp"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vorn::test {

// Scripts as short tags ("click:@e1") so a test reads which page action the driver asked for.
class TaggedAgentScripts final : public KavoAgentScriptSource {
public:
    std::string scriptWorld() const override { return "agent-world"; }
    std::string snapshotScript(int maxNodes, int maxTextChars, const std::string& mode, bool diff) const override;
    std::string formatCompactSnapshot(const std::string& json) const override { return "compact:" + json; }
    std::string extractTextScript(int maxChars) const override;
    std::string inspectTargetScript(const std::string& target) const override { return "inspect:" + target; }
    std::string clickScript(const std::string& target, const std::optional<std::string>& label) const override;
    std::string fillScript(const std::string& target, const std::string& value,
                           const std::optional<std::string>& label) const override;
    std::string pressKeyScript(const std::string& key) const override { return "press:" + key; }
    std::string scrollScript(const std::string& direction, int amount) const override;
    std::string focusedComposerScript() const override { return "composer?"; }
    // Risky when any part mentions send or gönder.
    bool isRiskyAction(const std::string& target, const std::optional<std::string>& label,
                       const std::optional<std::string>& resolvedElementText) const override;
};

// A pool of resident services whose pages answer through `page`, one main-loop turn later.
class FakeWebViewPool final : public InertWebViewPool {
public:
    using PageResult = tl::expected<std::string, KavoWebViewPoolError>;
    explicit FakeWebViewPool(Scheduler& scheduler) : scheduler_(scheduler) {}

    std::vector<std::string> scriptsRun;
    std::set<std::string> scriptWorlds;
    std::function<PageResult(const std::string& script)> page = [](const std::string&) {
        return PageResult(R"({"ok":true})");
    };
    tl::expected<KavoScreenshotCapture, KavoWebViewPoolError> nextCapture;
    double lastCaptureWidth = 0;
    std::filesystem::path lastCapturesDirectory;

    void evaluateJavaScriptString(const std::string& script, const VornUUID& id, const std::string& scriptWorld,
                                  double timeoutSeconds, ScriptCompletion completion) override;
    void captureScreenshot(const VornUUID& id, double maxWidth, const std::filesystem::path& dir, double timeout,
                           ScreenshotCompletion completion) override;

private:
    Scheduler& scheduler_;
};

// The workspace as the driver sees it: plain state, and a record of every operation called.
class FakeAgentWorkspace final : public KavoAgentWorkspace {
public:
    // References from add() stay valid: tests hold them across further adds.
    explicit FakeAgentWorkspace(FakeWebViewPool& pool) : pool_(pool) { services.reserve(64); }

    std::vector<KavoServiceInstance> services;
    std::map<VornUUID, KavoServiceRuntimeState> states;
    std::optional<VornUUID> selected;
    KavoSettings settings;
    std::vector<KavoNotificationItem> feed;
    bool turkish = false;
    std::filesystem::path store = "/tmp/vorn-store";
    std::vector<std::string> calls;  // "select <name> wake", "wake <name>", "human <name>|<reason>|<agent>", ...

    KavoServiceInstance& add(const std::string& name, const std::string& templateID = "custom");

    const std::vector<KavoServiceInstance>& currentServices() const override { return services; }
    KavoServiceRuntimeState runtimeStateFor(const VornUUID& id) const override;
    std::optional<VornUUID> currentSelectedServiceID() const override { return selected; }
    const KavoSettings& currentSettings() const override { return settings; }
    const std::vector<KavoNotificationItem>& currentNotificationFeed() const override { return feed; }
    long long totalUnreadCount() const override;
    int residentServiceCount() const override;
    std::string localizedText(std::string_view en, std::string_view tr) const override {
        return std::string(turkish ? tr : en);
    }
    void selectService(const VornUUID& id, bool wake) override;
    void wakeService(const KavoServiceInstance& service) override;
    void requestHumanAttention(const std::string& name, const std::string& reason, const std::string& agent) override;
    KavoWebViewPoolInterface& agentWebPool() override { return pool_; }
    std::filesystem::path storeDirectory() const override { return store; }

private:
    const KavoServiceInstance* byID(const VornUUID& id) const;
    FakeWebViewPool& pool_;
};

}  // namespace vorn::test
