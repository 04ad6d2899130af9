/*
 * Opens the tray popover on the test display and checks where it lands, what closes it and that it
 * can be opened again with new content. Position, focus and the dropping of content settle through
 * the main loop, so the tests wait for them; Escape and close() are checked at once.
 */
#include "app/App/KavoTrayPopoverWindow.hpp"

#include <gtest/gtest.h>
#include <gtkmm/label.h>

#include "WidgetActions.hpp"
#include "support/unit/MainLoopWait.hpp"

namespace {

using vorn::KavoTrayPopoverWindow;
using vorn::VornScreenPlacement;
using vorn::VornScreenPoint;
using vorn::test::iterateMainContextUntil;

class KavoTrayPopoverWindowTest : public ::testing::Test {
protected:
    KavoTrayPopoverWindow popover_{{348, 450}};

    // A new managed label on each call, owned by the window it is put in.
    Gtk::Label& content() { return *Gtk::make_managed<Gtk::Label>("fresh"); }
};

TEST_F(KavoTrayPopoverWindowTest, OpensUnderTheClickedPointOfATopTrayOnX11) {
    if (!VornScreenPlacement::canPlaceWindows(Gdk::Display::get_default())) GTEST_SKIP() << "needs X11";
    popover_.show(content(), VornScreenPoint{800, 12});
    ASSERT_TRUE(popover_.isShown());
    EXPECT_FALSE(popover_.window().get_decorated());
    // The test display is 1600 × 1000: centred under x = 800, just below y = 12.
    ASSERT_TRUE(iterateMainContextUntil([&] {
        // Half the width of 348 is 174, so the left edge is 800 - 174 = 626; the top is 6 below
        // the click, 12 + 6 = 18.
        const auto frame = VornScreenPlacement::frame(popover_.window());
        return frame && frame->get_x() == 626 && frame->get_y() == 18;
    }));
    popover_.close();
}

TEST_F(KavoTrayPopoverWindowTest, LosingTheFocusOrEscapeClosesItAndTheContentIsDroppedForTheNextOpening) {
    popover_.show(content(), std::nullopt);
    // Only a window that has had the focus can lose it.
    ASSERT_TRUE(iterateMainContextUntil([&] { return popover_.window().is_active(); }));

    Gtk::Window other;
    other.present();  // the user works elsewhere
    ASSERT_TRUE(iterateMainContextUntil([&] { return !popover_.isShown(); }));
    // Waited for separately, as the content may still be there when the popover first counts as
    // closed.
    ASSERT_TRUE(iterateMainContextUntil([&] { return popover_.window().get_child() == nullptr; }));

    auto& second = content();
    popover_.show(second, std::nullopt);
    EXPECT_EQ(popover_.window().get_child(), &second);
    EXPECT_TRUE(vorn::test::pressEscape(popover_.window()));
    EXPECT_FALSE(popover_.isShown());
    popover_.close();  // closing a closed popover is harmless
    EXPECT_FALSE(popover_.isShown());
}

}  // namespace
