// The feed's cards as a person meets them through the display's own pointer: the card under the
// pointer stays where it is while new notifications come, which take their places above it, so a
// click lands on the card the user aimed at, in a long feed and in one shorter than its view; with
// the pointer elsewhere, the list at its top shows the newest card on top.

#include <gtest/gtest.h>

#include <algorithm>

#include <gtkmm/adjustment.h>
#include <gtkmm/scrolledwindow.h>

#include "app/Views/KavoUnifiedFeedDrawerView.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/FeedDrawerFixture.hpp"
#include "ui/TestPointer.hpp"
#include "ui/WidgetActions.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn::test::workspace {
namespace {

class FeedUnderThePointer : public FeedDrawerFixture {
protected:
    void settle() { ASSERT_TRUE(iterateMainContextUntil(afterFrames(shown.window, 3))); }
    Gtk::Widget& card(std::size_t index) { return *drawer().cardList().rowsFromTop().at(index); }
    const std::string& titleAt(std::size_t index) { return drawer().shownItems().at(index).title; }
    Glib::RefPtr<Gtk::Adjustment> listAdjustment() {
        for (auto* w = drawer().cardList().get_parent(); w; w = w->get_parent())
            if (auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(w)) return scroller->get_vadjustment();
        return {};
    }
    // Whether the pointer, at the middle of `card` when it was taken, is still over the card.
    bool underThePointer(Gtk::Widget& card, graphene_point_t inWindow) {
        auto* picked = gtk_widget_pick(GTK_WIDGET(shown.window.gobj()), inWindow.x, inWindow.y, GTK_PICK_DEFAULT);
        return picked && (picked == card.gobj() || gtk_widget_is_ancestor(picked, card.gobj()));
    }
    // Points at the middle of `card`'s upper part; where that is in the window.
    graphene_point_t pointAt(TestPointer& pointer, Gtk::Widget& card) {
        auto& opens = *KavoUnifiedFeedDrawerView::openButtonOf(card);
        EXPECT_TRUE(pointer.moveToAndWait(opens, opens.get_width() / 2.0, opens.get_height() / 2.0));
        graphene_point_t middle = GRAPHENE_POINT_INIT(opens.get_width() / 2.0f, opens.get_height() / 2.0f), inWindow;
        EXPECT_TRUE(
            gtk_widget_compute_point(GTK_WIDGET(opens.gobj()), GTK_WIDGET(shown.window.gobj()), &middle, &inWindow));
        return inWindow;
    }
};

class FeedCardUnderThePointerTest : public FeedUnderThePointer {
protected:
    void SetUp() override {
        openOn(20);
        settle();
    }
};

TEST_F(FeedCardUnderThePointerTest, NewCardsComeAboveTheCardUnderThePointerAndOnTopWhileItIsElsewhere) {
    TestPointer pointer;
    if (!pointer.ok()) GTEST_SKIP() << "needs X11 with XTEST";
    auto adjustment = listAdjustment();
    ASSERT_TRUE(adjustment);

    // The pointer over the search field: the newest card shows on top.
    ASSERT_TRUE(pointer.moveToAndWait(drawer().searchField(), 10, 5));
    notify(c.id, "Lunch at noon?");
    settle();
    ASSERT_EQ(titleAt(0), "Lunch at noon?");
    EXPECT_EQ(adjustment->get_value(), 0);

    // Over the third card, it stays under the pointer as one notification comes and then two at once.
    auto* held = &card(2);
    const auto heldItem = drawer().shownItems()[2];
    const auto inWindow = pointAt(pointer, *held);
    const auto place = TestPointer::pointOf(*held, 0, 0);
    notify(a.id, "Dinner at eight?");
    settle();
    notify(b.id, "Coffee?");
    notify(c.id, "Tea?");
    settle();
    ASSERT_EQ(titleAt(0), "Tea?");
    ASSERT_EQ(drawer().shownItems()[5].id, heldItem.id);
    EXPECT_EQ(&card(5), held);
    EXPECT_EQ(TestPointer::pointOf(*held, 0, 0), place);
    EXPECT_TRUE(underThePointer(*held, inWindow));
    EXPECT_GT(adjustment->get_value(), 0);
    writeScreenshot(*root, artefactsDirectory() / "vornkavo-feed-card-held.png");

    // The click lands on the card aimed at, which is read now and still where it was.
    ASSERT_TRUE(pointer.clickAndWait(*held));
    settle();
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), heldItem.serviceID);
    EXPECT_TRUE(drawer().shownItems()[5].isRead);
    EXPECT_EQ(&card(5), held);
    EXPECT_EQ(TestPointer::pointOf(*held, 0, 0), place);

    // Once the pointer has left, the list stays where the user left it; the new cards are above.
    ASSERT_TRUE(pointer.moveToAndWait(drawer().searchField(), 10, 5));
    notify(a.id, "Breakfast?");
    settle();
    EXPECT_EQ(TestPointer::pointOf(card(6), 0, 0), place);
    adjustment->set_value(0);
    settle();
    EXPECT_TRUE(containsLabel(card(0), "Breakfast?"));
}

// A feed of a few cards, shorter than its view, so there is nothing to scroll until the list makes room.
class ShortFeedCardUnderThePointerTest : public FeedUnderThePointer, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        openOn(GetParam());
        settle();
    }
};

TEST_P(ShortFeedCardUnderThePointerTest, TheCardUnderThePointerStaysAsNewOnesComeAbove) {
    TestPointer pointer;
    if (!pointer.ok()) GTEST_SKIP() << "needs X11 with XTEST";
    auto adjustment = listAdjustment();
    ASSERT_TRUE(adjustment);
    ASSERT_EQ(adjustment->get_upper(), adjustment->get_page_size());

    // Over the last card, it stays under the pointer as one notification comes and then two at once.
    const auto last = static_cast<std::size_t>(GetParam() - 1);
    auto* held = &card(last);
    const auto inWindow = pointAt(pointer, *held);
    const auto place = TestPointer::pointOf(*held, 0, 0);
    ASSERT_TRUE(place);
    notify(a.id, "Dinner at eight?");
    settle();
    EXPECT_EQ(&card(last + 1), held);
    EXPECT_EQ(TestPointer::pointOf(*held, 0, 0), place);
    notify(b.id, "Coffee?");
    notify(c.id, "Tea?");
    settle();
    ASSERT_EQ(titleAt(0), "Tea?");
    EXPECT_EQ(&card(last + 3), held);
    EXPECT_EQ(TestPointer::pointOf(*held, 0, 0), place);
    EXPECT_TRUE(underThePointer(*held, inWindow));
    writeScreenshot(*root,
                    artefactsDirectory() / ("vornkavo-short-feed-card-held-" + std::to_string(GetParam()) + ".png"));

    // The new cards are above, a turn of the wheel away; back at the top, the list scrolls no further
    // than its last card.
    for (int notch = 0; notch < 20 && adjustment->get_value() > 0; ++notch) {
        pointer.turnWheel(-1);
        settle();
    }
    ASSERT_EQ(adjustment->get_value(), 0);
    EXPECT_TRUE(containsLabel(card(0), "Tea?"));
    graphene_rect_t bottom;
    ASSERT_TRUE(gtk_widget_compute_bounds(card(last + 3).gobj(), drawer().cardList().gobj(), &bottom));
    EXPECT_LE(adjustment->get_upper(),
              std::max(adjustment->get_page_size(), bottom.origin.y + bottom.size.height + 20.0));
}

INSTANTIATE_TEST_SUITE_P(OneToFourCards, ShortFeedCardUnderThePointerTest, ::testing::Values(1, 2, 4));

// A feed at its limit of twenty, where a new notification pushes the oldest out.
struct OldestPushedOut {
    const char* name;
    // Filtered to A's cards, the two oldest, a list shorter than its view; else all twenty.
    bool onlyA;
    // The card under the pointer, from the top of those shown.
    std::size_t read;
};

void PrintTo(const OldestPushedOut& given, std::ostream* out) { *out << given.name; }

class FeedOldestPushedOutTest : public FeedUnderThePointer, public ::testing::WithParamInterface<OldestPushedOut> {
protected:
    void SetUp() override {
        // A's only cards are the two oldest.
        openOn(20, [this](KavoNotificationItem& item, int index) {
            if ((index >= 18) == (item.serviceID == a.id)) return;
            const auto& from = index >= 18 ? a : b;
            item.serviceID = from.id;
            item.serviceName = from.name;
        });
        vm->settingsCommands().updateSettings([](KavoSettings& s) { s.maxFeedItems = 20; });
        if (GetParam().onlyA) vm->notificationFeed().editing.filterByService(a.id);
        settle();
        for (auto* w = drawer().cardList().get_parent(); w && !list; w = w->get_parent())
            list = dynamic_cast<Gtk::ScrolledWindow*>(w);
        ASSERT_NE(list, nullptr);
    }
    Gtk::ScrolledWindow& scroller() { return *list; }
    // Where `card` lies in the view of the list.
    graphene_rect_t inView(Gtk::Widget& card) {
        graphene_rect_t bounds = GRAPHENE_RECT_INIT(0, 0, 0, 0);
        EXPECT_TRUE(gtk_widget_compute_bounds(card.gobj(), GTK_WIDGET(scroller().gobj()), &bounds));
        return bounds;
    }
    bool wholeInView(Gtk::Widget& card) {
        const auto bounds = inView(card);
        return bounds.origin.y >= -0.5 && bounds.origin.y + bounds.size.height <= scroller().get_height() + 0.5;
    }
    // The empty room the view shows below the last card.
    double emptyBelow() {
        const auto last = inView(*drawer().cardList().rowsFromTop().back());
        return std::max(0.0, scroller().get_height() - static_cast<double>(last.origin.y + last.size.height));
    }

    Gtk::ScrolledWindow* list = nullptr;
};

// The card read stays where it was while it is listed, moved down only as far as the cards that left
// below it make it, else the newest shows on top; the view never shows more empty room than before.
TEST_P(FeedOldestPushedOutTest, TheCardReadOrTheNewestShowsWithoutMoreEmptyRoom) {
    TestPointer pointer;
    if (!pointer.ok()) GTEST_SKIP() << "needs X11 with XTEST";
    const auto& given = GetParam();
    auto adjustment = listAdjustment();
    ASSERT_TRUE(adjustment);
    ASSERT_EQ(drawer().shownItems().size(), given.onlyA ? 2u : 20u);

    // The reader turns the wheel until the card is in view, and points at it.
    ASSERT_TRUE(pointer.moveToAndWait(scroller(), scroller().get_width() / 2.0, 20));
    for (int notch = 0;
         notch < 60 && (drawer().cardList().rowsFromTop().size() <= given.read || !wholeInView(card(given.read)));
         ++notch) {
        pointer.turnWheel(1);
        settle();
    }
    auto* held = &card(given.read);
    ASSERT_TRUE(wholeInView(*held));
    const auto heldItem = drawer().shownItems().at(given.read);
    pointAt(pointer, *held);
    settle();
    const auto place = TestPointer::pointOf(*held, 0, 0);
    ASSERT_TRUE(place);
    const double emptyBefore = emptyBelow();
    const std::string name = std::string("vornkavo-feed-oldest-pushed-out-") + given.name;
    writeScreenshot(*root, artefactsDirectory() / (name + "-before.png"));

    notify(a.id, "Newest");
    settle();
    ASSERT_EQ(titleAt(0), "Newest");
    writeScreenshot(*root, artefactsDirectory() / (name + "-after.png"));

    EXPECT_LE(emptyBelow(), emptyBefore + 0.5);
    const auto& shown = drawer().shownItems();
    const auto read =
        std::find_if(shown.begin(), shown.end(), [&](const auto& item) { return item.id == heldItem.id; });
    if (read != shown.end()) {
        EXPECT_EQ(&card(static_cast<std::size_t>(read - shown.begin())), held);
        const auto now = TestPointer::pointOf(*held, 0, 0);
        ASSERT_TRUE(now);
        if (now != place) {
            EXPECT_EQ(adjustment->get_value(), adjustment->get_upper() - adjustment->get_page_size());
            EXPECT_GT(now->second, place->second);
            EXPECT_TRUE(wholeInView(*held));
        }
    } else {
        EXPECT_EQ(adjustment->get_value(), 0);
        EXPECT_GE(inView(card(0)).origin.y, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(AtTheLimit, FeedOldestPushedOutTest,
                         ::testing::Values(OldestPushedOut{"ShortTheCardReadLeaves", true, 1},
                                           OldestPushedOut{"ShortACardBelowLeaves", true, 0},
                                           OldestPushedOut{"LongTheCardReadLeaves", false, 19}),
                         [](const ::testing::TestParamInfo<OldestPushedOut>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vorn::test::workspace
