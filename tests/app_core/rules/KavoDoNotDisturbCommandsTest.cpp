/*
 * Covers the Do Not Disturb switch and the snooze that turns it on for a limited time. Each test
 * compares the live settings with the stored ones, and moves the test scheduler forward to reach a
 * snooze's end without waiting.
 */
#include "app_core/rules/RulePartsFixture.hpp"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vorn::test::rules {
namespace {

using namespace std::chrono_literals;

class KavoDoNotDisturbCommandsTest : public RulePartsFixture {
protected:
    KavoDoNotDisturbCommands& dnd() { return parts->doNotDisturb; }
};

TEST_F(KavoDoNotDisturbCommandsTest, TheSwitchIsSavedInTheSettingsDrawsTheBadgesAndIsSaid) {
    struct Case {
        const char* name;
        bool on;
        std::optional<bool> asked;
        bool expected;
        const char* toast;
    };
    // No value asks for a flip, while true or false sets that state whatever it was before.
    const std::vector<Case> cases{
        {"flipped on", false, std::nullopt, true, "Do Not Disturb ON — alerts silenced"},
        {"flipped off", true, std::nullopt, false, "Do Not Disturb OFF"},
        {"switched on", false, true, true, "Do Not Disturb ON — alerts silenced"},
        {"off while off: still said", false, false, false, "Do Not Disturb OFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KavoSettings s;
        s.doNotDisturb = c.on;
        makeWithABC(s);
        const auto plansBefore = dock->applied.size();
        dnd().toggleDoNotDisturb(c.asked);
        EXPECT_EQ(settings().doNotDisturb, c.expected);
        EXPECT_EQ(storedSettings().doNotDisturb, c.expected);
        // The badges are drawn by queued work, so it has to run before the plans are counted. Only
        // a real change adds one: switching off while off says its toast but draws nothing.
        scheduler.runPending();
        EXPECT_EQ(dock->applied.size(), plansBefore + (c.on != c.expected ? 1 : 0)) << "the badges show the switch";
        EXPECT_EQ(toastText(), c.toast);
    }
}

TEST_F(KavoDoNotDisturbCommandsTest, ASnoozeIsClampedAndItsEndSwitchesOffOnlyWhatItSwitchedOn) {
    struct Case {
        int asked;
        std::chrono::minutes span;
    };
    // Minutes are held between 5 and 720, so 0 becomes 5 and 10000 becomes 720; the limits
    // themselves pass unchanged.
    for (const auto& c : std::vector<Case>{{0, 5min}, {5, 5min}, {30, 30min}, {720, 720min}, {10'000, 720min}}) {
        SCOPED_TRACE(c.asked);
        makeWithABC();
        const auto start = clock.now();
        dnd().snoozeDoNotDisturb(c.asked);
        EXPECT_EQ(dnd().dndSnoozeUntil().get(), start + c.span);
        EXPECT_TRUE(storedSettings().doNotDisturb);
        // One second before the end the switch is still on, and the next second turns it off,
        // which pins the exact moment.
        scheduler.advance(c.span - 1s);
        EXPECT_TRUE(settings().doNotDisturb);
        scheduler.advance(1s);
        EXPECT_FALSE(settings().doNotDisturb);
        EXPECT_FALSE(storedSettings().doNotDisturb);
        EXPECT_FALSE(dnd().dndSnoozeUntil().get());
        EXPECT_EQ(toastText(), "Focus snooze ended — notifications restored");
    }

    // A toggle during a snooze ends it: the switch stays as the toggle left it.
    dnd().snoozeDoNotDisturb(10);
    // An hour is well past the ten minutes asked for, so an end still pending would have switched
    // it off by then.
    dnd().toggleDoNotDisturb(true);
    EXPECT_FALSE(dnd().dndSnoozeUntil().get());
    scheduler.advance(1h);
    EXPECT_TRUE(settings().doNotDisturb);

    // Dropped at shut-down: the switch is left on for the next start.
    dnd().snoozeDoNotDisturb(10);
    // Dropping forgets the end without carrying it out, so the stored switch stays on.
    dnd().dropSnooze();
    scheduler.advance(1h);
    EXPECT_TRUE(storedSettings().doNotDisturb);
}

}  // namespace
}  // namespace vorn::test::rules
