/*
 * Checks the JSON answers of the real action driver over the workspace's real parts, a fake pool
 * and a scheduler moved by hand. Payloads and selection answer at once and are compared directly;
 * page operations answer through a completion, so they go through run or answerOf, which turn the
 * scheduler. A test sets what the page returns in the pool's page function or nextCapture, then
 * reads back what the pool recorded: scripts, worlds, capture widths and web views created.
 */
#include "app_core/agent/AgentDriverFixture.hpp"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using vorn::KavoAgentActionDriver;
using vorn::KavoAIPermissionMode;
using vorn::KavoServiceLifecycle;
using vorn::KavoWebViewPoolError;
using vorn::VornUUID;

class KavoAgentActionDriverTest : public vorn::test::AgentDriverFixture {
protected:
    using Op = std::function<void(vorn::KavoAgentActions::Completion)>;

    // Runs an operation and every main-loop turn it needs, within `time`.
    std::optional<json> run(const Op& op, std::chrono::milliseconds time = 0ms) {
        // The completion writes to this local by reference, so an operation must not answer after
        // run has returned. An operation that has to wait needs a `time` long enough for its
        // answer.
        std::optional<json> answer;
        op([&](json a) {
            EXPECT_FALSE(answer) << "answered twice";
            answer = std::move(a);
        });
        // The first turn runs what is already queued and lets the operation set its timers, the
        // advance lets those fall due, and the last turn runs what they queued in their place.
        // Fake pages answer a turn later, so even a resident page needs this.
        scheduler.runPending();
        scheduler.advance(time);
        scheduler.runPending();
        return answer;
    }
    json answerOf(const Op& op, std::chrono::milliseconds time = 0ms) {
        auto a = run(op, time);
        EXPECT_TRUE(a) << "no answer";
        // A missing answer fails the test but still returns a null value, on which a caller's
        // ["error"] yields null instead of throwing, so the remaining expectations run.
        return a.value_or(json());
    }
    // Enters the service in the fake's resident set directly, without ensureWebView, so `created`
    // gains no entry and page operations answer without the settling time of a wake.
    void makeResident(const vorn::KavoServiceInstance& s) { pool->resident.insert(s.id); }
};

TEST_F(KavoAgentActionDriverTest, ResolvesQueriesInListOrderWithoutFallingBackForANonBlankQuery) {
    EXPECT_FALSE(driver.resolveService(std::nullopt));
    const auto mail = add("Work Mail", "gmail").id;
    const auto slack = add("Team chat", "slack").id;
    const auto second = add("Slack Two", "custom").id;

    // A blank query counts as no query: it means the selected service or, as here with none
    // selected, the first in the list.
    EXPECT_EQ(driver.resolveService(" \n")->id, mail);  // no selection: the first
    select(second);
    const std::pair<std::optional<std::string>, std::optional<VornUUID>> cases[] = {
        {std::nullopt, second},
        {"", second},
        {"  \t\n", second},
        {"SLACK", slack},  // template id ignoring case, before a later name match
        {"mail", mail},    // name contains
        {"two", second},
        {[&] {
             std::string lower = slack.toString();
             for (auto& c : lower) c = static_cast<char>(std::tolower(c));
             return lower;
         }(),
         slack},
        {"nope", std::nullopt},
    };
    for (const auto& [query, expected] : cases) {
        SCOPED_TRACE(query.value_or("<none>"));
        const auto found = driver.resolveService(query);
        // Both sides are optional ids, so one expectation covers a wrong service, a missing one
        // and one found where none should be.
        EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, expected);
    }
    // An earlier name match wins over a later identifier match.
    auto renamed = parts->serviceList.services.get().front();
    // Mail comes first in the list and now carries the last service's identifier in its name. The
    // driver must test each service against every kind of match before moving on; a separate first
    // pass over identifiers would return the last service here.
    renamed.name = second.toString() + " archive";
    parts->serviceListCommands.updateService(renamed);
    EXPECT_EQ(driver.resolveService(second.toString())->id, mail);
}

TEST_F(KavoAgentActionDriverTest, SummarisesServicesWithDefaultStateForServicesNeverLoaded) {
    auto pinned = vorn::test::workspace::service("Slack", 0, true);
    pinned.templateID = "slack";
    pinned.urlString = "https://slack.example/";
    // Each byte has a leading zero, so the expected "#0A0B0C" also proves the padding to six
    // digits.
    pinned.accentHex = 0x0A0B0C;
    const auto a = add(pinned);
    const auto b = add("Mail", "gmail");
    // The page of Mail is up, shows three unread with the activity dot, and has moved to the inbox.
    parts->hibernation.wakeService(b);
    badge(b.id, 3, true);
    title(b.id, "Inbox", "https://mail.example/inbox");
    select(b.id);
    setMode(KavoAIPermissionMode::interactiveApproved);

    const auto payload = driver.servicesPayload();
    EXPECT_EQ(payload["permissionMode"], "interactiveApproved");
    EXPECT_EQ(payload["totalUnreadCount"], 3);
    // Only Mail was woken; Slack is listed without a web view.
    EXPECT_EQ(payload["residentCount"], 1);
    EXPECT_EQ(payload["appRunning"], true);
    const auto& first = payload["services"][0];
    // Compares the whole object, so a field added, dropped or renamed in the payload fails here.
    EXPECT_EQ(first, (json{{"id", a.id.toString()},
                           {"templateID", "slack"},
                           {"name", "Slack"},
                           {"url", "https://slack.example/"},
                           {"accentHex", "#0A0B0C"},
                           {"workspaceGroup", ""},
                           {"keepAwake", true},
                           {"isMuted", false},
                           {"lifecycle", "notLoaded"},
                           {"unreadCount", 0},
                           {"hasActivityDot", false},
                           {"isSelected", false}}));
    EXPECT_EQ(payload["services"][1]["url"], "https://mail.example/inbox");
    EXPECT_EQ(payload["services"][1]["isSelected"], true);
    EXPECT_EQ(payload["services"][1]["lifecycle"], "awake");
}

TEST_F(KavoAgentActionDriverTest, PagesTheFeedWithItsFiltersBoundsAndPrivacy) {
    const auto at = std::chrono::system_clock::time_point(std::chrono::seconds(1767225600));
    // Inserted oldest first, so "t0" is the newest.
    for (int i = 119; i >= 0; --i) {
        // The 120 items split evenly by i % 3 into 40 "Slack Work", 40 "SLACK" and 40 "Mail". The
        // counts below need all of them kept, so maxFeedItems must be at least 120.
        vorn::KavoNotificationItem item;
        item.id = VornUUID::random();
        item.serviceName = i % 3 == 0 ? "Slack Work" : (i % 3 == 1 ? "SLACK" : "Mail");
        item.title = "t" + std::to_string(i);
        item.body = "b";
        // All items share one time, so the order in the payload comes from the insertion alone.
        item.timestamp = at;
        item.isRead = i % 2 == 0;
        parts->feed.insert(item, settings().maxFeedItems);
    }
    // The limit is clamped to 1 through 100: 0 and -4 give one item, and 500 gives 100 of the 120.
    EXPECT_EQ(driver.feedPayload(std::nullopt, false, 0)["count"], 1);
    EXPECT_EQ(driver.feedPayload(std::nullopt, false, -4)["count"], 1);
    EXPECT_EQ(driver.feedPayload(std::nullopt, false, 500)["count"], 100);
    EXPECT_EQ(driver.feedPayload("   ", false, 100)["count"], 100);
    // The service filter ignores case and matches part of a name, so both Slack spellings count:
    // 40 + 40 = 80.
    EXPECT_EQ(driver.feedPayload("slack", false, 100)["count"], 80);
    const auto unread = driver.feedPayload("mail", true, 100);
    // Mail items have i % 3 == 2 and unread ones an odd i, which leaves 5, 11 and so on up to 119:
    // 20 items.
    EXPECT_EQ(unread["count"], 20);
    for (const auto& item : unread["items"]) EXPECT_EQ(item["isRead"], false);

    changeSettings([](vorn::KavoSettings& s) { s.hideNotificationPreviews = true; });
    // Copied by value, since the payload it is taken from is a temporary. Privacy mode hides only
    // the body; title, service and time stay.
    const auto first = driver.feedPayload(std::nullopt, false, 1)["items"][0];
    EXPECT_EQ(first["title"], "t0");
    EXPECT_EQ(first["body"], "(hidden by privacy mode)");
    EXPECT_EQ(first["timestamp"], "2026-01-01T00:00:00Z");
    EXPECT_EQ(first["service"], "Slack Work");
}

TEST_F(KavoAgentActionDriverTest, SelectsAndWakesOrNamesTheQueryUntrimmed) {
    const auto slack = add("Slack");
    // The error repeats the query with its outer spaces, hence the two blanks after the colon.
    EXPECT_EQ(driver.selectService(" nope "), (json{{"ok", false}, {"error", "Service not found:  nope "}}));
    EXPECT_FALSE(selected());
    EXPECT_EQ(driver.selectService("slack"), (json{{"ok", true}, {"selected", "Slack"}, {"id", slack.id.toString()}}));
    EXPECT_EQ(selected(), slack.id);
    EXPECT_TRUE(pool->hasWebView(slack.id));
    parts->hibernation.sleepService(slack.id);
    ASSERT_FALSE(pool->hasWebView(slack.id));
    // The empty query resolves to the service still selected. The selection does not change, yet
    // the driver must wake the page again.
    EXPECT_EQ(driver.selectService("")["ok"], true);
    EXPECT_EQ(selected(), slack.id);
    EXPECT_TRUE(pool->hasWebView(slack.id)) << "selected again, and woken";
}

// Selecting reads a service's feed items: under the privacy lock the driver refuses, saying why, and leaves the
// selection, the unread items and the sleeping page as they were.
TEST_F(KavoAgentActionDriverTest, UnderTheLockSelectingIsRefusedAndChangesNothing) {
    const auto mail = add("Mail");
    const auto slack = add("Slack");
    select(mail.id);
    unseenNotification(slack.id);
    parts->windowPanelCommands.lockPrivacy();
    // "nope" matches no service and still gets the lock's answer, so the refusal comes before the
    // query is resolved.
    for (const auto* query : {"slack", "", "nope"}) {
        SCOPED_TRACE(query);
        EXPECT_EQ(driver.selectService(query),
                  (json{{"ok", false},
                        {"locked", true},
                        {"error", "VornKavo is locked: a service can be selected once the owner unlocks it."}}));
    }
    EXPECT_EQ(selected(), mail.id);
    EXPECT_FALSE(feedReadFor(slack.id));
    EXPECT_EQ(state(slack.id).unreadCount, 1);
    EXPECT_FALSE(pool->hasWebView(slack.id));

    // Unlocking only starts a check, which the fake authenticator holds; the lock opens when the
    // test accepts it on the next line.
    parts->privacyLock.unlockPrivacyWithBiometrics(vorn::KavoOwnerPassword("right"));
    ownerAuthenticator->checks.back().accept();
    EXPECT_EQ(driver.selectService("slack")["ok"], true);
    // The same query now reads the feed, which shows that the lock alone held it back above.
    EXPECT_TRUE(feedReadFor(slack.id));
}

TEST_F(KavoAgentActionDriverTest, WakesASleepingServiceAndSettlesBeforeObservingIt) {
    add("Slack");
    pool->page = [](const std::string& script) {
        return vorn::test::workspace::FakeWebViewPool::PageResult(R"({"ok":true,"title":"T","text":"hi"})");
    };
    std::optional<json> answer;
    // Called directly instead of through answerOf, because the test has to look at the pool
    // between the wake and the answer.
    driver.snapshot("slack", "menus", 5, 100, true, [&](json a) { answer = std::move(a); });
    scheduler.runPending();
    EXPECT_EQ(pool->created.size(), 1u) << "woken";
    // Waking a page for an observation leaves the selection alone.
    EXPECT_FALSE(selected());
    // Brackets the settling time of 900 ms: at 899 no script has run, and one millisecond later
    // the snapshot goes out.
    scheduler.advance(899ms);
    EXPECT_TRUE(pool->scriptsRun.empty());
    scheduler.advance(1ms);
    scheduler.runPending();
    ASSERT_TRUE(answer);
    EXPECT_EQ(pool->scriptsRun, std::vector<std::string>{"snapshot:menus:5:100:diff"});
    EXPECT_EQ(*answer, (json{{"ok", true},
                             {"service", "Slack"},
                             {"diff", true},
                             {"compactText", R"(compact:{"ok":true,"title":"T","text":"hi"})"}}));

    // Resident now: no second wake, no wait; a plain-text answer is carried as text.
    pool->page = [](const std::string&) { return vorn::test::workspace::FakeWebViewPool::PageResult("just text"); };
    // With no query and no selection the first service is read. The page's answer is not JSON, so
    // the driver puts it under "text" itself.
    EXPECT_EQ(answerOf([&](auto done) { driver.extractText(std::nullopt, 100, done); }),
              (json{{"ok", true}, {"service", "Slack"}, {"text", "just text"}}));
    pool->page = [](const std::string&) {
        return vorn::test::workspace::FakeWebViewPool::PageResult(R"({"ok":true,"text":"x","service":"page"})");
    };
    // The page's JSON has a "service" of its own, "page"; the driver's name for the service must
    // replace it.
    EXPECT_EQ(answerOf([&](auto done) { driver.extractText(std::nullopt, 100, done); })["service"], "Slack");
    EXPECT_EQ(pool->created.size(), 1u);
}

TEST_F(KavoAgentActionDriverTest, PageScriptsRunInTheirOwnWorldAndACutSurrogateStillReadsAsAnAnswer) {
    makeResident(add("Slack"));
    pool->page = [](const std::string&) {
        // The raw string passes the escape on as text. It is half of a surrogate pair, as remains
        // when a text is cut inside an emoji, and strict JSON parsing rejects it; the answer must
        // carry U+FFFD, the bytes EF BF BD, in its place.
        return vorn::test::workspace::FakeWebViewPool::PageResult(R"({"ok":true,"text":"cut \ud83d"})");
    };
    EXPECT_EQ(answerOf([&](auto done) { driver.extractText(std::nullopt, 100, done); }),
              (json{{"ok", true}, {"service", "Slack"}, {"text", "cut \xEF\xBF\xBD"}}));
    answerOf([&](auto done) { driver.click("slack", "@e1", std::nullopt, done); });
    // A set with one name shows that neither operation ran a script in another world.
    EXPECT_EQ(pool->scriptWorlds, std::set<std::string>{"agent-world"});
}

TEST_F(KavoAgentActionDriverTest, ReportsMissingServicesAndPoolFailuresAsAnswers) {
    // The list is still empty, so a missing query and a named one fail alike; a screenshot has its
    // own wording.
    EXPECT_EQ(answerOf([&](auto d) { driver.snapshot(std::nullopt, "all", 80, 3600, false, d); })["error"],
              "No service configured in VornKavo.");
    EXPECT_EQ(answerOf([&](auto d) { driver.extractText("x", 6000, d); })["error"],
              "No service configured in VornKavo.");
    EXPECT_EQ(answerOf([&](auto d) { driver.screenshot(std::nullopt, 1024, d); })["error"], "No target service found.");

    const auto s = add("Slack");
    makeResident(s);
    // A pool error must still reach the completion, as an answer with "ok" false, and the 12
    // seconds given here must appear in its text.
    pool->page = [](const std::string&) {
        return vorn::test::workspace::FakeWebViewPool::PageResult(
            tl::unexpected(KavoWebViewPoolError::scriptTimedOut(12)));
    };
    EXPECT_EQ(answerOf([&](auto d) { driver.snapshot(std::nullopt, "all", 80, 3600, false, d); }),
              (json{{"ok", false},
                    {"error",
                     "Service WebView did not respond within 12s (it may still be loading or waiting for a "
                     "Linux keyring prompt)."}}));

    // Under the lock a page that asked for a dialog waits for the unlock, and a time-out says so; other failures
    // keep their words.
    pool->nextCapture = tl::unexpected(KavoWebViewPoolError::screenshotTimedOut(12));
    // The page and the capture go on timing out as before; only the lock changes the wording.
    parts->windowPanelCommands.lockPrivacy();
    const std::string waitsForTheUnlock =
        "Service WebView did not respond within 12s while VornKavo is locked: a page that asked for a dialog waits "
        "for the unlock, when the dialog shows (else it may still be loading).";
    EXPECT_EQ(answerOf([&](auto d) { driver.extractText(std::nullopt, 6000, d); })["error"], waitsForTheUnlock);
    EXPECT_EQ(answerOf([&](auto d) { driver.screenshot(std::nullopt, 1024, d); })["error"], waitsForTheUnlock);
    // Not a time-out, so the text stays the same although the lock is still on.
    pool->page = [](const std::string&) {
        return vorn::test::workspace::FakeWebViewPool::PageResult(tl::unexpected(KavoWebViewPoolError::notResident()));
    };
    EXPECT_EQ(answerOf([&](auto d) { driver.extractText(std::nullopt, 6000, d); })["error"],
              "Service WebView is sleeping or not loaded.");
}

TEST_F(KavoAgentActionDriverTest, CapturesScreenshotsIntoTheStoreWithTheWidthClamped) {
    const auto s = add("Slack");
    makeResident(s);
    const auto captures = store->baseDirectory() / "captures";
    // The width and height in the answer are those of this capture, not the width that was asked
    // for.
    pool->nextCapture = vorn::KavoScreenshotCapture{(captures / "kavo-1.png").string(), 640, 480};
    EXPECT_EQ(answerOf([&](auto d) { driver.screenshot("slack", 0, d); }),
              (json{{"ok", true},
                    {"service", "Slack"},
                    {"path", (captures / "kavo-1.png").string()},
                    {"width", 640},
                    {"height", 480}}));
    // The requested width is held between 320 and 2048: 0 is raised to the lower bound, and 5000
    // below is cut to the upper one.
    EXPECT_EQ(pool->lastCaptureWidth, 320);
    EXPECT_EQ(pool->lastCapturesDirectory, captures);
    answerOf([&](auto d) { driver.screenshot("slack", 5000, d); });
    EXPECT_EQ(pool->lastCaptureWidth, 2048);
    pool->nextCapture = tl::unexpected(KavoWebViewPoolError::noRenderedFrame());
    // The pool's own message is passed on unchanged.
    EXPECT_EQ(answerOf([&](auto d) { driver.screenshot("slack", 1024, d); })["error"],
              KavoWebViewPoolError::noRenderedFrame().message);
}

}  // namespace
