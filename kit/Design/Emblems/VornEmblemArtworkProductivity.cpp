/*
 * Paints one emblem per productivity app from plain vector shapes, with coordinates laid out
 * around the centre (50, 50). A single switch maps the identity to a file-local function, which
 * takes its paints from the canvas's tone, so geometry lives here and colour does not. No state is
 * kept between calls. Within a function the order of calls matters: later shapes cover earlier
 * ones, so backgrounds come first, then separating gaps, then foreground pieces and their cutout
 * details.
 */
#include "kit/Design/Emblems/VornEmblemArtworkProductivity.hpp"

#include <cmath>
#include <numbers>

namespace vorn {
namespace {

using C = VornFlatCanvas;
using P = VornFlatPaint;

// The two rows mirror each other's split with a constant 3-unit gutter: the upper tiles span 22 to
// 54 and 57 to 78, the lower ones 22 to 43 and 46 to 78. Moving one edge means moving its
// neighbour too.
void drawFerrocle(C& c) {
    const auto& t = c.tone();
    c.rect(t.primary(), 22, 24, 32, 24, 6);
    c.rect(t.cutout(0.65), 26, 28.5, 18, 4.5, 2.25);
    c.rect(t.accent(), 57, 24, 21, 24, 6);
    c.rect(t.mid(), 22, 51, 21, 25, 6);
    c.rect(t.mid(), 46, 51, 32, 25, 6);
    c.rect(t.cutout(0.65), 50, 55.5, 18, 4.5, 2.25);
}

void drawGorvane(C& c) {
    const auto& t = c.tone();
    c.rect(t.mid(), 22, 24, 36, 30, 7);
    c.rect(t.primary(), 32, 36, 40, 40, 8);
    c.rect(t.cutout(0.75), 38, 52, 24, 4.5, 2.25);
    c.rect(t.cutout(0.6), 38, 61, 16, 4.5, 2.25);
    c.rect(t.accent(), 56, 20, 24, 22, 6);
    // The arrow is centred on the accent tile: its ends average to x = 68 and it runs at y = 31,
    // the middle of a tile spanning 56 to 80 and 20 to 42.
    c.arrow(t.cutout(1), {61.5, 31}, {74.5, 31}, 2.6, 5);
}

void drawPemdrel(C& c) {
    const auto& t = c.tone();
    c.ellipse(t.soft(), 24, 24, 52, 52);
    c.ellipseOutline(t.primary(), 24, 24, 52, 52, 4.5);
    c.ellipse(t.mid(), 36, 36, 28, 28);
    c.ellipse(t.primary(), 44, 44, 12, 12);
    // This wider line must precede the coloured one on the same points: 8.6 under 4.4 leaves a
    // 2.1-unit margin on each side, which separates the diagonal from the rings.
    c.line(t.cutout(1), {28, 72}, {72, 28}, 8.6);
    c.line(t.choose(t.primary(), t.accent()), {28, 72}, {72, 28}, 4.4);
}

void drawSolvik(C& c) {
    const auto& t = c.tone();
    // Three layers go from back to front, each 12 units wider than the last and centred on x = 50.
    // Each starts above the lower edge of the one before (34 against 38, 48 against 52), so they
    // overlap without a break.
    c.rect(t.primaryAlpha(0.28), 34, 22, 32, 16, 5);
    c.rect(t.mid(), 28, 34, 44, 18, 6);
    c.rect(t.primary(), 22, 48, 56, 28, 8);
    c.rect(t.onPrimaryAccent(), 40, 59, 20, 5.5, 2.75);
}

void drawTrambel(C& c) {
    const auto& t = c.tone();
    c.rect(t.soft(), 22, 24, 56, 20, 7);
    c.rectOutline(t.primary(), 22, 24, 56, 20, 7, 3);
    // Text bar and caret share the field's middle line, y = 34: 31.75 + 2.25 for the bar and 28.5
    // + 5.5 for the caret.
    c.rect(t.primary(), 29, 31.75, 22, 4.5, 2.25);
    c.rect(t.accent(), 55, 28.5, 3.2, 11, 1.6);
    c.rect(t.primary(), 22, 52, 56, 9, 4.5);
    c.rect(t.mid(), 22, 66, 40, 9, 4.5);
    // Starts at 54, inside the middle-tone bar that ends at 62, so it hides that bar's rounded end
    // and the two read as one strip.
    c.rect(t.accent(), 54, 66, 12, 9, 4.5);
}

void drawHurnak(C& c) {
    const auto& t = c.tone();
    c.rect(t.mid(), 38, 20, 24, 14, 4);
    c.arrow(t.choose(t.primary(), t.accent()), {50, 30}, {50, 57}, 4.2, 8);
    // An open tray: down the left side, round two corners and up the right side, with no closing
    // edge, so the arrow can enter from above. In each curve call the end point comes first and
    // the two control points follow.
    c.curveStroke(
        t.primary(),
        [](VornFlatPath& p) {
            p.move({24, 50}).line({24, 67}).curve({32, 76}, {24, 72}, {27.6, 76}).line({68, 76});
            p.curve({76, 67}, {72.4, 76}, {76, 72}).line({76, 50});
        },
        5.5);
}

void drawZentoro(C& c) {
    const auto& t = c.tone();
    // Only the first element names its type; that fixes the list's element type, and the bare
    // brace pairs convert to it. The corner tiles span 23 to 38 and 62 to 77, mirrored about 50.
    for (const auto& [x, y] : {std::pair{23.0, 23.0}, {62.0, 23.0}, {23.0, 62.0}, {62.0, 62.0}})
        c.rectOutline(t.primary(), x, y, 15, 15, 6.5, 4.6);
    c.rect(t.choose(t.mid(), t.accent()), 41.5, 41.5, 17, 17, 6.5);
    // Reuses the box of the fill just drawn, so the two must change together; drawn first, the
    // outline would be partly covered by the fill.
    c.rectOutline(t.primary(), 41.5, 41.5, 17, 17, 6.5, 3.4);
}

void drawMabbet(C& c) {
    const auto& t = c.tone();
    c.rect(t.primary(), 27, 26, 46, 52, 8);
    // The gap goes between sheet and clip. It is the clip's box grown by 2 units on each side (36
    // to 64 around 38 to 62), and its radius grows by the same 2, from 5 to 7, to keep the margin
    // even at the corners.
    c.glassGap([&](const P& gap) { c.rect(gap, 36, 16, 28, 16, 7); });
    c.rect(t.accent(), 38, 18, 24, 12, 5);
    c.rect(t.cutout(0.85), 44, 22.25, 12, 3.5, 1.75);
    c.rect(t.cutout(0.7), 35, 42, 30, 4.5, 2.25);
    c.rect(t.cutout(0.55), 35, 52, 30, 4.5, 2.25);
    c.rect(t.cutout(0.55), 35, 62, 20, 4.5, 2.25);
}

void drawQuinsel(C& c) {
    const auto& t = c.tone();
    c.rect(t.primary(), 25, 22, 50, 56, 9);
    c.rect(t.cutout(0.75), 32, 32, 36, 4.5, 2.25);
    c.rect(t.cutout(0.55), 32, 42, 28, 4.5, 2.25);
    c.rect(t.cutout(0.9), 32, 56, 16, 4.5, 2.25);
    c.rect(t.cutout(0.9), 32, 65, 16, 4.5, 2.25);
    // Sits beside the two short bars, which end at x = 48, leaving 6 units between them and this
    // block.
    c.rect(t.onPrimaryAccent(), 54, 54, 14, 16, 3.5);
}

void drawRavlomen(C& c) {
    const auto& t = c.tone();
    c.rect(t.primary(), 22, 22, 44, 48, 8);
    c.rect(t.cutout(0.72), 29, 31, 30, 4.5, 2.25);
    c.rect(t.cutout(0.56), 29, 41, 30, 4.5, 2.25);
    c.rect(t.cutout(0.56), 29, 51, 20, 4.5, 2.25);
    // Clears a 2-unit margin around the badge, 50 to 80 around 52 to 78, so it has to come after
    // the text bars and before the badge.
    c.glassGap([&](const P& gap) { c.rect(gap, 50, 50, 30, 30, 9); });
    c.rect(t.accent(), 52, 52, 26, 26, 7);
    // Both strokes of the plus are 14 units long and cross at (65, 65), the badge's centre.
    c.line(t.cutout(1), {65, 58}, {65, 72}, 3.4);
    c.line(t.cutout(1), {58, 65}, {72, 65}, 3.4);
}

void drawLisker(C& c) {
    const auto& t = c.tone();
    // The handle lies on the diagonal through the lens centre (44, 44). It starts about 21.2 units
    // out, just past the lens radius of 20, and the lens is painted after it.
    c.line(t.primary(), {59, 59}, {75, 75}, 7.5);
    c.ellipse(t.soft(), 24, 24, 40, 40);
    c.ellipseOutline(t.primary(), 24, 24, 40, 40, 5.5);
    // A glint inside the lens. Angles are in degrees and grow clockwise from the right, so 210 to
    // 270 runs from the upper left to the top.
    c.arc(t.accent(), {44, 44}, 12, 210, 270, 3.6);
}

void drawUrbek(C& c) {
    const auto& t = c.tone();
    // Both links leave the centre of the left card, (30, 50), and end at the centres of the right
    // cards, (70, 32) and (70, 68). The cards must be drawn afterwards to hide those ends.
    c.curveStroke(
        t.mid(),
        [](VornFlatPath& p) {
            p.move({30, 50}).curve({70, 32}, {50, 50}, {50, 32});
        },
        4);
    c.curveStroke(
        t.mid(),
        [](VornFlatPath& p) {
            p.move({30, 50}).curve({70, 68}, {50, 50}, {50, 68});
        },
        4);
    c.rect(t.primary(), 21, 41, 18, 18, 6);
    c.rect(t.accent(), 61, 23, 18, 18, 6);
    c.rect(t.primary(), 61, 59, 18, 18, 6);
}

// The tall tile equals two square tiles plus their 4-unit gutter: 26 + 4 + 26 = 56.
void drawPomvrey(C& c) {
    const auto& t = c.tone();
    c.rect(t.primary(), 22, 22, 26, 56, 7);
    c.rect(t.accent(), 52, 22, 26, 26, 7);
    c.rect(t.mid(), 52, 52, 26, 26, 7);
}

// Three cards of equal width fan out, each 7 units further left and 8 lower than the one behind
// it. Only the front card carries text, since the others are mostly covered.
void drawTibbalt(C& c) {
    const auto& t = c.tone();
    c.rect(t.primaryAlpha(0.26), 36, 20, 42, 34, 7);
    c.rect(t.mid(), 29, 28, 42, 36, 7);
    c.rect(t.primary(), 22, 36, 42, 42, 7);
    c.rect(t.onPrimaryAccent(), 28, 43, 30, 5, 2.5);
    c.rect(t.cutout(0.7), 28, 53, 22, 4.5, 2.25);
}

void drawFrensle(C& c) {
    const auto& t = c.tone();
    c.rect(t.primary(), 22, 22, 56, 20, 10);
    c.disc(t.cutout(1), 36, 32, 6);
    c.disc(t.onPrimaryAccent(), 50, 32, 6);
    c.disc(t.cutout(1), 64, 32, 6);
    // The tail's top edge is at y = 41, one unit inside the bubble that ends at 42, so no seam
    // shows between the two.
    c.polygon(t.primary(), {{43, 41}, {57, 41}, {50, 49}});
    c.rect(t.mid(), 22, 56, 56, 9, 4.5);
    c.rect(t.accent(), 22, 69, 36, 9, 4.5);
}

void drawEbbrin(C& c) {
    const auto& t = c.tone();
    c.rect(t.soft(), 21, 28, 58, 40, 8);
    c.rectOutline(t.primary(), 21, 28, 58, 40, 8, 3.2);
    c.rect(t.primary(), 36, 24, 28, 11, 5.5);
    c.disc(t.onPrimaryAccent(), 43, 29.5, 4.4);
    c.rect(t.cutout(0.85), 48, 27.9, 11, 3.2, 1.6);
    c.rect(t.mid(), 34, 72, 32, 5, 2.5);
}

void drawKestrin(C& c) {
    const auto& t = c.tone();
    c.rect(t.primary(), 44, 18, 12, 6, 2);
    c.ellipse(t.soft(), 28, 32, 44, 44);
    c.ellipseOutline(t.mid(), 28, 32, 44, 44, 4.8);
    // Retraces the dial outline, whose box gives centre (50, 54) and radius 22, from the top
    // clockwise to 35 degrees. It must follow the outline to show on top of it.
    c.arc(t.choose(t.primary(), t.accent()), {50, 54}, 22, -90, 35, 5.2);
    c.line(t.primary(), {50, 54}, {50, 40}, 3.6);
    c.line(t.primary(), {50, 54}, {60, 59}, 3.6);
    // Drawn last to cover the point where the two hands meet.
    c.disc(t.accent(), 50, 54, 7);
}

void drawZubrik(C& c) {
    const auto& t = c.tone();
    c.rect(t.mid(), 34, 20, 44, 46, 8);
    c.glassGap([&](const P& gap) { c.rect(gap, 20, 29, 46, 51, 10); });
    c.rect(t.primary(), 22, 31, 42, 47, 8);
    const std::pair<P, P> rows[] = {
        {t.onPrimaryAccent(), t.cutout(0.88)}, {t.cutout(0.75), t.cutout(0.72)}, {t.cutout(0.55), t.cutout(0.55)}};
    // Rows start at y = 42, 52 and 62. Adding 2.25, half the bar height, centres each bullet on
    // its bar.
    double y = 42;
    for (const auto& [bullet, bar] : rows) {
        c.disc(bullet, 30.5, y + 2.25, 5);
        c.rect(bar, 36, y, 20, 4.5, 2.25);
        y += 10;
    }
    // The disc size is a diameter, so 28 against 24 leaves a 2-unit ring around the badge. It
    // comes after the rows because the badge reaches left to x = 54, over the end of the last bar
    // at 56.
    c.glassGap([&](const P& gap) { c.disc(gap, 66, 66, 28); });
    c.disc(t.accent(), 66, 66, 24);
    c.polyline(t.cutout(1), {{59.5, 66}, {64, 70.5}, {72.5, 61.5}}, 3.4);
}

void drawDorval(C& c) {
    const auto& t = c.tone();
    // Three equal wisps 10 units apart. The control points lean 4.5 left and then 4.5 right of x,
    // which bends each stroke into an S while both ends stay on the same vertical.
    for (double x : {36.0, 46.0, 56.0})
        c.curveStroke(
            t.accent(),
            [x](VornFlatPath& p) {
                p.move({x, 33}).curve({x, 20}, {x - 4.5, 29}, {x + 4.5, 24});
            },
            3.6);
    // A full ring serves as the handle; the cup body drawn next reaches x = 64 and hides the
    // ring's left half.
    c.ellipseOutline(t.primary(), 54, 42, 20, 17, 4.2);
    c.shape(t.primary(), [](VornFlatPath& p) {
        p.move({24, 38}).line({64, 38}).line({64, 53}).curve({51, 67}, {64, 61}, {58, 67}).line({37, 67});
        p.curve({24, 53}, {30, 67}, {24, 61}).close();
    });
    c.rect(t.mid(), 22, 70, 52, 5.5, 2.75);
}

// Two switches in opposite positions. Each knob is centred on the round end of its track, 11 units
// in: 78 - 11 = 67 for the upper one, 22 + 11 = 33 for the lower.
void drawCorrow(C& c) {
    const auto& t = c.tone();
    c.rect(t.primary(), 22, 26, 56, 22, 11);
    c.disc(t.cutout(1), 67, 37, 16);
    c.disc(t.accent(), 67, 37, 11);
    c.rect(t.primaryAlpha(0.32), 22, 54, 56, 22, 11);
    c.disc(t.cutout(1), 33, 65, 16);
}

void drawHastrel(C& c) {
    const auto& t = c.tone();
    c.line(t.accent(), {31, 31}, {72, 72}, 6.5);
    c.disc(t.accent(), 29, 29, 13);
    // Separates the crossing tools: it runs along the same diagonal as the next line, x + y = 100,
    // and is 11 wide against 7.8, leaving 1.6 units on each side. It must come after the accent
    // tool and before the primary one.
    c.line(t.cutout(1), {42, 58}, {58, 42}, 11);
    c.line(t.primary(), {27, 73}, {60, 40}, 7.8);
    c.disc(t.primary(), 67, 33, 21);
    // The jaw notch is laid out upright, centred on x = 67 with its end on the head's centre, then
    // turned 45 degrees about that centre to line up with the diagonal.
    c.rotated({67, 33}, -45, [&] { c.rect(t.cutout(1), 63.5, 20, 7, 13, 2); });
}

void drawWendral(C& c) {
    const auto& t = c.tone();
    c.arc(t.primary(), {50, 50}, 24, -42, 242, 5.2);
    // Shares centre, radius and width with the arc and sits at its start angle, -42. Change the
    // two calls together, or the head leaves the stroke.
    c.arcArrowhead(t.primary(), {50, 50}, 24, -42, false, 8, 5.2);
    c.arrow(t.accent(), {50, 62}, {50, 38}, 5, 8);
}

void drawCazzik(C& c) {
    const auto& t = c.tone();
    c.rect(t.primary(), 22, 22, 56, 16, 5);
    c.rect(t.mid(), 22, 42, 56, 16, 5);
    c.rect(t.primary(), 22, 62, 56, 16, 5);
    // Cuts through all three bands, leaving 2 units around the strap on each side, so it belongs
    // between the bands and the strap.
    c.glassGap([&](const P& gap) { c.rect(gap, 43, 18, 14, 64, 6); });
    c.rect(t.accent(), 45, 20, 10, 60, 4);
    c.rect(t.cutout(1), 47, 44, 6, 12, 3);
}

void drawDravik(C& c) {
    const auto& t = c.tone();
    // Places node k on a circle of radius 23.5, starting at the top and stepping 60 degrees
    // clockwise: k = 0 gives (50, 26.5), k = 1 about (70.4, 38.3).
    auto at = [](int k) {
        const double a = (-90 + 60 * k) * std::numbers::pi / 180;
        return VornFlatPoint{50 + 23.5 * std::cos(a), 50 + 23.5 * std::sin(a)};
    };
    // Spokes come before nodes and hub, which cover the spoke ends; even nodes take the primary
    // paint and odd ones the accent.
    for (int k = 0; k < 6; ++k) c.line(t.mid(), {50, 50}, at(k), 3);
    for (int k = 0; k < 6; ++k) c.disc(k % 2 == 0 ? t.primary() : t.accent(), at(k).x, at(k).y, 11);
    c.ellipse(t.primary(), 40.5, 40.5, 19, 19);
    c.ellipse(t.cutout(1), 46.2, 46.2, 7.6, 7.6);
}

void drawPimmet(C& c) {
    const auto& t = c.tone();
    c.rect(t.choose(t.mid(), t.accent()), 30, 20, 40, 32, 5);
    // The sheet behind runs down to y = 52, so this gap from y = 36 trims it before the envelope,
    // which starts at 38, covers the rest.
    c.glassGap([&](const P& gap) { c.rect(gap, 20, 36, 60, 44, 10); });
    c.rect(t.primary(), 22, 38, 56, 40, 8);
    c.polyline(t.cutout(1), {{27, 44}, {50, 60}, {73, 44}}, 3.6);
}

// Cells are 27 wide with 2 units between columns, and rows are 4 units apart, so the grid fills
// the header's width: 27 + 2 + 27 = 56.
void drawLobbrin(C& c) {
    const auto& t = c.tone();
    c.rect(t.primary(), 22, 22, 56, 12, 5);
    c.rect(t.mid(), 22, 38, 27, 18, 4);
    c.rect(t.accent(), 51, 38, 27, 18, 4);
    c.rect(t.primaryAlpha(0.28), 22, 60, 27, 18, 4);
    c.rect(t.mid(), 51, 60, 27, 18, 4);
}

void drawMordle(C& c) {
    const auto& t = c.tone();
    c.rect(t.mid(), 22, 24, 22, 10, 4);
    c.rect(t.mid(), 22, 30, 56, 46, 7);
    // The two front panels leave x = 49 to 51 open, where the folder back shows through as a
    // spine.
    c.rect(t.primary(), 22, 38, 27, 38, 6);
    c.rect(t.primaryAlpha(0.75), 51, 38, 27, 38, 6);
    c.rect(t.onPrimaryAccent(), 56, 46, 17, 5, 2.5);
    c.rect(t.cutout(0.7), 56, 56, 12, 4.5, 2.25);
}

void drawVornKavo(C& c) {
    const auto& t = c.tone();
    c.rect(t.mid(), 38, 21, 40, 30, 11);
    c.polygon(t.mid(), {{66, 48}, {76, 56}, {74, 43}});
    // Splits the two bubbles, so it follows the rear one with its tail and precedes the front one.
    // The margin is 2 units at the top and sides and 1 at the bottom.
    c.glassGap([&](const P& gap) { c.rect(gap, 19, 34, 48, 35, 12); });
    c.rect(t.primary(), 21, 36, 44, 32, 11);
    c.polygon(t.primary(), {{28, 65}, {21, 77}, {39, 67}});
    c.ellipse(t.cutout(0.88), 29.6, 48.6, 6.8, 6.8);
    c.ellipse(t.onPrimaryAccent(), 39.6, 48.6, 6.8, 6.8);
    c.ellipse(t.cutout(0.88), 49.6, 48.6, 6.8, 6.8);
    // Gap and badge share the centre (74, 25): 64.8 + 9.2 and 67 + 7. The margin is therefore 2.2
    // units all round.
    c.glassGap([&](const P& gap) { c.ellipse(gap, 64.8, 15.8, 18.4, 18.4); });
    c.ellipse(t.accent(), 67, 18, 14, 14);
}

}  // namespace

bool VornEmblemArtworkProductivity::draw(VornAppIdentity app, VornFlatCanvas& c) {
    using A = VornAppIdentity;
    // An emblem needs both its function and a case here. The default branch leaves the canvas
    // untouched, and it also means the compiler will usually not warn about an identity without a
    // case.
    switch (app) {
        case A::ferrocle:
            drawFerrocle(c);
            return true;
        case A::gorvane:
            drawGorvane(c);
            return true;
        case A::pemdrel:
            drawPemdrel(c);
            return true;
        case A::solvik:
            drawSolvik(c);
            return true;
        case A::trambel:
            drawTrambel(c);
            return true;
        case A::hurnak:
            drawHurnak(c);
            return true;
        case A::zentoro:
            drawZentoro(c);
            return true;
        case A::mabbet:
            drawMabbet(c);
            return true;
        case A::quinsel:
            drawQuinsel(c);
            return true;
        case A::ravlomen:
            drawRavlomen(c);
            return true;
        case A::lisker:
            drawLisker(c);
            return true;
        case A::urbek:
            drawUrbek(c);
            return true;
        case A::pomvrey:
            drawPomvrey(c);
            return true;
        case A::tibbalt:
            drawTibbalt(c);
            return true;
        case A::frensle:
            drawFrensle(c);
            return true;
        case A::ebbrin:
            drawEbbrin(c);
            return true;
        case A::kestrin:
            drawKestrin(c);
            return true;
        case A::zubrik:
            drawZubrik(c);
            return true;
        case A::dorval:
            drawDorval(c);
            return true;
        case A::corrow:
            drawCorrow(c);
            return true;
        case A::hastrel:
            drawHastrel(c);
            return true;
        case A::wendral:
            drawWendral(c);
            return true;
        case A::cazzik:
            drawCazzik(c);
            return true;
        case A::dravik:
            drawDravik(c);
            return true;
        case A::pimmet:
            drawPimmet(c);
            return true;
        case A::lobbrin:
            drawLobbrin(c);
            return true;
        case A::mordle:
            drawMordle(c);
            return true;
        case A::vornKavo:
            drawVornKavo(c);
            return true;
        default:
            return false;
    }
}

}  // namespace vorn
