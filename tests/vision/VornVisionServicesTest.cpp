/*
 * Checks text recognition, language code mapping, feature prints and image offsets on pictures
 * drawn in memory with Cairo and Pango, so no image files are needed. textImage supplies pages to
 * read and shapes supplies a scene that can be moved by a known amount. The tests hand these
 * surfaces to the static functions of VornVisionServices and look at the value or the error that
 * comes back. The retry rule is tested apart from real recognition, with lambdas that take the
 * place of a pass.
 */
#include "kit/Vision/VornVisionServices.hpp"

#include <gtest/gtest.h>

#include <cairomm/context.h>
#include <pango/pangocairo.h>

#include <cmath>

using namespace vorn;

namespace {

// Black text on white, one line per entry, large enough to read comfortably.
Cairo::RefPtr<Cairo::ImageSurface> textImage(const std::vector<std::string>& lines) {
    // Two entries give a height of 120 + 180 = 300, with layouts starting at y = 60 and y = 150,
    // so white margin remains around the text.
    auto image =
        Cairo::ImageSurface::create(Cairo::Surface::Format::RGB24, 900, 120 + 90 * static_cast<int>(lines.size()));
    auto cr = Cairo::Context::create(image);
    cr->set_source_rgb(1, 1, 1);
    cr->paint();
    cr->set_source_rgb(0, 0, 0);
    double y = 60;
    for (const auto& text : lines) {
        PangoLayout* layout = pango_cairo_create_layout(cr->cobj());
        PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans");
        // The absolute size is given in Pango units, so this is 44 pixels whatever font resolution
        // is set on the machine.
        pango_font_description_set_absolute_size(font, 44 * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        pango_layout_set_text(layout, text.c_str(), -1);
        cr->move_to(60, y);
        pango_cairo_show_layout(cr->cobj(), layout);
        // The layout keeps its own copy of the description, so this one can be freed here.
        pango_font_description_free(font);
        g_object_unref(layout);
        y += 90;
    }
    image->flush();
    return image;
}

// A few shapes at fixed places, moved by (dx, dy).
Cairo::RefPtr<Cairo::ImageSurface> shapes(double dx, double dy) {
    auto image = Cairo::ImageSurface::create(Cairo::Surface::Format::RGB24, 256, 256);
    auto cr = Cairo::Context::create(image);
    cr->set_source_rgb(0.1, 0.1, 0.1);
    cr->paint();
    // Moved only after the background is painted, so the dark ground still covers the whole image.
    // Cairo's y axis points down, so a positive dy lowers the shapes.
    cr->translate(dx, dy);
    cr->set_source_rgb(0.9, 0.8, 0.2);
    cr->rectangle(70, 60, 50, 30);
    cr->fill();
    cr->set_source_rgb(0.3, 0.7, 0.9);
    cr->arc(150, 150, 28, 0, 2 * M_PI);
    cr->fill();
    cr->set_source_rgb(1, 1, 1);
    cr->rectangle(90, 160, 12, 40);
    cr->fill();
    image->flush();
    return image;
}

TEST(VornVisionServices, RecognisesTheLinesOfARenderedText) {
    const auto image = textImage({"Quick brown fox", "jumps over 42 lazy dogs"});
    // Both modes must read the same text. The code "xx" has no Tesseract name, so this also checks
    // that an unknown language beside a known one does not spoil the recognition.
    for (const bool accurate : {true, false}) {
        auto result = VornVisionServices::recognizeText(image, {"en-US", "xx"}, accurate);
        ASSERT_TRUE(result) << result.error().message;
        ASSERT_EQ(result->lines.size(), 2u) << result->fullText();
        EXPECT_EQ(result->fullText(), "Quick brown fox\njumps over 42 lazy dogs");
        // Bottom-left origin: the first line lies higher, so further from the bottom.
        EXPECT_GT(result->lines[0].boundingBox.y, result->lines[1].boundingBox.y);
        for (const auto& line : result->lines) {
            EXPECT_GT(line.confidence, 0.5f);
            // Boxes are fractions of the image size: 0.2 of the 900 pixel width is 180 pixels, and
            // a right edge above 1.0 would lie outside the image.
            EXPECT_GT(line.boundingBox.width, 0.2);
            EXPECT_LE(line.boundingBox.x + line.boundingBox.width, 1.0);
        }
    }
}

TEST(VornVisionServices, AnImageWithoutTextHasNoLines) {
    auto blank = Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, 200, 100);  // transparent: white paper
    auto result = VornVisionServices::recognizeText(blank, {}, true);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->lines.empty());
    EXPECT_EQ(result->fullText(), "");
}

TEST(VornVisionServices, AFailedPassIsRetriedAndOnlyTheLastFailureIsReported) {
    const std::vector<VornOCRLine> found{{"one", {}, 0.9f}, {"two", {}, 0.8f}};
    std::vector<bool> tried;
    auto failsWhenAccurate = [&](bool accurate) -> tl::expected<std::vector<VornOCRLine>, VornVisionError> {
        tried.push_back(accurate);
        if (accurate) return tl::unexpected(VornVisionError{"VornVisionServices", 4, "accurate"});
        return found;
    };
    // The accurate pass fails, so a second call with false follows and its lines become the
    // result.
    auto result = VornVisionServices::runPasses(true, failsWhenAccurate);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->fullText(), "one\ntwo");
    EXPECT_EQ(tried, (std::vector<bool>{true, false}));

    auto alwaysFails = [&](bool accurate) -> tl::expected<std::vector<VornOCRLine>, VornVisionError> {
        return tl::unexpected(VornVisionError{"VornVisionServices", accurate ? 3 : 4, accurate ? "accurate" : "fast"});
    };
    EXPECT_EQ(VornVisionServices::runPasses(true, alwaysFails).error().message, "fast");
    tried.clear();
    // Starting with the fast pass leaves nothing to fall back to, so exactly one call is expected.
    EXPECT_FALSE(VornVisionServices::runPasses(false, [&](bool a) {
        tried.push_back(a);
        return alwaysFails(a);
    }));
    EXPECT_EQ(tried, std::vector<bool>{false});
}

TEST(VornVisionServices, LanguageCodesBecomeTesseractsNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"en", "eng"},    {"en-US", "eng"}, {"tr_TR", "tur"}, {"zh-Hans", "chi_sim"},
        {"pt-BR", "por"}, {"deu", "deu"},   {"xx", ""},       {"", ""}};
    for (const auto& [code, name] : cases) EXPECT_EQ(VornVisionServices::tesseractLanguage(code), name) << code;
}

TEST(VornVisionServices, FeaturePrintsTellSimilarImagesFromDifferentOnes) {
    // A fatal assertion cannot be used in a lambda that returns a value, so a failure is recorded
    // and an empty print is returned instead.
    const auto print = [](const Cairo::RefPtr<Cairo::ImageSurface>& image) {
        auto p = VornVisionServices::featurePrint(image);
        EXPECT_TRUE(p);
        return p ? *p : VornFeaturePrint{};
    };
    const auto original = print(shapes(0, 0));
    EXPECT_EQ(original.values.size(), 256u);
    EXPECT_EQ(original.distance(print(shapes(0, 0))), 0);
    // A shift of a few pixels must stay below 0.4 and an unrelated picture must exceed 0.8, which
    // leaves a clear gap between alike and different.
    EXPECT_LT(original.distance(print(shapes(2, 1))), 0.4f);
    EXPECT_GT(original.distance(print(textImage({"something else"}))), 0.8f);

    auto empty = VornVisionServices::featurePrint(Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, 0, 0));
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error(), (VornVisionError{"VornVisionServices", 1, "Could not compute image feature print."}));
}

TEST(VornVisionServices, TheOffsetIsWhereTheSecondImagesContentLies) {
    const std::pair<double, double> moves[] = {{12, -7}, {-20, 15}, {0, 0}};
    for (const auto& [dx, dy] : moves) {
        auto offset = VornVisionServices::translationalOffset(shapes(0, 0), shapes(dx, dy));
        ASSERT_TRUE(offset);
        // The move {12, -7} means the second image's content lies 12 pixels to the right and 7
        // higher. The result may be off by a little over half a pixel.
        EXPECT_NEAR(offset->first, dx, 0.6) << dx << "," << dy;
        EXPECT_NEAR(offset->second, dy, 0.6) << dx << "," << dy;
    }
    auto empty = Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, 0, 0);
    EXPECT_EQ(VornVisionServices::translationalOffset(shapes(0, 0), empty).error().code, 2);
}

}  // namespace
