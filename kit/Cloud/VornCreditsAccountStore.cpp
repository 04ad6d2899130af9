#include "kit/Cloud/VornCreditsAccountStore.hpp"

#include "kit/Cloud/VornAppBundle.hpp"
#include "kit/Cloud/VornBrowserSignIn.hpp"
#include "kit/Cloud/VornFeedbackService.hpp"
#include "kit/System/BackgroundWork.hpp"
#include "kit/System/HttpExchange.hpp"
#include "kit/System/MainThread.hpp"
#include "kit/Utilities/UnicodeText.hpp"

#include <algorithm>
#include <cmath>

namespace vorn {
namespace {

using std::chrono::seconds;

constexpr double healthWarningRatio = 0.8;
constexpr seconds slowDownStep{3};
constexpr seconds slowDownCeiling{20};
// Bounds what the gateway may ask for, so a huge interval or lifetime neither overflows a
// time point nor stalls the sign-in for ever.
constexpr std::int64_t longestDeviceWaitSeconds = 24 * 60 * 60;

std::string ownAppName() { return VornFeedbackService::resolvedCurrentAppName(VornAppBundle::main(), "Quillmere"); }

seconds boundedSeconds(std::int64_t value, seconds minimum) {
    return std::max(seconds(std::min(value, longestDeviceWaitSeconds)), minimum);
}

std::optional<double> usable(std::optional<double> reading) {
    if (reading && !std::isfinite(*reading)) return std::nullopt;
    return reading;
}

}  // namespace

// The one running sign-in: whatever stops it when it is cancelled or replaced.
struct VornCreditsAccountStore::SignInTask {
    std::uint64_t id = 0;
    std::unique_ptr<VornBrowserSignIn> browser;  // ends without a word when dropped
    std::shared_ptr<Cancellation> transfer = std::make_shared<Cancellation>();
    TimerHandle nextPoll;

    ~SignInTask() { transfer->cancel(); }
};

// Where a device sign-in's polling stands.
struct VornCreditsAccountStore::DevicePolling {
    std::uint64_t signInID;
    std::string deviceCode;
    std::chrono::steady_clock::time_point deadline;
    seconds interval;
    std::shared_ptr<Cancellation> transfer;
};

VornCreditsAccountStore::VornCreditsAccountStore(std::shared_ptr<VornCreditsAccountManager> manager,
                                                 Scheduler& scheduler, const Clock& clock,
                                                 VornDefaultBrowser::Opener openURL)
    : manager_(std::move(manager)), scheduler_(scheduler), clock_(clock), openURL_(std::move(openURL)) {}

VornCreditsAccountStore::~VornCreditsAccountStore() = default;

std::shared_ptr<VornCreditsAccountStore> VornCreditsAccountStore::create(
    std::shared_ptr<VornCreditsAccountManager> manager, Scheduler& scheduler, const Clock& clock,
    VornDefaultBrowser::Opener openURL) {
    return std::shared_ptr<VornCreditsAccountStore>(
        new VornCreditsAccountStore(std::move(manager), scheduler, clock, std::move(openURL)));
}

template <typename Edit>
void VornCreditsAccountStore::update(Edit&& edit) {
    state_.modify(std::forward<Edit>(edit));
}

template <typename Value>
void VornCreditsAccountStore::inBackground(
    std::function<VornCreditsResult<Value>(VornCreditsAccountManager&)> work,
    std::function<void(VornCreditsAccountStore&, VornCreditsResult<Value>)> completion,
    std::shared_ptr<Cancellation> cancellation) {
    using Result = VornCreditsResult<Value>;
    auto complete = [weak = weak_from_this(), completion = std::move(completion)](Result result) {
        if (const auto self = weak.lock()) completion(*self, std::move(result));
    };
    const auto started = BackgroundWork::run<Result>(
        [manager = manager_, work = std::move(work)] { return work(*manager); }, complete, std::move(cancellation));
    if (!started)
        MainThread::post(
            [complete, failure = VornCreditsFailure(started.error())] { complete(tl::unexpected(failure)); });
}

std::string VornCreditsAccountStore::portalBase() const {
    return state_.get().profile ? state_.get().profile->portalUrl
                                : std::string(VornCreditsAccountManager::defaultPortalURL);
}

std::string VornCreditsAccountStore::currentAppName() const {
    if (state_.get().profile && state_.get().profile->currentAppBudget &&
        !state_.get().profile->currentAppBudget->app.empty())
        return state_.get().profile->currentAppBudget->app;
    return ownAppName();
}

std::optional<VornAppBudgetStatus> VornCreditsAccountStore::currentAppBudget() const {
    if (!state_.get().profile) return std::nullopt;
    if (state_.get().profile->currentAppBudget) return state_.get().profile->currentAppBudget;
    if (!state_.get().profile->appBudgets) return std::nullopt;
    const auto own = ownAppName();
    const auto& budgets = *state_.get().profile->appBudgets;
    const auto found = std::find_if(budgets.begin(), budgets.end(), [&own](const VornAppBudgetStatus& budget) {
        return UnicodeText::equalsIgnoringCase(budget.app, own);
    });
    if (found == budgets.end()) return std::nullopt;
    return *found;
}

std::vector<VornBudgetWarning> VornCreditsAccountStore::budgetWarnings() const {
    if (!state_.get().profile || !state_.get().profile->budgetWarnings) return {};
    return *state_.get().profile->budgetWarnings;
}

VornCreditsHealthStatus VornCreditsAccountStore::healthStatus() const {
    if (!state_.get().isSignedIn || !state_.get().profile) return VornCreditsHealthStatus::disconnected;
    const auto& profile = *state_.get().profile;
    const auto budget = currentAppBudget();
    const auto warnings = budgetWarnings();
    if (profile.availableMicros <= 0) return VornCreditsHealthStatus::critical;
    if (budget && budget->exceeded) return VornCreditsHealthStatus::critical;
    if (std::any_of(warnings.begin(), warnings.end(), [](const auto& warning) { return warning.isCritical(); }))
        return VornCreditsHealthStatus::critical;
    if (profile.lowBalance) return VornCreditsHealthStatus::warning;
    const auto near = [](std::optional<double> ratio) { return ratio && *ratio >= healthWarningRatio; };
    if (budget && (near(budget->effectiveDailyRatio()) || near(budget->effectiveMonthlyRatio()) || budget->nearLimit))
        return VornCreditsHealthStatus::warning;
    if (!warnings.empty()) return VornCreditsHealthStatus::warning;
    return VornCreditsHealthStatus::healthy;
}

bool VornCreditsAccountStore::hasWarningOrAlert() const {
    const auto health = healthStatus();
    return health == VornCreditsHealthStatus::warning || health == VornCreditsHealthStatus::critical;
}

namespace {

// One refresh's answers, gathered on the worker.
struct RefreshAnswers {
    bool hasToken = false;
    std::optional<VornCreditsResult<VornCreditAccountProfile>> profile;
    std::optional<VornCreditsResult<VornGatewayAIModelsResponse>> models;
};

}  // namespace

void VornCreditsAccountStore::refresh(std::function<void()> done) {
    if (state_.get().isRefreshing) {
        if (done) done();
        return;
    }
    update([](State& s) { s.isRefreshing = true; });
    inBackground<RefreshAnswers>(
        [](VornCreditsAccountManager& manager) -> VornCreditsResult<RefreshAnswers> {
            RefreshAnswers answers;
            answers.hasToken = manager.savedToken().has_value();
            if (!answers.hasToken) return answers;
            answers.profile = manager.fetchProfile(std::nullopt);
            if (*answers.profile) answers.models = manager.fetchAvailableAIProviders(std::nullopt);
            return answers;
        },
        [done = std::move(done)](VornCreditsAccountStore& self, VornCreditsResult<RefreshAnswers> gathered) {
            const auto now = self.clock_.now();
            self.update([&](State& s) {
                s.isRefreshing = false;
                if (!gathered) {
                    s.lastError = gathered.error();
                    return;
                }
                const auto& answers = *gathered;
                if (!answers.hasToken) {
                    s.isSignedIn = false;
                    s.profile.reset();
                    s.activeAIProviders.clear();
                    s.lastSyncedAt = now;
                    s.lastError.reset();
                    return;
                }
                const auto& profile = *answers.profile;
                if (!profile) {
                    // Only a refused token signs out; any other failure keeps the last account.
                    if (profile.error().is(VornCreditsError::Kind::unauthorized)) {
                        s.isSignedIn = false;
                        s.profile.reset();
                    }
                    s.lastError = profile.error();
                    return;
                }
                s.profile = *profile;
                s.isSignedIn = true;
                s.lastSyncedAt = now;
                s.lastError.reset();
                if (answers.models && *answers.models) s.activeAIProviders = (*answers.models)->providers;
            });
            if (done) done();
        });
}

void VornCreditsAccountStore::refreshIfStale(seconds maxAge, std::function<void()> done) {
    if (state_.get().isRefreshing) {
        if (done) done();
        return;
    }
    if (!state_.get().lastSyncedAt || clock_.now() - *state_.get().lastSyncedAt >= maxAge) {
        refresh(std::move(done));
        return;
    }
    // Another app or flow may have saved or removed the token since.
    inBackground<bool>(
        [](VornCreditsAccountManager& manager) -> VornCreditsResult<bool> { return manager.savedToken().has_value(); },
        [done = std::move(done)](VornCreditsAccountStore& self, VornCreditsResult<bool> hasToken) {
            if (!hasToken) {
                self.update([&](State& s) { s.lastError = hasToken.error(); });
            } else if (*hasToken != self.state_.get().isSignedIn) {
                self.refresh(done);
                return;
            }
            if (done) done();
        });
}

void VornCreditsAccountStore::saveAppBudget(std::optional<std::string> app, std::optional<double> dailyLimitCredits,
                                            std::optional<double> monthlyLimitCredits,
                                            std::optional<double> lowBalanceThresholdCredits,
                                            std::function<void(bool saved)> done) {
    if (state_.get().isSavingBudget) {
        if (done) done(false);
        return;
    }
    update([](State& s) { s.isSavingBudget = true; });
    inBackground<bool>(
        [name = budgetAppName(app), dailyLimitCredits, monthlyLimitCredits,
         lowBalanceThresholdCredits](VornCreditsAccountManager& manager) {
            return manager
                .saveAppBudget(name, dailyLimitCredits, monthlyLimitCredits, lowBalanceThresholdCredits, std::nullopt)
                .map([](const auto&) { return true; });
        },
        [done = std::move(done)](VornCreditsAccountStore& self, VornCreditsResult<bool> outcome) {
            self.finishBudgetChange(std::move(outcome), done);
        });
}

void VornCreditsAccountStore::deleteAppBudget(std::optional<std::string> app, std::function<void(bool deleted)> done) {
    if (state_.get().isSavingBudget) {
        if (done) done(false);
        return;
    }
    update([](State& s) { s.isSavingBudget = true; });
    inBackground<bool>(
        [name = budgetAppName(app)](VornCreditsAccountManager& manager) {
            return manager.deleteAppBudget(name, std::nullopt).map([] { return true; });
        },
        [done = std::move(done)](VornCreditsAccountStore& self, VornCreditsResult<bool> outcome) {
            self.finishBudgetChange(std::move(outcome), done);
        });
}

std::string VornCreditsAccountStore::budgetAppName(const std::optional<std::string>& app) const {
    const auto trimmed = app ? UnicodeText::trimmed(*app) : std::string_view();
    return trimmed.empty() ? currentAppName() : std::string(trimmed);
}

void VornCreditsAccountStore::finishBudgetChange(VornCreditsResult<bool> outcome, std::function<void(bool)> done) {
    if (!outcome) {
        update([&](State& s) {
            s.lastError = outcome.error();
            s.isSavingBudget = false;
        });
        if (done) done(false);
        return;
    }
    update([](State& s) { s.lastError.reset(); });
    // The budget stays marked as saving until the refreshed account shows the change.
    refresh([weak = weak_from_this(), done = std::move(done)] {
        if (const auto self = weak.lock()) self->update([](State& s) { s.isSavingBudget = false; });
        if (done) done(true);
    });
}

void VornCreditsAccountStore::saveManualToken(const std::string& text, std::function<void(bool signedIn)> done) {
    const std::string token(UnicodeText::trimmed(text));
    if (token.empty()) {
        update([](State& s) { s.lastError = VornCreditsError::of(VornCreditsError::Kind::invalidToken); });
        if (done) done(false);
        return;
    }
    cancelPendingSignIn();
    inBackground<bool>(
        [token](VornCreditsAccountManager& manager) -> VornCreditsResult<bool> {
            manager.saveToken(token);
            return true;
        },
        [done = std::move(done)](VornCreditsAccountStore& self, VornCreditsResult<bool> saved) {
            if (!saved) {
                self.update([&](State& s) { s.lastError = saved.error(); });
                if (done) done(false);
                return;
            }
            self.refresh([weak = self.weak_from_this(), done] {
                const auto store = weak.lock();
                if (done) done(store && store->state_.get().isSignedIn);
            });
        });
}

void VornCreditsAccountStore::signOut(std::function<void()> done) {
    cancelPendingSignIn();
    inBackground<bool>(
        [](VornCreditsAccountManager& manager) -> VornCreditsResult<bool> {
            manager.signOut();
            return true;
        },
        [done = std::move(done)](VornCreditsAccountStore& self, VornCreditsResult<bool> signedOut) {
            if (!signedOut) {
                self.update([&](State& s) { s.lastError = signedOut.error(); });
                if (done) done();
                return;
            }
            const auto now = self.clock_.now();
            self.update([now](State& s) {
                s.isSignedIn = false;
                s.profile.reset();
                s.activeAIProviders.clear();
                s.lastSyncedAt = now;
                s.lastError.reset();
            });
            if (done) done();
        });
}

std::uint64_t VornCreditsAccountStore::beginSignIn() {
    cancelPendingSignIn();
    const auto id = nextSignInID_++;
    activeSignIn_ = std::make_unique<SignInTask>();
    activeSignIn_->id = id;
    update([](State& s) {
        s.isSigningIn = true;
        s.lastError.reset();
    });
    return id;
}

bool VornCreditsAccountStore::isCurrentSignIn(std::uint64_t id) const {
    return activeSignIn_ && activeSignIn_->id == id;
}

// A sign-in that was cancelled or replaced leaves the state alone: the newer one owns it.
void VornCreditsAccountStore::finishSignIn(std::uint64_t id) {
    if (!isCurrentSignIn(id)) return;
    activeSignIn_.reset();
    update([](State& s) {
        s.isSigningIn = false;
        s.pendingConnectURL.reset();
        s.pendingDeviceSignIn.reset();
    });
}

void VornCreditsAccountStore::reportSignInFailure(const VornCreditsFailure& failure) {
    if (failure.isCancelled()) return;
    update([&](State& s) { s.lastError = failure; });
}

void VornCreditsAccountStore::startOneClickSignIn(VornLanguage language) {
    const auto id = beginSignIn();
    // The sign-in belongs to the running task, so neither callback outlives the store.
    activeSignIn_->browser = VornBrowserSignIn::start(manager_,
                                                      {portalBase(), language, browserSignInTimeoutSeconds, true,
                                                       [this, id](const std::string& url) {
                                                           if (isCurrentSignIn(id))
                                                               update([&url](State& s) { s.pendingConnectURL = url; });
                                                       }},
                                                      [this, id](VornCreditsResult<std::string> token) {
                                                          if (!isCurrentSignIn(id)) return;
                                                          if (!token) {
                                                              reportSignInFailure(token.error());
                                                              finishSignIn(id);
                                                              return;
                                                          }
                                                          // The manager saved the new token; the account shows it after
                                                          // a refresh.
                                                          refresh([weak = weak_from_this(), id] {
                                                              if (const auto store = weak.lock())
                                                                  store->finishSignIn(id);
                                                          });
                                                      });
}

void VornCreditsAccountStore::startDeviceSignIn() {
    const auto id = beginSignIn();
    auto transfer = activeSignIn_->transfer;
    inBackground<VornDeviceSignInStart>(
        [transfer, name = ownAppName()](VornCreditsAccountManager& manager) {
            return manager.startDeviceSignIn(name, transfer.get());
        },
        [id, transfer](VornCreditsAccountStore& self, VornCreditsResult<VornDeviceSignInStart> start) {
            if (!self.isCurrentSignIn(id)) return;
            if (!start) {
                self.reportSignInFailure(start.error());
                self.finishSignIn(id);
                return;
            }
            self.update([&](State& s) { s.pendingDeviceSignIn = *start; });
            if (HttpExchange::isWebURL(start->verificationURIComplete))
                self.openURL_(start->verificationURIComplete);
            else if (HttpExchange::isWebURL(start->verificationURI))
                self.openURL_(start->verificationURI);
            self.scheduleDevicePoll(std::make_shared<DevicePolling>(
                DevicePolling{id, start->deviceCode,
                              self.clock_.monotonicNow() + boundedSeconds(start->expiresIn, minimumDeviceCodeLifetime),
                              boundedSeconds(start->interval, minimumPollInterval), transfer}));
        },
        transfer);
}

void VornCreditsAccountStore::scheduleDevicePoll(std::shared_ptr<DevicePolling> polling) {
    if (clock_.monotonicNow() >= polling->deadline) {
        update([](State& s) { s.lastError = VornCreditsError::of(VornCreditsError::Kind::deviceCodeExpired); });
        finishSignIn(polling->signInID);
        return;
    }
    activeSignIn_->nextPoll = scheduler_.after(polling->interval, [weak = weak_from_this(), polling] {
        if (const auto self = weak.lock()) self->pollDevice(polling);
    });
}

void VornCreditsAccountStore::pollDevice(std::shared_ptr<DevicePolling> polling) {
    inBackground<VornDevicePollResult>(
        [polling](VornCreditsAccountManager& manager) {
            return manager.pollDeviceSignIn(polling->deviceCode, polling->transfer.get());
        },
        [polling](VornCreditsAccountStore& self, VornCreditsResult<VornDevicePollResult> result) {
            const auto id = polling->signInID;
            if (!self.isCurrentSignIn(id)) return;
            if (!result) {
                self.reportSignInFailure(result.error());
                self.finishSignIn(id);
                return;
            }
            using Outcome = VornDevicePollResult::Kind;
            switch (result->kind) {
                case Outcome::pending:
                    self.scheduleDevicePoll(polling);
                    return;
                case Outcome::slowDown:
                    polling->interval = slowedDownInterval(polling->interval);
                    self.scheduleDevicePoll(polling);
                    return;
                case Outcome::denied:
                    self.update(
                        [](State& s) { s.lastError = VornCreditsError::of(VornCreditsError::Kind::deviceDenied); });
                    break;
                case Outcome::expired:
                    self.update([](State& s) {
                        s.lastError = VornCreditsError::of(VornCreditsError::Kind::deviceCodeExpired);
                    });
                    break;
                case Outcome::approved:
                    // The manager saved the token; the code is no longer needed on screen.
                    self.update([](State& s) { s.pendingDeviceSignIn.reset(); });
                    self.refresh([weak = self.weak_from_this(), id] {
                        if (const auto store = weak.lock()) store->finishSignIn(id);
                    });
                    return;
            }
            self.finishSignIn(id);
        },
        polling->transfer);
}

seconds VornCreditsAccountStore::slowedDownInterval(seconds interval) {
    return interval < slowDownCeiling - slowDownStep ? interval + slowDownStep : slowDownCeiling;
}

void VornCreditsAccountStore::cancelPendingSignIn() {
    activeSignIn_.reset();
    update([](State& s) {
        s.isSigningIn = false;
        s.pendingConnectURL.reset();
        s.pendingDeviceSignIn.reset();
    });
}

void VornCreditsAccountStore::applyLiveBillingBalance(std::optional<double> availableUSD,
                                                      std::optional<double> creditsAvailable) {
    availableUSD = usable(availableUSD);
    creditsAvailable = usable(creditsAvailable);
    if (!availableUSD && !creditsAvailable) return;
    // Without a profile the balance makes one in the default unit, with the default threshold.
    VornCreditAccountProfile base;
    base.portalUrl = std::string(VornCreditsAccountManager::defaultPortalURL);
    const auto& current = state_.get().profile ? *state_.get().profile : base;
    auto updated = current.updatingBalance(availableUSD, creditsAvailable);
    if (!state_.get().profile && updated == base) return;  // no reading fitted the range of micros
    const auto now = clock_.now();
    update([&](State& s) {
        s.profile = std::move(updated);
        s.isSignedIn = true;
        s.lastSyncedAt = now;
    });
}

std::optional<std::string> VornCreditsAccountStore::savedToken() const { return manager_->savedToken(); }

std::string VornCreditsAccountStore::appHeader() const { return VornCreditsAccountManager::currentAppHeader(); }

void VornCreditsAccountStore::openBudgetsPage(VornLanguage language) {
    if (const auto url = VornCreditsAccountManager::budgetsURL(portalBase(), language)) openURL_(*url);
}

void VornCreditsAccountStore::openTopUpPage(VornLanguage language) {
    if (const auto url = VornCreditsAccountManager::topUpURL(portalBase(), language)) openURL_(*url);
}

void VornCreditsAccountStore::openSignInPage(const std::string& url) { openURL_(url); }

}  // namespace vorn
