// The relative times on the feed's cards age while the cards stay: by the second in the first
// minute, then by the minute, under one timer for the whole drawer.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <gdkmm/display.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/stylecontext.h>

#include "app/Views/KavoFeedCardSummary.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/FeedDrawerFixture.hpp"
#include "ui/PangoLayoutsMade.hpp"
#include "ui/ScriptedApplicationRun.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn::test::workspace {
namespace {

using namespace std::chrono_literals;

class FeedCardTimesTest : public FeedDrawerFixture {
protected:
    // The cards' items from `ages` of the manual clock, newest first.
    void openAged(const std::vector<std::chrono::seconds>& ages) {
        openOn(static_cast<int>(ages.size()),
               [&](KavoNotificationItem& item, int i) { item.timestamp = clock.now() - ages[i]; });
        settle();
        cards = drawer().cardList().rowsFromTop();
    }
    void settle() { ASSERT_TRUE(iterateMainContextUntil(afterFrames(shown.window, 2))); }
    // The times the first `count` cards show, from the top.
    std::vector<std::string> times(std::size_t count) {
        std::vector<std::string> shownTimes;
        for (auto* card : drawer().cardList().rowsFromTop())
            if (shownTimes.size() < count) shownTimes.push_back(findWidget<KavoFeedCardSummary>(*card)->time());
        return shownTimes;
    }

    std::vector<Gtk::Widget*> cards;
};

using Times = std::vector<std::string>;

TEST_F(FeedCardTimesTest, TimesInViewAgeBySecondsThenMinutesOnTheSameCardsUnderOneTimer) {
    openAged({0s, 5s, 30s, 59s, 61s});
    EXPECT_EQ(times(5), (Times{"0 sec. ago", "5 sec. ago", "30 sec. ago", "59 sec. ago", "1 min. ago"}));
    scheduler.runPending();  // the workspace's first turn, which draws the badges
    const auto timers = scheduler.pendingTimers();

    scheduler.advance(1s);
    EXPECT_EQ(times(5), (Times{"1 sec. ago", "6 sec. ago", "31 sec. ago", "1 min. ago", "1 min. ago"}));
    for (int second = 0; second < 58; ++second) scheduler.advance(1s);
    EXPECT_EQ(scheduler.pendingTimers(), timers) << "each pass leaves one timer for the next";
    EXPECT_EQ(times(5), (Times{"59 sec. ago", "1 min. ago", "1 min. ago", "1 min. ago", "2 min. ago"}));
    // Past the minute each card turns at its own whole minutes.
    scheduler.advance(1s);
    EXPECT_EQ(times(5), (Times{"1 min. ago", "1 min. ago", "1 min. ago", "1 min. ago", "2 min. ago"}));
    scheduler.advance(1s);
    EXPECT_EQ(times(5), (Times{"1 min. ago", "1 min. ago", "1 min. ago", "2 min. ago", "2 min. ago"}));
    EXPECT_EQ(drawer().cardList().rowsFromTop(), cards) << "the cards are kept, not built again";
    settle();
    writeScreenshot(*root, artefactsDirectory() / "vornkavo-feed-times.png");
    // Off the screen the times stop: the cards' one timer goes.
    drawer().set_visible(false);
    EXPECT_EQ(scheduler.pendingTimers(), timers - 1) << "one timer for every card";
    drawer().set_visible(true);
    settle();

    // The clock set back ten minutes: within a minute the times read ahead.
    clock.setWall(clock.now() - 10min);
    scheduler.advance(60s);
    EXPECT_EQ(times(1), (Times{"in 7 min."}));
}

TEST_F(FeedCardTimesTest, ACardScrolledIntoViewShowsItsTimeNow) {
    // Cards seven minutes apart, more than a view holds; the clock moves on while the last one
    // built lies below the view.
    openOn(KavoUnifiedFeedDrawerView::cardsPerPage);
    settle();
    auto* last = drawer().cardList().rowsFromTop().back();
    const auto lastTime = [&] { return findWidget<KavoFeedCardSummary>(*last)->time(); };
    ASSERT_EQ(lastTime(), "1 hr. ago");  // 77 minutes
    scheduler.advance(1h);

    auto* list = last->get_parent();
    while (!dynamic_cast<Gtk::ScrolledWindow*>(list)) list = list->get_parent();
    const auto adjustment = dynamic_cast<Gtk::ScrolledWindow*>(list)->get_vadjustment();
    ASSERT_GT(adjustment->get_upper() - adjustment->get_page_size(), last->get_height()) << "the last card is hidden";
    adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size());
    EXPECT_EQ(lastTime(), "2 hr. ago");
}

TEST_F(FeedCardTimesTest, UnderTrafficTheCardsInViewShowTheirTimeAndThoseBelowOnceScrolledTo) {
    // A burst: cards four seconds apart, more than a view holds.
    std::vector<std::chrono::seconds> ages;
    for (int i = 0; i < KavoUnifiedFeedDrawerView::cardsPerPage; ++i) ages.push_back(std::chrono::seconds(4 * i));
    openAged(ages);
    auto* last = drawer().cardList().rowsFromTop().back();
    const auto lastTime = [&] { return findWidget<KavoFeedCardSummary>(*last)->time(); };
    ASSERT_EQ(lastTime(), "44 sec. ago");

    // Three seconds on, before the timer's next pass, a notification comes on top: the frame that
    // shows it shows the cards in view as they are now.
    clock.setWall(clock.now() + 3s);
    notify(a.id, "Lunch at noon?");
    settle();
    EXPECT_EQ(times(4), (Times{"0 sec. ago", "3 sec. ago", "7 sec. ago", "11 sec. ago"}));
    EXPECT_EQ(lastTime(), "44 sec. ago") << "a card below the view is not rewritten";

    auto* list = last->get_parent();
    while (!dynamic_cast<Gtk::ScrolledWindow*>(list)) list = list->get_parent();
    const auto adjustment = dynamic_cast<Gtk::ScrolledWindow*>(list)->get_vadjustment();
    ASSERT_GT(adjustment->get_upper() - adjustment->get_page_size(), last->get_height()) << "the last card is hidden";
    adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size());
    EXPECT_EQ(lastTime(), "47 sec. ago");
}

// A card lays its texts out once: a time that widens is laid out in the layout it had, and the card asks
// for the room it needs; a new font from the style lays every text out again.
TEST_F(FeedCardTimesTest, ACardKeepsItsLaidOutTextsAsItsTimeWidensAndLaysThemOutAgainInTheStylesNewFont) {
    openAged({9s});
    auto& summary = *findWidget<KavoFeedCardSummary>(*cards.front());
    const auto width = [&summary] {
        int minimum = 0, natural = 0, baseline = -1;
        summary.measure(Gtk::Orientation::HORIZONTAL, -1, minimum, natural, baseline, baseline);
        return natural;
    };
    const PangoLayoutsMade layouts(summary.get_pango_context()->gobj());
    const int before = width();
    scheduler.advance(1s);
    settle();
    ASSERT_EQ(summary.time(), "10 sec. ago");
    const int tenSeconds = width();
    EXPECT_GT(tenSeconds, before) << "a wider time asks for more room";
    EXPECT_EQ(layouts.count(), 0) << "the card was measured and drawn again without shaping its texts anew";

    auto provider = Gtk::CssProvider::create();
    provider->load_from_data(".kavo-feed-drawer * { font-family: Monospace; }");
    Gtk::StyleContext::add_provider_for_display(Gdk::Display::get_default(), provider,
                                                GTK_STYLE_PROVIDER_PRIORITY_USER);
    settle();
    const int monospace = width();
    const int laidOutAgain = layouts.count();
    Gtk::StyleContext::remove_provider_for_display(Gdk::Display::get_default(), provider);
    EXPECT_NE(monospace, tenSeconds);
    EXPECT_EQ(laidOutAgain, 4) << "the name, time, title and body in the new font";
}

}  // namespace
}  // namespace vorn::test::workspace
