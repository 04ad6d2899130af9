/*
 * Checks how service logos get their picture: from built-in artwork, or from a favicon looked up
 * in memory, then in a cache folder, then by a search over HTTP. The helpers write solid-colour
 * PNG files, serve one from loopback, count how often the kernel sees a file opened, and render a
 * widget so that single pixels can be compared. The cache folder, the memory cache and the count
 * of running searches are reached through static calls and outlive a single loader. So each test
 * sets its own folder and uses hosts no other test uses, and searches run to their end on the main
 * loop.
 */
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
#include "kit/Utilities/AtomicFile.hpp"
#include "kit/Utilities/VornAppLogger.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/RecordingHttpServer.hpp"
#include "support/unit/ScopedWorkerBound.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/unit/UnresolvableHost.hpp"

#include <algorithm>

#include <sys/inotify.h>
#include <unistd.h>

using namespace vorn;
using vorn::test::TemporaryDirectory;

namespace {

// Creates the parent folders first, because the favicon folder does not exist when a test writes
// its first icon. The fill colour matters to the logo test: its blue of 0.9 is what that test
// looks for in the middle of a logo.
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
    // gtk_snapshot_free_to_node takes over one reference to the snapshot. The extra g_object_ref
    // supplies it, so the RefPtr still has its own to release.
    GskRenderNode* node = gtk_snapshot_free_to_node(GTK_SNAPSHOT(g_object_ref(snapshot->gobj())));
    auto image = Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, widget.get_width(), widget.get_height());
    // A snapshot nothing was drawn into gives a null node, and the image then stays fully
    // transparent.
    if (node) {
        gsk_render_node_draw(node, Cairo::Context::create(image)->cobj());
        gsk_render_node_unref(node);
    }
    // Cairo must finish its pending drawing before the pixels are read through get_data().
    image->flush();
    return image;
}

struct Pixel {
    int r, g, b, a;
};

// Un-premultiplied colour of one pixel, counted from the top-left corner of the centred logo.
Pixel logoPixel(const Cairo::RefPtr<Cairo::ImageSurface>& image, int logoSize, int x, int y) {
    // The logo sits in the middle of a widget that may be larger: with a widget 100 pixels wide
    // and a logo of 64, x = 32 becomes 32 + 18 = 50.
    x += (image->get_width() - logoSize) / 2;
    y += (image->get_height() - logoSize) / 2;
    // The stride counts bytes, so the row is found on the byte pointer and the cast to 32-bit
    // pixels comes after it. ARGB32 keeps alpha in the top eight bits of the native-endian word.
    const auto* row = image->get_data() + y * image->get_stride();
    const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
    const int a = (p >> 24) & 0xFF;
    // Cairo stores colour multiplied by alpha. A red of 56 under an alpha of 56 comes back as 56 *
    // 255 / 56 = 255; a fully transparent pixel has no colour to recover and gives 0 instead of a
    // division by zero.
    auto channel = [a](int premultiplied) { return a == 0 ? 0 : premultiplied * 255 / a; };
    return {channel((p >> 16) & 0xFF), channel((p >> 8) & 0xFF), channel(p & 0xFF), a};
}

// A site on loopback whose touch icon is a 48-pixel PNG; every request is recorded.
struct IconSite {
    explicit IconSite(const std::filesystem::path& scratch) {
        writePng(scratch / "icon.png", 48, 48);
        icon = readWholeFile(scratch / "icon.png").value_or("");
    }
    std::string address(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(server.port()) + path;
    }
    std::string site() const { return "127.0.0.1:" + std::to_string(server.port()); }

    // The handler below reads this string through the captured this. Members are destroyed in
    // reverse order, so declared here it outlives the server.
    std::string icon;
    test::RecordingHttpServer server{[this](const test::RecordingHttpServer::Request& request) {
        // Any other path is answered with 404, so a search gets its image from the touch icon's
        // address alone.
        if (request.target != "/apple-touch-icon.png") return test::RecordingHttpServer::Response{404, ""};
        return test::RecordingHttpServer::Response{200, icon, false, {{"Content-Type", "image/png"}}};
    }};
};

// Counts the openings of one file in a folder, as the kernel reports them.
class FileOpenings {
public:
    // Openings count from here on, so build it after the test has written the file itself.
    // IN_NONBLOCK is what lets count() end: with the queue empty, read() returns -1 instead of
    // waiting.
    FileOpenings(const std::filesystem::path& folder, std::string name)
        : descriptor_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), name_(std::move(name)) {
        inotify_add_watch(descriptor_, folder.c_str(), IN_OPEN);
    }
    ~FileOpenings() { ::close(descriptor_); }
    FileOpenings(const FileOpenings&) = delete;
    FileOpenings& operator=(const FileOpenings&) = delete;

    // Reading takes the events off the kernel's queue, so the total is kept in the member and a
    // second call adds to it rather than starting again.
    int count() {
        // The bytes are read in place as inotify_event, which needs that type's alignment.
        alignas(inotify_event) char buffer[4096];
        for (ssize_t length; (length = ::read(descriptor_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // An event about the folder itself carries no name and has len 0. Otherwise the
                // name is padded with null bytes, so it is compared as a C string and not by len.
                if (event->len > 0 && name_ == event->name) ++count_;
                // Events vary in length: the fixed header is followed by len bytes of name and
                // padding, and the next event starts after both.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return count_;
    }

private:
    int descriptor_;
    std::string name_;
    int count_ = 0;
};

}  // namespace

TEST(KavoServiceLogoView, BuiltInArtworkIsTheTwentyTemplatesInAnyCase) {
    for (const char* id : {"whatsapp", "WhatsApp", "WHATSAPP", "line", "x-dm", "rocketchat", "google-messages"})
        EXPECT_TRUE(KavoServiceLogoView::hasBuiltInArtwork(id)) << id;
    // Case is ignored but nothing is trimmed: "whatsapp " with its trailing space is not a
    // template.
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
    // The host in mixed case, with a path and a query, must lead to the file stored for
    // "icons.example.test". The image is expected straight after the call, with no turn of the
    // main loop.
    first->loadIfNeeded("https://Icons.Example.test/inbox?x=1");
    ASSERT_TRUE(first->image());
    EXPECT_EQ(first->image()->get_width(), 32);
    first->loadIfNeeded("https://icons.example.test/other");  // same site: nothing repeated
    EXPECT_EQ(changes, 1);

    // With the file gone, the second loader can get the icon from memory alone. It asks over http
    // where the first used https, so the scheme is no part of the key, and the same pointer proves
    // that the image is shared.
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
    // Icons shrink in proportion until the longer side fits: 4 * side by 2 * side is divided by 4
    // and gives side by side / 2. The 48-pixel icon must not be enlarged. Each case has its own
    // host, or the memory cache would answer with the icon of the case before.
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
        // One pixel of tolerance covers the rounding of side / 3.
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
    // The count of searches is shared by all loaders, so this one has to end here and not run on
    // into the next test.
    EXPECT_TRUE(test::iterateMainContextUntil([] { return KavoFaviconLoader::searchesInFlight() == 0; }));
    EXPECT_FALSE(loader->image());
    // Neither text names a host: the first stops after the scheme, the second is a bare word.
    loader->loadIfNeeded("https://");
    loader->loadIfNeeded("globe");
    EXPECT_FALSE(loader->image());
}

// Ten services on one site at start: one cache read, one search, and every logo gets its icon.
TEST(KavoFaviconLoader, LoadersOfOneSiteShareOneCacheReadAndOneSearch) {
    TemporaryDirectory temp;
    const auto cache = temp.path() / "favicons";
    KavoFaviconLoader::setCacheDirectory(cache);
    IconSite site(temp.path());
    // An unreadable cached file: opened once, then searched past.
    const auto file = KavoFaviconRules::cacheFile(cache, site.site());
    std::filesystem::create_directories(cache);
    ASSERT_TRUE(writeFileAtomically(file, "not an image", 0644));
    // The watch starts after the file is written, so the writing is not counted as an opening.
    FileOpenings openings(cache, file.filename().string());

    std::vector<std::shared_ptr<KavoFaviconLoader>> loaders;
    for (int service = 0; service < 10; ++service) {
        loaders.push_back(KavoFaviconLoader::create());
        // Ten different paths under one host and port, which make one site.
        loaders.back()->loadIfNeeded(site.address("/inbox/" + std::to_string(service)));
    }
    EXPECT_EQ(KavoFaviconLoader::searchesInFlight(), 1);
    ASSERT_TRUE(test::iterateMainContextUntil([&] {
        return std::all_of(loaders.begin(), loaders.end(), [](const auto& loader) { return bool(loader->image()); });
    }));
    EXPECT_EQ(site.server.requests().size(), 1u);
    EXPECT_EQ(openings.count(), 1);
    // The same pointer everywhere: the icon was decoded once and handed to all ten.
    for (const auto& loader : loaders) EXPECT_EQ(loader->image().get(), loaders.front()->image().get());
    EXPECT_EQ(KavoFaviconLoader::searchesInFlight(), 0);
}

// Without a thread to give, the logo keeps its symbol, the log says why, and the next load searches.
TEST(KavoFaviconLoader, ASearchNoWorkerCanTakeIsLoggedAndTriedAgain) {
    TemporaryDirectory temp;
    KavoFaviconLoader::setCacheDirectory(temp.path() / "favicons");
    IconSite site(temp.path());
    auto loader = KavoFaviconLoader::create();
    {
        // The inner braces end this object's life before the second load, which does get its
        // thread.
        const test::NoThreadToGive noThread;
        loader->loadIfNeeded(site.address("/"));
    }
    EXPECT_FALSE(loader->image());
    // A search that never started must not stay in the count.
    EXPECT_EQ(KavoFaviconLoader::searchesInFlight(), 0);
    const auto logged = VornAppLogger::shared("VornKavo").recentEntries(1, VornLogLevel::warn);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged.front().category, "favicon");
    EXPECT_NE(logged.front().message.find("No favicon search for " + site.site()), std::string::npos);

    // The same address again: repeated loads of a site are skipped after a success, but a search
    // that could not start must leave the way open.
    loader->loadIfNeeded(site.address("/"));
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return bool(loader->image()); }));
    EXPECT_EQ(site.server.requests().size(), 1u);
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
    // Until the widgets are mapped and have their width, rendering them would give an empty image.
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

    // Dimming changes the alpha alone, 0.55 * 255 = 140, so the green recovered from the faded
    // pixel still matches the full drawing.
    const auto faded = logoPixel(renderWidget(dimmed), size, 32, 1);
    EXPECT_NEAR(faded.a, 0.55 * 255, 4);
    EXPECT_NEAR(faded.g, 0xE2, 10);

    // "custom" keeps the accent tint at the edge and its favicon in the middle.
    const auto customImage = renderWidget(custom);
    // The point (32, 1) lies above the favicon, so the accent shows there at alpha 0.22 * 255 =
    // 56, with its red back at the full 255.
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
    // This probe shows that the method works: the custom logo did load its icon, so the old width
    // of 32 comes back although the file now has 48.
    probe->loadIfNeeded("https://custom.example.test/");
    ASSERT_TRUE(probe->image());
    EXPECT_EQ(probe->image()->get_width(), 32);
    probe = KavoFaviconLoader::create();
    probe->loadIfNeeded("https://artwork.example.test/");
    ASSERT_TRUE(probe->image());
    EXPECT_EQ(probe->image()->get_width(), 48) << "a built-in logo loaded a favicon";
    EXPECT_EQ(KavoFaviconLoader::searchesInFlight(), 0);
}
