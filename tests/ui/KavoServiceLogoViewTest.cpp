#include <gtest/gtest.h>

#include <cairo.h>
#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <gtkmm/box.h>
#include <gtkmm/snapshot.h>
#include <gtkmm/widgetpaintable.h>
#include <gtkmm/window.h>

#include "app/ViewState/KavoFaviconRules.hpp"
#include "app/Views/KavoFaviconLoader.hpp"
#include "app/Views/KavoServiceLogoView.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/unit/UnresolvableHost.hpp"

using namespace vorn;
using vorn::test::TemporaryDirectory;

namespace {

void writePng(const std::filesystem::path& file, int width, int height) {
    std::filesystem::create_directories(file.parent_path());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.2, 0.6, 0.9);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(surface, file.c_str());
    cairo_surface_destroy(surface);
}

// What the widget shows, drawn by cairo into an image of its own size.
Cairo::RefPtr<Cairo::ImageSurface> renderWidget(Gtk::Widget& widget) {
    auto snapshot = Gtk::Snapshot::create();
    Gtk::WidgetPaintable::create(widget)->snapshot(snapshot, widget.get_width(), widget.get_height());
    GskRenderNode* node = gtk_snapshot_free_to_node(GTK_SNAPSHOT(g_object_ref(snapshot->gobj())));
    auto image = Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, widget.get_width(), widget.get_height());
    if (node) {
        gsk_render_node_draw(node, Cairo::Context::create(image)->cobj());
        gsk_render_node_unref(node);
    }
    image->flush();
    return image;
}

struct Pixel {
    int r, g, b, a;
};

// Un-premultiplied colour of one pixel, counted from the top-left corner of the centred logo.
Pixel logoPixel(const Cairo::RefPtr<Cairo::ImageSurface>& image, int logoSize, int x, int y) {
    x += (image->get_width() - logoSize) / 2;
    y += (image->get_height() - logoSize) / 2;
    const auto* row = image->get_data() + y * image->get_stride();
    const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
    const int a = (p >> 24) & 0xFF;
    auto channel = [a](int premultiplied) { return a == 0 ? 0 : premultiplied * 255 / a; };
    return {channel((p >> 16) & 0xFF), channel((p >> 8) & 0xFF), channel(p & 0xFF), a};
}

}  // namespace

TEST(KavoServiceLogoView, BuiltInArtworkIsTheTwentyTemplatesInAnyCase) {
    for (const char* id : {"whatsapp", "WhatsApp", "WHATSAPP", "line", "x-dm", "rocketchat", "google-messages"})
        EXPECT_TRUE(KavoServiceLogoView::hasBuiltInArtwork(id)) << id;
    for (const char* id : {"custom", "", "matrix", "whatsapp "})
        EXPECT_FALSE(KavoServiceLogoView::hasBuiltInArtwork(id)) << id;
}

TEST(KavoFaviconLoader, DiskCacheShowsAtOnceAndTheMemoryCacheServesEveryLaterLoader) {
    TemporaryDirectory temp;
    KavoFaviconLoader::setCacheDirectory(temp.path() / "favicons");
    const auto file = KavoFaviconRules::cacheFile(temp.path() / "favicons", "icons.example.test");
    writePng(file, 32, 32);

    auto first = KavoFaviconLoader::create();
    int changes = 0;
    first->signalImageChanged().connect([&] { ++changes; });
    first->loadIfNeeded("https://Icons.Example.test/inbox?x=1");
    ASSERT_TRUE(first->image());
    EXPECT_EQ(first->image()->get_width(), 32);
    first->loadIfNeeded("https://icons.example.test/other");  // same site: nothing repeated
    EXPECT_EQ(changes, 1);

    std::filesystem::remove(file);
    auto second = KavoFaviconLoader::create();
    second->loadIfNeeded("http://icons.example.test/inbox");
    ASSERT_TRUE(second->image());
    EXPECT_EQ(second->image().get(), first->image().get());
}

TEST(KavoFaviconLoader, HandsOutAnIconNoLargerThanTheLargestLogoDrawsIt) {
    TemporaryDirectory temp;
    KavoFaviconLoader::setCacheDirectory(temp.path() / "favicons");
    constexpr int side = KavoFaviconRules::largestDrawnSide;
    struct Case {
        const char* site;
        int width, height;
        int keptWidth, keptHeight;
    };
    for (const auto& [site, width, height, keptWidth, keptHeight] : {
             Case{"touch.example.test", 512, 512, side, side},
             Case{"wide.example.test", 4 * side, 2 * side, side, side / 2},
             Case{"tall.example.test", side, 3 * side, side / 3, side},
             Case{"small.example.test", 48, 48, 48, 48},
         }) {
        writePng(KavoFaviconRules::cacheFile(temp.path() / "favicons", site), width, height);
        auto loader = KavoFaviconLoader::create();
        loader->loadIfNeeded(std::string("https://") + site + "/");
        ASSERT_TRUE(loader->image()) << site;
        EXPECT_NEAR(loader->image()->get_width(), keptWidth, 1) << site;
        EXPECT_NEAR(loader->image()->get_height(), keptHeight, 1) << site;
    }
}

TEST(KavoFaviconLoader, TooNarrowCachedIconIsIgnoredAndAddressesWithoutHostDoNothing) {
    TemporaryDirectory temp;
    KavoFaviconLoader::setCacheDirectory(temp.path() / "favicons");
    writePng(KavoFaviconRules::cacheFile(temp.path() / "favicons", test::unresolvableHost()), 8, 32);

    auto loader = KavoFaviconLoader::create();
    loader->loadIfNeeded("https://" + test::unresolvableHost() + "/");
    EXPECT_FALSE(loader->image());
    // The narrow file falls through to a search, which finds nothing on a host that does not resolve.
    EXPECT_EQ(KavoFaviconLoader::searchesInFlight(), 1);
    EXPECT_TRUE(test::iterateMainContextUntil([] { return KavoFaviconLoader::searchesInFlight() == 0; }));
    EXPECT_FALSE(loader->image());
    loader->loadIfNeeded("https://");
    loader->loadIfNeeded("globe");
    EXPECT_FALSE(loader->image());
}

TEST(KavoServiceLogoView, BuiltInTemplatesShowTheirDrawingAndNeverLoadAFavicon) {
    TemporaryDirectory temp;
    const auto cache = temp.path() / "favicons";
    KavoFaviconLoader::setCacheDirectory(cache);
    // Both hosts have a cached icon: a logo that asks for one puts it into the memory cache.
    writePng(KavoFaviconRules::cacheFile(cache, "artwork.example.test"), 32, 32);
    writePng(KavoFaviconRules::cacheFile(cache, "custom.example.test"), 32, 32);

    constexpr int size = 64;
    KavoServiceLogoView whatsApp("WhatsApp", "https://artwork.example.test/", 0x25D366, "message", size, false);
    KavoServiceLogoView dimmed("whatsapp", "https://artwork.example.test/", 0x25D366, "message", size, true);
    KavoServiceLogoView custom("custom", "https://custom.example.test/", 0xFF0000, "globe", size, false);
    Gtk::Box row(Gtk::Orientation::HORIZONTAL);
    row.append(whatsApp);
    row.append(dimmed);
    row.append(custom);
    Gtk::Window window;
    window.set_child(row);
    window.present();
    ASSERT_TRUE(test::iterateMainContextUntil([&] {
        return whatsApp.get_mapped() && dimmed.get_mapped() && custom.get_mapped() && custom.get_width() >= size;
    }));

    // The drawing's gradient at the top edge, inside the rounded clip; the clip cuts the corner.
    const auto drawn = renderWidget(whatsApp);
    const auto top = logoPixel(drawn, size, 32, 1);
    EXPECT_EQ(top.a, 255);
    EXPECT_NEAR(top.r, 0x39, 10);
    EXPECT_NEAR(top.g, 0xE2, 10);
    EXPECT_NEAR(top.b, 0x76, 10);
    EXPECT_EQ(logoPixel(drawn, size, 0, 0).a, 0);

    const auto faded = logoPixel(renderWidget(dimmed), size, 32, 1);
    EXPECT_NEAR(faded.a, 0.55 * 255, 4);
    EXPECT_NEAR(faded.g, 0xE2, 10);

    // "custom" keeps the accent tint at the edge and its favicon in the middle.
    const auto customImage = renderWidget(custom);
    const auto tint = logoPixel(customImage, size, 32, 1);
    EXPECT_NEAR(tint.a, 0.22 * 255, 4);
    EXPECT_EQ(tint.r, 255);
    const auto favicon = logoPixel(customImage, size, 32, 32);
    EXPECT_NEAR(favicon.b, 0.9 * 255, 4);

    // Wider icons on disk now: a probe that gets the old width had it from the memory cache, where only a
    // logo that asked for it can have put it. Both hosts have a file, so no search ever starts.
    writePng(KavoFaviconRules::cacheFile(cache, "artwork.example.test"), 48, 48);
    writePng(KavoFaviconRules::cacheFile(cache, "custom.example.test"), 48, 48);
    auto probe = KavoFaviconLoader::create();
    probe->loadIfNeeded("https://custom.example.test/");
    ASSERT_TRUE(probe->image());
    EXPECT_EQ(probe->image()->get_width(), 32);
    probe = KavoFaviconLoader::create();
    probe->loadIfNeeded("https://artwork.example.test/");
    ASSERT_TRUE(probe->image());
    EXPECT_EQ(probe->image()->get_width(), 48) << "a built-in logo loaded a favicon";
    EXPECT_EQ(KavoFaviconLoader::searchesInFlight(), 0);
}
