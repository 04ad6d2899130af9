#include "app/App/KavoTrayIconArt.hpp"

#include <gtest/gtest.h>

#include "ui/WindowScreenshot.hpp"

namespace {

struct Pixel {
    int a, r, g, b;
};

Pixel at(const vorn::KavoTrayIconPixmap& pixmap, int x, int y) {
    const auto* p = &pixmap.argb[(static_cast<size_t>(y) * pixmap.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// For a person to look at: the tray's byte order is GDK's straight A8R8G8B8.
void writePicture(const vorn::KavoTrayIconPixmap& pixmap, const std::string& name) {
    const auto folder = vorn::test::artefactsDirectory();
    std::filesystem::create_directories(folder);
    GBytes* bytes = g_bytes_new(pixmap.argb.data(), pixmap.argb.size());
    GdkTexture* texture =
        gdk_memory_texture_new(pixmap.width, pixmap.height, GDK_MEMORY_A8R8G8B8, bytes, pixmap.width * 4);
    EXPECT_TRUE(gdk_texture_save_to_png(texture, (folder / name).c_str()));
    g_object_unref(texture);
    g_bytes_unref(bytes);
}

bool isDark(Pixel p) { return p.a > 200 && p.r < 90 && p.g < 90 && p.b < 90; }

TEST(KavoTrayIconArt, CountsAreDarkFiguresOnTheTrayCyanInEverySizeAndWideCountsStayInside) {
    vorn::KavoTrayIconArt art;
    for (const std::string count : {"7", "42", "99+"}) {
        SCOPED_TRACE(count);
        const auto pixmaps = art.countPixmaps(count);
        ASSERT_EQ(pixmaps.size(), 2u);
        for (const auto& pixmap : pixmaps) {
            ASSERT_EQ(pixmap.argb.size(), static_cast<size_t>(pixmap.width * pixmap.height * 4));
            EXPECT_EQ(at(pixmap, 0, 0).a, 0);  // rounded corner
            // Straight (not premultiplied) cyan just inside the top edge, above the figures.
            const Pixel edge = at(pixmap, pixmap.width / 2, 1);
            EXPECT_EQ(edge.a, 255);
            EXPECT_NEAR(edge.r, 56, 2);
            EXPECT_NEAR(edge.g, 232, 2);
            EXPECT_EQ(edge.b, 255);
            int dark = 0, darkAtTheSides = 0;
            for (int y = 0; y < pixmap.height; ++y)
                for (int x = 0; x < pixmap.width; ++x)
                    if (isDark(at(pixmap, x, y))) {
                        ++dark;
                        if (x == 0 || x == pixmap.width - 1) ++darkAtTheSides;
                    }
            EXPECT_GT(dark, pixmap.width / 2);
            EXPECT_EQ(darkAtTheSides, 0);
        }
        EXPECT_EQ(pixmaps[0].width, 22);
        EXPECT_EQ(pixmaps[1].width, 44);
        writePicture(pixmaps[1], "tray-count-" + count + ".png");
    }
}

// A total goes up and down: whether kept or drawn again after it was let go, the images are those
// of the text asked for, in every size, with the figures shaped once reused between texts.
TEST(KavoTrayIconArt, KeptImagesAreThoseOfTheCountAskedFor) {
    vorn::KavoTrayIconArt art;
    for (const std::string count : {"1", "2", "1", "10", "3", "4", "5", "1", "99+", "2", "99+"}) {
        SCOPED_TRACE(count);
        const auto shown = art.countPixmaps(count);
        EXPECT_EQ(shown, vorn::KavoTrayIconArt().countPixmaps(count));
    }
    const auto one = art.countPixmaps("1");
    EXPECT_NE(one, art.countPixmaps("7"));
}

}  // namespace
