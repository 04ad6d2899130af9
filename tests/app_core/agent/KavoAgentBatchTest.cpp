/*
 * Runs lists of JSON steps through the driver's batch call, and hand-offs to a person through
 * requestHuman, over a fake pool that records page scripts. Steps go one after another on a
 * scheduler that the test moves by hand, and a single JSON answer reports them all. Mail starts as
 * the selected service, so the service in a result shows where a step went.
 */
#include "app_core/agent/AgentDriverFixture.hpp"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using vorn::KavoAIPermissionMode;

class KavoAgentBatchTest : public vorn::test::AgentDriverFixture {
protected:
    void SetUp() override {
        mail = add("Mail", "gmail").id;
        slack = add("Slack", "slack").id;
        select(mail);
        // Both pages count as loaded, so no step has to wait for one to wake.
        pool->resident = {mail, slack};
    }
    // Moves the clock in ticks of 500 ms, 40 at most, which gives a batch 20 seconds of scheduler
    // time. If no answer comes, the check fails and a null JSON value is returned.
    json runBatch(const json& steps, bool stopOnError, const std::optional<std::string>& query = std::nullopt) {
        std::optional<json> answer;
        driver.batch(query, std::vector<json>(steps.begin(), steps.end()), stopOnError,
                     [&](json a) { answer = std::move(a); });
        for (int i = 0; i < 40 && !answer; ++i) scheduler.advance(500ms);
        EXPECT_TRUE(answer);
        return answer.value_or(json());
    }

    vorn::VornUUID mail, slack;
};

TEST_F(KavoAgentBatchTest, ADraftOnlyReplyStopsAtTheEnterKey) {
    const json steps = {{{"action", "select"}, {"service", "Slack"}},
                        {{"action", "fill"}, {"target", "@e4"}, {"value", "On my way"}},
                        {{"action", "press"}, {"key", "Enter"}},
                        {{"action", "scroll"}}};
    // The refused Enter is step 3 and counts as completed: stopping on errors gives 3 of 4, while
    // going on also runs the scroll and gives 4.
    for (bool stop : {false, true}) {
        pool->scriptsRun.clear();
        const auto answer = runBatch(steps, stop);
        EXPECT_EQ(answer["ok"], false);
        EXPECT_EQ(answer["totalSteps"], 4);
        EXPECT_EQ(answer["completedSteps"], stop ? 3 : 4);
        EXPECT_FALSE(answer.contains("requiresHuman"));
        const auto& results = answer["results"];
        EXPECT_EQ(results[0]["selected"], "Slack");
        EXPECT_EQ(results[1]["service"], "Slack");
        EXPECT_EQ(results[2]["requiresHuman"], true);
        EXPECT_EQ(results[2]["step"], 3);
        EXPECT_EQ(results[2]["action"], "press");
        EXPECT_EQ(pool->scriptsRun.front(), "fill:@e4:On my way:Draft inserted");
    }
}

TEST_F(KavoAgentBatchTest, StepsFollowTheirOwnServiceOrTheLastGoodSelection) {
    const json steps = {{{"action", "switch"}, {"target", "nope"}},
                        {{"action", "  Click "}, {"target", "@e1"}},
                        {{"action", "scroll"}, {"service", "slack"}, {"direction", 7}},
                        {{"action", "tap"}},
                        {{"action", "extract"}}};
    // The failed switch in step 1 leaves Mail as the target. Step 3 names Slack for itself only,
    // so the extract in step 5 goes to Mail again.
    const auto answer = runBatch(steps, false, "mail");
    const auto& r = answer["results"];
    EXPECT_EQ(r[0]["error"], "Service not found: nope");
    // The batch names its first failed step, for a caller that sees only why it failed.
    EXPECT_EQ(answer["error"], "Step 1 (switch): Service not found: nope");
    // The action is trimmed and put in lower case before it is matched and reported.
    EXPECT_EQ(r[1]["action"], "click");
    EXPECT_EQ(r[3], (json{{"ok", false}, {"error", "Unsupported batch action 'tap'"}, {"step", 4}, {"action", "tap"}}));
    EXPECT_EQ(r[4]["service"], "Mail");
    // A wrongly typed direction counts as absent.
    EXPECT_EQ(pool->scriptsRun,
              (std::vector<std::string>{"inspect:@e1", "click:@e1", "scroll:down:520", "extract:6000"}));
}

TEST_F(KavoAgentBatchTest, KeepsFifteenStepsClampsWaitsAndStopsOnAnAnswerWithoutOk) {
    json steps = json::array();
    for (int i = 0; i < 16; ++i) steps.push_back({{"action", "wait"}, {"ms", 10}});
    EXPECT_EQ(runBatch(steps, true)["totalSteps"], 15);

    const json waits = {
        {{"action", "wait"}, {"ms", 60000}}, {{"action", "wait"}, {"ms", "12"}}, {{"action", "wait"}, {"ms", 10}}};
    std::optional<json> answer;
    // Called directly because the 500 ms ticks of runBatch are too coarse here. 60000 is cut to
    // 5000, the string "12" counts as absent and gives 500, and 10 is raised to 50. Together that
    // is 5550 ms, so the answer is due 1 ms after 5549.
    driver.batch(std::nullopt, std::vector<json>(waits.begin(), waits.end()), true, [&](json a) { answer = a; });
    scheduler.advance(5549ms);
    EXPECT_FALSE(answer);
    scheduler.advance(1ms);
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)["results"][0]["waitedMs"], 5000);
    EXPECT_EQ((*answer)["results"][1]["waitedMs"], 500);
    EXPECT_EQ((*answer)["results"][2]["waitedMs"], 50);

    // A reply object without ok counts as a failure, so the first scroll ends the batch.
    pool->page = [](const std::string&) {
        return vorn::test::workspace::FakeWebViewPool::PageResult(R"({"moved":true})");
    };
    const auto noOk = runBatch({{{"action", "scroll"}}, {{"action", "scroll"}}}, true);
    EXPECT_EQ(noOk["ok"], false);
    EXPECT_EQ(noOk["completedSteps"], 1);
    EXPECT_EQ(noOk["error"], "Step 1 (scroll): it did not report success.");
    EXPECT_EQ(runBatch(json::array(), true), (json{{"ok", false}, {"error", "Batch requires at least one step."}}));
}

TEST_F(KavoAgentBatchTest, HandsOffToAPersonNamingTheServiceItFinds) {
    EXPECT_EQ(driver.requestHuman("slack", "  ", "External AI Agent"),
              (json{{"ok", true},
                    {"requiresHuman", true},
                    {"service", "Slack"},
                    {"reason", "Please review and confirm this step directly in Slack."}}));
    EXPECT_EQ(humanBanner(), "Slack|Please review and confirm this step directly in Slack.|External AI Agent");
    // No service matches, so the selected one is named.
    EXPECT_EQ(driver.requestHuman("nothing", "Confirm payment", "Claude")["service"], "Mail");
    EXPECT_EQ(humanBanner(), "Mail|Confirm payment|Claude");
    parts->settingsCommands.setLanguage(vorn::VornLanguage::tr);
    // Without any service there is no selection to fall back on, and the banner carries the app's
    // name.
    for (const auto& id : {mail, slack}) parts->serviceListCommands.removeService(id);
    ASSERT_FALSE(selected());
    EXPECT_EQ(driver.requestHuman(std::nullopt, "", "x")["reason"],
              "Lütfen bu adımı doğrudan VornKavo ekranında kontrol edip onaylayın.");
    EXPECT_EQ(humanBanner(), "VornKavo|Lütfen bu adımı doğrudan VornKavo ekranında kontrol edip onaylayın.|x");
}

}  // namespace
