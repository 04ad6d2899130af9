#include <cairomm/context.h>
#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/stylecontext.h>
#include <gtkmm/window.h>
#include <pango/pangocairo.h>

#include <cstring>

#include "app/Views/KavoCountText.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornComputedStyle.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/WindowScreenshot.hpp"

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

// The widget's text laid out whole and drawn where the widget centres it, in the style's colour.
std::vector<std::uint32_t> drawnWhole(KavoCountText& count) {
    auto layout = count.create_pango_layout(count.text());
    int width = 0, height = 0;
    layout->get_pixel_size(width, height);
    auto image = Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, count.get_width(), count.get_height());
    auto cr = Cairo::Context::create(image);
    const auto colour = count.get_style_context()->get_color();
    cr->set_source_rgba(colour.get_red(), colour.get_green(), colour.get_blue(), colour.get_alpha());
    cr->move_to(static_cast<double>(count.get_width() - width) / 2,
                static_cast<double>(count.get_height() - height) / 2);
    pango_cairo_show_layout(cr->cobj(), layout->gobj());
    image->flush();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < image->get_height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image->get_data() + y * image->get_stride());
        pixels.insert(pixels.end(), row, row + image->get_width());
    }
    return pixels;
}

}  // namespace

// Counts are drawn from glyphs kept per text; they look as the same text laid out whole, in either
// direction (right to left puts the sign of "99+" first) and in the font a later style brings.
TEST(KavoCountText, ACountLooksAsTheTextLaidOutWholeInEitherDirection) {
    for (const auto direction : {Gtk::TextDirection::LTR, Gtk::TextDirection::RTL}) {
        SCOPED_TRACE(direction == Gtk::TextDirection::RTL ? "right to left" : "left to right");
        Gtk::Window window;
        KavoCountText count("0");
        count.set_direction(direction);
        count.set_halign(Gtk::Align::START);
        count.set_valign(Gtk::Align::START);
        VornComputedStyle::set(count, {{"font-size", "13px"}, {"font-weight", "700"}, {"color", "#f0c040"}});
        window.set_child(count);
        window.present();
        ASSERT_TRUE(iterateMainContextUntil([&] { return count.get_width() > 0; }));

        const auto showsWhole = [&](const std::string& text) {
            count.setText(text);
            // Settled when the widget has the size of the text laid out whole and a frame has drawn it.
            EXPECT_TRUE(iterateMainContextUntil([&] {
                int width = 0, height = 0;
                count.create_pango_layout(text)->get_pixel_size(width, height);
                return count.get_width() == width && count.get_height() == height && WidgetPixels(count).width() > 0;
            })) << text;
            const WidgetPixels shown(count);
            EXPECT_EQ(shown.of(GRAPHENE_RECT_INIT(0, 0, static_cast<float>(shown.width()),
                                                  static_cast<float>(shown.height()))),
                      drawnWhole(count))
                << text;
        };
        for (const char* text : {"7", "42", "99+", "3/50", "1000", "8"}) showsWhole(text);
        const int before = count.get_height();
        VornComputedStyle::set(count, {{"font-size", "22px"}, {"font-weight", "400"}});
        ASSERT_TRUE(iterateMainContextUntil([&] { return count.get_height() > before; }));
        for (const char* text : {"5", "128"}) showsWhole(text);
        window.destroy();
    }
}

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
    // The window has settled once it paints a frame without laying out.
    FrameCounter settling(window);
    ASSERT_TRUE(iterateMainContextUntil([&, paints = 0, layouts = 0]() mutable {
        const bool quiet = settling.paints > paints && settling.layouts == layouts;
        paints = settling.paints;
        layouts = settling.layouts;
        window.queue_draw();
        return quiet;
    }));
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
