/*
 * Draws service logos into off-screen images and judges them by their pixels. `render` produces an
 * image, `sample` turns a stored pixel back into plain colour, and the helpers above the tests
 * reduce pixels to a match, an area or a share. The table from `logoCases` feeds both the probe
 * test and the tile test, so a new entry is checked for its colours and against the other logos.
 * The last test also writes a picture of all tiles.
 */
#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <vector>

#include "app/Views/KavoServiceArtwork.hpp"
#include "support/unit/TestPaths.hpp"

using namespace vorn;

namespace {

// Channels run from 0 to 255 but are kept as doubles, so mixed colours need no rounding.
struct Rgb {
    double r, g, b;
};

// Takes 0xRRGGBB: 0xFF4500 becomes 255, 69, 0.
constexpr Rgb rgb(std::uint32_t hex) {
    return {static_cast<double>((hex >> 16) & 0xFF), static_cast<double>((hex >> 8) & 0xFF),
            static_cast<double>(hex & 0xFF)};
}
constexpr Rgb white = rgb(0xFFFFFF);

// The colour a two-stop gradient shows at `t` of its way.
constexpr Rgb mix(std::uint32_t from, std::uint32_t to, double t) {
    // Each channel moves in a straight line: from 0x39E276 to 0x1EBE5B at 0.05, red goes from 57
    // towards 30 and gives 57 - 27 x 0.05 = 55.65.
    const Rgb a = rgb(from), b = rgb(to);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// `top` at `opacity` over an opaque `below`.
constexpr Rgb over(Rgb top, double opacity, Rgb below) {
    // White at 0.2 over 0x0B0C0E gives a red of 255 x 0.2 + 11 x 0.8 = 59.8.
    return {top.r * opacity + below.r * (1 - opacity), top.g * opacity + below.g * (1 - opacity),
            top.b * opacity + below.b * (1 - opacity)};
}

// Alpha also runs from 0 to 255, and the colour channels no longer have it multiplied in.
struct Pixel {
    double r, g, b, a;
};

// Un-premultiplied colour of one pixel of an ARGB32 image.
Pixel sample(const Cairo::RefPtr<Cairo::ImageSurface>& image, int x, int y) {
    // The stride counts bytes and may exceed four per pixel of width, so the row is found in bytes
    // before the cast to 32-bit pixels.
    const auto* row = image->get_data() + y * image->get_stride();
    const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
    const double a = (p >> 24) & 0xFF;
    // With alpha 128, a stored 64 becomes 64 x 255 / 128 = 127.5. A fully transparent pixel has no
    // colour to recover and yields 0, which also avoids dividing by zero.
    auto channel = [a](std::uint32_t premultiplied) { return a == 0 ? 0.0 : premultiplied * 255.0 / a; };
    return {channel((p >> 16) & 0xFF), channel((p >> 8) & 0xFF), channel(p & 0xFF), a};
}

// Alpha is ignored here, so a caller that needs an opaque pixel has to check that itself.
bool near(const Pixel& p, const Rgb& c, double tolerance) {
    return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance;
}

// Cairo starts a new ARGB32 surface fully transparent, which the test for unknown identifiers
// relies on when it looks for untouched bytes.
Cairo::RefPtr<Cairo::ImageSurface> blank(int size) {
    return Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, size, size);
}

// The flush completes pending drawing before callers read the memory directly. A refused
// identifier records a failure but still returns the blank image, so the calling test goes on.
Cairo::RefPtr<Cairo::ImageSurface> render(const std::string& templateID, int size) {
    auto image = blank(size);
    EXPECT_TRUE(KavoServiceArtwork::draw(templateID, Cairo::Context::create(image), size)) << templateID;
    image->flush();
    return image;
}

// A point in fractions of the logo and the colour expected there.
struct Probe {
    double x, y;
    Rgb colour;
    const char* what;
};

struct LogoCase {
    const char* templateID;
    std::vector<Probe> probes;
};

// Points away from edges, so antialiasing does not reach them; gradients are sampled near their ends.
const std::vector<LogoCase>& logoCases() {
    // Built on the first call and shared afterwards. Positions are fractions, but the thin borders
    // are aimed at the probe test's 64-pixel render: 0.005 x 64 = 0.32 falls in pixel row 0. The
    // entries for linkedin and notion cover just ground and border, since their letters have a
    // test of their own.
    static const std::vector<LogoCase> cases{
        {"whatsapp",
         {{0.05, 0.05, mix(0x39E276, 0x1EBE5B, 0.05), "gradient top"},
          {0.95, 0.95, mix(0x39E276, 0x1EBE5B, 0.95), "gradient bottom"},
          {0.30, 0.40, mix(0x39E276, 0x1EBE5B, 0.40), "between ring and handset"},
          {0.81, 0.49, white, "ring"},
          {0.47, 0.52, white, "handset"}}},
        {"telegram",
         {{0.05, 0.05, mix(0x37AEE2, 0x1E96C8, 0.05), "gradient top"},
          {0.95, 0.95, mix(0x37AEE2, 0x1E96C8, 0.95), "gradient bottom"},
          {0.30, 0.48, white, "plane"},
          {0.50, 0.52, rgb(0xC8DAEA), "fold"},
          {0.485, 0.66, rgb(0xA9C9DD), "shadow"}}},
        {"messenger",
         {{0.02, 0.98, rgb(0x00B2FF), "gradient bottom left"},
          {0.98, 0.02, rgb(0xFF5280), "gradient top right"},
          {0.30, 0.35, white, "bubble"},
          {0.50, 0.47, rgb(0xA033FF), "middle of the zigzag"}}},
        {"instagram",
         {{0.22, 0.94, rgb(0xFED373), "inside the start radius"},
          {0.98, 0.02, rgb(0x515ECF), "beyond the end radius"},
          {0.50, 0.50, {227, 61, 103}, "gradient through the lens"},
          {0.21, 0.50, white, "body outline"},
          {0.655, 0.345, white, "flash"}}},
        {"x-dm",
         {{0.50, 0.10, rgb(0x0B0C0E), "background"},
          {0.50, 0.005, over(white, 0.2, rgb(0x0B0C0E)), "border"},
          {0.305, 0.227, white, "outlined stroke"},
          {0.57, 0.60, rgb(0x0B0C0E), "cut-out"},
          {0.42, 0.60, white, "second stroke"}}},
        {"gmail",
         {{0.50, 0.20, white, "background above"},
          {0.50, 0.85, white, "background below"},
          {0.227, 0.60, rgb(0x4285F4), "left stroke"},
          {0.78, 0.65, rgb(0x34A853), "right stroke"},
          {0.773, 0.336, rgb(0xFBBC05), "right shoulder"},
          {0.508, 0.555, rgb(0xEA4335), "the M's valley"},
          {0.258, 0.367, rgb(0xC5221F), "left shoulder"}}},
        {"discord",
         {{0.05, 0.05, rgb(0x5865F2), "background"},
          {0.50, 0.80, rgb(0x5865F2), "below the chin"},
          {0.50, 0.35, white, "forehead"},
          {0.50, 0.60, white, "between the eyes"},
          {0.40, 0.51, rgb(0x5865F2), "eye"}}},
        {"slack",
         {{0.05, 0.05, white, "background"},
          {0.50, 0.50, white, "centre"},
          {0.3825, 0.30, rgb(0x36C5F0), "blue bar"},
          {0.206, 0.3825, rgb(0x36C5F0), "blue square"},
          {0.70, 0.3825, rgb(0x2EB67D), "green bar"},
          {0.6175, 0.70, rgb(0xECB22E), "yellow bar"},
          {0.794, 0.6175, rgb(0xECB22E), "yellow square"},
          {0.30, 0.6175, rgb(0xE01E5A), "red bar"}}},
        {"teams",
         {{0.02, 0.02, rgb(0x5B5FC7), "gradient top left"},
          {0.98, 0.98, rgb(0x464EB8), "gradient bottom right"},
          {0.66, 0.32, rgb(0xA6A9EE), "head"},
          {0.75, 0.65, rgb(0x7B83EB), "body"},
          {0.22, 0.70, rgb(0x3A3F9E), "tile"},
          {0.39, 0.60, white, "letter T"}}},
        {"google-messages",
         {{0.05, 0.05, rgb(0x1A73E8), "background"},
          {0.50, 0.30, white, "bubble"},
          {0.50, 0.383, rgb(0x1A73E8), "first line"},
          {0.50, 0.445, white, "between the lines"},
          {0.45, 0.60, rgb(0x1A73E8), "short last line"},
          {0.62, 0.60, white, "after the short line"}}},
        {"google-chat",
         {{0.05, 0.05, white, "background"},
          {0.90, 0.10, white, "background right"},
          {0.22, 0.40, rgb(0x00AC47), "back card"},
          {0.76, 0.70, rgb(0x00832D), "front card"},
          {0.52, 0.51, rgb(0x00AC47), "inner card"}}},
        {"element",
         {{0.05, 0.05, rgb(0x0DBD8B), "background"},
          {0.50, 0.50, rgb(0x0DBD8B), "centre"},
          {0.46, 0.24, white, "upper arc"},
          {0.54, 0.76, white, "lower arc"},
          {0.667, 0.535, rgb(0x0DBD8B), "the upper arc runs clockwise and stops at 350 degrees"}}},
        {"line",
         {{0.05, 0.05, rgb(0x07C160), "background"},
          {0.25, 0.42, white, "large bubble"},
          {0.336, 0.383, rgb(0x07C160), "eye"},
          {0.70, 0.70, over(white, 0.92, rgb(0x07C160)), "small bubble"}}},
        {"linkedin", {{0.05, 0.05, rgb(0x0A66C2), "background"}, {0.95, 0.95, rgb(0x0A66C2), "background"}}},
        {"reddit-chat",
         {{0.05, 0.95, rgb(0xFF4500), "background"},
          {0.50, 0.45, white, "head"},
          {0.398, 0.555, rgb(0xFF4500), "eye"},
          {0.508, 0.70, rgb(0xFF4500), "smile"},
          {0.715, 0.245, white, "antenna ball"}}},
        {"twitch",
         {{0.05, 0.05, rgb(0x9146FF), "background"},
          {0.60, 0.80, rgb(0x9146FF), "beside the tail"},
          {0.30, 0.40, white, "speech box"},
          {0.477, 0.445, rgb(0x9146FF), "bar"},
          {0.398, 0.758, white, "tail"}}},
        {"outlook",
         {{0.05, 0.05, mix(0x28A8EA, 0x0078D4, 0.05), "gradient top"},
          {0.95, 0.95, mix(0x28A8EA, 0x0078D4, 0.95), "gradient bottom"},
          {0.50, 0.40, rgb(0x0364B8), "tile"},
          {0.258, 0.523, white, "ring"},
          {0.36, 0.53, rgb(0x0364B8), "inside the ring"},
          {0.75, 0.60, over(white, 0.92, mix(0x28A8EA, 0x0078D4, 0.6)), "sheet"},
          {0.711, 0.398, rgb(0x0078D4), "flap"}}},
        {"notion",
         {{0.50, 0.005, over(rgb(0x1F2937), 0.35, white), "border"}, {0.50, 0.10, white, "inside the border"}}},
        {"mattermost",
         {{0.05, 0.05, rgb(0x0058CC), "background"},
          {0.50, 0.52, rgb(0x0058CC), "inside the ring"},
          {0.50, 0.78, white, "ring bottom"},
          {0.24, 0.52, white, "ring left"},
          {0.461, 0.258, rgb(0x0058CC), "opening at the top"},
          {0.64, 0.30, white, "dot"}}},
        {"rocketchat",
         {{0.05, 0.05, rgb(0xF5455C), "background"},
          {0.50, 0.35, white, "bubble"},
          {0.33, 0.49, rgb(0xF5455C), "dot"},
          {0.415, 0.49, white, "between the dots"}}},
    };
    return cases;
}

// Area covered by `colour` over a white ground inside a box, in square pixels; partly covered
// pixels count by how much of the colour they show.
double inkArea(const Cairo::RefPtr<Cairo::ImageSurface>& image, std::uint32_t colour, int x0, int y0, int x1, int y1) {
    // Green alone measures the coverage, so `colour` must have a green below 255. For 0xF5455C it
    // is 69: a pixel with green 162 counts as (255 - 162) / (255 - 69) = 0.5. The box excludes
    // `x1` and `y1`.
    const double ink = rgb(colour).g;
    double area = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) area += (255 - sample(image, x, y).g) / (255 - ink);
    return area;
}

// The share of the square from `from` to `to` (on both axes) that is drawn fully opaque.
double opaqueShare(const Cairo::RefPtr<Cairo::ImageSurface>& image, int from, int to) {
    // Alpha must be exactly 255, so a single translucent pixel brings the share below 1.
    int opaque = 0;
    for (int y = from; y < to; ++y)
        for (int x = from; x < to; ++x) opaque += sample(image, x, y).a == 255;
    return static_cast<double>(opaque) / ((to - from) * (to - from));
}

// More than antialiasing tells two colours apart.
bool differs(const Pixel& p, const Pixel& q) {
    // One channel is enough. Alpha counts too, so a transparent pixel differs from opaque black
    // although both sample as 0, 0, 0.
    return std::abs(p.r - q.r) > 48 || std::abs(p.g - q.g) > 48 || std::abs(p.b - q.b) > 48 || std::abs(p.a - q.a) > 48;
}

// The share of an image's pixels that differ from `colour`.
double differingShare(const Cairo::RefPtr<Cairo::ImageSurface>& image, const Pixel& colour) {
    int differing = 0;
    for (int y = 0; y < image->get_height(); ++y)
        for (int x = 0; x < image->get_width(); ++x) differing += differs(sample(image, x, y), colour);
    return static_cast<double>(differing) / (image->get_width() * image->get_height());
}

// The share of pixels where two images of one size differ.
double differingShare(const Cairo::RefPtr<Cairo::ImageSurface>& a, const Cairo::RefPtr<Cairo::ImageSurface>& b) {
    // The bounds come from `a` alone, which is why both images must have the same size.
    int differing = 0;
    for (int y = 0; y < a->get_height(); ++y)
        for (int x = 0; x < a->get_width(); ++x) differing += differs(sample(a, x, y), sample(b, x, y));
    return static_cast<double>(differing) / (a->get_width() * a->get_height());
}

}  // namespace

TEST(KavoServiceArtwork, EveryLogoShowsItsColoursWhereItsShapesAre) {
    constexpr int size = 64;
    // Pins the table's length, so a logo dropped by accident is noticed; change the number when
    // adding one.
    ASSERT_EQ(logoCases().size(), 20u);
    for (const auto& logo : logoCases()) {
        const auto image = render(logo.templateID, size);
        for (const auto& probe : logo.probes) {
            // The cast rounds down to the pixel holding the point: 0.81 x 64 = 51.84 gives column
            // 51.
            const int x = static_cast<int>(probe.x * size), y = static_cast<int>(probe.y * size);
            const auto p = sample(image, x, y);
            // Checked apart from the colour because `near` does not look at alpha.
            EXPECT_EQ(p.a, 255) << logo.templateID << ": " << probe.what;
            EXPECT_TRUE(near(p, probe.colour, 14))
                << logo.templateID << ": " << probe.what << " at (" << x << ", " << y << ") is " << p.r << "," << p.g
                << "," << p.b << ", expected " << probe.colour.r << "," << probe.colour.g << "," << probe.colour.b;
        }
    }
}

// Letters are not probed at fixed points. The test counts pixels in the letter colour and checks
// that their bounding box is centred.
TEST(KavoServiceArtwork, TextLogosShowTheirLettersNearTheMiddle) {
    constexpr int size = 64;
    const struct {
        const char* templateID;
        Rgb letter;
    } cases[] = {{"linkedin", white}, {"notion", rgb(0x111827)}};
    for (const auto& c : cases) {
        const auto image = render(c.templateID, size);
        // The box starts inside out, so the first matching pixel sets all four sides.
        int count = 0, left = size, right = 0, top = size, bottom = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                if (!near(sample(image, x, y), c.letter, 24)) continue;
                ++count;
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                bottom = std::max(bottom, y);
            }
        }
        // This check is what catches missing letters: with no match the box stays at 64 and 0,
        // whose middle is 32, and both centring checks would pass.
        EXPECT_GT(count, 60) << c.templateID;
        // The middle of the box may be off by 0.12 x 64 = 7.68 pixels.
        EXPECT_NEAR((left + right) / 2.0, size / 2.0, 0.12 * size) << c.templateID;
        EXPECT_NEAR((top + bottom) / 2.0, size / 2.0, 0.12 * size) << c.templateID;
    }
}

TEST(KavoServiceArtwork, SmallLogosKeepTheMinimumDotSizeAndLargeOnesScale) {
    // Rocket.Chat's three dots are max(0.09 of the edge, 1.8 points) across: at 16 points the
    // floor holds (0.09 x 16 = 1.44), at 64 points the proportional size.
    const struct {
        int size;
        double diameter;
    } cases[] = {{16, 1.8}, {64, 0.09 * 64}};
    for (const auto& c : cases) {
        const auto image = render("rocketchat", c.size);
        // A box inside the white bubble that holds the three dots whole.
        const double area = inkArea(image, 0xF5455C, c.size / 4, c.size * 3 / 8, c.size * 3 / 4, c.size * 5 / 8);
        // Three circles of diameter d cover 3πd²/4: about 7.63 square pixels at 16 points and 78.2
        // at 64. Without the floor, the small logo's dots would cover about 4.89, well outside the
        // 8 % allowed.
        const double expected = 3 * std::numbers::pi * c.diameter * c.diameter / 4;
        EXPECT_NEAR(area, expected, 0.08 * expected) << "at " << c.size << " points";
    }
}

TEST(KavoServiceArtwork, IdentifiersMatchInAnyCaseAndOthersDrawNothing) {
    for (const auto& [lower, mixed] : {std::pair{"whatsapp", "WhatsApp"}, {"line", "LINE"}, {"x-dm", "X-DM"}}) {
        const auto a = render(lower, 32), b = render(mixed, 32);
        // Stride times height takes in the whole buffer, so the two images must agree byte for
        // byte.
        EXPECT_EQ(std::memcmp(a->get_data(), b->get_data(), static_cast<std::size_t>(a->get_stride()) * 32), 0)
            << mixed;
    }
    // The trailing space in one of these shows that identifiers are not trimmed before matching.
    for (const char* id : {"custom", "", "whatsapp ", "wechat"}) {
        EXPECT_FALSE(KavoServiceArtwork::hasArtwork(id)) << id;
        // These draw into a blank image directly, because `render` treats a refusal as a failure.
        auto image = blank(32);
        EXPECT_FALSE(KavoServiceArtwork::draw(id, Cairo::Context::create(image), 32)) << id;
        image->flush();
        const auto* data = image->get_data();
        // Zero in all bytes means transparent everywhere, so a refused call must leave no partial
        // drawing behind.
        EXPECT_TRUE(std::all_of(data, data + image->get_stride() * 32, [](unsigned char v) { return v == 0; })) << id;
    }
}

// Every logo draws a tile of its own: the view's rounded square filled whole, in more than one
// colour, and told apart from every other at a glance. The tiles are written as a contact sheet for a
// person to look at.
TEST(KavoServiceArtwork, EveryLogoDrawsATileOfItsOwn) {
    constexpr int tile = 128, gap = 16, columns = 5;
    const auto& logos = logoCases();
    // Rounds up, so a part-filled last row still gets its space: 20 logos give (20 + 4) / 5 = 4
    // rows, and a sheet of 736 by 592 pixels.
    const int rows = (static_cast<int>(logos.size()) + columns - 1) / columns;
    auto sheet = Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, columns * (tile + gap) + gap,
                                             rows * (tile + gap) + gap);
    auto cr = Cairo::Context::create(sheet);
    // White tiles would have no visible edge on a white sheet.
    cr->set_source_rgb(0.85, 0.85, 0.85);
    cr->paint();
    std::vector<Cairo::RefPtr<Cairo::ImageSurface>> tiles;
    for (std::size_t i = 0; i < logos.size(); ++i) {
        const char* id = logos[i].templateID;
        // Tiles are kept for the whole loop, as each new one is compared with those before it.
        // That covers every pair once.
        tiles.push_back(render(id, tile));
        // Inside the rounded corners every pixel is drawn, and not all in one colour (Teams, in its two
        // purples, has 7 % of its pixels off its ground).
        EXPECT_EQ(opaqueShare(tiles[i], tile / 4, tile * 3 / 4), 1.0) << id;
        // The sampled point, at the horizontal middle an eighth of the way down, stands for the
        // ground colour; more than 3 % of the tile has to differ from it.
        EXPECT_GT(differingShare(tiles[i], sample(tiles[i], tile / 2, tile / 8)), 0.03) << id;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_GT(differingShare(tiles[i], tiles[j]), 0.1) << id << " and " << logos[j].templateID;
        // A clip can only shrink and translations add up, so without the save and restore the next
        // tile would land in the wrong place and be cut away.
        cr->save();
        // The row relies on integer division before the cast: logo 7 has column 2 and row 1, so
        // its corner is at 16 + 2 x 144 = 304 and 16 + 144 = 160.
        cr->translate(gap + static_cast<double>(i % columns) * (tile + gap),
                      gap + static_cast<double>(i / columns) * (tile + gap));
        // The rounded square the logo view clips to.
        const double r = 0.24 * tile;
        // Cairo's y axis points down, so growing angles run clockwise, starting from the top right
        // corner. It joins successive arcs with straight lines, which become the sides.
        cr->arc(tile - r, r, r, -std::numbers::pi / 2, 0);
        cr->arc(tile - r, tile - r, r, 0, std::numbers::pi / 2);
        cr->arc(r, tile - r, r, std::numbers::pi / 2, std::numbers::pi);
        cr->arc(r, r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
        cr->clip();
        // The offset 0, 0 is in the translated coordinates, so the image lands on its own cell.
        cr->set_source(tiles[i], 0, 0);
        cr->paint();
        cr->restore();
    }
    const auto dir = test::binaryDirectory() / "tests" / "artefacts";
    // The PNG writer does not create folders, so this must come first; an existing folder is no
    // error.
    std::filesystem::create_directories(dir);
    sheet->write_to_png((dir / "service-artwork.png").string());
}
