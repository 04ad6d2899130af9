/*
 * Checks what stands between an agent's request and the page: the permission mode, then the
 * service, then a look at the target or the composer, and only then the script that acts. The fake
 * pool logs the tag of each script, so a refusal is proved by the tags that are absent as much as
 * by the JSON answer. Click, fill, key press and scroll differ in how they treat a sleeping page
 * or an odd reply.
 */
#include "app_core/agent/AgentDriverFixture.hpp"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using vorn::KavoAIPermissionMode;
using vorn::KavoWebViewPoolError;
using PageResult = vorn::test::workspace::FakeWebViewPool::PageResult;

const std::string safetyGateSend =
    "Safety Gate: Sending messages, deleting items, or payments ('Send message') require your direct click in Slack.";

// A resident Slack page whose scripts answer from a table keyed by the script's tag.
class KavoAgentGuardedActionsTest : public vorn::test::AgentDriverFixture {
protected:
    void SetUp() override {
        slack = add("Slack", "slack").id;
        pool->resident.insert(slack);
        // A tag without an entry gets ok with the tag echoed as script. The table is read at each
        // call, so a test can change its answers halfway through.
        pool->page = [this](const std::string& script) -> PageResult {
            const auto it = answers.find(script);
            return it == answers.end() ? PageResult(R"({"ok":true,"script":")" + script + "\"}") : it->second;
        };
    }
    // Runs queued work, moves the clock, then runs what that made due. With the default of 0 ms an
    // action has to finish without a timed wait.
    json answerOf(const std::function<void(vorn::KavoAgentActions::Completion)>& op,
                  std::chrono::milliseconds time = 0ms) {
        std::optional<json> answer;
        op([&](json a) { answer = std::move(a); });
        scheduler.runPending();
        scheduler.advance(time);
        scheduler.runPending();
        EXPECT_TRUE(answer);
        return answer.value_or(json());
    }

    vorn::VornUUID slack;
    std::map<std::string, PageResult> answers;
};

TEST_F(KavoAgentGuardedActionsTest, ReadOnlyRefusesEveryChangeBeforeLookingForTheService) {
    setMode(KavoAIPermissionMode::readOnly);
    // The query matches no service, yet the mode's refusal comes back, so the mode is checked
    // first.
    const auto click = answerOf([&](auto d) { driver.click("no such service", "@e1", std::nullopt, d); });
    EXPECT_EQ(click["requiresHuman"], true);
    EXPECT_EQ(click["error"],
              "AI is in Read-Only mode. Switch AI Permission to Draft-Only or Interactive in Settings → AI & MCP "
              "Agent.");
    parts->settingsCommands.setLanguage(vorn::VornLanguage::tr);
    EXPECT_EQ(answerOf([&](auto d) { driver.fill(std::nullopt, "@e1", "hi", d); })["error"],
              "AI şu an Sadece Oku modunda. Yanıt taslağı yazabilmesi için Ayarlar → AI & MCP Ajan bölümünden "
              "Taslak Yaz modunu seçin.");
    // The language is Turkish by now, but a key press keeps its own short English refusal.
    EXPECT_EQ(answerOf([&](auto d) { driver.pressKey(std::nullopt, "Tab", d); }),
              (json{{"ok", false}, {"requiresHuman", true}, {"error", "AI is in Read-Only mode."}}));
    // Scrolling only reads.
    EXPECT_EQ(answerOf([&](auto d) { driver.scroll(std::nullopt, "UP", d); })["ok"], true);
    // No inspect or fill tag appears, so the refusals never touched the page. The direction keeps
    // its capitals.
    EXPECT_EQ(pool->scriptsRun, std::vector<std::string>{"scroll:UP:520"});
}

TEST_F(KavoAgentGuardedActionsTest, TheSafetyGateRefusesSendingInEveryModeThatClicks) {
    answers["inspect:@e7"] = PageResult(R"({"ok":true,"found":true,"tag":"button","label":"Send message"})");
    answers["inspect:text=Gönder"] = PageResult(R"({"ok":false,"found":false,"label":""})");
    for (auto mode : {KavoAIPermissionMode::draftOnly, KavoAIPermissionMode::interactiveApproved}) {
        setMode(mode);
        pool->scriptsRun.clear();
        EXPECT_EQ(answerOf([&](auto d) { driver.click(std::nullopt, "@e7", std::nullopt, d); }),
                  (json{{"ok", false}, {"requiresHuman", true}, {"error", safetyGateSend}}));
        // Nothing resolved on the page: the refusal names the target.
        const auto byText = answerOf([&](auto d) { driver.click("slack", "text=Gönder", std::nullopt, d); });
        EXPECT_EQ(byText["error"],
                  "Safety Gate: Sending messages, deleting items, or payments ('text=Gönder') "
                  "require your direct click in Slack.");
        // The page gives no label for #go, so the caller's label "Send" is what trips the gate.
        EXPECT_EQ(answerOf([&](auto d) { driver.click(std::nullopt, "#go", "Send", d); })["requiresHuman"], true);
        // Each attempt is inspected but none is clicked: the gate decides between the two scripts.
        EXPECT_EQ(pool->scriptsRun, (std::vector<std::string>{"inspect:@e7", "inspect:text=Gönder", "inspect:#go"}));
    }
}

TEST_F(KavoAgentGuardedActionsTest, AClickGoesOnWhenInspectionFailsAndNeverWakesASleepingService) {
    // With the inspection timed out, the gate has only the target and the caller's label to judge,
    // and "Open chat" passes. The click's plain-text reply counts as success and is handed back as
    // raw.
    answers["inspect:@e2"] = PageResult(tl::unexpected(KavoWebViewPoolError::scriptTimedOut(12)));
    answers["click:@e2:Open chat"] = PageResult("not json");
    EXPECT_EQ(answerOf([&](auto d) { driver.click(std::nullopt, "@e2", "Open chat", d); }),
              (json{{"ok", true}, {"raw", "not json"}}));
    answers["click:@e3"] = PageResult(R"({"ok":false,"error":"Target not found: @e3"})");
    EXPECT_EQ(answerOf([&](auto d) { driver.click(std::nullopt, "@e3", std::nullopt, d); })["error"],
              "Target not found: @e3");

    pool->resident.clear();
    pool->scriptsRun.clear();
    // Two seconds are more than the 900 ms a fill waits for a woken page, so a wake-up started by
    // the click would show.
    EXPECT_EQ(answerOf([&](auto d) { driver.click(std::nullopt, "@e2", std::nullopt, d); }, 2s),
              (json{{"ok", false}, {"error", "Slack is sleeping. Wake or select it first."}}));
    EXPECT_EQ(answerOf([&](auto d) { driver.scroll(std::nullopt, "down", d); }),
              (json{{"ok", false}, {"error", "Slack is sleeping."}}));
    EXPECT_EQ(answerOf([&](auto d) { driver.pressKey(std::nullopt, "Tab", d); }),
              (json{{"ok", false}, {"error", "Service WebView is sleeping or not loaded."}}));
    EXPECT_TRUE(pool->created.empty()) << "nothing woken";
    // The key press does try its script and reports the pool's failure, while click and scroll
    // stop before running one.
    EXPECT_EQ(pool->scriptsRun, std::vector<std::string>{"press:Tab"});
    // A query without a match is an error here, with no fallback to another service.
    EXPECT_EQ(answerOf([&](auto d) { driver.click("teams", "@e1", std::nullopt, d); })["error"],
              "No target service found.");
}

TEST_F(KavoAgentGuardedActionsTest, FillTypesWithoutSendingAndWakesASleepingServiceFirst) {
    pool->resident.clear();
    answers["fill:@e9:hello:Draft inserted"] = PageResult(R"({"ok":false,"error":"Input element not found: @e9"})");
    std::optional<json> answer;
    // Called directly to look between two clock moves: after waking the page, the fill waits 900
    // ms before it runs its script.
    driver.fill(std::nullopt, "@e9", "hello", [&](json a) { answer = std::move(a); });
    scheduler.advance(899ms);
    EXPECT_TRUE(pool->scriptsRun.empty());
    scheduler.advance(1ms);
    scheduler.runPending();
    EXPECT_EQ(pool->created, std::vector<vorn::VornUUID>{slack}) << "woken";
    ASSERT_TRUE(answer);
    // The page's failure is kept and the service and note are added to it, so the note is no sign
    // of success.
    EXPECT_EQ(*answer, (json{{"ok", false},
                             {"error", "Input element not found: @e9"},
                             {"service", "Slack"},
                             {"note", "Draft inserted without sending — user can review and press Enter to send."}}));
    // An empty reply holds no JSON object, so the answer is built from ok and the service, without
    // the note. The page is awake by now and no time has to pass.
    answers["fill::x:Draft inserted"] = PageResult("");
    EXPECT_EQ(answerOf([&](auto d) { driver.fill(std::nullopt, "", "x", d); }),
              (json{{"ok", true}, {"service", "Slack"}}));
}

TEST_F(KavoAgentGuardedActionsTest, EnterNeverSendsADraftOrAComposerMessage) {
    setMode(KavoAIPermissionMode::draftOnly);
    // The key is trimmed and compared without regard to case; an exact comparison would let these
    // spellings through.
    for (const auto* key : {"enter", " Enter \n", "ENTER"}) {
        const auto refused = answerOf([&](auto d) { driver.pressKey(std::nullopt, key, d); });
        EXPECT_EQ(refused["requiresHuman"], true) << key;
        EXPECT_TRUE(refused["error"].get<std::string>().starts_with("Draft-Only Safety Gate:")) << key;
    }
    EXPECT_EQ(answerOf([&](auto d) { driver.pressKey(std::nullopt, " Tab ", d); })["script"], "press:Tab");
    EXPECT_EQ(pool->scriptsRun, std::vector<std::string>{"press:Tab"});

    setMode(KavoAIPermissionMode::interactiveApproved);
    // In interactive mode Enter depends on what the page says about the composer: false lets the
    // key through, true refuses it before any press script runs.
    answers["composer?"] = PageResult(R"({"ok":true,"composer":false})");
    answers["press:Enter"] = PageResult("");
    EXPECT_EQ(answerOf([&](auto d) { driver.pressKey(std::nullopt, "Enter", d); }),
              (json{{"ok", true}, {"key", "Enter"}}));

    answers["composer?"] = PageResult(R"({"ok":true,"composer":true})");
    pool->scriptsRun.clear();
    EXPECT_EQ(answerOf([&](auto d) { driver.pressKey(std::nullopt, "enter", d); }),
              (json{{"ok", false},
                    {"requiresHuman", true},
                    {"error",
                     "Safety Gate: Sending messages, deleting items, or payments ('enter') require your "
                     "direct click in Slack."}}));
    EXPECT_EQ(pool->scriptsRun, std::vector<std::string>{"composer?"});
}

TEST_F(KavoAgentGuardedActionsTest, ScrollPassesTheDirectionOnAndFallsBackToItForPlainText) {
    // 42 is valid JSON but not an object, so the answer falls back to ok and the direction. An
    // object, as in the next case, is passed on with its error.
    answers["scroll:sideways:520"] = PageResult("42");
    EXPECT_EQ(answerOf([&](auto d) { driver.scroll(std::nullopt, "sideways", d); }),
              (json{{"ok", true}, {"direction", "sideways"}}));
    answers["scroll:top:520"] = PageResult(R"({"ok":false,"error":"No scrollable container"})");
    EXPECT_EQ(answerOf([&](auto d) { driver.scroll(std::nullopt, "top", d); })["error"], "No scrollable container");
}

}  // namespace
