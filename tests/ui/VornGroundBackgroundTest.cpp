#include <gtest/gtest.h>
#include <gtkmm/snapshot.h>
#include <gtkmm/widgetpaintable.h>
#include <gtkmm/window.h>

#include <cstdint>

#include "kit/Design/VornGroundBackground.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/RenderNodeKinds.hpp"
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

// The first texture a drawing lays down, through the nodes that place or group others.
GdkTexture* firstTexture(GskRenderNode* node) {
    switch (gsk_render_node_get_node_type(node)) {
        case GSK_TEXTURE_NODE:
            return gsk_texture_node_get_texture(node);
        case GSK_TRANSFORM_NODE:
            return firstTexture(gsk_transform_node_get_child(node));
        case GSK_CLIP_NODE:
            return firstTexture(gsk_clip_node_get_child(node));
        case GSK_CONTAINER_NODE:
            for (guint i = 0; i < gsk_container_node_get_n_children(node); ++i)
                if (auto* texture = firstTexture(gsk_container_node_get_child(node, i))) return texture;
            return nullptr;
        default:
            return nullptr;
    }
}

// The texture the widget's drawing lays down now.
Glib::RefPtr<Gdk::Texture> drawnTexture(Gtk::Widget& widget) {
    auto paintable = Gtk::WidgetPaintable::create(widget);
    auto snapshot = Gtk::Snapshot::create();
    paintable->snapshot(snapshot, widget.get_width(), widget.get_height());
    GskRenderNode* node = gtk_snapshot_free_to_node(GTK_SNAPSHOT(g_object_ref(snapshot->gobj())));
    if (!node) return {};
    Glib::RefPtr<Gdk::Texture> texture;
    if (auto* found = firstTexture(node)) texture = Glib::wrap(found, true);
    gsk_render_node_unref(node);
    return texture;
}

}  // namespace

// The ground is painted once per size and kept: a wider window must get a ground of its new size,
// not the old picture with a bare strip beside it.
TEST(VornGroundBackground, FillsTheWidgetWithItsGradientInOnePicturePaintedOncePerSize) {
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

    // Laid down as one picture, not as drawing commands that GTK's cairo renderer would replay into
    // an image of the frame's damage on every frame; and the same picture at each frame of one size.
    const auto kinds = renderNodeKinds(*ground);
    EXPECT_EQ(kinds.size(), 1U);
    EXPECT_EQ(kinds.count("texture"), 1U);
    const auto painted = drawnTexture(*ground);
    ASSERT_TRUE(painted);
    // Drawn again in a frame, not served from GTK's record of the last drawing.
    ground->queue_draw();
    ASSERT_TRUE(iterateMainContextUntil(afterFrames(*ground, 1)));
    EXPECT_EQ(drawnTexture(*ground), painted);

    ground->set_size_request(1400, 800);
    ASSERT_TRUE(iterateMainContextUntil([&] { return ground->get_width() >= 1400 && ground->get_height() >= 800; }));
    EXPECT_NE(drawnTexture(*ground), painted);
    WidgetPixels picture(*ground);
    ASSERT_EQ(picture.width(), ground->get_width());
    ASSERT_EQ(picture.height(), ground->get_height());
    expectGround(picture, VornProductPalette::deepCyan);
    window.destroy();
}
