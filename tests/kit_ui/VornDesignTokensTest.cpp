/*
 * Checks that palette names survive text and JSON unchanged, and that colours reached by different
 * routes agree. The enum, its raw names, the rounded stops and the glass tokens each hold palette
 * data in their own form, so the tests compare one form with another.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kit/Design/VornGlassTokens.hpp"
#include "kit/Design/VornProductPalette.hpp"

using namespace vorn;

TEST(VornProductPalette, RawValuesMatchExactlyAndNothingElse) {
    EXPECT_EQ(productPaletteFromRawValue("deepCyan"), VornProductPalette::deepCyan);
    for (const char* wrong : {"DeepCyan", "deepcyan", "deep-Cyan", ""})
        EXPECT_FALSE(productPaletteFromRawValue(wrong).has_value()) << wrong;
    for (auto palette : allProductPalettes()) EXPECT_EQ(productPaletteFromRawValue(rawValue(palette)), palette);
    // The list's two ends are pinned, so reordering the palettes fails here.
    EXPECT_EQ(allProductPalettes().front(), VornProductPalette::deepViolet);
    EXPECT_EQ(allProductPalettes().back(), VornProductPalette::deepCyan);
}

TEST(VornProductPalette, EncodesAsItsNameAndRejectsUnknownNames) {
    nlohmann::json json = VornProductPalette::deepAbyss;
    EXPECT_EQ(json, "deepAbyss");
    EXPECT_EQ(json.get<VornProductPalette>(), VornProductPalette::deepAbyss);
    // An unknown name and a value of the wrong type both throw from nlohmann's base exception, so
    // one catch covers both.
    EXPECT_THROW(nlohmann::json("deepSea").get<VornProductPalette>(), nlohmann::json::exception);
    EXPECT_THROW(nlohmann::json(3).get<VornProductPalette>(), nlohmann::json::exception);
}

TEST(VornProductPalette, RoundedStopsStayWithinHalfAThousandthOfTheColours) {
    for (auto palette : allProductPalettes()) {
        const auto stops = groundStops(palette);
        const auto rgb = rgbStops(palette);
        const VornColor colours[] = {stops.topLeft, stops.middle, stops.bottomRight};
        for (int i = 0; i < 3; ++i) {
            // Rounding to three decimals moves a value by at most half a thousandth: 70/255 is
            // 0.27451 and becomes 0.275, off by 0.00049.
            EXPECT_LT(std::abs(rgb[i][0] - colours[i].red), 0.0005) << rawValue(palette);
            EXPECT_LT(std::abs(rgb[i][1] - colours[i].green), 0.0005) << rawValue(palette);
            EXPECT_LT(std::abs(rgb[i][2] - colours[i].blue), 0.0005) << rawValue(palette);
        }
    }
}

TEST(VornColor, HexIgnoresTheTopByteAndKeepsOpacity) {
    EXPECT_EQ(VornColor::fromHex(0x38E8FF, 1), accentColor(VornProductPalette::deepCyan));
    EXPECT_EQ(VornColor::fromHex(0xAB38E8FF, 1), VornColor::fromHex(0x38E8FF, 1));
    // The outer parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(VornColor::fromHex(0x000000, 0.5), (VornColor{0, 0, 0, 0.5}));
    EXPECT_DOUBLE_EQ(VornColor::fromHex(0x462A7D, 1).red, 70.0 / 255.0);
    EXPECT_EQ(VornColor::fromHex(0x38E8FF, 0.5).css(), "rgba(56,232,255,0.500)");
}

TEST(VornGlassTokens, AccentTokensEqualTheirPalettes) {
    EXPECT_EQ(VornGlassTokens::accentViolet, accentColor(VornProductPalette::deepViolet));
    EXPECT_EQ(VornGlassTokens::accentCyan, accentColor(VornProductPalette::deepCyan));
    EXPECT_EQ(VornGlassTokens::warning, (VornColor{1, 184.0 / 255.0, 77.0 / 255.0, 1}));
    EXPECT_LT(VornGlassTokens::surface2.opacity, VornGlassTokens::borderSubtle.opacity);
    EXPECT_LT(VornGlassTokens::borderSubtle.opacity, VornGlassTokens::surface3.opacity);
}
