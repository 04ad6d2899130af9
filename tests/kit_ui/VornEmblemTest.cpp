/*
 * Checks how app names become identities and how each identity's emblem is drawn, in white glass,
 * which cuts details out as holes, and in flat light, which paints them. Most drawing tests render
 * an emblem on a transparent surface, then read pixels back at design coordinates, so drawing and
 * sampling must use the same scale and centre. The renderer's own bitmaps are checked for size,
 * caching and template use. The last test compares all emblems pairwise and leaves a contact sheet
 * in the build tree.
 */
#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "kit/Design/Emblems/VornAppIdentity.hpp"
#include "kit/Design/Emblems/VornEmblemArtworkMedia.hpp"
#include "kit/Design/Emblems/VornEmblemArtworkProductivity.hpp"
#include "kit/Design/Emblems/VornEmblemArtworkSystem.hpp"
#include "kit/Design/Emblems/VornEmblemRenderer.hpp"
#include "support/unit/TestPaths.hpp"

using namespace vorn;
using A = VornAppIdentity;

namespace {

// Drawing, sampling and whole-image comparison all use this size; it also equals the renderer's
// output for 100 points at scale 2.
constexpr int side = 200;
// Two opaque colours far apart, so that a sampled pixel tells which of the tone's two colours
// painted it.
const VornColor red = VornColor::fromHex(0xD02040, 1), blue = VornColor::fromHex(0x2050E0, 1);
const VornEmblemTone flat = VornEmblemTone::flatLight(red, blue);

// The emblem drawn as the renderer lays it out (design 20...80 over 88 % of the side).
Cairo::RefPtr<Cairo::ImageSurface> render(A app, const VornEmblemTone& tone) {
    auto image = Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, side, side);
    auto cr = Cairo::Context::create(image);
    // The emblem is gathered on a transparent layer of its own and painted in one go, so a cutout
    // removes only what the emblem itself has drawn.
    cr->push_group();
    // One design unit is 200 * 0.88 / 60 = 2.93 pixels, so design 20 lands on pixel 12 and design
    // 80 on pixel 188.
    const double s = side * 0.88 / 60;
    // Cairo applies the last transform first: design point (50, 50) moves to the origin, is scaled
    // there, and then goes to the centre of the image.
    cr->translate(side / 2.0, side / 2.0);
    cr->scale(s, s);
    cr->translate(-50, -50);
    EXPECT_TRUE(VornEmblemRenderer::drawFlatEmblem(app, cr, tone));
    cr->pop_group_to_source();
    cr->paint();
    // Cairo must finish pending drawing before the pixel memory is read directly.
    image->flush();
    return image;
}

struct Pixel {
    double r, g, b, a;  // 0...1, not premultiplied
};

// The pixel under design point (x, y).
Pixel at(const Cairo::RefPtr<Cairo::ImageSurface>& image, double x, double y) {
    // This repeats the mapping used for drawing and must change with it. Design (33, 52) gives
    // pixel (50, 105), the fractions being dropped.
    const double s = side * 0.88 / 60;
    const int px = static_cast<int>(side / 2.0 + (x - 50) * s), py = static_cast<int>(side / 2.0 + (y - 50) * s);
    // The stride counts bytes, so the row is found before the cast, and the column then counts
    // whole 32-bit pixels. ARGB32 is a native-endian word with alpha in its top byte.
    const auto p = reinterpret_cast<const std::uint32_t*>(image->get_data() + py * image->get_stride())[px];
    const double a = ((p >> 24) & 0xFF) / 255.0;
    // Cairo stores colour multiplied by alpha, so it is divided out again to compare with plain
    // colours. A fully transparent pixel has no colour to recover and gives 0 instead of dividing
    // by zero.
    auto channel = [a](std::uint32_t v) { return a == 0 ? 0.0 : (v & 0xFF) / 255.0 / a; };
    return {channel(p >> 16), channel(p >> 8), channel(p), a};
}

// The tolerance of 0.03, between 7 and 8 steps of 255, leaves room for 8-bit rounding, which
// dividing by alpha enlarges.
bool looksLike(const Pixel& p, const VornColor& c) {
    return std::abs(p.r - c.red) < 0.03 && std::abs(p.g - c.green) < 0.03 && std::abs(p.b - c.blue) < 0.03 &&
           std::abs(p.a - c.opacity) < 0.03;
}

bool sameImage(const Cairo::RefPtr<Cairo::ImageSurface>& a, const Cairo::RefPtr<Cairo::ImageSurface>& b) {
    // Only the first image's length is used, so both must have the same format and be `side`
    // pixels wide and high.
    return std::equal(a->get_data(), a->get_data() + a->get_stride() * side, b->get_data());
}

TEST(VornAppIdentity, KeysOrderAndJSONForm) {
    const auto all = allCases<A>();
    // The count and two positions are pinned together, so an identity added, removed or moved
    // ahead of them shows up here.
    ASSERT_EQ(all.size(), 78u);
    EXPECT_EQ(all[27], A::vornKavo);
    EXPECT_EQ(all[52], A::sprandel);
    EXPECT_EQ(vornAppIdentityPlinther, A::sprandel);
    EXPECT_EQ(rawValue(A::vornKavo), "vornkavo");
    // Raw values match by exact case. The lookup in the next test is the lenient way in, and there
    // "VornKavo" does resolve.
    EXPECT_FALSE(fromRawValue<A>("VornKavo"));
    EXPECT_EQ(appIdentityToJSON(A::skarn), nlohmann::json("skarn"));
    EXPECT_EQ(appIdentityFromJSON(nlohmann::json("skarn")), A::skarn);
    EXPECT_FALSE(appIdentityFromJSON(nlohmann::json("Skarn")));
}

TEST(VornAppIdentity, ResolvesBundleIdentifiersAppNamesAndAliases) {
    // The prefix of an identifier does not decide the match: com.example.Plinther resolves too.
    // Spaces and hyphens inside a name are tolerated, but an ending such as ".app" or an empty
    // last part gives nothing. Several names may lead to one identity, as Tullack and Yoskel do.
    const std::pair<const char*, std::optional<A>> cases[] = {
        {"com.quillmere.vornkavo", A::vornKavo},
        {"VornKavo", A::vornKavo},
        {"Vorn Kavo", A::vornKavo},
        {"Vorn-Kavo", A::vornKavo},
        {"com.example.Plinther", A::sprandel},
        {"Tullack", A::pemdrel},
        {"Yoskel", A::pemdrel},
        {"Plerrow", A::gorvane},
        {"com.quillmere.Mivrett", A::ravlomen},
        {"VornKavo.app", std::nullopt},
        {"", std::nullopt},
        {"...", std::nullopt},
        {"com.quillmere.", std::nullopt},
        {"ui_tests", std::nullopt},
    };
    for (const auto& [name, app] : cases) EXPECT_EQ(VornAppIdentityLookup::resolve(name), app) << name;
    EXPECT_FALSE(VornAppIdentityLookup::current());  // a test program is none of the suite's apps
}

TEST(VornEmblemTone, PaintsOfBothSchemes) {
    const auto glass = VornEmblemTone::whiteGlass();
    // The second number is the share the hole removes, which is not the strength itself: 0.4
    // removes 0.55 and 0.6 removes 0.69. At 0.87 and 0.88 the hole is complete, and NaN is treated
    // the same way.
    const std::pair<double, double> knockouts[] = {{0.88, 1}, {0.87, 1}, {0.4, 0.55}, {0.6, 0.69}, {NAN, 1}};
    for (const auto& [strength, alpha] : knockouts) {
        EXPECT_EQ(glass.cutout(strength).kind, VornFlatPaint::Kind::cutout);
        EXPECT_NEAR(glass.cutout(strength).alpha, alpha, 1e-9) << strength;
    }
    // Removing 0.86 leaves 14 % of the primary colour, which the pixel test below finds in the
    // middle typing dot.
    EXPECT_EQ(glass.onPrimaryAccent(), VornFlatPaint::cutout(0.86));
    // In flat light the same strength becomes the opacity of paper-coloured paint, and nothing is
    // removed.
    EXPECT_EQ(flat.cutout(0.88), VornFlatPaint::paint(VornEmblemTone::paperColor.withOpacity(0.88)));
    EXPECT_EQ(flat.onPrimaryAccent(), flat.accent());
    // Alphas replace the colour's own (0.98 in white glass), they do not multiply it.
    EXPECT_EQ(glass.mid().color.opacity, 0.46);
    EXPECT_EQ(glass.soft().color.opacity, 0.16);
    EXPECT_EQ(flat.soft().color.opacity, 0.11);
    EXPECT_EQ(flat.stroke().color.opacity, 0.28);
}

TEST(VornEmblemRenderer, EveryAppHasOneDrawingInItsGroup) {
    // The size hardly matters here, since only the return values and step counts are read, never
    // the pixels.
    auto surface = Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, 8, 8);
    for (auto app : allCases<A>()) {
        const auto index = static_cast<int>(app);
        int drew = 0;
        for (const auto& group :
             {&VornEmblemArtworkProductivity::draw, &VornEmblemArtworkMedia::draw, &VornEmblemArtworkSystem::draw}) {
            // A fresh canvas for each group keeps the step counts apart. A group that declines an
            // app must leave the canvas untouched, or its strokes would show beneath the right
            // group's drawing.
            VornFlatCanvas canvas(Cairo::Context::create(surface), flat);
            const bool drawn = group(app, canvas);
            drew += drawn;
            if (!drawn) {
                EXPECT_EQ(canvas.steps(), 0) << index;
            }
        }
        // With exactly one group accepting each app, the order in which the groups are asked
        // cannot change the result.
        EXPECT_EQ(drew, 1) << index;
    }
    auto count = [&](const VornEmblemTone& tone) {
        VornFlatCanvas canvas(Cairo::Context::create(surface), tone);
        VornEmblemArtworkProductivity::draw(A::vornKavo, canvas);
        return canvas.steps();
    };
    EXPECT_EQ(count(flat), 8);
    EXPECT_EQ(count(VornEmblemTone::whiteGlass()), 10);  // and two glass gaps
}

TEST(VornEmblemRenderer, GlassKnocksDetailsOutWhereFlatLightPaintsThem) {
    const auto glass = VornEmblemTone::whiteGlass();
    const auto kavoGlass = render(A::vornKavo, glass), kavoFlat = render(A::vornKavo, flat);
    EXPECT_EQ(at(kavoGlass, 33, 52).a, 0);                    // a typing dot: a hole
    EXPECT_NEAR(at(kavoGlass, 43, 52).a, 0.98 * 0.14, 0.01);  // the middle one keeps 14 %
    EXPECT_TRUE(looksLike(at(kavoGlass, 28, 42), glass.primaryColor));
    EXPECT_TRUE(looksLike(at(kavoGlass, 74, 25), glass.accentColor));
    const auto& paper = VornEmblemTone::paperColor;
    // Paper at 0.88 over opaque red lets 0.12 of the red through, and the result stays opaque.
    const VornColor paperOverRed{0.88 * paper.red + 0.12 * red.red, 0.88 * paper.green + 0.12 * red.green,
                                 0.88 * paper.blue + 0.12 * red.blue, 1};
    EXPECT_TRUE(looksLike(at(kavoFlat, 33, 52), paperOverRed));
    EXPECT_TRUE(looksLike(at(kavoFlat, 43, 52), blue));

    // Diagonal and progress arc: primary in glass, accent in flat light.
    EXPECT_TRUE(looksLike(at(render(A::pemdrel, flat), 34, 66), blue));
    EXPECT_TRUE(looksLike(at(render(A::pemdrel, glass), 34, 66), glass.primaryColor));
    EXPECT_TRUE(looksLike(at(render(A::kestrin, flat), 50, 32), blue));
    // Bands and blocks: accent in flat light, part-transparent holes in glass.
    EXPECT_TRUE(looksLike(at(render(A::quorrin, flat), 50, 28.5), blue));
    // White glass has an opacity of 0.98 before the cut; 0.38 of it stays, so the pixel's alpha is
    // about 0.37.
    EXPECT_NEAR(at(render(A::quorrin, glass), 50, 28.5).a, 0.98 * 0.38, 0.02);
    EXPECT_TRUE(looksLike(at(render(A::ruvan, flat), 49.5, 47), blue));
    EXPECT_NEAR(at(render(A::ruvan, glass), 49.5, 47).a, 0.98 * 0.5, 0.02);
    // A blade of the aperture is cut through the disc.
    EXPECT_EQ(at(render(A::rilvo, glass), 63.8, 59.5).a, 0);
    EXPECT_NEAR(at(render(A::rilvo, glass), 30, 50).a, 0.98, 0.01);

    // The stop sign differs between schemes only in its cross.
    const auto skarnGlass = render(A::skarn, VornEmblemTone{red, blue, true}), skarnFlat = render(A::skarn, flat);
    EXPECT_TRUE(looksLike(at(skarnGlass, 30, 50), red) && looksLike(at(skarnFlat, 30, 50), red));
    EXPECT_EQ(at(skarnGlass, 45, 45).a, 0);
    EXPECT_TRUE(looksLike(at(skarnFlat, 45, 45), VornEmblemTone::paperColor));
    // Emblems that only use the two colours look the same in both schemes.
    for (auto app : {A::calvo, A::ostrik})
        EXPECT_TRUE(sameImage(render(app, VornEmblemTone{red, blue, true}), render(app, flat)));
}

TEST(VornEmblemRenderer, TheDesignSpanFillsEightyEightPercent) {
    const auto image = VornEmblemRenderer::image(A::skarn, 100, 2, false).bitmap;  // 200 pixels
    ASSERT_EQ(image->get_width(), side);
    // Byte 3 of a pixel is its alpha on a little-endian machine.
    auto alpha = [&](int x, int y) { return image->get_data()[y * image->get_stride() + x * 4 + 3]; };
    // The octagon's top edge lies at design 23, 27 units above the centre: 100 - 27 * 2.93 = 20.8.
    EXPECT_EQ(alpha(100, 18), 0);
    EXPECT_GT(alpha(100, 23), 200);
    EXPECT_GT(alpha(100, 176), 200);
    EXPECT_EQ(alpha(100, 182), 0);
}

TEST(VornEmblemRenderer, PixelCountsCacheKeysAndPNG) {
    struct Case {
        double points, scale;
        int pixels;
    };
    // Points times scale is rounded, 16.25 * 2 = 32.5 to 33, and kept within 16 to 4096 pixels. A
    // scale of 5 counts as 3, and so does NaN: 20 points then give 60 pixels.
    for (const auto& c : {Case{4, 1, 16}, Case{16, 2, 32}, Case{16, 0.5, 16}, Case{16, 5, 48}, Case{16.25, 2, 33},
                          Case{NAN, 1, 16}, Case{20, NAN, 60}, Case{INFINITY, 1, 4096}})
        EXPECT_EQ(VornEmblemRenderer::pixelSizeFor(c.points, c.scale), c.pixels) << c.points << "x" << c.scale;
    EXPECT_EQ(VornEmblemRenderer::cacheKey(A::vornKavo, 16, false), "vornkavo_16_glass");
    EXPECT_EQ(VornEmblemRenderer::cacheKey(A::vornKavo, 32, true), "vornkavo_32_tpl");

    const auto first = VornEmblemRenderer::image(A::heppa, 16, 2, false);
    // 16.1 * 2 = 32.2 rounds to 32 pixels, the size already drawn.
    const auto second = VornEmblemRenderer::image(A::heppa, 16.1, 2, false);  // also 32 pixels
    // Comparing the pointers proves that the surface is shared, not merely drawn again alike. The
    // point size returned is 16, not the 16.1 asked for.
    EXPECT_EQ(second.bitmap, first.bitmap);
    EXPECT_EQ(second.pointSize, 16);
    const auto asTemplate = VornEmblemRenderer::image(A::heppa, 16, 2, true);
    // A template has its own surface with the same bytes: the flag tells the two apart, not the
    // drawing.
    EXPECT_NE(asTemplate.bitmap, first.bitmap);
    EXPECT_TRUE(asTemplate.isTemplate);
    EXPECT_TRUE(std::equal(first.bitmap->get_data(), first.bitmap->get_data() + first.bitmap->get_stride() * 32,
                           asTemplate.bitmap->get_data()));

    const auto png = VornEmblemRenderer::pngData(A::vornKavo, 64);
    // A PNG signature is 8 bytes long with "PNG" at bytes 1 to 3, so a longer result holds more
    // than the signature.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // Size 0 gives no data here, although the pixel size calculation above raises small sizes to
    // 16.
    EXPECT_TRUE(VornEmblemRenderer::pngData(A::vornKavo, 0).empty());
}

TEST(VornEmblemArtworkMedia, CubeFaceTonesFollowTheLuminanceOfThePrimaryColour) {
    // A white primary gets two fixed blues. A dark one is mixed with a light tint instead: the
    // first face's red is 0.6 * 0.17 + 0.4 * 238/255 = 0.475.
    const auto [light1, light2] = VornEmblemArtworkMedia::cubeFaceTones(VornColor::white(1));
    EXPECT_EQ(light1, VornColor::fromHex(0x5F86C2, 1));
    EXPECT_EQ(light2, VornColor::fromHex(0x426296, 1));
    const auto [dark1, dark2] = VornEmblemArtworkMedia::cubeFaceTones({0.17, 0.21, 0.54, 1});
    EXPECT_NEAR(dark1.red, 0.6 * 0.17 + 0.4 * 238 / 255.0, 1e-9);
    EXPECT_NEAR(dark2.blue, 0.42 * 0.54 + 0.58 * 247 / 255.0, 1e-9);
    EXPECT_EQ(dark2.opacity, 1);
}

// An emblem drawn alone on a transparent tile of `pixels`: in white glass as the renderer caches it,
// or in flat light as on paper.
Cairo::RefPtr<Cairo::ImageSurface> emblemTile(A app, int pixels, bool glass) {
    // At scale 1 points equal pixels, as long as `pixels` is from 16 to 4096. The bitmap may be
    // shared with the renderer's cache, so callers must only read it.
    if (glass) return VornEmblemRenderer::image(app, pixels, 1, false).bitmap;
    auto image = Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, pixels, pixels);
    auto cr = Cairo::Context::create(image);
    cr->push_group();
    cr->translate(pixels / 2.0, pixels / 2.0);
    cr->scale(pixels * 0.88 / 60, pixels * 0.88 / 60);
    cr->translate(-50, -50);
    const auto onPaper = VornEmblemTone::flatLight(VornColor::fromHex(0x1F4FB8, 1), VornColor::fromHex(0xF2994A, 1));
    EXPECT_TRUE(VornEmblemRenderer::drawFlatEmblem(app, cr, onPaper));
    cr->pop_group_to_source();
    cr->paint();
    image->flush();
    return image;
}

// The share of a tile's pixels that are mostly opaque.
double inkedShare(const Cairo::RefPtr<Cairo::ImageSurface>& image) {
    int inked = 0;
    for (int y = 0; y < image->get_height(); ++y)
        for (int x = 0; x < image->get_width(); ++x)
            inked += image->get_data()[y * image->get_stride() + x * 4 + 3] > 128;
    return static_cast<double>(inked) / (image->get_width() * image->get_height());
}

// The share of pixels where two tiles of one size differ by more than antialiasing does.
double differingShare(const Cairo::RefPtr<Cairo::ImageSurface>& a, const Cairo::RefPtr<Cairo::ImageSurface>& b) {
    // The loops follow the first tile's size, so the second must be at least as large. A pixel
    // counts once, however many of its four bytes differ by more than 64.
    int differing = 0;
    for (int y = 0; y < a->get_height(); ++y)
        for (int x = 0; x < a->get_width(); ++x) {
            const auto* p = a->get_data() + y * a->get_stride() + x * 4;
            const auto* q = b->get_data() + y * b->get_stride() + x * 4;
            differing += std::abs(p[0] - q[0]) > 64 || std::abs(p[1] - q[1]) > 64 || std::abs(p[2] - q[2]) > 64 ||
                         std::abs(p[3] - q[3]) > 64;
        }
    return static_cast<double>(differing) / (a->get_width() * a->get_height());
}

// Every emblem, in each scheme, draws a tile of its own: inked, and told apart from every other at a glance.
// The tiles are written as a contact sheet for a person to look at: glass on a coloured ground above,
// flat light on paper below.
TEST(VornEmblemRenderer, EveryEmblemDrawsATileOfItsOwnInBothSchemes) {
    constexpr int tile = 96, gap = 12, columns = 13;
    const auto all = allCases<A>();
    // Rounded up to whole rows: 78 emblems in 13 columns give (78 + 12) / 13 = 6 rows for each
    // scheme.
    const int rows = (static_cast<int>(all.size()) + columns - 1) / columns;
    auto sheet = Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, columns * (tile + gap) + gap,
                                             2 * rows * (tile + gap) + gap);
    auto cr = Cairo::Context::create(sheet);
    cr->set_source_rgb(0.93, 0.94, 0.96);
    cr->paint();
    for (const bool glass : {true, false}) {
        // The tiles of a scheme are all drawn before the checks, since each is compared with those
        // before it, which covers every pair once.
        std::vector<Cairo::RefPtr<Cairo::ImageSurface>> tiles;
        for (const auto app : all) tiles.push_back(emblemTile(app, tile, glass));
        for (std::size_t i = 0; i < all.size(); ++i) {
            const auto name = rawValue(all[i]);
            ASSERT_TRUE(tiles[i]) << name;
            ASSERT_EQ(tiles[i]->get_width(), tile) << name;
            // The lightest emblem (a few thin strokes) inks 6 % of its tile.
            EXPECT_GT(inkedShare(tiles[i]), 0.03) << name << (glass ? " in glass" : " in flat light");
            // The closest pair, two shields, differs in 3.5 % of its pixels.
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_GT(differingShare(tiles[i], tiles[j]), 0.02)
                    << name << " and " << rawValue(all[j]) << (glass ? " in glass" : " in flat light");
            // Index 27 falls in column 1, row 2, so its glass tile starts at (120, 228); the flat
            // one lies six rows lower, at y 876.
            const double x = gap + static_cast<double>(i % columns) * (tile + gap);
            const double y = gap + static_cast<double>((i / columns) + (glass ? 0 : rows)) * (tile + gap);
            // The ground is painted on the sheet only, so the tiles compared above stay
            // transparent around their emblems.
            cr->rectangle(x, y, tile, tile);
            if (glass)
                cr->set_source_rgb(0.10, 0.32, 0.45);
            else
                cr->set_source_rgb(1, 1, 1);
            cr->fill();
            cr->set_source(tiles[i], x, y);
            cr->paint();
        }
    }
    // Cairo does not create missing folders, so they are made first. A failed EXPECT above still
    // leaves a sheet to look at, while a failed ASSERT returns before it is written.
    const auto dir = test::binaryDirectory() / "tests" / "artefacts";
    std::filesystem::create_directories(dir);
    sheet->write_to_png((dir / "suite-emblems.png").string());
}

}  // namespace
