/*
 * Checks the two ways services are put to sleep: by command, for all inactive ones or a single
 * one, and by a timer that compares idle time with the limit in the settings. The results are read
 * from the runtime states, the pool's web views and record of hibernated ids, and the toast.
 */
#include "app_core/rules/RulePartsFixture.hpp"

#include <chrono>
#include <vector>

namespace vorn::test::rules {
namespace {

using namespace std::chrono_literals;

class KavoServiceHibernationTest : public RulePartsFixture {
protected:
    KavoServiceHibernation& hibernation() { return parts->hibernation; }
};

TEST_F(KavoServiceHibernationTest, SleepingByHandSparesWhatIsOnScreenAndPinnedServicesUnlessAsked) {
    auto pinned = service("pinned", 3, true), other = service("other", 4);
    struct Case {
        const char* name;
        bool includePinned;
        std::vector<VornUUID> slept;
        const char* toast;
    };
    const std::vector<Case> cases{
        {"pinned spared", false, {c.id, other.id}, "Hibernated 2 inactive services to save RAM"},
        {"pinned included", true, {c.id, pinned.id, other.id}, "Hibernated 3 inactive services to save RAM"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // The rows compare the whole record, so ids from the row before must not remain in it.
        pool->hibernated.clear();
        make({a, b, c, pinned, other});
        // All five are loaded first, then A is selected and B put in the second pane. That leaves
        // C, pinned and other to sleep: without pinned ones 2 sleep and 5 - 2 = 3 stay resident,
        // with them 3 sleep and 2 stay.
        for (const auto* s : {&a, &b, &c, &pinned, &other}) hibernation().wakeService(*s);
        parts->selectionCommands.selectService(a.id, false);
        parts->splitViewCommands.openInSplitView(b.id);
        hibernation().sleepInactiveServices(k.includePinned);
        EXPECT_EQ(pool->hibernated, k.slept);
        for (const auto& id : k.slept) EXPECT_EQ(state(id).lifecycle, KavoServiceLifecycle::sleeping);
        EXPECT_EQ(hibernation().residentServiceCount(), 5 - static_cast<int>(k.slept.size()));
        EXPECT_EQ(hibernation().sleepingServiceCount(), static_cast<int>(k.slept.size()));
        EXPECT_EQ(toastText(), k.toast);
    }
    // Continues from the last row, where only the two services on screen are still awake, so there
    // is nothing left to sleep.
    hibernation().sleepInactiveServices(true);
    EXPECT_EQ(toastText(), "All inactive services are already asleep");

    // One by one, only a service with a web view sleeps.
    hibernation().sleepService(a.id);
    EXPECT_EQ(toastText(), "A put to sleep (0% CPU)");
    // Clears the toast so that the empty text below shows that a sleeping or unknown service
    // raises none.
    parts->banners.dismissToast();
    hibernation().sleepService(a.id);
    hibernation().sleepService(VornUUID::random());
    EXPECT_EQ(toastText(), "");
}

TEST_F(KavoServiceHibernationTest, TheIdleTimerSleepsServicesIdleBeyondTheSettingsLimitUntilStopped) {
    KavoSettings s;
    s.autoHibernateMinutes = 15;
    makeWithABC(s);
    parts->selectionCommands.selectService(a.id, true);
    hibernation().wakeService(b);
    clock.advance(5min);
    hibernation().wakeService(c);
    hibernation().startIdleTimer();
    EXPECT_TRUE(hibernation().idleTimerRunning());

    // Measured from the first wake, B has now been idle 5 + 10 = 15 minutes, which reaches the
    // limit, while C was woken 5 minutes later and has only 10.
    scheduler.advance(10min);
    EXPECT_EQ(state(b.id).lifecycle, KavoServiceLifecycle::sleeping) << "idle 15 minutes";
    EXPECT_TRUE(pool->hasWebView(c.id));
    EXPECT_TRUE(pool->hasWebView(a.id)) << "the selection is never idle";

    hibernation().stopIdleTimer();
    EXPECT_FALSE(hibernation().idleTimerRunning());
    // C is now idle far beyond the 15 minutes, so its surviving web view shows that the timer no
    // longer acts.
    scheduler.advance(1h);
    EXPECT_TRUE(pool->hasWebView(c.id));
}

}  // namespace
}  // namespace vorn::test::rules
