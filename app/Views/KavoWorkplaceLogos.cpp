/*
 * Draws each logo foreground as a few filled or stroked shapes, or as a single piece of text, on
 * the canvas it is given. Positions are fractions of the drawing area with y growing downwards,
 * and lengths go mostly through the canvas so that they scale with it. Later shapes cover earlier
 * ones, so the order of the calls is part of each picture.
 */
#include "app/Views/KavoWorkplaceLogos.hpp"

#include "app/Views/KavoArtworkCanvas.hpp"

namespace vorn {
void KavoWorkplaceLogos::gmailLogo(KavoArtworkCanvas& c) {
    const double width = c.length(0.145, 1.6);
    const auto style = KavoArtworkStroke::roundCaps(width);
    const auto line = [&](KavoUnitPoint from, KavoUnitPoint to, std::uint32_t colour) {
        c.moveTo(from);
        c.lineTo(to);
        c.stroke(kavoArtworkColour(colour), style);
    };
    line({0.22, 0.75}, {0.22, 0.33}, 0x4285F4);
    line({0.78, 0.75}, {0.78, 0.33}, 0x34A853);
    line({0.78, 0.33}, {0.65, 0.435}, 0xFBBC05);
    // The two red strokes form one path so that their meeting point at the bottom gets a round
    // join. Drawn after the yellow stroke, red covers the overlap between x 0.65 and 0.68.
    c.moveTo({0.22, 0.33});
    c.lineTo({0.50, 0.555});
    c.lineTo({0.68, 0.41});
    c.stroke(kavoArtworkColour(0xEA4335), KavoArtworkStroke::roundCapsAndJoins(width));
    // Lies along the start of the red diagonal, which is at y 0.386 when x is 0.29, and so darkens
    // just that end.
    line({0.22, 0.33}, {0.29, 0.388}, 0xC5221F);
}

void KavoWorkplaceLogos::slackLogo(KavoArtworkCanvas& c) {
    struct Arm {
        std::uint32_t colour;
        KavoUnitRect bar;
        KavoUnitRect square;
    };
    static constexpr Arm arms[] = {
        {0x36C5F0, {0.31, 0.17, 0.145, 0.30}, {0.1335, 0.31, 0.145, 0.145}},
        {0x2EB67D, {0.545, 0.31, 0.30, 0.145}, {0.545, 0.17, 0.145, 0.145}},
        {0xECB22E, {0.545, 0.545, 0.145, 0.30}, {0.7215, 0.545, 0.145, 0.145}},
        {0xE01E5A, {0.17, 0.545, 0.30, 0.145}, {0.31, 0.7215, 0.145, 0.145}},
    };
    // Half of the 0.145 thickness, so the ends of the bars are fully rounded.
    const double radius = c.length(0.0725);
    for (const auto& arm : arms) {
        for (const auto& rect : {arm.bar, arm.square}) {
            c.addRoundedRect(rect, radius, KavoCornerStyle::continuous);
            c.fill(kavoArtworkColour(arm.colour));
        }
    }
}

void KavoWorkplaceLogos::teamsLogo(KavoArtworkCanvas& c) {
    c.addEllipse({0.56, 0.22, 0.20, 0.20});
    c.fill(kavoArtworkColour(0xA6A9EE));
    c.addRoundedRect({0.50, 0.45, 0.34, 0.33}, c.length(0.10), KavoCornerStyle::continuous);
    c.fill(kavoArtworkColour(0x7B83EB));
    // Covers the body's left part, from x 0.50 to 0.62, so it has to follow it.
    c.addRoundedRect({0.16, 0.31, 0.46, 0.46}, c.length(0.09), KavoCornerStyle::continuous);
    c.fill(kavoArtworkColour(0x3A3F9E));
    // Crossbar and stem share the tile's centre line at x 0.39 and are filled together as one
    // letter.
    c.addRoundedRect({0.25, 0.41, 0.28, 0.08}, 1.5, KavoCornerStyle::continuous);
    c.addRoundedRect({0.35, 0.41, 0.08, 0.27}, 1.5, KavoCornerStyle::continuous);
    c.fill(kavoArtworkWhite);
}

void KavoWorkplaceLogos::outlookLogo(KavoArtworkCanvas& c) {
    c.addRoundedRect({0.36, 0.26, 0.48, 0.48}, c.length(0.07), KavoCornerStyle::continuous);
    c.fill(VornColor::white(0.92));
    c.moveTo({0.38, 0.30});
    c.lineTo({0.60, 0.50});
    c.lineTo({0.82, 0.30});
    c.stroke(kavoArtworkColour(0x0078D4), {c.length(0.055, 1.4)});
    // Hides the envelope's left part up to x 0.58, including most of the flap's left half.
    c.addRoundedRect({0.14, 0.31, 0.44, 0.44}, c.length(0.08), KavoCornerStyle::continuous);
    c.fill(kavoArtworkColour(0x0364B8));
    // The ring has the panel's centre, (0.36, 0.53).
    c.addEllipse({0.25, 0.42, 0.22, 0.22});
    c.stroke(kavoArtworkWhite, {c.length(0.075, 1.6)});
}

void KavoWorkplaceLogos::linkedInLogo(KavoArtworkCanvas& c) {
    // Shown as written in every interface language.
    c.showCentredText("in", {"sans-serif", Pango::Weight::HEAVY, 0.58}, kavoArtworkWhite, 0.02);
}

// The letter's exact shape depends on the font that the system supplies for "serif".
void KavoWorkplaceLogos::notionLogo(KavoArtworkCanvas& c) {
    c.showCentredText("N", {"serif", Pango::Weight::BOLD, 0.6}, kavoArtworkColour(0x111827));
}

}  // namespace vorn
