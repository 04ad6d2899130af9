#pragma once

#include "app/Agent/KavoAgentScriptSource.hpp"
#include "app/Interfaces/KavoAgentActions.hpp"
#include "app/Interfaces/KavoWebViewPoolError.hpp"
#include "app/ViewModels/Needs/KavoAgentWorkspace.hpp"
#include "core/Models/KavoAIPermissionMode.hpp"
#include "kit/System/Scheduler.hpp"

#include <tl/expected.hpp>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>

namespace vorn {

struct KavoServiceInstance;

// The one component through which the assistant and outside agents read and act on hosted pages.
// Reads everything from the workspace when an operation starts; keeps no state of its own besides
// its pending timers. Main thread only.
class KavoAgentActionDriver final : public KavoAgentActions {
public:
    static constexpr double scriptTimeoutSeconds = 12;
    static constexpr std::chrono::milliseconds settleDelay{900};

    // Holds the parts, the scripts and the scheduler without owning them. The workspace's parts own it and
    // release it after the assistant and the Control API server that call it, before the parts it holds.
    KavoAgentActionDriver(KavoAgentWorkspace workspace, const KavoAgentScriptSource& scripts, Scheduler& scheduler);
    KavoAgentActionDriver(const KavoAgentActionDriver&) = delete;
    KavoAgentActionDriver& operator=(const KavoAgentActionDriver&) = delete;

    std::optional<KavoServiceInstance> resolveService(const std::optional<std::string>& query) const;

    Answer servicesPayload() const override;
    Answer feedPayload(const std::optional<std::string>& serviceQuery, bool unreadOnly, int limit) const override;
    Answer selectService(const std::string& query) override;

    void snapshot(const std::optional<std::string>& serviceQuery, const std::string& mode, int maxNodes,
                  int maxTextChars, bool diff, Completion completion) override;
    void extractText(const std::optional<std::string>& serviceQuery, int maxChars, Completion completion) override;
    void screenshot(const std::optional<std::string>& serviceQuery, int maxWidth, Completion completion) override;

    void click(const std::optional<std::string>& serviceQuery, const std::string& target,
               const std::optional<std::string>& label, Completion completion) override;
    void fill(const std::optional<std::string>& serviceQuery, const std::string& target, const std::string& value,
              Completion completion) override;
    void pressKey(const std::optional<std::string>& serviceQuery, const std::string& key,
                  Completion completion) override;
    void scroll(const std::optional<std::string>& serviceQuery, const std::string& direction,
                Completion completion) override;

    void batch(const std::optional<std::string>& serviceQuery, const std::vector<nlohmann::json>& steps,
               bool stopOnError, Completion completion) override;
    Answer requestHuman(const std::optional<std::string>& serviceQuery, const std::string& reason,
                        const std::string& sourceAgent) override;

private:
    // A page script's answer: its JSON object, or the plain text when it returned anything else.
    struct PageAnswer {
        std::optional<nlohmann::json> object;
        std::string text;
    };
    using PageCompletion = std::function<void(tl::expected<PageAnswer, std::string>)>;
    struct BatchRun;

    std::optional<KavoServiceInstance> selectedService() const;
    void runPageScript(const VornUUID& serviceID, const std::string& script, PageCompletion completion);
    // Wakes a service without a resident page and waits for it to settle; else goes on at once.
    void wakeAndSettle(const KavoServiceInstance& service, std::function<void()> then);
    void after(std::chrono::milliseconds delay, std::function<void()> fn);
    bool isResident(const KavoServiceInstance& service);
    KavoAIPermissionMode permissionMode() const;

    void pressResolvedKey(const KavoServiceInstance& service, const std::string& key, Completion completion);
    void runBatchStep(const std::shared_ptr<BatchRun>& run);
    void performBatchStep(const nlohmann::json& step, const std::string& action,
                          const std::optional<std::string>& currentQuery, Completion completion);
    static Answer failure(const std::string& error);
    // What a page's failure says; a time-out under the privacy lock says the page may wait for the unlock.
    std::string pageFailureText(const KavoWebViewPoolError& error) const;
    Answer refusal(const std::string& error) const;
    std::string safetyGateText(const std::string& namedElement, const std::string& serviceName) const;

    KavoAgentWorkspace workspace_;
    const KavoAgentScriptSource& scripts_;
    Scheduler& scheduler_;
    std::map<std::uint64_t, TimerHandle> timers_;
    std::uint64_t nextTimerID_ = 0;
    // Completions that arrive after the driver is gone see the token expired and do nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vorn
