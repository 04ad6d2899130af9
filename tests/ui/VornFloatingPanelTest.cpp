#include <gtest/gtest.h>

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <optional>
#include <vector>

#include "kit/Design/VornDraggableFloatingPanel.hpp"
#include "kit/Design/VornFloatingPanelController.hpp"
#include "kit/Design/VornScreenPlacement.hpp"
#include "kit/Design/VornTearOffDragRegion.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/TestPointer.hpp"
#include "ui/WidgetActions.hpp"

using namespace vorn;

namespace {

// The test display has no window manager; other tests' windows open at its top-left corner, so
// pointer work happens near the bottom-right one.
Gdk::Rectangle screen() {
    return VornScreenPlacement::visibleFrameAt(Gdk::Display::get_default(), std::nullopt).value_or(Gdk::Rectangle());
}

std::optional<Gdk::Rectangle> frameOf(Gtk::Window& window) { return VornScreenPlacement::frame(window); }

// At that place with that size, and its content laid out.
bool framed(Gtk::Window& window, int x, int y, int width, int height) {
    return test::iterateMainContextUntil([&] {
        const auto frame = frameOf(window);
        return window.get_mapped() && frame && frame->get_x() == x && frame->get_y() == y &&
               frame->get_width() == width && frame->get_height() == height && window.get_child() &&
               window.get_child()->get_width() > 0;
    });
}

// Each show gets a label that says which show it was.
struct Contents {
    int made = 0;
    Gtk::Label* last = nullptr;
    VornFloatingPanelController::ContentMaker maker() {
        return [this] {
            last = Gtk::make_managed<Gtk::Label>("view " + std::to_string(++made));
            return last;
        };
    }
};

}  // namespace

TEST(VornFloatingPanelController, PlacesAtTheAnchorUnderThePointerOrWhereItWasAndHidesAsAsked) {
    if (!VornScreenPlacement::canPlaceWindows(Gdk::Display::get_default())) GTEST_SKIP() << "needs X11";
    // Near the bottom-left corner, apart from the other tests' windows and the pointer tests' corner.
    const int left = 20, bottom = screen().get_height() - 10;
    int dismissed = 0;
    VornFloatingPanelController controller(200, 120, false, [&] { ++dismissed; });
    controller.hide();  // before any show: still reported, no panel made
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(controller.panel(), nullptr);
    EXPECT_FALSE(controller.isVisible());

    Contents contents;
    controller.show(true, Gdk::Rectangle(left, bottom - 30, 60, 30), contents.maker());
    ASSERT_NE(controller.panel(), nullptr);
    auto& panel = *controller.panel();
    EXPECT_FALSE(panel.get_decorated());
    // The anchor wins over centring: the bottom-left corners meet.
    EXPECT_TRUE(framed(panel, left, bottom - 120, 200, 120));
    EXPECT_TRUE(controller.isVisible());
    EXPECT_EQ(panel.get_child(), contents.last);

    // Toggling a visible panel hides it; toggling again shows a fresh view where it was.
    controller.toggle(false, std::nullopt, contents.maker());
    EXPECT_FALSE(controller.isVisible());
    EXPECT_EQ(dismissed, 2);
    controller.toggle(false, std::nullopt, contents.maker());
    EXPECT_EQ(contents.made, 2);
    EXPECT_EQ(panel.get_child(), contents.last);
    EXPECT_TRUE(framed(panel, left, bottom - 120, 200, 120));

    // Escape hides it too.
    EXPECT_TRUE(test::pressEscape(panel));
    EXPECT_FALSE(controller.isVisible());
    EXPECT_EQ(dismissed, 3);

    // Centred on the monitor under the pointer, 40 above its middle.
    test::TestPointer pointer;
    if (!pointer.ok()) GTEST_SKIP() << "no XTEST";
    const int width = screen().get_width(), height = screen().get_height();
    pointer.moveTo(width / 2, height / 2);
    controller.show(true, std::nullopt, contents.maker());
    EXPECT_TRUE(framed(panel, width / 2 - 100, height - (height / 2 - 60 + 40) - 120, 200, 120));
    controller.hide();
}

TEST(VornFloatingPanelController, LosingTheFocusHidesOnlyAPanelThatAsksForIt) {
    for (const bool dismissOnResignKey : {true, false}) {
        SCOPED_TRACE(dismissOnResignKey);
        int dismissed = 0;
        VornFloatingPanelController controller(200, 120, dismissOnResignKey, [&] { ++dismissed; });
        controller.show(false, std::nullopt, [] { return Gtk::make_managed<Gtk::Label>("panel"); });
        ASSERT_TRUE(test::iterateMainContextUntil([&] { return controller.panel()->is_active(); }));

        Gtk::Window other;
        other.present();
        // The panel answers the change of focus as it comes: by now it has.
        ASSERT_TRUE(test::iterateMainContextUntil([&] { return !controller.panel()->is_active(); }));
        EXPECT_EQ(controller.isVisible(), !dismissOnResignKey);
        EXPECT_EQ(dismissed, dismissOnResignKey ? 1 : 0);
        controller.hide();
    }
}

TEST(VornDraggableFloatingPanel, MovesFromItsBackgroundPastFourPixelsAndLeavesControlsAlone) {
    test::TestPointer pointer;
    if (!pointer.ok() || !VornScreenPlacement::canPlaceWindows(Gdk::Display::get_default()))
        GTEST_SKIP() << "needs X11 with XTEST";
    const int farX = screen().get_width() - 200, farY = screen().get_height() - 120;
    VornDraggableFloatingPanel panel;
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL);
    auto* button = Gtk::make_managed<Gtk::Button>("Press");
    auto* entry = Gtk::make_managed<Gtk::Entry>();
    button->set_halign(Gtk::Align::START);
    entry->set_halign(Gtk::Align::START);
    entry->set_max_width_chars(4);
    content->append(*button);
    content->append(*entry);
    panel.set_child(*content);
    panel.set_default_size(160, 100);
    gtk_widget_realize(GTK_WIDGET(panel.gobj()));
    VornScreenPlacement::move(panel, farX, farY);
    panel.present();
    ASSERT_TRUE(framed(panel, farX, farY, 160, 100));

    std::vector<Gdk::Rectangle> began, moved;
    std::vector<VornScreenPoint> ended;
    int cancelled = 0, clicks = 0;
    panel.onDragBegan = [&](const Gdk::Rectangle& frame) { began.push_back(frame); };
    panel.onDragMoved = [&](const Gdk::Rectangle& frame) { moved.push_back(frame); };
    panel.onDragEnded = [&](VornScreenPoint origin) { ended.push_back(origin); };
    panel.onDragCancelled = [&] { ++cancelled; };
    button->signal_clicked().connect([&] { ++clicks; });
    // Presses at (x, y) of the screen, moves by (dx, dy) and lets go, each step once the panel got it.
    auto pressMoveRelease = [&](int x, int y, int dx, int dy) {
        const auto origin = test::TestPointer::pointOf(panel, 0, 0);
        ASSERT_TRUE(origin);
        const double inPanelX = x - origin->first, inPanelY = y - origin->second;
        ASSERT_TRUE(pointer.moveToAndWait(panel, inPanelX, inPanelY));
        ASSERT_TRUE(pointer.pressAndWait(panel));
        ASSERT_TRUE(pointer.moveToAndWait(panel, inPanelX + dx, inPanelY + dy));
        ASSERT_TRUE(pointer.releaseAndWait(panel));
    };

    // A background press that moves 3 pixels is no drag.
    pressMoveRelease(farX + 150, farY + 90, -3, 0);
    EXPECT_TRUE(began.empty());
    EXPECT_TRUE(framed(panel, farX, farY, 160, 100));

    // Past the threshold the panel follows the whole way, and the release reports where it ended.
    ASSERT_TRUE(pointer.moveToAndWait(panel, 150, 90));
    ASSERT_TRUE(pointer.pressAndWait(panel));
    pointer.moveTo(farX + 145, farY + 90);
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return began.size() == 1; }));
    EXPECT_EQ(began[0], Gdk::Rectangle(farX - 5, farY, 160, 100));
    pointer.moveTo(farX + 130, farY + 80);
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return !moved.empty() && moved.back().get_x() == farX - 20; }));
    pointer.release();
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return ended.size() == 1; }));
    EXPECT_EQ(ended[0], (VornScreenPoint{double(farX - 20), double(farY - 10)}));
    EXPECT_TRUE(framed(panel, farX - 20, farY - 10, 160, 100));
    EXPECT_EQ(began.size(), 1u);
    EXPECT_EQ(cancelled, 0);

    // A press on a button that moves a little is still its click; a press in a text field never
    // moves the panel.
    double buttonX = 0, buttonY = 0;
    ASSERT_TRUE(button->translate_coordinates(panel, 5, 5, buttonX, buttonY));
    pressMoveRelease(farX - 20 + static_cast<int>(buttonX), farY - 10 + static_cast<int>(buttonY), 2, 1);
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return clicks == 1; }));
    double entryX = 0, entryY = 0;
    ASSERT_TRUE(entry->translate_coordinates(panel, 5, 5, entryX, entryY));
    pressMoveRelease(farX - 20 + static_cast<int>(entryX), farY - 10 + static_cast<int>(entryY), -30, -20);
    EXPECT_EQ(began.size(), 1u);
    EXPECT_TRUE(framed(panel, farX - 20, farY - 10, 160, 100));

    // Hiding the panel in the middle of a drag cancels it, once.
    ASSERT_TRUE(pointer.moveToAndWait(panel, 150, 90));
    ASSERT_TRUE(pointer.pressAndWait(panel));
    pointer.moveTo(farX - 20 + 140, farY - 10 + 90);
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return began.size() == 2; }));
    panel.set_visible(false);
    pointer.release();
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return cancelled > 0; }));
    // The hidden panel shows no sign of the release: a fixed span gives a second cancel or an end its chance. The
    // release was sent and synced before it, so the display's events from it reach GDK in the span's first turns;
    // a busier machine can only let such a fault pass, never fail a panel that ignores them.
    test::iterateMainContextFor(std::chrono::milliseconds(150));
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(ended.size(), 1u);
}

TEST(VornTearOffDragRegion, ReportsLeavingTheWindowAndADropOutsideButNotOneInside) {
    test::TestPointer pointer;
    if (!pointer.ok() || !VornScreenPlacement::canPlaceWindows(Gdk::Display::get_default()))
        GTEST_SKIP() << "needs X11 with XTEST";
    const int farX = screen().get_width() - 200, farY = screen().get_height() - 120;
    Gtk::Window window;
    window.set_decorated(false);
    std::vector<bool> states;
    std::vector<std::optional<VornScreenPoint>> drops;
    auto* region = Gtk::make_managed<VornTearOffDragRegion>([&](bool outside) { states.push_back(outside); },
                                                            [&](auto where) { drops.push_back(where); },
                                                            VornTearOffContent{std::string("a torn-off note")});
    region->set_size_request(120, 60);
    window.set_child(*region);
    gtk_widget_realize(GTK_WIDGET(window.gobj()));
    VornScreenPlacement::move(window, farX, farY);
    window.present();
    ASSERT_TRUE(framed(window, farX, farY, 120, 60));
    EXPECT_EQ(region->get_cursor()->get_name(), "grab");

    // Spaced so that the moves reach the region one by one, as GDK keeps only the last of the motions queued
    // together; what they cause is waited for below.
    auto step = [&](int x, int y) {
        pointer.moveTo(x, y);
        test::iterateMainContextFor(std::chrono::milliseconds(120));
    };
    // Out past the window, back in, out again, and released out there.
    step(farX + 60, farY + 30);
    pointer.press();
    step(farX + 62, farY + 30);
    step(farX + 75, farY + 30);  // past the drag threshold: the drag starts
    step(farX + 100, farY + 40);
    step(farX + 180, farY + 90);
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return states == std::vector<bool>{true}; }));
    step(farX + 100, farY + 40);
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return states == std::vector<bool>{true, false}; }));
    step(farX + 190, farY + 100);
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return states.size() == 3; }));
    pointer.release();
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return drops.size() == 1; }));
    EXPECT_EQ(states, (std::vector<bool>{true, false, true, false}));
    ASSERT_TRUE(drops[0]);
    EXPECT_EQ(*drops[0], (VornScreenPoint{double(farX + 190), double(farY + 100)}));
    EXPECT_FALSE(region->isTracking());

    // A drag released inside the window reports no drop.
    step(farX + 60, farY + 30);
    pointer.press();
    step(farX + 75, farY + 30);
    step(farX + 90, farY + 35);
    pointer.release();
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return !region->isTracking(); }));
    // The region reports a drop in the call that ends its tracking, waited for above; a fixed span gives one put
    // off to a later turn, or to the pointer watch's next tick (16 ms), its chance, nine of them in the span. A busier
    // machine can only let such a fault pass, never fail a region that reports none.
    test::iterateMainContextFor(std::chrono::milliseconds(150));
    EXPECT_EQ(drops.size(), 1u);
    EXPECT_EQ(states.size(), 4u);
}
