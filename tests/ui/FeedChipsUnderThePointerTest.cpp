// The feed's filter chips as a person meets them, through the display's own pointer: with three
// services of ordinary names the row is wider than the drawer, and every chip must be reachable by
// the wheel and take a click anywhere on its face, also where an overlay scrollbar would show.
// Scroll signals sent straight to the row's handlers and geometry read from the widgets never meet
// what lies over a chip or what a click does to the row: only the display's own pointer does.

#include <gtest/gtest.h>

#include <gtkmm/native.h>

#include <optional>
#include <vector>

#include "app/Views/KavoRightDrawerView.hpp"
#include "app/Views/KavoUnifiedFeedDrawerView.hpp"
#include "kit/Design/VornScreenPlacement.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/ChipRowReach.hpp"
#include "ui/FeedDrawerFixture.hpp"
#include "ui/TestPointer.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn::test::workspace {
namespace {

class FeedChipsUnderThePointerTest : public FeedDrawerFixture {
protected:
    void SetUp() override {
        services = {service("Work Mail", 0), service("Team Chat", 1), service("Friends on IRC", 2)};
        openWith(services, {});
        settle();
    }

    // Chips are made anew when the services change: the one at `index` now.
    Gtk::Button& chip(std::size_t index) { return *drawer().chips().at(index); }
    void settle() { ASSERT_TRUE(iterateMainContextUntil(afterFrames(shown.window, 3))); }

    // Where a point of `widget` lies on the screen.
    std::optional<std::pair<int, int>> onScreen(Gtk::Widget& widget, double x, double y) {
        const auto frame = VornScreenPlacement::frame(shown.window);
        graphene_point_t in{static_cast<float>(x), static_cast<float>(y)}, out;
        if (!frame || !gtk_widget_compute_point(widget.gobj(), GTK_WIDGET(shown.window.gobj()), &in, &out))
            return std::nullopt;
        double surfaceX = 0, surfaceY = 0;
        gtk_native_get_surface_transform(GTK_NATIVE(shown.window.gobj()), &surfaceX, &surfaceY);
        return std::pair{frame->get_x() + static_cast<int>(surfaceX + out.x),
                         frame->get_y() + static_cast<int>(surfaceY + out.y)};
    }

    // Moves over the point of `widget`, as a hand does, and clicks there, each step once the window got it.
    void clickAt(TestPointer& pointer, Gtk::Widget& widget, double x, double y) {
        ASSERT_TRUE(pointer.moveToAndWait(widget, x - 6, y));
        ASSERT_TRUE(pointer.moveToAndWait(widget, x, y));
        ASSERT_TRUE(pointer.clickAndWait(widget));
        settle();
    }

    std::vector<KavoServiceInstance> services;
};

TEST_F(FeedChipsUnderThePointerTest, EveryChipIsReachedByTheWheelAndTakesAClickAnywhereOnItsFace) {
    TestPointer pointer;
    if (!pointer.ok() || !VornScreenPlacement::canPlaceWindows(shown.window.get_display()))
        GTEST_SKIP() << "needs X11 with XTEST";
    ASSERT_EQ(drawer().chips().size(), 5u);  // All, Unread and the three services
    ASSERT_FALSE(chipFullyShown(chip(4))) << "the row must be wider than the drawer";
    writeScreenshot(*root, artefactsDirectory() / "vornkavo-feed-chips-three.png");

    for (std::size_t index = 0; index < 5; ++index) {
        SCOPED_TRACE(index);
        // Over the row, the wheel brings the chip into view.
        const auto row = onScreen(chipScrollerOf(chip(index)), chipScrollerOf(chip(index)).get_width() / 2.0, 4);
        ASSERT_TRUE(row);
        pointer.moveTo(row->first, row->second);
        for (int notch = 0; notch < 20 && !chipFullyShown(chip(index)); ++notch) {
            pointer.turnWheel(1);
            settle();
        }
        ASSERT_TRUE(chipFullyShown(chip(index)));

        // Two pixels in from the pill's edges, where its rounded ends begin and in its middle, each
        // click does what the chip says, and the chip stays where it was. As fractions of the chip's
        // width, which grows a little while it is on.
        for (const auto& [across, down] : std::vector<std::pair<double, double>>{
                 {0.5, 0.5}, {0, 1}, {0.5, 1}, {1, 1}, {-1, 0.5}, {2, 0.5}, {0, 0}, {1, 0}}) {
            const double width = chip(index).get_width(), height = chip(index).get_height(), end = height / 2;
            const double x = across < 0 ? 2 : across > 1 ? width - 2 : end + across * (width - 2 * end);
            const double y = 2 + down * (height - 4);
            SCOPED_TRACE(testing::Message() << "at " << x << ", " << y);
            if (index == 0) vm->notificationFeed().editing.setUnreadOnly(true);
            const bool unreadOnly = vm->notificationFeed().state.feedUnreadOnly.get();
            const auto filter = vm->notificationFeed().state.feedFilterServiceID.get();
            settle();
            clickAt(pointer, chip(index), x, y);
            if (index == 0) {
                EXPECT_FALSE(vm->notificationFeed().state.feedUnreadOnly.get());
            } else if (index == 1) {
                EXPECT_NE(vm->notificationFeed().state.feedUnreadOnly.get(), unreadOnly);
            } else {
                const auto id = services[index - 2].id;
                EXPECT_EQ(vm->notificationFeed().state.feedFilterServiceID.get(),
                          filter == id ? std::nullopt : std::optional(id));
            }
            EXPECT_TRUE(chipFullyShown(chip(index)));
        }
    }
    writeScreenshot(*root, artefactsDirectory() / "vornkavo-feed-chips-three-end.png");
}

}  // namespace
}  // namespace vorn::test::workspace
