#include "app/App/KavoTrayPopoverWindow.hpp"

#include <gtest/gtest.h>
#include <gtkmm/label.h>

#include "WidgetActions.hpp"
#include "support/unit/MainLoopWait.hpp"

// Last: Xlib's macros (None, Status) would break the headers above.
#include <X11/Xlib.h>
#include <gdk/x11/gdkx.h>

namespace {

using vorn::KavoScreenPoint;
using vorn::KavoTrayPopoverWindow;
using vorn::test::iterateMainContextUntil;

// Where the window's top-left corner is on the X screen.
std::optional<KavoScreenPoint> screenPosition(Gtk::Window& window) {
    auto surface = window.get_surface();
    if (!surface || !GDK_IS_X11_SURFACE(surface->gobj())) return std::nullopt;
    Display* display = gdk_x11_display_get_xdisplay(gdk_surface_get_display(surface->gobj()));
    ::Window child = 0;
    int x = 0, y = 0;
    XTranslateCoordinates(display, gdk_x11_surface_get_xid(surface->gobj()), DefaultRootWindow(display), 0, 0, &x, &y,
                          &child);
    return KavoScreenPoint{x, y};
}

class KavoTrayPopoverWindowTest : public ::testing::Test {
protected:
    KavoTrayPopoverWindow popover_{{348, 450}};
    int closes_ = 0;

    void SetUp() override {
        popover_.setClosedHandler([this] { ++closes_; });
    }
    Gtk::Label& content() { return *Gtk::make_managed<Gtk::Label>("fresh"); }
};

TEST_F(KavoTrayPopoverWindowTest, OpensUnderTheClickedPointOfATopTrayOnX11) {
    popover_.show(content(), KavoScreenPoint{800, 12});
    ASSERT_TRUE(popover_.isShown());
    EXPECT_FALSE(popover_.window().get_decorated());
    // The test display is 1600 × 1000: centred under x = 800, just below y = 12.
    ASSERT_TRUE(iterateMainContextUntil([&] { return screenPosition(popover_.window()) == KavoScreenPoint{626, 18}; }));
    popover_.close();
}

TEST_F(KavoTrayPopoverWindowTest, LosingTheFocusOrEscapeClosesItAndTheContentIsDroppedForTheNextOpening) {
    popover_.show(content(), std::nullopt);
    ASSERT_TRUE(iterateMainContextUntil([&] { return popover_.window().is_active(); }));

    Gtk::Window other;
    other.present();  // the user works elsewhere
    ASSERT_TRUE(iterateMainContextUntil([&] { return !popover_.isShown(); }));
    EXPECT_EQ(closes_, 1);
    ASSERT_TRUE(iterateMainContextUntil([&] { return popover_.window().get_child() == nullptr; }));

    auto& second = content();
    popover_.show(second, std::nullopt);
    EXPECT_EQ(popover_.window().get_child(), &second);
    EXPECT_TRUE(vorn::test::pressEscape(popover_.window()));
    EXPECT_FALSE(popover_.isShown());
    EXPECT_EQ(closes_, 2);
    popover_.close();  // closing a closed popover reports nothing
    EXPECT_EQ(closes_, 2);
}

}  // namespace
