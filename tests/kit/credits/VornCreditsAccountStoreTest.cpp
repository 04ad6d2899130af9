/*
 * Runs the account store against a fake HTTP gateway and checks the state it publishes through
 * refreshes, budget changes, sign-ins and sign-outs. Answers come back on the main loop, so a test
 * starts an operation and then iterates the loop until a completion or a state field shows that it
 * has ended. Time is manual: staleness is measured on the clock and device polling waits on the
 * scheduler, so both move when a test advances them. The token lives in an account file that a
 * second manager on the same folder can change behind the store's back.
 */
#include "kit/Cloud/VornCreditsAccountStore.hpp"

#include "kit/Cloud/VornAppBundle.hpp"
#include "kit/Cloud/VornFeedbackService.hpp"
#include "kit/System/CurlSupport.hpp"
#include "kit/Utilities/UnicodeText.hpp"

#include <gtest/gtest.h>

#include "TestBrowser.hpp"
#include "support/unit/FakeCreditsGateway.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/ManualScheduler.hpp"
#include "support/unit/RecordingHttpServer.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/ScopedWorkerBound.hpp"
#include "support/unit/TemporaryDirectory.hpp"

using nlohmann::json;
using namespace vorn;
using std::chrono::seconds;
using test::FakeCreditsGateway;
using Health = VornCreditsHealthStatus;
using Store = VornCreditsAccountStore;

namespace {

// The name depends on the running test binary, so expectations work it out rather than spell it.
std::string ownAppName() { return VornFeedbackService::resolvedCurrentAppName(VornAppBundle::main(), "Quillmere"); }

// The order of the members matters: store_ comes last because makeStore uses the folder, gateway,
// browser, clock and scheduler above it.
class VornCreditsAccountStoreTest : public ::testing::Test {
protected:
    // The error texts follow the interface language, which another test may have changed.
    void SetUp() override {
        VornLanguage::setCurrent(VornLanguageSelection::explicitLanguage(VornLanguage::en));
        // A failed assertion in SetUp keeps the test body from running, so no test goes on to make
        // requests without an initialized libcurl.
        ASSERT_TRUE(CurlSupport::ensureGlobalInit());
    }

    // Stores made in one test share the account folder, clock, scheduler, opened_ and changes_. A
    // store for another gateway address still finds no token of the first, since tokens are filed
    // by address.
    std::shared_ptr<Store> makeStore(const std::string& gatewayURL) {
        auto manager = std::make_shared<VornCreditsAccountManager>(VornCreditsAccountManager::Options{
            temp_ / "account", std::nullopt, gatewayURL, nullptr,
            // A sign-in's worker may open the page after the test has ended: the browser lives on.
            [browser = browser_](const std::string& url) { browser->open(url); }});
        // Two openers are in play: the store's own, recorded in opened_, gets device and portal
        // pages, while the manager's, given above, gets the connect page of a browser sign-in.
        auto store = Store::create(std::move(manager), scheduler_, clock_,
                                   [this](const std::string& url) { opened_.push_back(url); });
        // Connected once the store exists, so changes_ counts what happens after its creation.
        store->state().signalChanged().connect([this](const auto&) { ++changes_; });
        return store;
    }
    // Starts an operation and runs the main loop until its completion has run.
    static void await(const std::function<void(std::function<void()>)>& operation) {
        // The completion may run inside the call itself, as it does for refused operations; the
        // wait then finds done already set.
        bool done = false;
        operation([&done] { done = true; });
        ASSERT_TRUE(test::iterateMainContextUntil([&done] { return done; }));
    }
    // A refresh that is dropped because another one runs completes too, so this proves a fetch
    // only when no other refresh is under way.
    void refresh() {
        await([this](auto done) { store_->refresh(done); });
    }
    // The error line as a view shows it in `language`.
    std::optional<std::string> errorText(VornLanguage language = VornLanguage::en) const {
        const auto& error = store_->state().get().lastError;
        return error ? std::optional(error->localizedDescription(language)) : std::nullopt;
    }
    // Goes through the pasted-token path. By the time the completion runs, the profile and the
    // provider list have been fetched, so tests can read both straight away.
    void signIn() {
        bool signedIn = false;
        await([&](auto done) {
            store_->saveManualToken(FakeCreditsGateway::validToken, [&signedIn, done](bool ok) {
                signedIn = ok;
                done();
            });
        });
        ASSERT_TRUE(signedIn);
    }
    bool waitFor(const std::function<bool()>& condition) { return test::iterateMainContextUntil(condition); }
    // Counts what the fake has recorded since the test began, signIn()'s own requests included;
    // tests therefore compare with a count taken beforehand.
    std::size_t requestsTo(const std::string& route) const { return gateway_.requestsTo(route).size(); }

    test::TemporaryDirectory temp_;
    test::ScopedEnvironment gatewayVariable_{"QUILLMERE_API_URL", std::nullopt};
    FakeCreditsGateway gateway_;
    std::shared_ptr<test::TestBrowser> browser_ = std::make_shared<test::TestBrowser>();
    test::ManualClock clock_;
    // Built on clock_, so it has to be declared after it.
    test::ManualScheduler scheduler_{clock_};
    std::vector<std::string> opened_;
    int changes_ = 0;
    // Made together with the fixture, before SetUp runs. That works because creating a store sends
    // no request.
    std::shared_ptr<Store> store_ = makeStore(gateway_.baseURL());
};

}  // namespace

// Finding no token is a completed sync, not an error: the time is recorded and the error line
// stays empty.
TEST_F(VornCreditsAccountStoreTest, ANewStoreIsSignedOutAndARefreshWithoutATokenCallsNobody) {
    EXPECT_EQ(store_->state().get(), Store::State{});
    EXPECT_EQ(store_->healthStatus(), Health::disconnected);
    refresh();
    EXPECT_FALSE(store_->state().get().isSignedIn);
    EXPECT_EQ(store_->state().get().lastSyncedAt, clock_.now());
    EXPECT_FALSE(store_->state().get().lastError);
    EXPECT_TRUE(gateway_.requests().empty());
}

TEST_F(VornCreditsAccountStoreTest, ARefreshTakesOverTheProfileAndTheProviders) {
    gateway_.models["providers"] = json::array({{{"id", "p1"},
                                                 {"name", "One"},
                                                 {"description", "d"},
                                                 {"status", "up"},
                                                 {"price_multiplier", 1.0},
                                                 {"hold_usd", 0.1},
                                                 {"models", {"m"}}}});
    signIn();
    ASSERT_TRUE(store_->state().get().profile);
    EXPECT_EQ(store_->state().get().profile->email, "ada@example.com");
    ASSERT_EQ(store_->state().get().activeAIProviders.size(), 1u);
    EXPECT_FALSE(store_->state().get().isRefreshing);

    // A failing provider list keeps the last one and shows nothing.
    gateway_.profile["available_micros"] = 5'000'000;
    // Only the provider request fails in this round. The new balance below shows that the profile
    // is taken over even so.
    gateway_.queue("GET /v1/ai/models", {500, "down"});
    refresh();
    EXPECT_EQ(store_->state().get().profile->availableMicros, 5'000'000);
    EXPECT_EQ(store_->state().get().activeAIProviders.size(), 1u);
    EXPECT_FALSE(store_->state().get().lastError);

    // Another failure of the profile keeps the account as it was, with the error's text.
    gateway_.queue("GET /v1/me", {503, "busy"});
    refresh();
    // A 503 says nothing about the token, so the user stays signed in; the 401 further down is
    // what ends the session.
    EXPECT_TRUE(store_->state().get().isSignedIn);
    EXPECT_TRUE(store_->state().get().profile);
    EXPECT_EQ(errorText(), "The Quillmere service is unavailable right now. Please try again later.");

    // A refused token signs out; the providers and the time of the last sync stay.
    const auto syncedAt = store_->state().get().lastSyncedAt;
    // Moves the time on, so that a wrongly updated lastSyncedAt would differ from the saved one.
    clock_.advance(seconds(10));
    gateway_.queue("GET /v1/me", {401, "{}"});
    refresh();
    EXPECT_FALSE(store_->state().get().isSignedIn);
    EXPECT_FALSE(store_->state().get().profile);
    EXPECT_EQ(store_->state().get().activeAIProviders.size(), 1u);
    EXPECT_EQ(store_->state().get().lastSyncedAt, syncedAt);
    EXPECT_EQ(errorText(),
              VornCreditsError::of(VornCreditsError::Kind::unauthorized).localizedDescription(VornLanguage::en));
}

// The main loop does not run between the two calls, so the first cannot have completed and the
// second is sure to find it in progress.
TEST_F(VornCreditsAccountStoreTest, ARefreshAskedForWhileOneRunsIsDropped) {
    signIn();
    const auto before = requestsTo("GET /v1/me");
    bool first = false, second = false;
    store_->refresh([&first] { first = true; });
    store_->refresh([&second] { second = true; });
    EXPECT_TRUE(second);  // at once, without waiting for the first
    ASSERT_TRUE(waitFor([&first] { return first; }));
    // One more profile request than before: the dropped call neither sent its own nor queued one
    // for later.
    EXPECT_EQ(requestsTo("GET /v1/me"), before + 1);
}

// Without a thread to give, every call ends at once with the reason on the account's error line,
// and the account stays as it was.
TEST_F(VornCreditsAccountStoreTest, CallsNoWorkerCanTakeShowWhyAndChangeNothing) {
    // Signs in before the workers are taken away, so there is an account whose survival can be
    // checked.
    signIn();
    const auto before = gateway_.requests().size();
    const auto signedIn = store_->state().get();
    const std::string why = "The system could not start this task. Close some programs and try again.";
    {
        // No worker can start while this object lives. It ends with the block, and the refresh
        // after it works again.
        const test::NoThreadToGive noThread;
        refresh();
        EXPECT_EQ(errorText(), why);
        EXPECT_FALSE(store_->state().get().isRefreshing);
        // The sign-out is not carried out and the account stays. That differs from a sign-out
        // whose request fails on the network, which still clears everything.
        await([this](auto done) { store_->signOut(done); });
        EXPECT_TRUE(store_->state().get().isSignedIn);
        EXPECT_EQ(store_->state().get().profile, signedIn.profile);
        store_->startDeviceSignIn();
        // A device sign-in takes no completion, so its end is read from the state.
        ASSERT_TRUE(waitFor([this] { return !store_->state().get().isSigningIn; }));
        EXPECT_EQ(errorText(), why);
    }
    EXPECT_EQ(gateway_.requests().size(), before);
    // A refresh that succeeds also wipes the error line left by the failed calls.
    refresh();
    EXPECT_FALSE(store_->state().get().lastError);
}

// There are two reasons to refresh: the last sync is at least the given age, or the token in the
// file no longer matches the account shown.
TEST_F(VornCreditsAccountStoreTest, AStaleOrChangedAccountIsRefreshed) {
    signIn();
    const auto calls = [this] { return requestsTo("GET /v1/me"); };
    const auto before = calls();
    clock_.advance(seconds(100));
    // 100 s is below the limit of 300 s and the token is unchanged, so nothing is sent.
    await([this](auto done) { store_->refreshIfStale(seconds(300), done); });
    EXPECT_EQ(calls(), before);

    // Another app removed the token from the shared file.
    VornCreditsAccountManager({temp_ / "account", std::nullopt, gateway_.baseURL()}).clearLocalToken();
    // The sync is still only 100 s old; it is the missing token that sets off this refresh, which
    // then signs the account out.
    await([this](auto done) { store_->refreshIfStale(seconds(300), done); });
    EXPECT_FALSE(store_->state().get().isSignedIn);

    signIn();
    const auto signedInCalls = calls();
    // Exactly 300 s already counts as stale: the limit is inclusive.
    clock_.advance(seconds(300));
    await([this](auto done) { store_->refreshIfStale(seconds(300), done); });
    EXPECT_EQ(calls(), signedInCalls + 1);
}

// The worst finding decides. Spending 80 of 100 credits reaches the 80% mark and warns, while 79
// of 100 stays healthy. An empty balance, an exceeded budget or a critical warning is critical
// even beside a good balance elsewhere in the profile, and the severity is compared without regard
// to letter case.
TEST_F(VornCreditsAccountStoreTest, HealthFollowsBalanceBudgetsAndWarnings) {
    const auto own = ownAppName();
    const json warning = {{"kind", "k"}, {"severity", "info"}, {"message", "m"}};
    struct Case {
        const char* name;
        json profile;
        Health health;
    } cases[] = {
        {"nothing available", {{"available_micros", 0}}, Health::critical},
        {"plenty", {{"available_micros", 9'000'000}}, Health::healthy},
        {"low flag", {{"available_micros", 9'000'000}, {"low_balance", true}}, Health::warning},
        {"80 of 100 today",
         {{"available_micros", 9'000'000},
          {"current_app_budget", {{"app", own}, {"daily_limit_credits", 100}, {"spent_today_credits", 80}}}},
         Health::warning},
        {"79 of 100 today",
         {{"available_micros", 9'000'000},
          {"current_app_budget", {{"app", own}, {"daily_limit_credits", 100}, {"spent_today_credits", 79}}}},
         Health::healthy},
        {"cap reached",
         {{"available_micros", 9'000'000}, {"current_app_budget", {{"app", own}, {"exceeded", true}}}},
         Health::critical},
        {"an informational warning",
         {{"available_micros", 9'000'000}, {"budget_warnings", {warning}}},
         Health::warning},
        {"a critical warning",
         {{"available_micros", 9'000'000},
          {"budget_warnings", {{{"kind", "k"}, {"severity", "CriTical"}, {"message", "m"}}}}},
         Health::critical},
    };
    signIn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the whole profile, so no budget or warning from the case before carries over.
        gateway_.profile = c.profile;
        refresh();
        EXPECT_EQ(store_->healthStatus(), c.health);
        EXPECT_EQ(store_->hasWarningOrAlert(), c.health == Health::warning || c.health == Health::critical);
    }
}

TEST_F(VornCreditsAccountStoreTest, TheCurrentAppsBudgetIsFoundByNameInAnyLetterCase) {
    // There is no current_app_budget here, so the store has to search the list by name. The limits
    // 1 and 7 tell which entry it picked.
    gateway_.profile = {{"available_micros", 1},
                        {"app_budgets",
                         {{{"app", "someone-else"}, {"daily_limit_credits", 1}},
                          {{"app", UnicodeText::uppercased(ownAppName())}, {"daily_limit_credits", 7}}}}};
    signIn();
    ASSERT_TRUE(store_->currentAppBudget());
    EXPECT_EQ(store_->currentAppBudget()->dailyLimitCredits, 7);
    // The name keeps its local spelling; the upper-case one in the list serves for matching only.
    EXPECT_EQ(store_->currentAppName(), ownAppName());
    // A budget the gateway marks as the current application's takes precedence, and its name
    // replaces the local one.
    gateway_.profile["current_app_budget"] = {{"app", "Named By Gateway"}};
    refresh();
    EXPECT_EQ(store_->currentAppName(), "Named By Gateway");
}

TEST_F(VornCreditsAccountStoreTest, BudgetChangesAreExclusiveAndRefreshTheAccount) {
    signIn();
    // The flags start out opposite to the expected results, so each check also proves that the
    // callback ran.
    bool firstSaved = false, secondSaved = true;
    // A blank name means the running application: the request body checked below carries
    // ownAppName().
    store_->saveAppBudget(std::string("  "), 5.0, std::nullopt, std::nullopt, [&](bool ok) { firstSaved = ok; });
    store_->deleteAppBudget(std::string("other"), [&](bool ok) { secondSaved = ok; });
    EXPECT_FALSE(secondSaved);  // refused at once, nothing sent
    // Set within the call, before anything is sent back, and not cleared by the refusal of the
    // second change.
    EXPECT_TRUE(store_->state().get().isSavingBudget);
    ASSERT_TRUE(waitFor([&] { return firstSaved; }));
    EXPECT_FALSE(store_->state().get().isSavingBudget);
    EXPECT_EQ(requestsTo("DELETE /v1/app-budgets/other"), 0u);
    EXPECT_EQ(json::parse(gateway_.requestsTo("PUT /v1/app-budgets").at(0).body)["app"], ownAppName());

    gateway_.queue("DELETE /v1/app-budgets/other", {500, "nope"});
    // Empty until the callback runs, which tells a reported failure from no report at all.
    std::optional<bool> deleted;
    store_->deleteAppBudget(std::string("other"), [&](bool ok) { deleted = ok; });
    ASSERT_TRUE(waitFor([&] { return deleted.has_value(); }));
    EXPECT_FALSE(*deleted);
    EXPECT_EQ(errorText(), "The Quillmere service is unavailable right now. Please try again later.");
    // The status and the body are kept for diagnosis in detail(), while the user's line names only
    // the kind of failure.
    EXPECT_EQ(store_->state().get().lastError->detail(), "HTTP 500: nope");
    EXPECT_FALSE(store_->state().get().isSavingBudget);
}

TEST_F(VornCreditsAccountStoreTest, DeviceSignInPollsOnItsScheduleUntilGranted) {
    // Three scripted answers; the fourth poll finds none left and is granted.
    gateway_.setDevicePolls({"authorization_pending", "slow_down", "authorization_pending"});
    store_->startDeviceSignIn();
    EXPECT_TRUE(store_->state().get().isSigningIn);
    ASSERT_TRUE(waitFor([this] { return store_->state().get().pendingDeviceSignIn.has_value(); }));
    EXPECT_EQ(store_->state().get().pendingDeviceSignIn->userCode, "WXYZ-1234");
    EXPECT_EQ(opened_, std::vector<std::string>{gateway_.baseURL() + "/device?code=WXYZ-1234"});

    // The gateway's interval is 5 s; after "slow down" it is 8 s.
    std::vector<int> pollTimes;
    // Steps one second at a time so that each poll is noted at the second it goes out. The limit
    // of 60 ends the loop if the sign-in never does.
    for (int elapsed = 1; elapsed <= 60 && store_->state().get().isSigningIn; ++elapsed) {
        // Counted before the step: a higher count after it means that the timer fired in this
        // second.
        const auto polls = requestsTo("POST /v1/device/token");
        scheduler_.advance(seconds(1));
        // A poll's answer comes back on the main loop and schedules the next one (or ends).
        ASSERT_TRUE(waitFor([this] { return scheduler_.pendingTimers() > 0 || !store_->state().get().isSigningIn; }));
        if (requestsTo("POST /v1/device/token") > polls) pollTimes.push_back(elapsed);
    }
    // Polls at 5 and 10 s follow the first interval. The answer at 10 s is "slow down", so the
    // interval grows to 5 + 3 = 8 s, giving 10 + 8 = 18 and 18 + 8 = 26.
    EXPECT_EQ(pollTimes, (std::vector<int>{5, 10, 18, 26}));
    // The loop above watches isSigningIn alone, so the signed-in account is waited for separately.
    ASSERT_TRUE(waitFor([this] { return store_->state().get().isSignedIn; }));
    EXPECT_FALSE(store_->state().get().isSigningIn);
    EXPECT_FALSE(store_->state().get().pendingDeviceSignIn);
    EXPECT_FALSE(store_->state().get().lastError);
}

TEST_F(VornCreditsAccountStoreTest, DeviceSignInEndsWithTheGatewaysRefusalOrExpiry) {
    // The store keeps what went wrong; a switch of language later writes the same line anew.
    struct Case {
        std::vector<std::string> polls;
        // Two different answers, expired_token and invalid_grant, lead to the same line: to the
        // user, both mean that the code is no longer good.
        const char *message, *turkish;
    } cases[] = {{{"access_denied"}, "Device connection was denied.", "Cihaz bağlantısı reddedildi."},
                 {{"expired_token"}, "Device approval code expired.", "Onay kodunun süresi doldu."},
                 {{"invalid_grant"}, "Device approval code expired.", "Onay kodunun süresi doldu."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        gateway_.setDevicePolls(c.polls);
        store_->startDeviceSignIn();
        // The first timer exists only once the gateway has handed out a code. Advancing earlier
        // would move the time with no poll scheduled.
        ASSERT_TRUE(waitFor([this] { return scheduler_.pendingTimers() > 0; }));
        scheduler_.advance(seconds(5));
        ASSERT_TRUE(waitFor([this] { return !store_->state().get().isSigningIn; }));
        EXPECT_EQ(errorText(), c.message);
        EXPECT_EQ(errorText(VornLanguage::tr), c.turkish);
        EXPECT_FALSE(store_->state().get().isSignedIn);
    }
}

TEST_F(VornCreditsAccountStoreTest, AShortLivedCodeIsPolledEveryThreeSecondsForAMinute) {
    // The values are below what the store accepts: the interval of 1 s is raised to 3 and the
    // lifetime of 30 s to 60. The unusable complete address makes it open verification_uri
    // instead.
    gateway_.queue("POST /v1/device/code", {200, json({{"device_code", "d"},
                                                       {"user_code", "U"},
                                                       {"verification_uri", gateway_.baseURL() + "/device"},
                                                       {"verification_uri_complete", "not a url"},
                                                       {"expires_in", 30},
                                                       {"interval", 1}})
                                                     .dump()});
    // More pending answers than the 20 polls that fit into the minute; if they ran out, the fake
    // would grant the sign-in.
    gateway_.setDevicePolls(std::vector<std::string>(40, "authorization_pending"));
    store_->startDeviceSignIn();
    ASSERT_TRUE(waitFor([this] { return scheduler_.pendingTimers() > 0; }));
    EXPECT_EQ(opened_, std::vector<std::string>{gateway_.baseURL() + "/device"});
    // Runs past the expected 60 s, so that a poll sent too late would be counted as well.
    for (int second = 0; second < 70 && store_->state().get().isSigningIn; ++second) {
        scheduler_.advance(seconds(1));
        ASSERT_TRUE(waitFor([this] { return scheduler_.pendingTimers() > 0 || !store_->state().get().isSigningIn; }));
    }
    EXPECT_EQ(requestsTo("POST /v1/device/token"), 20u);  // at 3, 6, … 60 s
    EXPECT_EQ(errorText(), "Device approval code expired.");
}

TEST(VornCreditsAccountStoreSchedule, SlowingDownAddsThreeSecondsUpToTwenty) {
    // The rule is min(interval + 3, 20): 17 gives exactly 20, 18 would give 21 and is capped. An
    // interval already above the cap comes down to it, as 30 does.
    const std::pair<int, int> cases[] = {{5, 8}, {16, 19}, {17, 20}, {18, 20}, {30, 20}};
    for (const auto& [interval, slowed] : cases)
        EXPECT_EQ(Store::slowedDownInterval(seconds(interval)), seconds(slowed)) << interval;
}

TEST_F(VornCreditsAccountStoreTest, BrowserSignInPublishesTheConnectPageAndSignsIn) {
    // The portal comes from the profile; the token is then dropped to sign in again.
    gateway_.profile["portal_url"] = gateway_.baseURL() + "/";
    signIn();
    // Removes the token from the file while the store keeps its profile, and with it the portal
    // address for the next sign-in.
    VornCreditsAccountManager({temp_ / "account", std::nullopt, gateway_.baseURL()}).clearLocalToken();
    // A changed address tells the profile fetched by the second sign-in from the one already held.
    gateway_.profile["email"] = "again@example.com";
    std::optional<std::string> shownConnectURL;
    // pendingConnectURL is gone again by the end of the sign-in, so it is caught from the change
    // signal while it is set.
    store_->state().signalChanged().connect([&](const auto&) {
        if (store_->state().get().pendingConnectURL) shownConnectURL = store_->state().get().pendingConnectURL;
    });
    store_->startOneClickSignIn(VornLanguage::en);
    EXPECT_TRUE(store_->state().get().isSigningIn);
    ASSERT_TRUE(waitFor([this] { return !store_->state().get().isSigningIn; }));
    EXPECT_EQ(store_->state().get().profile->email, "again@example.com");
    ASSERT_TRUE(shownConnectURL);
    EXPECT_EQ(shownConnectURL->rfind(gateway_.baseURL() + "/baglan?", 0), 0u);
    // The page that was published is the one that was opened, and it was opened once.
    EXPECT_EQ(browser_->opened(), std::vector<std::string>{*shownConnectURL});
    EXPECT_FALSE(store_->state().get().pendingConnectURL);
    EXPECT_FALSE(store_->state().get().lastError);
}

TEST_F(VornCreditsAccountStoreTest, CancellingASignInIsSilentAndANewerOneKeepsItsState) {
    // The browser notes the page but does not visit it, so no callback arrives and the sign-in
    // stays pending until something ends it.
    browser_->visiting = false;
    store_->startOneClickSignIn(VornLanguage::en);
    ASSERT_TRUE(waitFor([this] { return store_->state().get().pendingConnectURL.has_value(); }));
    store_->cancelPendingSignIn();
    // Checked without running the main loop: cancelling resets the state within the call.
    EXPECT_FALSE(store_->state().get().isSigningIn);
    EXPECT_FALSE(store_->state().get().pendingConnectURL);

    // A device sign-in replaces a browser sign-in; the browser one's end changes nothing.
    store_->startOneClickSignIn(VornLanguage::en);
    store_->startDeviceSignIn();
    ASSERT_TRUE(waitFor([this] { return store_->state().get().pendingDeviceSignIn.has_value(); }));
    // Lets work already posted to the main loop run, so that a late end of the replaced browser
    // sign-in would show in the checks that follow.
    ASSERT_TRUE(test::everyEarlierHopRan());
    EXPECT_TRUE(store_->state().get().isSigningIn);
    EXPECT_FALSE(store_->state().get().lastError);

    // A blank pasted token is refused with a message and leaves the running sign-in alone.
    bool result = true;
    store_->saveManualToken("   ", [&](bool signedIn) { result = signedIn; });
    EXPECT_FALSE(result);
    EXPECT_EQ(errorText(), "Please paste a valid Quillmere token.");
    EXPECT_TRUE(store_->state().get().isSigningIn);
    // A new manager reads the file itself, which shows that the blank text was not saved either.
    EXPECT_EQ(VornCreditsAccountManager({temp_ / "account", std::nullopt, gateway_.baseURL()}).savedToken(),
              std::nullopt);
}

TEST_F(VornCreditsAccountStoreTest, SigningOutWithTheNetworkDownStillClearsEverything) {
    // Nothing listens on this port, so the sign-out's request cannot reach a gateway.
    const auto unreachable = "http://127.0.0.1:" + std::to_string(test::RecordingHttpServer::unusedPort());
    // Has the same folder and address as the store below; with another address its token would be
    // filed under a key the store does not read.
    VornCreditsAccountManager offlineManager({temp_ / "account", std::nullopt, unreachable});
    offlineManager.saveToken("offline-token");
    auto offline = makeStore(unreachable);
    // Gives the store a profile and a signed-in state without any request, so there is something
    // for the sign-out to clear.
    offline->applyLiveBillingBalance(1.0, std::nullopt);
    // Sets the time of the sign-out apart from any sync time recorded before it.
    clock_.advance(seconds(5));
    await([&](auto done) { offline->signOut(done); });
    EXPECT_FALSE(offline->state().get().isSignedIn);
    EXPECT_FALSE(offline->state().get().profile);
    EXPECT_EQ(offline->state().get().lastSyncedAt, clock_.now());
    // The failed request is not reported: for the user, the sign-out has succeeded.
    EXPECT_FALSE(offline->state().get().lastError);
    EXPECT_EQ(offlineManager.savedToken(), std::nullopt);
}

TEST_F(VornCreditsAccountStoreTest, LiveBalancesUpdateOrMakeTheProfile) {
    // A missing value and one that is not a number both count as no balance; with neither usable,
    // no change is published.
    store_->applyLiveBillingBalance(std::nullopt, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(changes_, 0);
    EXPECT_FALSE(store_->state().get().lastSyncedAt);

    // With no profile to update, one is made from the balance: 2.0 becomes 2'000'000 micros for
    // both amounts, and the remaining fields get defaults.
    store_->applyLiveBillingBalance(2.0, std::nullopt);
    ASSERT_TRUE(store_->state().get().profile);
    EXPECT_TRUE(store_->state().get().isSignedIn);
    EXPECT_EQ(store_->state().get().profile->availableMicros, 2'000'000);
    EXPECT_EQ(store_->state().get().profile->balanceMicros, 2'000'000);
    EXPECT_EQ(store_->state().get().profile->creditUnitMicros, 1000);
    EXPECT_FALSE(store_->state().get().profile->lowBalance);
    EXPECT_EQ(store_->state().get().profile->portalUrl, VornCreditsAccountManager::defaultPortalURL);

    // Needs a store without a profile, because a later balance leaves the other fields as they
    // are. A balance of 1.5 is marked low where 2.0 was not.
    auto fresh = makeStore(gateway_.baseURL());
    fresh->applyLiveBillingBalance(1.5, std::nullopt);
    EXPECT_TRUE(fresh->state().get().profile->lowBalance);

    // With a profile, the balance changes and everything else stays.
    signIn();
    // The infinite first value is passed over and the second one, in credits, is used: 3000
    // credits of 1000 micros each make 3'000'000.
    store_->applyLiveBillingBalance(std::numeric_limits<double>::infinity(), 3000.0);
    EXPECT_EQ(store_->state().get().profile->availableMicros, 3'000'000);
    EXPECT_EQ(store_->state().get().profile->email, "ada@example.com");
}

// No profile has been fetched, so the default portal is used. German has no pages of its own and
// gets the English path.
TEST_F(VornCreditsAccountStoreTest, PortalPagesFollowTheLanguage) {
    store_->openTopUpPage(VornLanguage::tr);
    store_->openBudgetsPage(VornLanguage::de);
    const std::string portal(VornCreditsAccountManager::defaultPortalURL);
    EXPECT_EQ(opened_, (std::vector<std::string>{portal + "/kredi", portal + "/en/usage"}));
}
