/*
 * Paints logo foregrounds from shapes whose places are fractions of the canvas, so the same
 * numbers serve any icon size. Shapes are added to the canvas first and then filled or stroked
 * together in one colour or gradient. Later paints cover earlier ones, so the order of the steps
 * is the stacking order.
 */
#include "app/Views/KavoMessagingLogos.hpp"

#include "app/Views/KavoArtworkCanvas.hpp"

namespace vorn {
void KavoMessagingLogos::whatsAppLogo(KavoArtworkCanvas& c) {
    // The bubble ring leaves a gap at the lower left for its tail.
    c.arc({0.505, 0.49}, 0.305, 148, 115);
    // The arc leaves out the 33 degrees between 115 and 148. This line runs from its end to the
    // tail's tip, and closing the path returns to its start, so ring and tail are one outline.
    c.lineTo({0.21, 0.79});
    c.closePath();
    c.stroke(kavoArtworkWhite, KavoArtworkStroke::roundCapsAndJoins(c.length(0.088, 1.5)));

    // The handset: earpiece at the upper left, mouthpiece at the lower right, its back towards the tail.
    c.moveTo({0.385, 0.365});
    c.quadTo({0.435, 0.375}, {0.43, 0.43});
    c.quadTo({0.48, 0.505}, {0.56, 0.545});
    c.quadTo({0.61, 0.545}, {0.635, 0.585});
    c.quadTo({0.635, 0.635}, {0.585, 0.64});
    c.quadTo({0.44, 0.57}, {0.36, 0.425});
    c.quadTo({0.35, 0.385}, {0.385, 0.365});
    c.closePath();
    c.fill(kavoArtworkWhite);
}

void KavoMessagingLogos::telegramLogo(KavoArtworkCanvas& c) {
    // The whole plane in white; the two shaded folds painted over it share the edge from (0.485,
    // 0.595) to (0.435, 0.75).
    c.addPolygon({{0.77, 0.25}, {0.19, 0.48}, {0.38, 0.555}, {0.435, 0.75}, {0.535, 0.635}, {0.685, 0.755}});
    c.fill(kavoArtworkWhite);
    c.addPolygon({{0.71, 0.31}, {0.38, 0.555}, {0.435, 0.75}, {0.485, 0.595}});
    c.fill(kavoArtworkColour(0xC8DAEA));
    c.addPolygon({{0.485, 0.595}, {0.435, 0.75}, {0.535, 0.635}});
    c.fill(kavoArtworkColour(0xA9C9DD));
}

void KavoMessagingLogos::messengerLogo(KavoArtworkCanvas& c) {
    c.addEllipse({0.17, 0.17, 0.66, 0.61});
    // The tail's two upper corners lie inside the ellipse, so one fill joins both without a gap.
    c.addPolygon({{0.30, 0.68}, {0.29, 0.84}, {0.44, 0.75}});
    c.fill(kavoArtworkWhite);
    c.addPolygon({{0.30, 0.565}, {0.46, 0.375}, {0.545, 0.465}, {0.70, 0.38}, {0.54, 0.57}, {0.455, 0.48}});
    c.fill(c.linearGradient({0.30, 0.57}, {0.70, 0.37}, {0x0084FF, 0xA033FF, 0xFF5280}));
}

void KavoMessagingLogos::googleMessagesLogo(KavoArtworkCanvas& c) {
    c.addRoundedRect({0.20, 0.24, 0.60, 0.45}, c.length(0.14), KavoCornerStyle::continuous);
    c.addPolygon({{0.28, 0.65}, {0.22, 0.79}, {0.42, 0.68}});
    c.fill(kavoArtworkWhite);
    const double thickness = c.length(0.06, 1.5);
    // Rectangles take fractions while the radius takes drawn units, so the thickness is needed in
    // both: 6 on a canvas of size 100 gives 0.06.
    const double t = thickness / c.size();
    for (const auto& line : {KavoUnitRect{0.31, 0.36, 0.38, t}, {0.31, 0.47, 0.38, t}, {0.31, 0.58, 0.24, t}})
        c.addRoundedRect(line, thickness / 2, KavoCornerStyle::circular);
    c.fill(kavoArtworkColour(0x1A73E8));
}

void KavoMessagingLogos::googleChatLogo(KavoArtworkCanvas& c) {
    const auto green = kavoArtworkColour(0x00AC47);
    c.addRoundedRect({0.18, 0.20, 0.52, 0.44}, c.length(0.10), KavoCornerStyle::continuous);
    c.fill(green);
    c.addRoundedRect({0.30, 0.34, 0.52, 0.44}, c.length(0.10), KavoCornerStyle::continuous);
    c.fill(kavoArtworkColour(0x00832D));
    // Ends at 0.70 and 0.64, the first bubble's right and lower edges, and starts 0.04 inside the
    // second, so the overlap shows as a panel with a darker rim.
    c.addRoundedRect({0.34, 0.38, 0.36, 0.26}, c.length(0.06), KavoCornerStyle::continuous);
    c.fill(green);
}

void KavoMessagingLogos::elementLogo(KavoArtworkCanvas& c) {
    const auto style = KavoArtworkStroke::roundCaps(c.length(0.095, 1.5));
    c.arc({0.46, 0.46}, 0.22, 180, 350);
    c.stroke(kavoArtworkWhite, style);
    // The first arc turned by half a circle about the canvas's centre.
    c.arc({0.54, 0.54}, 0.22, 0, 170);
    c.stroke(kavoArtworkWhite, style);
}

void KavoMessagingLogos::weChatLogo(KavoArtworkCanvas& c) {
    c.addEllipse({0.16, 0.21, 0.50, 0.42});
    c.fill(kavoArtworkWhite);
    c.addEllipse({0.38, 0.40, 0.46, 0.38});
    c.fill(VornColor::white(0.92));
    const double d = c.length(0.07, 1.8);
    c.addCircle({0.30, 0.35}, d);
    c.addCircle({0.46, 0.35}, d);
    c.addCircle({0.51, 0.53}, 0.85 * d);
    c.addCircle({0.65, 0.53}, 0.85 * d);
    c.fill(kavoArtworkColour(0x07C160));
}

void KavoMessagingLogos::mattermostLogo(KavoArtworkCanvas& c) {
    // The arc covers 265 degrees; the dot sits in the gap at the upper right.
    c.arc({0.50, 0.52}, 0.26, -20, 245);
    c.stroke(kavoArtworkWhite, KavoArtworkStroke::roundCaps(c.length(0.10, 1.6)));
    c.addEllipse({0.56, 0.22, 0.16, 0.16});
    c.fill(kavoArtworkWhite);
}

void KavoMessagingLogos::rocketChatLogo(KavoArtworkCanvas& c) {
    c.addEllipse({0.19, 0.22, 0.62, 0.54});
    c.fill(kavoArtworkWhite);
    const double d = c.length(0.09, 1.8);
    // The dots' height, 0.49, is the ellipse's centre: 0.22 plus half of 0.54.
    for (const double x : {0.33, 0.50, 0.67}) c.addCentredCircle({x, 0.49}, d);
    c.fill(kavoArtworkColour(0xF5455C));
}

}  // namespace vorn
