#include <gtest/gtest.h>

#include <cairo.h>

#include "app/Controllers/KavoFaviconRules.hpp"
#include "app/Views/KavoFaviconLoader.hpp"
#include "app/Views/KavoServiceLogoView.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/TemporaryDirectory.hpp"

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

}  // namespace

TEST(KavoServiceLogoView, BuiltInArtworkIsTheTwentyTemplatesInAnyCase) {
    for (const char* id : {"whatsapp", "WhatsApp", "WHATSAPP", "line", "x-dm", "rocketchat", "google-messages"})
        EXPECT_TRUE(KavoServiceLogoView::hasBuiltInArtwork(id)) << id;
    for (const char* id : {"custom", "", "matrix", "whatsapp "}) EXPECT_FALSE(KavoServiceLogoView::hasBuiltInArtwork(id)) << id;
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
    first->loadIfNeeded("https://icons.example.test/other");  // same host: nothing repeated
    EXPECT_EQ(changes, 1);

    std::filesystem::remove(file);
    auto second = KavoFaviconLoader::create();
    second->loadIfNeeded("http://icons.example.test:8080/");
    ASSERT_TRUE(second->image());
    EXPECT_EQ(second->image().get(), first->image().get());
}

TEST(KavoFaviconLoader, TooNarrowCachedIconIsIgnoredAndAddressesWithoutHostDoNothing) {
    TemporaryDirectory temp;
    KavoFaviconLoader::setCacheDirectory(temp.path() / "favicons");
    writePng(KavoFaviconRules::cacheFile(temp.path() / "favicons", "narrow.invalid"), 8, 32);

    auto loader = KavoFaviconLoader::create();
    loader->loadIfNeeded("https://narrow.invalid/");
    EXPECT_FALSE(loader->image());
    // The narrow file falls through to a search, which finds nothing on an unresolvable host.
    EXPECT_EQ(KavoFaviconLoader::searchesInFlight(), 1);
    EXPECT_TRUE(test::iterateMainContextUntil([] { return KavoFaviconLoader::searchesInFlight() == 0; }));
    EXPECT_FALSE(loader->image());
    loader->loadIfNeeded("https://");
    loader->loadIfNeeded("globe");
    EXPECT_FALSE(loader->image());
}
