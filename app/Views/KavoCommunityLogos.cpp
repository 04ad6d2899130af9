/*
 * Draws five logo foregrounds from shapes in fractions of the square, painted back to front.
 * Shapes added before one fill or stroke are painted together, and later colours cover earlier
 * ones, so the order of the calls is part of each picture.
 */
#include "app/Views/KavoCommunityLogos.hpp"

#include "app/Views/KavoArtworkCanvas.hpp"

namespace vorn {
void KavoCommunityLogos::instagramLogo(KavoArtworkCanvas& c) {
    const KavoArtworkStroke outline{c.length(0.078, 1.4)};
    c.addRoundedRect({0.21, 0.21, 0.58, 0.58}, c.length(0.165), KavoCornerStyle::continuous);
    c.stroke(kavoArtworkWhite, outline);
    c.addEllipse({0.355, 0.355, 0.29, 0.29});
    c.stroke(kavoArtworkWhite, outline);
    // Below 25 points the dot stays 2.2 points wide, and placing it by its centre keeps it from
    // drifting as that floor takes over.
    c.addCentredCircle({0.655, 0.345}, c.length(0.088, 2.2));
    c.fill(kavoArtworkWhite);
}

void KavoCommunityLogos::xLogo(KavoArtworkCanvas& c) {
    c.addPolygon({{0.21, 0.20}, {0.38, 0.20}, {0.79, 0.80}, {0.62, 0.80}});
    c.fill(kavoArtworkWhite);
    // Cut out in the background colour, so the first stroke reads as an outline.
    c.addPolygon({{0.295, 0.255}, {0.355, 0.255}, {0.705, 0.745}, {0.645, 0.745}});
    c.fill(kavoArtworkColour(0x0B0C0E));
    // Comes last so that this bar crosses over both the outlined one and its dark inside.
    c.addPolygon({{0.70, 0.20}, {0.78, 0.20}, {0.30, 0.80}, {0.22, 0.80}});
    c.fill(kavoArtworkWhite);
}

void KavoCommunityLogos::discordLogo(KavoArtworkCanvas& c) {
    c.moveTo({0.33, 0.27});
    c.quadTo({0.50, 0.23}, {0.67, 0.27});
    c.quadTo({0.79, 0.42}, {0.81, 0.65});
    c.quadTo({0.74, 0.72}, {0.66, 0.74});
    c.lineTo({0.62, 0.67});
    c.quadTo({0.50, 0.71}, {0.38, 0.67});
    c.lineTo({0.34, 0.74});
    c.quadTo({0.26, 0.72}, {0.19, 0.65});
    c.quadTo({0.21, 0.42}, {0.33, 0.27});
    c.closePath();
    c.fill(kavoArtworkWhite);
    // The eyes need a fill of their own: they turn the same way as the face, so in its path the
    // winding rule would fill them white.
    c.addEllipse({0.335, 0.44, 0.125, 0.145});
    c.addEllipse({0.54, 0.44, 0.125, 0.145});
    c.fill(kavoArtworkColour(0x5865F2));
}

void KavoCommunityLogos::redditLogo(KavoArtworkCanvas& c) {
    const auto orange = kavoArtworkColour(0xFF4500);
    // The antenna is stroked first, so the head covers its foot and the ball covers its tip.
    c.moveTo({0.50, 0.36});
    c.lineTo({0.56, 0.21});
    c.lineTo({0.69, 0.24});
    c.stroke(kavoArtworkWhite, KavoArtworkStroke::roundCapsAndJoins(c.length(0.055, 1.4)));
    c.addEllipse({0.66, 0.19, 0.11, 0.11});
    c.addEllipse({0.17, 0.44, 0.15, 0.15});
    c.addEllipse({0.68, 0.44, 0.15, 0.15});
    c.addEllipse({0.22, 0.36, 0.56, 0.43});
    c.fill(kavoArtworkWhite);
    // Placed by their top left corners, the eyes have centres at 0.3975 and 0.6025, evenly about
    // the middle.
    c.addCircle({0.35, 0.50}, c.length(0.095));
    c.addCircle({0.555, 0.50}, c.length(0.095));
    c.fill(orange);
    c.moveTo({0.40, 0.66});
    c.quadTo({0.50, 0.74}, {0.60, 0.66});
    c.stroke(orange, KavoArtworkStroke::roundCaps(c.length(0.05, 1.3)));
}

void KavoCommunityLogos::twitchLogo(KavoArtworkCanvas& c) {
    c.addPolygon({{0.25, 0.20},
                  {0.78, 0.20},
                  {0.78, 0.58},
                  {0.64, 0.72},
                  {0.49, 0.72},
                  {0.37, 0.82},
                  {0.37, 0.72},
                  {0.22, 0.72},
                  {0.22, 0.30}});
    c.fill(kavoArtworkWhite);
    // The radius is fixed in points. At size 40 a bar is 3.2 wide, and its half of 1.6 is less
    // than the 2.29 a continuous corner needs, so the corners are circular there.
    c.addRoundedRect({0.44, 0.35, 0.08, 0.20}, 1.5, KavoCornerStyle::continuous);
    c.addRoundedRect({0.60, 0.35, 0.08, 0.20}, 1.5, KavoCornerStyle::continuous);
    c.fill(kavoArtworkColour(0x9146FF));
}

}  // namespace vorn
