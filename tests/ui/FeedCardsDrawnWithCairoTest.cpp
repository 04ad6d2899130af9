// The feed drawer in a window drawn with cairo, where only the cards in view are drawn: cards
// scrolled into view show, a card that changes shows its change, a new card leaves the card being
// read in place, and the keyboard still reaches and opens the cards.
#include <gtest/gtest.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <cstdint>
#include <cstdlib>

#include "app/Views/KavoMainView.hpp"
#include "app/Views/KavoRightDrawerView.hpp"
#include "app/Views/KavoUnifiedFeedDrawerView.hpp"
#include "app_core/WorkspaceFixture.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/FeedDrawerFixture.hpp"
#include "ui/MainViewWindow.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn::test::workspace {
namespace {

using Pixels = WidgetPixels;

class FeedCardsDrawnWithCairoTest : public FeedDrawerFixture {
protected:
    // 60 unread items.
    void SetUp() override {
        // Read once, when the window gets its renderer.
        setenv("GSK_RENDERER", "cairo", 1);
        openOn(60);
        ASSERT_TRUE(iterateMainContextUntil(afterFrames(shown.window, 3)));
        GskRenderer* renderer = gtk_native_get_renderer(GTK_NATIVE(shown.window.gobj()));
        ASSERT_TRUE(renderer && GSK_IS_CAIRO_RENDERER(renderer));
    }
    void TearDown() override { unsetenv("GSK_RENDERER"); }

    Gtk::Widget& card(int index) { return *drawer().cardList().rowsFromTop().at(index); }
    Glib::RefPtr<Gtk::Adjustment> listAdjustment() {
        for (auto* w = drawer().cardList().get_parent(); w; w = w->get_parent())
            if (auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(w)) return scroller->get_vadjustment();
        return {};
    }
    graphene_rect_t boundsInRoot(Gtk::Widget& widget) {
        graphene_rect_t bounds{};
        EXPECT_TRUE(gtk_widget_compute_bounds(widget.gobj(), GTK_WIDGET(root->gobj()), &bounds));
        return bounds;
    }
    // Whether the card shows on screen: its background, inside its border, differs from the list's
    // background in the gap below it.
    bool drawnInView(Gtk::Widget& card) {
        const auto bounds = boundsInRoot(card);
        const Pixels pixels(*root);
        const double x = bounds.origin.x + 5;
        return pixels.at(x, bounds.origin.y + bounds.size.height / 2) !=
               pixels.at(x, bounds.origin.y + bounds.size.height + 4);
    }
};

TEST_F(FeedCardsDrawnWithCairoTest, CardsScrolledIntoViewAndANewCardOnTopAreDrawn) {
    EXPECT_TRUE(drawnInView(card(0)));
    auto adjustment = listAdjustment();
    ASSERT_TRUE(adjustment);

    // The last card but one of the first page lies far below the first view; scrolled to, it is
    // drawn, and so is the card after it, of the next page.
    const int far = KavoUnifiedFeedDrawerView::cardsPerPage - 2;
    ASSERT_GT(card(far).get_allocation().get_y(), 1.5 * adjustment->get_page_size());
    // Scrolled to the end, the list builds its next page, which lets the card come to the top.
    adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size());
    ASSERT_TRUE(iterateMainContextUntil(afterFrames(shown.window, 3)));
    adjustment->set_value(card(far).get_allocation().get_y());
    ASSERT_EQ(adjustment->get_value(), card(far).get_allocation().get_y());
    ASSERT_TRUE(iterateMainContextUntil(afterFrames(shown.window, 3)));
    EXPECT_TRUE(drawnInView(card(far)));
    EXPECT_TRUE(drawnInView(card(far + 1)));
    EXPECT_TRUE(drawnInView(card(far + 2)));

    // A notification while the user reads further down puts its card on top, out of sight, and
    // leaves the card being read where it was on screen.
    const auto readItem = drawer().shownItems()[far];
    const auto readPlace = boundsInRoot(card(far));
    notify(c.id, "Lunch at noon?");
    ASSERT_TRUE(iterateMainContextUntil(afterFrames(shown.window, 3)));
    ASSERT_EQ(drawer().shownItems().front().title, "Lunch at noon?");
    ASSERT_EQ(drawer().shownItems()[far + 1].id, readItem.id);
    EXPECT_GT(adjustment->get_value(), 0);
    EXPECT_EQ(boundsInRoot(card(far + 1)).origin.y, readPlace.origin.y);
    EXPECT_TRUE(drawnInView(card(far + 1)));
    EXPECT_TRUE(drawnInView(card(far + 2)));

    // Back at the top, the next notification's card shows on top at once, every card drawn in its
    // new place.
    adjustment->set_value(0);
    notify(a.id, "Dinner at eight?");
    ASSERT_TRUE(iterateMainContextUntil(afterFrames(shown.window, 3)));
    ASSERT_EQ(drawer().shownItems().front().title, "Dinner at eight?");
    EXPECT_EQ(adjustment->get_value(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(drawnInView(card(i))) << "card " << i;
    const auto top = boundsInRoot(card(0));
    EXPECT_EQ(boundsInRoot(card(1)).origin.y, top.origin.y + top.size.height + 8);

    // A filter starts the list at its top again.
    adjustment->set_value(card(10).get_allocation().get_y());
    vm->notificationFeed().editing.setUnreadOnly(true);
    ASSERT_TRUE(iterateMainContextUntil(afterFrames(shown.window, 3)));
    EXPECT_EQ(adjustment->get_value(), 0);
    vm->notificationFeed().editing.setUnreadOnly(false);
    ASSERT_TRUE(iterateMainContextUntil(afterFrames(shown.window, 3)));

    // In a right-to-left language the cards are drawn too, mirrored: a picture for a person to look at.
    vm->settingsCommands().setLanguage(VornLanguage::ar);
    ASSERT_TRUE(iterateMainContextUntil(afterFrames(shown.window, 5)));
    EXPECT_TRUE(drawnInView(card(0)));
    writeScreenshot(*root, artefactsDirectory() / "vornkavo-feed-drawer-ar.png");
}

// Whether two pixels are one colour but for a step of the window's ground between neighbours.
bool alike(std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 2) return false;
    return true;
}

// A card is a rounded ground inside a thin edge: its corners show the list behind it, its edge
// differs from its ground, and nothing of it spills past its bounds.
TEST_F(FeedCardsDrawnWithCairoTest, ACardIsARoundedGroundInsideAThinEdge) {
    const auto bounds = boundsInRoot(card(1));
    const Pixels pixels(*root);
    const float left = bounds.origin.x;
    const float top = bounds.origin.y;
    const float bottom = top + bounds.size.height - 1;
    const float middle = top + bounds.size.height / 2;
    const auto ground = pixels.at(left + 5, middle);
    for (const float y : {top, bottom}) {
        EXPECT_TRUE(alike(pixels.at(left, y), pixels.at(left - 2, y))) << "a corner at " << y;
        EXPECT_FALSE(alike(pixels.at(left + 5, y), ground)) << "the edge at " << y;
    }
    EXPECT_FALSE(alike(pixels.at(left, middle), ground)) << "the edge at the side";
    EXPECT_FALSE(alike(pixels.at(left - 1, middle), pixels.at(left, middle))) << "the edge's outside";
    EXPECT_TRUE(alike(pixels.at(left + 5, bottom + 2), pixels.at(left - 2, bottom + 2))) << "the gap below";
}

TEST_F(FeedCardsDrawnWithCairoTest, TheKeyboardMovesThroughCardsWhoseFocusShowsAndOpensOne) {
    shown.window.set_focus_visible(true);
    auto* firstOpen = KavoUnifiedFeedDrawerView::openButtonOf(card(0));
    auto* firstDraft = KavoUnifiedFeedDrawerView::draftButtonOf(card(0));
    auto* secondOpen = KavoUnifiedFeedDrawerView::openButtonOf(card(1));
    ASSERT_TRUE(firstOpen && firstDraft && secondOpen);
    const auto secondCardArea = boundsInRoot(card(1));
    const auto unfocused = Pixels(*root).of(secondCardArea);

    // Tab goes from a card's upper part to its Draft with AI button, then to the next card.
    ASSERT_TRUE(firstOpen->grab_focus());
    ASSERT_TRUE(shown.window.child_focus(Gtk::DirectionType::TAB_FORWARD));
    EXPECT_TRUE(firstDraft->has_focus());
    ASSERT_TRUE(shown.window.child_focus(Gtk::DirectionType::TAB_FORWARD));
    ASSERT_TRUE(secondOpen->has_focus());
    // The focused card is drawn anew.
    ASSERT_TRUE(iterateMainContextUntil(afterFrames(shown.window, 3)));
    EXPECT_NE(Pixels(*root).of(secondCardArea), unfocused);

    // Enter activates the focused card (a button shows itself pressed first): its service opens and
    // the item is read.
    const auto second = drawer().shownItems()[1];
    ASSERT_FALSE(second.isRead);
    ASSERT_TRUE(secondOpen->activate());
    EXPECT_TRUE(iterateMainContextUntil(
        [&] { return vm->serviceListing().selection.selectedServiceID.get() == second.serviceID; }));
    EXPECT_TRUE(vm->notificationFeed().state.notificationFeed.get()[1].isRead);
}

}  // namespace
}  // namespace vorn::test::workspace
