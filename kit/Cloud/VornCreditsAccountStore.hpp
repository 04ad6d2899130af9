#pragma once

#include "kit/Cloud/VornAICreditsAccount.hpp"
#include "kit/Cloud/VornCreditAccountProfile.hpp"
#include "kit/Cloud/VornCreditsAccountManager.hpp"
#include "kit/Cloud/VornCreditsFailure.hpp"
#include "kit/Cloud/VornCreditsHealthStatus.hpp"
#include "kit/Cloud/VornDeviceSignInStart.hpp"
#include "kit/Cloud/VornGatewayAIProvider.hpp"
#include "kit/System/Clock.hpp"
#include "kit/System/Scheduler.hpp"
#include "kit/System/VornDefaultBrowser.hpp"
#include "kit/Utilities/Published.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// The credits account as the user interface sees it: signed in or not, the profile with balances
// and budgets, the gateway's AI providers, and the progress and errors of refreshing, signing in
// and saving budgets. It turns the manager's single calls into the user's flows (browser and
// device sign-in with its polling schedule, a pasted token, budget edits, sign-out) and takes
// live balances from AI answers. Lives on the main loop; the manager's calls run on workers and
// their results come back there. Its tasks hold it weakly, so it may go while one runs. The
// application makes the one store of the process, on its own scheduler and clock.
class VornCreditsAccountStore final : public VornAICreditsAccount,
                                      public std::enable_shared_from_this<VornCreditsAccountStore> {
public:
    static constexpr double browserSignInTimeoutSeconds = 180;
    static constexpr std::chrono::seconds minimumPollInterval{3};
    static constexpr std::chrono::seconds minimumDeviceCodeLifetime{60};

    // The published state; only the store's operations change it.
    struct State {
        bool isSignedIn = false;
        std::optional<VornCreditAccountProfile> profile;
        std::vector<VornGatewayAIProvider> activeAIProviders;
        bool isRefreshing = false;
        bool isSigningIn = false;
        bool isSavingBudget = false;
        std::optional<std::string> pendingConnectURL;
        std::optional<VornDeviceSignInStart> pendingDeviceSignIn;
        std::optional<std::chrono::system_clock::time_point> lastSyncedAt;
        // What went wrong last; its text is written when it is shown, in the language shown then.
        std::optional<VornCreditsFailure> lastError;

        bool operator==(const State&) const = default;
    };

    // `openURL` opens the device sign-in's verification page and the portal's pages.
    static std::shared_ptr<VornCreditsAccountStore> create(
        std::shared_ptr<VornCreditsAccountManager> manager, Scheduler& scheduler, const Clock& clock,
        VornDefaultBrowser::Opener openURL = VornDefaultBrowser::opener());
    ~VornCreditsAccountStore() override;

    const Published<State>& state() const { return state_; }

    std::string currentAppName() const;
    std::optional<VornAppBudgetStatus> currentAppBudget() const;
    std::vector<VornBudgetWarning> budgetWarnings() const;
    VornCreditsHealthStatus healthStatus() const;
    bool hasWarningOrAlert() const;

    // Each completion runs once on the main loop when the flow has ended (at once when the flow
    // does not start; not at all once the store is gone). None of them fails: failures land in
    // `lastError`.
    void refresh(std::function<void()> done = {});
    void refreshIfStale(std::chrono::seconds maxAge, std::function<void()> done = {});
    void saveAppBudget(std::optional<std::string> app, std::optional<double> dailyLimitCredits,
                       std::optional<double> monthlyLimitCredits, std::optional<double> lowBalanceThresholdCredits,
                       std::function<void(bool saved)> done = {});
    void deleteAppBudget(std::optional<std::string> app, std::function<void(bool deleted)> done = {});
    void saveManualToken(const std::string& text, std::function<void(bool signedIn)> done = {});
    void signOut(std::function<void()> done = {});

    // The browser's tab is answered in `language`, the one the user asked in.
    void startOneClickSignIn(VornLanguage language);
    void startDeviceSignIn();
    void cancelPendingSignIn();
    void openBudgetsPage(VornLanguage language);
    void openTopUpPage(VornLanguage language);
    // A page of a running sign-in (the connect page, the device's verification page), opened the
    // way the store opens the portal.
    void openSignInPage(const std::string& url);

    // VornAICreditsAccount
    std::optional<std::string> savedToken() const override;
    std::string appHeader() const override;
    void applyLiveBillingBalance(std::optional<double> availableUSD, std::optional<double> creditsAvailable) override;

    // The interval after a "slow down" answer: 3 s longer, at most 20 s.
    static std::chrono::seconds slowedDownInterval(std::chrono::seconds interval);

private:
    VornCreditsAccountStore(std::shared_ptr<VornCreditsAccountManager> manager, Scheduler& scheduler,
                            const Clock& clock, VornDefaultBrowser::Opener openURL);

    struct SignInTask;
    struct DevicePolling;

    template <typename Edit>
    void update(Edit&& edit);
    std::string portalBase() const;
    // The given app trimmed, or the current app's name when it is absent or blank.
    std::string budgetAppName(const std::optional<std::string>& app) const;
    // Runs `work` on a worker (under `cancellation` when given) and `completion` on the main loop
    // while the store still exists; a call that no worker can take completes with that failure.
    template <typename Value>
    void inBackground(std::function<VornCreditsResult<Value>(VornCreditsAccountManager&)> work,
                      std::function<void(VornCreditsAccountStore&, VornCreditsResult<Value>)> completion,
                      std::shared_ptr<Cancellation> cancellation = nullptr);
    void fetchProviders(std::function<void()> done);
    void finishBudgetChange(VornCreditsResult<bool> outcome, std::function<void(bool)> done);
    std::uint64_t beginSignIn();
    bool isCurrentSignIn(std::uint64_t id) const;
    void finishSignIn(std::uint64_t id);
    void reportSignInFailure(const VornCreditsFailure& failure);
    void scheduleDevicePoll(std::shared_ptr<DevicePolling> polling);
    void pollDevice(std::shared_ptr<DevicePolling> polling);

    const std::shared_ptr<VornCreditsAccountManager> manager_;
    Scheduler& scheduler_;
    const Clock& clock_;
    const VornDefaultBrowser::Opener openURL_;
    OwnedPublished<State, VornCreditsAccountStore> state_;
    std::unique_ptr<SignInTask> activeSignIn_;
    std::uint64_t nextSignInID_ = 1;
};

}  // namespace vorn
