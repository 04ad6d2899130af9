#pragma once

// Pictures of what a widget shows: as a texture for a test to read, or as a PNG for a person to
// look at (never compared by pixels).

#include <gtest/gtest.h>

#include <gdkmm/frameclock.h>
#include <gtkmm/snapshot.h>
#include <gtkmm/widgetpaintable.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "support/unit/TestPaths.hpp"

namespace vorn::test {

// The widget's pixels, drawn by a cairo renderer of the test's own; the caller unrefs the texture. The
// window's GL renderer keeps what it drew for a node under the node's address, so a node that reuses a
// freed node's address would come out as that node's pixels.
inline GdkTexture* renderWidget(Gtk::Widget& widget) {
    auto paintable = Gtk::WidgetPaintable::create(widget);
    auto snapshot = Gtk::Snapshot::create();
    const int width = widget.get_width(), height = widget.get_height();
    paintable->snapshot(snapshot, width, height);
    GskRenderNode* node = gtk_snapshot_free_to_node(GTK_SNAPSHOT(g_object_ref(snapshot->gobj())));
    if (!node) return nullptr;
    GskRenderer* renderer = gsk_cairo_renderer_new();
    GdkTexture* texture = nullptr;
    if (gsk_renderer_realize(renderer, gtk_native_get_surface(gtk_widget_get_native(widget.gobj())), nullptr)) {
        const graphene_rect_t viewport =
            GRAPHENE_RECT_INIT(0, 0, static_cast<float>(width), static_cast<float>(height));
        texture = gsk_renderer_render_texture(renderer, node, &viewport);
        gsk_renderer_unrealize(renderer);
    }
    g_object_unref(renderer);
    gsk_render_node_unref(node);
    return texture;
}

// The pixels of a widget drawn by renderWidget, read as cairo's premultiplied 32-bit ARGB words.
class WidgetPixels {
public:
    explicit WidgetPixels(Gtk::Widget& widget) {
        GdkTexture* texture = renderWidget(widget);
        if (!texture) return;
        width_ = gdk_texture_get_width(texture);
        height_ = gdk_texture_get_height(texture);
        data_.resize(static_cast<std::size_t>(width_) * height_);
        gdk_texture_download(texture, reinterpret_cast<guchar*>(data_.data()), width_ * 4);
        g_object_unref(texture);
    }
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t at(double x, double y) const {
        return data_.at(static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(x));
    }
    // The pixels of `area` in the widget, row by row.
    std::vector<std::uint32_t> of(const graphene_rect_t& area) const {
        std::vector<std::uint32_t> part;
        for (float y = area.origin.y; y < area.origin.y + area.size.height; ++y)
            for (float x = area.origin.x; x < area.origin.x + area.size.width; ++x) part.push_back(at(x, y));
        return part;
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> data_;
};

// Writes the widget's picture as a PNG; false while the widget has no drawing: a widget that has asked for a
// redraw (itself or through one of its children) drops its last drawing until the next frame paints it.
inline bool tryWriteScreenshot(Gtk::Widget& widget, const std::filesystem::path& file) {
    GdkTexture* texture = renderWidget(widget);
    if (!texture) return false;
    std::filesystem::create_directories(file.parent_path());
    EXPECT_TRUE(gdk_texture_save_to_png(texture, file.c_str()));
    g_object_unref(texture);
    return true;
}

inline void writeScreenshot(Gtk::Widget& widget, const std::filesystem::path& file) {
    ASSERT_TRUE(tryWriteScreenshot(widget, file)) << "the widget has no drawing";
}

// The folder of the test pictures.
inline std::filesystem::path artefactsDirectory() { return binaryDirectory() / "tests" / "artefacts"; }

// True once the widget has drawn `frames` more frames since the first call: pages and views paint
// a few frames after they appear.
inline std::function<bool()> afterFrames(Gtk::Widget& widget, int frames) {
    auto drawn = std::make_shared<int>(-1);
    return [&widget, frames, drawn] {
        if (*drawn < 0) {
            *drawn = 0;
            widget.add_tick_callback(
                [drawn, frames](const Glib::RefPtr<Gdk::FrameClock>&) { return ++*drawn < frames; });
        }
        // Asking for a redraw drops the widget's drawing until the next frame: not once the frames are in.
        if (*drawn >= frames) return true;
        widget.queue_draw();
        return false;
    };
}

// True once `shows` holds for the pixels of `widget()`, looked at once after each paint of `window`. Each look
// is a whole software render: made on every poll, on a busy machine it held back the very paints it waited for.
inline std::function<bool()> afterAPaintShows(Gtk::Widget& window, std::function<GtkWidget*()> widget,
                                              std::function<bool(const WidgetPixels&)> shows) {
    struct Watch {
        sigc::connection painted;
        int paints = 0;
        int lookedAt = 0;
        bool shown = false;
        ~Watch() { painted.disconnect(); }
    };
    auto watch = std::make_shared<Watch>();
    return [&window, widget = std::move(widget), shows = std::move(shows), watch] {
        if (watch->shown) return true;
        if (!watch->painted.connected()) {
            auto clock = window.get_frame_clock();
            if (!clock) return false;
            // The slot counts by address: holding the watch, it would keep the watch alive through its own connection.
            watch->painted = clock->signal_paint().connect([paints = &watch->paints] { ++*paints; });
            window.queue_draw();
            return false;
        }
        if (watch->paints == std::exchange(watch->lookedAt, watch->paints)) return false;
        auto* shown = widget();
        if (!shown || gtk_widget_get_width(shown) == 0) return false;
        const WidgetPixels pixels(*Glib::wrap(shown));
        watch->shown = pixels.width() > 0 && shows(pixels);
        if (watch->shown) watch->painted.disconnect();
        return watch->shown;
    };
}

// True once `widget()` draws any pixel: a web view draws nothing until its web process hands over a first frame,
// which on a busy machine comes long after the page reports it has loaded.
inline std::function<bool()> afterDrawingShows(Gtk::Widget& window, std::function<GtkWidget*()> widget) {
    return afterAPaintShows(window, std::move(widget), [](const WidgetPixels& pixels) {
        const auto all = pixels.of(
            GRAPHENE_RECT_INIT(0, 0, static_cast<float>(pixels.width()), static_cast<float>(pixels.height())));
        return std::any_of(all.begin(), all.end(), [](std::uint32_t pixel) { return pixel >> 24 != 0; });
    });
}

}  // namespace vorn::test
