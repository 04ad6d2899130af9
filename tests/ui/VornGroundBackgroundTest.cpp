#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include <cstdint>

#include "kit/Design/VornGroundBackground.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/WindowScreenshot.hpp"

using namespace vorn;
using namespace vorn::test;

namespace {

struct Pixel {
    int red, green, blue, alpha;
};

Pixel pixel(const WidgetPixels& picture, int x, int y) {
    const std::uint32_t w = picture.at(x, y);
    return {static_cast<int>((w >> 16) & 0xFF), static_cast<int>((w >> 8) & 0xFF), static_cast<int>(w & 0xFF),
            static_cast<int>(w >> 24)};
}

// `colour` with white laid over it at `white` opacity, in 0-255 steps.
Pixel expected(const VornColor& colour, double white = 0) {
    auto channel = [white](double c) { return static_cast<int>((c * (1 - white) + white) * 255 + 0.5); };
    return {channel(colour.red), channel(colour.green), channel(colour.blue), 255};
}

void expectNear(const Pixel& seen, const Pixel& wanted, const char* where) {
    SCOPED_TRACE(where);
    EXPECT_NEAR(seen.red, wanted.red, 3);
    EXPECT_NEAR(seen.green, wanted.green, 3);
    EXPECT_NEAR(seen.blue, wanted.blue, 3);
    EXPECT_EQ(seen.alpha, 255);
}

// Sizes here keep the middle beyond the glow's 520 px.
void expectGround(const WidgetPixels& picture, VornProductPalette palette) {
    const auto stops = groundStops(palette);
    const int w = picture.width(), h = picture.height();
    // The corner glow is white at 9% within its inner radius and clear beyond its outer one.
    expectNear(pixel(picture, 0, 0), expected(stops.topLeft, 0.09), "top-left, under the glow");
    expectNear(pixel(picture, w - 1, h - 1), expected(stops.bottomRight), "bottom-right");
    expectNear(pixel(picture, w / 2, h / 2), expected(stops.middle), "middle, beyond the glow");
}

}  // namespace

// The ground is painted once per size and kept: a wider window must get a ground of its new size,
// not the old picture with a bare strip beside it.
TEST(VornGroundBackground, FillsTheWidgetWithItsGradientAndFollowsANewSize) {
    Gtk::Window window;
    auto* ground = Gtk::make_managed<VornGroundBackground>(VornProductPalette::deepCyan);
    ground->set_size_request(1200, 700);
    window.set_child(*ground);
    window.present();
    ASSERT_TRUE(iterateMainContextUntil([&] { return ground->get_width() >= 1200; }));
    {
        WidgetPixels picture(*ground);
        ASSERT_EQ(picture.width(), ground->get_width());
        expectGround(picture, VornProductPalette::deepCyan);
    }
    writeScreenshot(*ground, artefactsDirectory() / "ground-deep-cyan.png");

    ground->set_size_request(1400, 800);
    ASSERT_TRUE(iterateMainContextUntil([&] { return ground->get_width() >= 1400 && ground->get_height() >= 800; }));
    WidgetPixels picture(*ground);
    ASSERT_EQ(picture.width(), ground->get_width());
    ASSERT_EQ(picture.height(), ground->get_height());
    expectGround(picture, VornProductPalette::deepCyan);
    window.destroy();
}
