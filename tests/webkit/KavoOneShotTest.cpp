/*
 * Checks that a race between an engine's answer, a time-out and the page going away gives its
 * caller exactly one answer. Each case lets one outcome win, then fires the others and expects no
 * second answer. Time is driven by hand through the scheduler, while the main loop is run for
 * answers that arrive on a later turn.
 */
#include "app/Web/KavoOneShot.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "support/unit/MainLoopWait.hpp"
#include "support/unit/ManualClock.hpp"
#include "support/unit/ManualScheduler.hpp"

namespace vorn::test {
namespace {

using namespace std::chrono_literals;
using Race = KavoOneShot<std::string>;

TEST(KavoOneShot, TheFirstOutcomeCompletesOnceAndCancelsTheEnginesWork) {
    struct Case {
        const char* first;
        std::function<void(Race&, ManualScheduler&)> decide;
        std::string answer;
        bool answersAtOnce;
    };
    // The time-out is 1.5 seconds, so advancing by 2 passes it. Abandoning is the one case that
    // does not answer before the call returns.
    const std::vector<Case> cases{
        {"the engine answers", [](Race& race, ManualScheduler&) { race.finish("engine"); }, "engine", true},
        {"the time-out fires", [](Race&, ManualScheduler& scheduler) { scheduler.advance(2s); }, "timed out", true},
        {"the page goes", [](Race& race, ManualScheduler&) { race.abandon(); }, "gone", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        ManualClock clock;
        ManualScheduler scheduler(clock);
        std::vector<std::string> answers;
        auto race = Race::start(scheduler, 1.5, "timed out", "gone", [&](std::string a) { answers.push_back(a); });
        EXPECT_FALSE(race->cancellation().isCancelled());

        c.decide(*race, scheduler);
        EXPECT_TRUE(race->finished());
        EXPECT_TRUE(race->cancellation().isCancelled()) << "the engine drops its work";
        // Abandoning happens inside the pool's own work: the caller hears of it on a later turn.
        EXPECT_EQ(answers.size(), c.answersAtOnce ? 1u : 0u);
        ASSERT_TRUE(iterateMainContextUntil([&] { return !answers.empty(); }));

        // Every later outcome is dropped.
        race->finish("late engine answer");
        race->abandon();
        scheduler.advance(5s);
        // Letting queued main loop work run first gives a wrongly queued second answer the chance
        // to show up before the count is checked.
        ASSERT_TRUE(everyEarlierHopRan());
        EXPECT_EQ(answers, std::vector<std::string>{c.answer});
        EXPECT_EQ(scheduler.pendingTimers(), 0u);
    }
}

}  // namespace
}  // namespace vorn::test
