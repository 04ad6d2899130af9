/*
 * Paints one emblem per system app as layered vector shapes around the centre (50, 50). The public
 * entry point picks a file-local function by identity, and that function draws on the caller's
 * canvas with paints from its tone. Security-style emblems begin with a common shield, either the
 * local outline or one from the shared drawing helper, and lay their own marks over it. Nothing is
 * stored between calls, but order inside a function matters, because later shapes cover earlier
 * ones.
 */
#include "kit/Design/Emblems/VornEmblemArtworkSystem.hpp"

#include "kit/Design/Emblems/VornFlatDraw.hpp"

namespace vorn {
namespace {

using C = VornFlatCanvas;
using P = VornFlatPaint;

// The shield outline four emblems share.
void shieldOutline(C& c) {
    // The path starts at the top, runs down the right side to the tip at (50, 76.5) and returns up
    // the left. Control points mirror about x = 50 (65.8 and 34.2, 73 and 27), so an edit on one
    // side needs its counterpart. Callers must draw this first, as the filled shape would cover
    // their marks.
    c.shape(c.tone().primary(), [](VornFlatPath& p) {
        p.move({50, 22.5}).line({73, 31.2}).curve({50, 76.5}, {73, 49.6}, {65.8, 65.8});
        p.curve({27, 31.2}, {34.2, 65.8}, {27, 49.6}).close();
    });
}

void drawPrislo(C& c) {
    const auto& t = c.tone();
    // Together the arcs form a broken ring. The first ends at 280 and the second starts at -50,
    // that is 310, leaving 30 degrees open; the other opening, from 20 to 45, is 25 degrees.
    c.arc(t.primary(), {50, 50}, 24, 45, 280, 5.5);
    c.arc(t.accent(), {50, 50}, 24, -50, 20, 5.5);
    c.polygon(t.primary(), {{50, 37}, {63, 50}, {50, 63}, {37, 50}});
    c.polygon(t.cutout(1), {{50, 44}, {56, 50}, {50, 56}, {44, 50}});
}

void drawBrevik(C& c) {
    const auto& t = c.tone();
    // Each pass draws one pin on each of the four sides, twelve in all. Their inner ends stop at
    // 30 and 70, exactly the edges of the chip body.
    for (double at : {38.0, 50.0, 62.0}) {
        c.line(t.mid(), {at, 22}, {at, 30}, 3.8);
        c.line(t.mid(), {at, 70}, {at, 78}, 3.8);
        c.line(t.mid(), {22, at}, {30, at}, 3.8);
        c.line(t.mid(), {70, at}, {78, at}, 3.8);
    }
    c.rect(t.primary(), 30, 30, 40, 40, 8);
    c.rect(t.onPrimaryAccent(), 41, 41, 18, 18, 4);
}

void drawTandro(C& c) {
    const auto& t = c.tone();
    // A disc is given by centre and diameter, an ellipse by its box. Both describe the same circle
    // here: 50 - 54 / 2 = 23.
    c.disc(t.soft(), 50, 50, 54);
    c.ellipseOutline(t.primary(), 23, 23, 54, 54, 4.2);
    c.polyline(t.primary(), {{27, 54}, {38, 54}, {43, 44}, {50, 64}, {56, 40}, {61, 54}, {73, 54}}, 4);
    c.disc(t.accent(), 56, 31, 6);
}

void drawSkarn(C& c) {
    const auto& t = c.tone();
    // The octagon has flat sides of 22 units and corners cut by 16 in both directions, so it stays
    // symmetrical between 23 and 77.
    c.polygon(t.primary(), {{39, 23}, {61, 23}, {77, 39}, {77, 61}, {61, 77}, {39, 77}, {23, 61}, {23, 39}});
    c.line(t.cutout(1), {40, 40}, {60, 60}, 5.8);
    c.line(t.cutout(1), {60, 40}, {40, 60}, 5.8);
}

void drawGantree(C& c) {
    const auto& t = c.tone();
    c.rect(t.soft(), 22, 34, 50, 32, 7);
    c.rectOutline(t.primary(), 22, 34, 50, 32, 7, 3.8);
    c.rect(t.primary(), 73, 44, 6, 12, 2.5);
    // The bolt is centred in the battery case: it spans x 38 to 56 and y 38 to 62, around the case
    // centre (47, 50).
    c.polygon(t.choose(t.primary(), t.accent()), {{50, 38}, {38, 52}, {47, 52}, {44, 62}, {56, 48}, {47, 48}});
}

void drawFiskell(C& c) {
    const auto& t = c.tone();
    c.rect(t.mid(), 42, 22, 36, 26, 6);
    // Box and radius are those of the front body grown by 2 units, 20 to 64 around 22 to 62 and 8
    // against 6. Drawn here, the gap trims the rear panel but not the body.
    c.glassGap([&](const P& gap) { c.rect(gap, 20, 32, 44, 34, 8); });
    c.rect(t.primary(), 22, 34, 40, 30, 6);
    c.disc(t.cutout(1), 33, 49, 11);
    c.disc(t.accent(), 33, 49, 5.5);
    c.rect(t.primaryAlpha(0.8), 32, 68, 20, 5, 2.5);
}

void drawDunsterl(C& c) {
    const auto& t = c.tone();
    // A radius of 16 is half the width of 32, which makes both ends full half circles.
    c.rect(t.primary(), 29, 26, 32, 50, 16);
    c.rect(t.onPrimaryAccent(), 43, 33, 4, 10, 2);
    c.line(t.cutout(0.5), {29, 48}, {61, 48}, 2.2);
    // Both waves share a centre just outside the body's right edge at x = 61, so they stay
    // concentric and open to the right.
    c.arc(t.accent(), {64, 49}, 9, -42, 42, 3.4);
    c.arc(t.mid(), {64, 49}, 15, -42, 42, 3.4);
}

// Four 25-unit tiles with a 4-unit gutter. The marks sit at tile centres: 23 + 12.5 = 35.5 for the
// bar's middle line, 52 + 12.5 = 64.5 for the disc.
void drawSprandel(C& c) {
    const auto& t = c.tone();
    c.rect(t.primary(), 23, 23, 25, 25, 6.5);
    c.rect(t.cutout(0.55), 28, 33.25, 15, 4.5, 2.25);
    c.rect(t.primaryAlpha(0.36), 52, 23, 25, 25, 6.5);
    c.rect(t.primaryAlpha(0.36), 23, 52, 25, 25, 6.5);
    c.rect(t.accentAlpha(0.95), 52, 52, 25, 25, 6.5);
    c.disc(t.cutout(0.65), 64.5, 64.5, 8);
}

void drawHarvenol(C& c) {
    const auto& t = c.tone();
    // The frame goes first so that the two arrows, which run in opposite directions, lie on top of
    // it.
    VornFlatDraw::displayFrame(c);
    c.arrow(t.primary(), {34, 38}, {64, 38}, 3.4, 6);
    c.arrow(t.accent(), {66, 51}, {36, 51}, 3.4, 6);
}

void drawTesmo(C& c) {
    const auto& t = c.tone();
    c.rect(t.primary(), 22, 26, 24, 48, 6);
    c.rect(t.cutout(0.75), 29, 31, 10, 3, 1.5);
    // The arcs fan out from (52, 50), between the left device that ends at x = 46 and the right
    // one that starts at 67. With radius 13.5 the outer arc is centred on x = 65.5 at its furthest
    // point.
    c.arc(t.accent(), {52, 50}, 7.5, -45, 45, 3.6);
    c.arc(t.accent(), {52, 50}, 13.5, -45, 45, 3.6);
    c.rect(t.mid(), 67, 32, 11, 36, 4);
}

void drawYorlo(C& c) {
    const auto& t = c.tone();
    // Three arcs share the centre of the corner dot, at radii 44, 30 and 16.5. Each spans -86 to
    // -4 degrees, stopping 4 degrees short of the vertical and the horizontal.
    c.arc(t.mid(), {28, 72}, 44, -86, -4, 5);
    c.arc(t.primary(), {28, 72}, 30, -86, -4, 5.2);
    c.arc(t.accent(), {28, 72}, 16.5, -86, -4, 5.2);
    c.disc(t.primary(), 28, 72, 13);
}

void drawWelmo(C& c) {
    const auto& t = c.tone();
    c.arc(t.accent(), {50, 40}, 13, -42, 42, 3.8);
    c.arc(t.mid(), {50, 40}, 22, -42, 42, 3.8);
    // The left-hand waves mirror the right-hand ones: 138 to 222 is 180 plus or minus 42, just as
    // the others are 0 plus or minus 42.
    c.arc(t.accent(), {50, 40}, 13, 138, 222, 3.8);
    c.arc(t.mid(), {50, 40}, 22, 138, 222, 3.8);
    c.disc(t.choose(t.primary(), t.accent()), 50, 40, 9);
    c.line(t.primary(), {50, 46}, {50, 76}, 5);
    c.line(t.primary(), {38, 76}, {62, 76}, 5);
}

void drawPavrel(C& c) {
    const auto& t = c.tone();
    VornFlatDraw::splitShield(c);
    c.line(t.cutout(1), {38, 38}, {62, 60}, 3.4);
    c.disc(t.cutout(1), 38, 38, 8);
    c.disc(t.cutout(1), 62, 60, 8);
    // The middle node lies at the midpoint of the line, the average of (38, 38) and (62, 60), and
    // covers the stroke beneath it.
    c.disc(t.cutout(1), 50, 49, 12);
    c.disc(t.accent(), 50, 49, 6);
}

void drawTolvane(C& c) {
    const auto& t = c.tone();
    c.disc(t.soft(), 46, 46, 46);
    c.ellipseOutline(t.primary(), 23, 23, 46, 46, 3.8);
    c.line(t.primary(), {23, 46}, {69, 46}, 2.8);
    // The meridian is a narrow ellipse around the globe's own centre, x = 35 + 11 = 46, so it has
    // to move with the outline.
    c.ellipseOutline(t.primary(), 35, 23.5, 22, 45, 2.8);
    // The gap diamond reaches 14 units from (66, 67) and the accent one 11. Those 3 units at the
    // points make a margin of about 2.1 measured across the slanted edges.
    c.glassGap([&](const P& gap) { c.polygon(gap, {{66, 53}, {80, 67}, {66, 81}, {52, 67}}); });
    c.polygon(t.accent(), {{66, 56}, {77, 67}, {66, 78}, {55, 67}});
    c.disc(t.cutout(1), 66, 67, 5);
}

void drawBrundo(C& c) {
    const auto& t = c.tone();
    shieldOutline(c);
    // Both rings and the dot are concentric at (50, 47): 35.5 + 14.5 and 41.5 + 8.5 both give 50,
    // 32.5 + 14.5 and 38.5 + 8.5 both give 47.
    c.ellipseOutline(t.cutout(0.7), 35.5, 32.5, 29, 29, 3);
    c.ellipseOutline(t.cutout(0.9), 41.5, 38.5, 17, 17, 3);
    c.disc(t.onPrimaryAccent(), 50, 47, 6);
}

void drawFennick(C& c) {
    const auto& t = c.tone();
    c.polyline(t.accent(), {{38, 24}, {50, 32}, {62, 24}}, 4.4);
    // The arrow ends at y = 64, 6 units above the tray, so the two stay separate shapes.
    c.arrow(t.primary(), {50, 34}, {50, 64}, 5.5, 11);
    c.rect(t.mid(), 26, 70, 48, 6, 3);
}

void drawQuassin(C& c) {
    const auto& t = c.tone();
    c.disc(t.soft(), 50, 50, 54);
    c.ellipseOutline(t.primary(), 23, 23, 54, 54, 4);
    // The arrows stand 9 units either side of the centre and point opposite ways; the order of the
    // two end points decides the direction.
    c.arrow(t.primary(), {41, 34}, {41, 64}, 4.4, 8);
    c.arrow(t.accent(), {59, 66}, {59, 36}, 4.4, 8);
}

void drawHeppa(C& c) {
    const auto& t = c.tone();
    c.polygon(t.primary(), {{76, 24}, {24, 46}, {48, 52}});
    c.polygon(t.mid(), {{76, 24}, {48, 52}, {56, 74}});
    // Runs along the edge the two triangles share, so it must follow both of them to show as a
    // fold.
    c.line(t.cutout(1), {76, 24}, {48, 52}, 2.2);
    c.rect(t.accent(), 22, 60, 16, 4, 2);
    c.rect(t.accent(), 26, 68, 12, 4, 2);
}

void drawAshko(C& c) {
    const auto& t = c.tone();
    c.rect(t.soft(), 21, 25, 58, 50, 11);
    c.rectOutline(t.stroke(), 21, 25, 58, 50, 11, 1.6);
    // Six points make a solid chevron, symmetrical about y = 47, with its inner notch at (40, 47).
    // It is a filled shape, so its thickness comes from the points and not from a stroke width.
    c.polygon(t.primary(), {{31, 38}, {35, 34}, {48, 47}, {35, 60}, {31, 56}, {40, 47}});
    c.rect(t.accent(), 51, 55, 18, 5, 2.5);
}

void drawGrell(C& c) {
    const auto& t = c.tone();
    const P bodies[] = {t.primary(), t.mid(), t.primary()};
    // Bars start at y = 26, 43 and 60: 14 high plus a 3-unit gap. Their middle lines are 33, 50
    // and 67, which the marks below repeat, the last one as 64.75 + 2.25.
    for (int i = 0; i < 3; ++i) c.rect(bodies[i], 25, 26 + 17 * i, 50, 14, 7);
    c.disc(t.cutout(1), 33, 33, 5);
    c.disc(t.cutout(1), 33, 50, 5);
    c.rect(t.onPrimaryAccent(), 43, 64.75, 24, 4.5, 2.25);
}

void drawHolvin(C& c) {
    const auto& t = c.tone();
    // Both arcs are centred on -90 degrees, straight up, and rise above the upper unit that starts
    // at y = 40.
    c.arc(t.accent(), {50, 35}, 12, -135, -45, 3.6);
    c.arc(t.mid(), {50, 35}, 19, -135, -45, 3.2);
    c.rect(t.primary(), 24, 40, 52, 16, 5);
    c.rect(t.mid(), 24, 60, 52, 16, 5);
    c.disc(t.onPrimaryAccent(), 33, 48, 5);
    c.rect(t.cutout(0.75), 44, 46, 24, 4, 2);
    c.disc(t.cutout(1), 33, 68, 5);
    c.rect(t.cutout(0.65), 44, 66, 24, 4, 2);
}

void drawYennic(C& c) {
    const auto& t = c.tone();
    VornFlatDraw::splitShield(c);
    c.disc(t.cutout(1), 50, 43, 13);
    // The wedge starts at y = 46, inside the disc that reaches 49.5, so the two cutouts join into
    // one keyhole. The accent dot comes last to sit within it.
    c.polygon(t.cutout(1), {{47.5, 46}, {52.5, 46}, {55, 62}, {45, 62}});
    c.disc(t.accent(), 50, 43, 5.5);
}

void drawBarrowel(C& c) {
    const auto& t = c.tone();
    c.polygon(t.primary(), {{50, 22}, {74, 34}, {50, 46}, {26, 34}});
    // The side faces mirror each other about x = 50 and stop at 48 and 52, which leaves a 4-unit
    // seam down the front edge; their outer corners sit 4 units below those of the top face.
    c.polygon(t.choose(t.primaryAlpha(0.65), t.primaryAlpha(0.72)), {{26, 38}, {48, 49}, {48, 78}, {26, 66}});
    c.polygon(t.choose(t.primaryAlpha(0.38), t.accentAlpha(0.92)), {{52, 49}, {74, 38}, {74, 66}, {52, 78}});
    // The label lines fall 6 units over 12, the same slope as the right face's upper edge at 11
    // over 22, so they follow its perspective.
    c.line(t.cutout(0.65), {57, 55}, {69, 49}, 2.5);
    c.line(t.cutout(0.65), {57, 63}, {69, 57}, 2.5);
}

void drawKumbro(C& c) {
    const auto& t = c.tone();
    c.rect(t.primary(), 22, 24, 56, 52, 9);
    // The triangle and the bar below it share the same width, 40 to 60, and the same centre, x =
    // 50.
    c.polygon(t.cutout(0.9), {{50, 31}, {60, 42}, {40, 42}});
    c.rect(t.cutout(0.75), 40, 45, 20, 4, 2);
    c.rect(t.onPrimaryAccent(), 30, 60, 28, 6, 3);
    c.disc(t.cutout(1), 67, 63, 5);
}

void drawFosk(C& c) {
    const auto& t = c.tone();
    c.line(t.primary(), {36, 30}, {36, 70}, 5);
    // The branch leaves the trunk at (36, 60) and ends inside the upper right node. The node discs
    // are drawn afterwards to cover the ends of the lines.
    c.curveStroke(
        t.accent(),
        [](VornFlatPath& p) {
            p.move({36, 60}).curve({64, 36}, {36, 44}, {64, 52});
        },
        5);
    c.disc(t.primary(), 36, 28, 15);
    c.disc(t.primary(), 36, 72, 15);
    c.disc(t.accent(), 64, 34, 15);
    c.disc(t.cutout(1), 36, 28, 6);
    c.disc(t.cutout(1), 36, 72, 6);
    c.disc(t.cutout(1), 64, 34, 6);
}

void drawRuvan(C& c) {
    const auto& t = c.tone();
    shieldOutline(c);
    c.line(t.cutout(1), {30, 40}, {70, 40}, 2.6);
    c.line(t.cutout(1), {33, 54}, {67, 54}, 2.6);
    // Upright joints are staggered from course to course, at x = 41, 59 and 45, and each spans
    // just its own course between the level joints at 40 and 54.
    c.line(t.cutout(1), {41, 29}, {41, 40}, 2.6);
    c.line(t.cutout(1), {59, 40}, {59, 54}, 2.6);
    c.line(t.cutout(1), {45, 54}, {45, 66}, 2.6);
    // Fills one brick of the middle course. It is centred on y = 47, halfway between the joints at
    // 40 and 54, and stops at x = 55, clear of the upright joint at 59.
    c.rect(t.choose(VornFlatPaint::cutout(0.5), t.accent()), 44, 42.5, 11, 9, 2);
}

void drawStibb(C& c) {
    const auto& t = c.tone();
    c.rect(t.mid(), 30, 66, 40, 10, 4);
    // Reaches down to y = 68, so the foot that starts at 66 is trimmed by 2 units and stays apart
    // from the screen drawn next.
    c.glassGap([&](const P& gap) { c.rect(gap, 20, 22, 60, 46, 10); });
    c.rect(t.primary(), 22, 24, 56, 42, 8);
    c.rect(t.cutout(1), 38, 33, 24, 24, 4);
    c.rect(t.accent(), 44, 39, 12, 12, 2.5);
}

void drawDolvek(C& c) {
    const auto& t = c.tone();
    c.rect(t.mid(), 48, 22, 26, 44, 6);
    // Grows the front body by 2 units on each side, 24 to 54 around 26 to 52, to separate it from
    // the rear one.
    c.glassGap([&](const P& gap) { c.rect(gap, 24, 30, 30, 50, 8); });
    c.rect(t.primary(), 26, 32, 26, 46, 6);
    c.rect(t.cutout(0.75), 34, 37, 10, 3, 1.5);
    c.disc(t.cutout(1), 39, 58, 12);
    c.disc(t.accent(), 39, 58, 6);
}

void drawQuorrin(C& c) {
    const auto& t = c.tone();
    c.ellipseOutline(t.primary(), 28.5, 28.5, 43, 43, 10.5);
    const auto band = t.choose(VornFlatPaint::cutout(0.62), t.accent());
    // Each band covers 24 degrees of the ring, 12 either side of an axis. The radius of 21.5 is
    // half the ring's 43-unit box, and the width of 11 slightly exceeds the ring's 10.5 to cover
    // it edge to edge.
    for (double middle : {-90.0, 90.0, 0.0, 180.0}) c.arc(band, {50, 50}, 21.5, middle - 12, middle + 12, 11);
}

void drawNabbot(C& c) {
    const auto& t = c.tone();
    c.rect(t.primary(), 22, 24, 56, 52, 9);
    c.ellipseOutline(t.cutout(0.42), 34, 30, 32, 32, 3);
    // The trace rests on y = 46, the middle of the ring whose box spans 30 to 62, and runs past
    // the ring on both sides.
    c.polyline(t.cutout(1), {{30, 46}, {40, 46}, {45, 37}, {52, 55}, {57, 46}, {70, 46}}, 3.5);
    c.rect(t.onPrimaryAccent(), 30, 66, 26, 5, 2.5);
    c.disc(t.cutout(1), 67, 68.5, 5);
}

void drawGisk(C& c) {
    VornFlatDraw::splitShield(c);
    // The diamond is centred on (50, 48) and slightly taller than wide, 20 against 18.
    c.polygon(c.tone().onPrimaryAccent(), {{50, 38}, {59, 48}, {50, 58}, {41, 48}});
}

void drawTrelling(C& c) {
    const auto& t = c.tone();
    shieldOutline(c);
    c.arc(t.cutout(0.92), {50, 49}, 12.5, -50, 225, 3.4);
    // Placed at the arc's end angle, 225, with the same centre, radius and width as the arc. The
    // flag is true here, where the head sits at the end of the sweep.
    c.arcArrowhead(t.cutout(0.92), {50, 49}, 12.5, 225, true, 5, 3.4);
    c.polyline(t.cutout(1), {{50, 42}, {50, 49}, {55, 52}}, 3.4);
    c.disc(t.accent(), 50, 49, 4.5);
}

void drawMovrand(C& c) {
    const auto& t = c.tone();
    shieldOutline(c);
    c.arc(t.cutout(0.95), {50, 48.5}, 13.5, 0, 270, 2.8);
    // Fills the quarter the first arc leaves open, 270 to 360 degrees, but stops 8 degrees short
    // at each end so the two stay apart.
    c.arc(t.onPrimaryAccent(), {50, 48.5}, 13.5, -82, -8, 3.6);
    // The four ticks straddle the ring of radius 13.5: at the top the ring passes y = 48.5 - 13.5
    // = 35, the middle of 32 to 38.
    c.line(t.cutout(1), {50, 32}, {50, 38}, 2.5);
    c.line(t.cutout(1), {50, 59}, {50, 65}, 2.5);
    c.line(t.cutout(1), {33.5, 48.5}, {39.5, 48.5}, 2.5);
    c.line(t.cutout(1), {60.5, 48.5}, {66.5, 48.5}, 2.5);
    // The needle moves 8.2 units right and 8.2 up, so it points at exactly 45 degrees and, about
    // 11.6 long, ends inside the ring. The hub is drawn after it to cover its base.
    c.line(t.cutout(1), {50, 48.5}, {58.2, 40.3}, 3.2);
    c.ellipse(t.cutout(1), 44.8, 43.3, 10.4, 10.4);
    c.ellipse(t.choose(t.primary(), t.accent()), 47.3, 45.8, 5.4, 5.4);
}

}  // namespace

bool VornEmblemArtworkSystem::draw(VornAppIdentity app, VornFlatCanvas& c) {
    using A = VornAppIdentity;
    // Each case draws and returns at once, so no two emblems are layered on one call. An identity
    // not listed reaches the default with the canvas unchanged, which is why a new drawing
    // function has no effect until it gets a case.
    switch (app) {
        case A::prislo:
            drawPrislo(c);
            return true;
        case A::brevik:
            drawBrevik(c);
            return true;
        case A::tandro:
            drawTandro(c);
            return true;
        case A::skarn:
            drawSkarn(c);
            return true;
        case A::gantree:
            drawGantree(c);
            return true;
        case A::fiskell:
            drawFiskell(c);
            return true;
        case A::dunsterl:
            drawDunsterl(c);
            return true;
        case A::sprandel:
            drawSprandel(c);
            return true;
        case A::harvenol:
            drawHarvenol(c);
            return true;
        case A::tesmo:
            drawTesmo(c);
            return true;
        case A::yorlo:
            drawYorlo(c);
            return true;
        case A::welmo:
            drawWelmo(c);
            return true;
        case A::pavrel:
            drawPavrel(c);
            return true;
        case A::tolvane:
            drawTolvane(c);
            return true;
        case A::brundo:
            drawBrundo(c);
            return true;
        case A::fennick:
            drawFennick(c);
            return true;
        case A::quassin:
            drawQuassin(c);
            return true;
        case A::heppa:
            drawHeppa(c);
            return true;
        case A::ashko:
            drawAshko(c);
            return true;
        case A::grell:
            drawGrell(c);
            return true;
        case A::holvin:
            drawHolvin(c);
            return true;
        case A::yennic:
            drawYennic(c);
            return true;
        case A::barrowel:
            drawBarrowel(c);
            return true;
        case A::kumbro:
            drawKumbro(c);
            return true;
        case A::fosk:
            drawFosk(c);
            return true;
        case A::ruvan:
            drawRuvan(c);
            return true;
        case A::stibb:
            drawStibb(c);
            return true;
        case A::dolvek:
            drawDolvek(c);
            return true;
        case A::quorrin:
            drawQuorrin(c);
            return true;
        case A::nabbot:
            drawNabbot(c);
            return true;
        case A::gisk:
            drawGisk(c);
            return true;
        case A::trelling:
            drawTrelling(c);
            return true;
        case A::movrand:
            drawMovrand(c);
            return true;
        default:
            return false;
    }
}

}  // namespace vorn
