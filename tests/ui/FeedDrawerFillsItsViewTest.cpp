// A feed drawer whose first page of cards is shorter than its view: the user cannot scroll to
// reach the next page, so the list builds it by itself.
#include <gtest/gtest.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/scrolledwindow.h>

#include "app/Views/KavoUnifiedFeedDrawerView.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/FeedDrawerFixture.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn::test::workspace {
namespace {

class FeedDrawerFillsItsViewTest : public FeedDrawerFixture {
protected:
    int cardCount() {
        int count = 0;
        for (auto* card = drawer().cardList().get_first_child(); card; card = card->get_next_sibling()) ++count;
        return count;
    }
    Glib::RefPtr<Gtk::Adjustment> listAdjustment() {
        for (auto* w = drawer().cardList().get_parent(); w; w = w->get_parent())
            if (auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(w)) return scroller->get_vadjustment();
        return {};
    }
};

TEST_F(FeedDrawerFillsItsViewTest, ShortCardsAreBuiltUntilTheyFillTwoViews) {
    // Cards without a body are the shortest there are.
    openOn(100, [](KavoNotificationItem& item, int) { item.body.clear(); });
    auto adjustment = listAdjustment();
    ASSERT_TRUE(adjustment);
    ASSERT_TRUE(iterateMainContextUntil(
        [&] { return adjustment->get_page_size() > 0 && adjustment->get_upper() > 2 * adjustment->get_page_size(); }));
    EXPECT_GT(cardCount(), KavoUnifiedFeedDrawerView::cardsPerPage);
    // Only as many as that: the rest wait until the user scrolls near them.
    ASSERT_TRUE(iterateMainContextUntil(afterFrames(shown.window, 3)));
    EXPECT_LT(cardCount(), 100);
}

}  // namespace
}  // namespace vorn::test::workspace
