#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/window.h>

#include "app/Views/KavoCountText.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "support/unit/MainLoopWait.hpp"

using namespace vorn;
using namespace vorn::test;

namespace {

// Counts the window's layout passes and painted frames.
struct FrameCounter {
    int layouts = 0;
    int paints = 0;
    explicit FrameCounter(Gtk::Window& window) {
        GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(window.gobj()));
        g_signal_connect(
            clock, "layout",
            G_CALLBACK(+[](GdkFrameClock*, gpointer self) { ++static_cast<FrameCounter*>(self)->layouts; }), this);
        g_signal_connect(clock, "after-paint",
                         G_CALLBACK(+[](GdkFrameClock*, gpointer self) { ++static_cast<FrameCounter*>(self)->paints; }),
                         this);
    }
};

}  // namespace

TEST(KavoCountText, ANewCountOfTheSameSizeIsOnlyRedrawnAndAWiderOneGetsItsRoom) {
    Gtk::Window window;
    Gtk::Box box;
    KavoSidebarRailPresentation::PillStyle style;
    auto* pill = KavoViewKit::countPill("1", style, 0x25D366);
    pill->set_halign(Gtk::Align::START);
    box.append(*pill);
    window.set_child(box);
    window.present();
    ASSERT_TRUE(iterateMainContextUntil([&] { return pill->get_width() > 0; }));
    iterateMainContextFor(std::chrono::milliseconds(200));
    const int narrow = pill->get_width();

    FrameCounter frames(window);
    // Digits share one width in the fonts GTK picks for numbers.
    pill->setText("2");
    ASSERT_TRUE(iterateMainContextUntil([&] { return frames.paints > 0; }));
    EXPECT_EQ(frames.layouts, 0);
    EXPECT_EQ(pill->text(), "2");
    EXPECT_EQ(pill->get_width(), narrow);

    pill->setText("99+");
    EXPECT_TRUE(iterateMainContextUntil([&] { return pill->get_width() > narrow; }));
    EXPECT_GT(frames.layouts, 0);
    pill->setText("3");
    EXPECT_TRUE(iterateMainContextUntil([&] { return pill->get_width() == narrow; }));
    window.destroy();
}
