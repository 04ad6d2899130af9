#include "WorkspaceFixture.hpp"
#include "kit/Localization/VornNumberFormat.hpp"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace vorn::test::workspace {
namespace {

using namespace std::chrono_literals;

// A, B and C with counts 2, 5 and 2, drawn on the dock as coloured pills; each turn of the test's
// scheduler is a main-loop turn.
class KavoBadgeSummariesTest : public WorkspaceFixture {
protected:
    void SetUp() override { start(); }
    void start() {
        makeWithABC();
        badge(a.id, 2, false);
        badge(b.id, 5, false);
        badge(c.id, 2, false);
        scheduler.runPending();
        drawn = dock->applied.size();
    }
    // The plans the dock got since the last look.
    std::vector<KavoDockBadgePlan> newPlans() {
        std::vector<KavoDockBadgePlan> plans(dock->applied.begin() + static_cast<std::ptrdiff_t>(drawn),
                                             dock->applied.end());
        drawn = dock->applied.size();
        return plans;
    }
    static std::vector<std::string> pills(const KavoDockBadgePlan& plan) {
        std::vector<std::string> shown;
        for (const auto& pill : plan.badges) shown.push_back(pill.serviceName + " " + pill.label);
        return shown;
    }

    std::size_t drawn = 0;
};

// The summaries follow what the counts are drawn from, whichever path changed it (the first two tell
// nobody), and draw the change in the next turn, once.
TEST_F(KavoBadgeSummariesTest, EveryChangeOfWhatTheCountsAreDrawnFromReachesTheDockInTheNextTurn) {
    const auto persian = [](std::int64_t count) { return *VornNumberFormat::of(VornLanguage::fa).badge(count, 99); };
    ASSERT_NE(persian(5), "5");
    struct Case {
        std::string name;
        std::function<void()> change;
        std::int64_t total;
        std::vector<std::string> pills;
    };
    const std::vector<Case> cases{
        {"a reset session loses its count",
         [&] {
             vm->serviceListCommands().clearSession(b.id);
             pool->finishClears();
         },
         4,
         {"A 2", "C 2"}},
        {"equal counts are drawn in the order of the rail",
         [&] {
             vm->serviceReordering().move(c.id, -1);
             vm->serviceReordering().move(c.id, -1);
         },
         9,
         {"B 5", "C 2", "A 2"}},
        {"a page's report", [&] { badge(a.id, 7, false); }, 14, {"A 7", "B 5", "C 2"}},
        {"a service's removal", [&] { vm->serviceListCommands().removeService(b.id); }, 4, {"A 2", "C 2"}},
        // Last: the language stays with the fixture's preference.
        {"the language's digits",
         [&] { vm->settingsCommands().setLanguage(VornLanguage::fa); },
         9,
         {"B " + persian(5), "A " + persian(2), "C " + persian(2)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        c.change();
        EXPECT_TRUE(newPlans().empty()) << "drawn in the turn of the change itself";
        scheduler.runPending();
        const auto plans = newPlans();
        ASSERT_EQ(plans.size(), 1u);
        EXPECT_EQ(plans[0].totalUnreadCount, c.total);
        EXPECT_EQ(pills(plans[0]), c.pills);
    }
}

TEST_F(KavoBadgeSummariesTest, SeveralChangesInOneTurnGiveOneUpdateAndChangesTheCountsIgnoreGiveNone) {
    badge(a.id, 9, false);
    badge(c.id, 4, false);
    vm->doNotDisturbControl().toggleDoNotDisturb(true);
    vm->settingsCommands().updateSettings([](KavoSettings& s) { s.coloredDockBadges = false; });
    scheduler.runPending();
    auto plans = newPlans();
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(plans[0].totalUnreadCount, 18);
    EXPECT_TRUE(plans[0].doNotDisturb);
    EXPECT_FALSE(plans[0].usesColoredPerServiceBadges);

    // What the dock and the tray do not show: the page's title beside its count, its sound, its
    // waking, a setting of the window and a switch of a service.
    title(c.id, "(4) C \u2014 Inbox");
    pool->reports.pages->audioReported(c.id, true);
    vm->serviceSleep().wakeService(c);
    vm->windowPanels().rightPanel.toggleRightPanel(KavoRightPanelMode::aiChat);
    vm->serviceListCommands().toggleKeepAwake(a.id);
    scheduler.runPending();
    EXPECT_TRUE(newPlans().empty());
    scheduler.advance(1h);
    EXPECT_TRUE(newPlans().empty());
}

// The preview covers the dock alone: a count that changes meanwhile is drawn at once, and the real
// counts come back when it ends. At shut-down the dock is cleared, and nothing draws on it again.
TEST_F(KavoBadgeSummariesTest, APreviewGivesWayToRealCountsAndShutDownEndsAllDrawing) {
    vm->dockBadgePreview().previewColoredDockBadgesTemporarily();
    ASSERT_EQ(pills(newPlans().at(0)), (std::vector<std::string>{"A 1", "B 2", "C 3"}));
    scheduler.advance(1s);
    EXPECT_TRUE(newPlans().empty());
    badge(b.id, 6, false);
    scheduler.runPending();
    auto plans = newPlans();
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(pills(plans[0]), (std::vector<std::string>{"B 6", "A 2", "C 2"}));
    scheduler.advance(3s);
    plans = newPlans();
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(plans[0].totalUnreadCount, 10);

    badge(a.id, 1, false);
    vm->dockBadgePreview().previewColoredDockBadgesTemporarily();
    vm->prepareForTermination();
    EXPECT_EQ(dock->resets, 1);
    const auto afterReset = dock->applied.size();
    badge(c.id, 8, false);
    scheduler.advance(5s);
    EXPECT_EQ(dock->applied.size(), afterReset);
}

}  // namespace
}  // namespace vorn::test::workspace
