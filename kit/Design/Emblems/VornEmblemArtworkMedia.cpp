/*
 * Draws the flat emblems of the apps selmark to yelkarn, with one function per app and a switch
 * that picks it. The functions share one coordinate space with its centre at (50, 50) and y
 * growing downward, and take their paints from the canvas's tone rather than from fixed colours.
 * Shapes are issued from back to front, so the order of the calls inside a function matters.
 * Nothing is kept between calls.
 */
#include "kit/Design/Emblems/VornEmblemArtworkMedia.hpp"

#include <cmath>
#include <numbers>

#include "kit/Design/Emblems/VornFlatDraw.hpp"

namespace vorn {
namespace {

using C = VornFlatCanvas;
using P = VornFlatPaint;

// Turns an angle into a point. Zero degrees lies right of the centre and 90 below it: for centre
// (50, 50) and radius 10 these are (60, 50) and (50, 60).
VornFlatPoint onCircle(VornFlatPoint centre, double radius, double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    return {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
}

void drawSelmark(C& c) {
    const auto& t = c.tone();
    c.rect(t.primary(), 22, 26, 56, 48, 8);
    // Both triangles stand on the line y 68 and overlap between x 48 and 58, so moving one alone
    // changes the overlap.
    c.polygon(t.cutout(0.88), {{27, 68}, {43, 44}, {58, 68}});
    c.polygon(t.cutout(0.54), {{48, 68}, {61, 51}, {73, 68}});
    c.disc(t.onPrimaryAccent(), 64, 38, 10);
}

void drawJorvane(C& c) {
    const auto& t = c.tone();
    // The four brackets mirror each other about the centre: each arm is 12 long, and the corners
    // at 24 and 76 add up to 100.
    c.polyline(t.primary(), {{24, 36}, {24, 24}, {36, 24}}, 4.6);
    c.polyline(t.primary(), {{64, 24}, {76, 24}, {76, 36}}, 4.6);
    c.polyline(t.primary(), {{24, 64}, {24, 76}, {36, 76}}, 4.6);
    c.polyline(t.primary(), {{64, 76}, {76, 76}, {76, 64}}, 4.6);
    c.disc(t.mid(), 50, 50, 28);
    c.disc(t.choose(t.primary(), t.accent()), 50, 50, 13);
}

void drawRilvo(C& c) {
    const auto& t = c.tone();
    c.ellipse(t.primary(), 24, 24, 52, 52);
    // Six lines, 60 degrees apart, each ending 48 degrees further round than it starts, which
    // makes the swirl. The first runs from (60.5, 50) to about (67.06, 68.95); the outer radius
    // 25.5 stays just inside the body's 26.
    for (int k = 0; k < 6; ++k)
        c.line(t.cutout(1), onCircle({50, 50}, 10.5, 60.0 * k), onCircle({50, 50}, 25.5, 60.0 * k + 48), 2.6);
    // Its radius is 21 / 2 = 10.5, where the lines start, so it joins their inner ends.
    c.ellipse(t.cutout(1), 39.5, 39.5, 21, 21);
    c.ellipse(t.accent(), 43.5, 43.5, 13, 13);
}

void drawBrassel(C& c) {
    const auto& t = c.tone();
    // The shared frame goes first, so the triangle and the dot land on top of it.
    VornFlatDraw::displayFrame(c);
    c.polygon(t.primary(), {{44, 36.5}, {60, 44.5}, {44, 52.5}});
    c.ellipse(t.accent(), 27.8, 30.3, 6.4, 6.4);
}

void drawTenwick(C& c) {
    const auto& t = c.tone();
    // Each row fills x 22 to 78, and the split rows leave a gap of 3: 22 + 27 = 49 then 52, and 22
    // + 32 = 54 then 57.
    c.rect(t.primary(), 22, 28, 27, 14, 4);
    c.rect(t.primaryAlpha(0.38), 52, 28, 26, 14, 4);
    c.rect(t.primaryAlpha(0.32), 22, 46, 32, 14, 4);
    c.rect(t.primary(), 57, 46, 21, 14, 4);
    c.rect(t.primaryAlpha(0.24), 22, 64, 56, 8, 4);
    const auto head = t.choose(t.primary(), t.accent());
    // The bar's middle, 45 + 3 / 2 = 46.5, is also the x of the triangle's tip below, so the two
    // move together.
    c.rect(head, 45, 26, 3, 50, 1.5);
    c.polygon(head, {{40, 20}, {53, 20}, {46.5, 27.5}});
}

void drawMarrik(C& c) {
    const auto& t = c.tone();
    c.rect(t.primary(), 22, 24, 56, 52, 8);
    c.polygon(t.cutout(1), {{44, 32}, {59, 41.5}, {44, 51}});
    // Track and progress share their origin, height and corner radius; the second covers 22 of the
    // 42 units.
    c.rect(t.cutout(0.45), 29, 62, 42, 4.5, 2.25);
    c.rect(t.onPrimaryAccent(), 29, 62, 22, 4.5, 2.25);
}

void drawOlvasse(C& c) {
    const auto& t = c.tone();
    // Both arcs span 125 degrees and the second is the first turned by 180, as -145 + 180 = 35,
    // which leaves two gaps of 55 degrees. Each arrowhead repeats the end angle of its arc, -20 or
    // 160, so change them in pairs.
    c.arc(t.primary(), {50, 50}, 24, -145, -20, 5);
    c.arcArrowhead(t.primary(), {50, 50}, 24, -20, true, 7.5, 5);
    c.arc(t.mid(), {50, 50}, 24, 35, 160, 5);
    c.arcArrowhead(t.mid(), {50, 50}, 24, 160, true, 7.5, 5);
    c.polygon(t.accent(), {{50, 41}, {59, 50}, {50, 59}, {41, 50}});
}

void drawKradden(C& c) {
    const auto& t = c.tone();
    VornFlatDraw::foldedSheet(c);
    // The three bars share their left edge and follow each other every 9 units; only the width
    // differs.
    c.rect(t.cutout(0.55), 34, 47, 22, 4.5, 2.25);
    c.rect(t.cutout(0.55), 34, 56, 30, 4.5, 2.25);
    c.rect(t.cutout(0.55), 34, 65, 17, 4.5, 2.25);
}

void drawNolbo(C& c) {
    const auto& t = c.tone();
    // The two pages mirror each other about x 50: each x here and its counterpart below add up to
    // 100, as 48.5 + 51.5, which leaves a gap of 3 at the spine.
    c.shape(t.primary(), [](VornFlatPath& p) {
        p.move({48.5, 31}).line({48.5, 76}).curve({22, 70}, {40, 72}, {30, 70.5}).line({22, 29});
        p.curve({48.5, 31}, {30, 28.5}, {40, 28.5}).close();
    });
    c.shape(t.mid(), [](VornFlatPath& p) {
        p.move({51.5, 31}).line({51.5, 76}).curve({78, 70}, {60, 72}, {70, 70.5}).line({78, 29});
        p.curve({51.5, 31}, {70, 28.5}, {60, 28.5}).close();
    });
    c.rect(t.cutout(0.7), 27, 40, 16, 3.5, 1.75);
    c.rect(t.cutout(0.55), 27, 48, 16, 3.5, 1.75);
    c.rect(t.cutout(0.55), 27, 56, 11, 3.5, 1.75);
    c.polygon(t.choose(t.primary(), t.accent()), {{61, 29.5}, {69, 29.5}, {69, 47}, {65, 43}, {61, 47}});
}

void drawCalvo(C& c) {
    const auto& t = c.tone();
    for (double x : {28.0, 46.0, 64.0}) c.rect(t.primaryAlpha(0.24), x, 22, 8, 56, 4);
    // Each fill ends at the foot of its track, 22 + 56 = 78, so a new top needs a new height: 52 +
    // 26, 38 + 40 and 60 + 18.
    c.rect(t.accent(), 28, 52, 8, 26, 4);
    c.rect(t.primaryAlpha(0.8), 46, 38, 8, 40, 4);
    c.rect(t.accent(), 64, 60, 8, 18, 4);
    // The knobs come last to cover the upper ends of the fills. Each starts 5 above its fill, as
    // 52 - 5 = 47, and is centred on the track, as 28 - 3.5 = 24.5.
    c.rect(t.primary(), 24.5, 47, 15, 8, 4);
    c.rect(t.primary(), 42.5, 33, 15, 8, 4);
    c.rect(t.primary(), 60.5, 55, 15, 8, 4);
}

void drawOstrik(C& c) {
    const auto& t = c.tone();
    c.rect(t.primary(), 40, 30, 5, 36, 2);
    c.rect(t.primary(), 66, 25, 5, 36, 2);
    c.polygon(t.accent(), {{40, 28}, {71, 21}, {71, 31}, {40, 38}});
    // The pivot is the ellipse's own centre, 26 + 19 / 2 = 35.5 and 59.5 + 13 / 2 = 66, so the
    // tilt does not shift it; a moved ellipse needs a moved pivot.
    c.rotated({35.5, 66}, -20, [&] { c.ellipse(t.primary(), 26, 59.5, 19, 13); });
    c.rotated({61.5, 61}, -20, [&] { c.ellipse(t.primary(), 52, 54.5, 19, 13); });
}

void drawSellan(C& c) {
    const auto& t = c.tone();
    c.rect(t.primary(), 41, 20, 18, 32, 9);
    c.arc(t.mid(), {50, 46}, 15, 10, 170, 4.2);
    c.line(t.primary(), {50, 61.5}, {50, 73}, 4.2);
    c.line(t.primary(), {40, 75}, {60, 75}, 4.2);
    // The side bars mirror each other about x 50: the left one ends at 26 + 4.5 = 30.5, and the
    // right one starts at 69.5.
    c.rect(t.accent(), 26, 31, 4.5, 20, 2.25);
    c.rect(t.accent(), 69.5, 31, 4.5, 20, 2.25);
}

void drawJastro(C& c) {
    const auto& t = c.tone();
    const double heights[] = {18, 32, 46, 38, 50, 28, 16};
    const P paints[] = {t.mid(), t.primary(), t.primary(), t.mid(), t.primary(), t.mid(), t.mid()};
    // The loop reads seven entries from both arrays. Each bar is centred on y 50, and the row runs
    // from 20.4 to 20.4 + 54 + 5.2 = 79.6, so it is centred on x 50 too.
    for (int i = 0; i < 7; ++i) c.rect(paints[i], 20.4 + 9 * i, 50 - heights[i] / 2, 5.2, heights[i], 2.6);
    c.rect(t.choose(t.primary(), t.accent()), 49, 20, 2, 60, 1);
}

void drawHeldra(C& c) {
    const auto& t = c.tone();
    c.line(t.mid(), {27, 31}, {73, 69}, 2.6);
    c.curveStroke(
        t.primary(),
        [](VornFlatPath& p) {
            p.move({27, 72}).curve({73, 28}, {36, 32}, {64, 68});
        },
        4.8);
    // The discs and squares sit centred on the ends of the line and the curve, and come after them
    // to cover those ends.
    c.disc(t.accent(), 27, 31, 8);
    c.disc(t.accent(), 73, 69, 8);
    c.rect(t.primary(), 22, 67, 10, 10, 2);
    c.rect(t.primary(), 68, 23, 10, 10, 2);
}

void drawVantrel(C& c) {
    const auto& t = c.tone();
    c.rect(t.mid(), 22, 22, 22, 22, 5);
    c.rect(t.mid(), 56, 56, 22, 22, 5);
    c.rect(t.accent(), 56, 22, 22, 22, 5);
    c.rotated({50, 50}, -45, [&] {
        // This band reaches 3 units beyond the bar on every side, 19 against 22 and 40 against 43,
        // and so sets the bar off from the squares it crosses.
        c.rect(t.cutout(1), 19, 40, 62, 20, 5);
        c.rect(t.primary(), 22, 43, 56, 14, 3.5);
        // Five ticks at x 30 to 70 start on the bar's upper edge, y 43; they turn with it because
        // they are drawn inside the rotation.
        for (int i = 0; i < 5; ++i) c.line(t.cutout(0.88), {30.0 + 10 * i, 43}, {30.0 + 10 * i, 49}, 1.8);
    });
}

void drawWarrel(C& c) {
    const auto& t = c.tone();
    c.rect(t.mid(), 38, 24, 24, 10, 4);
    c.rect(t.primary(), 22, 30, 56, 44, 9);
    // The concentric discs go from large to small; in another order a larger one would hide the
    // smaller.
    c.disc(t.cutout(1), 50, 52, 28);
    c.disc(t.primary(), 50, 52, 20);
    c.disc(t.onPrimaryAccent(), 50, 52, 8);
    c.disc(t.onPrimaryAccent(), 68, 39, 5);
}

// A cube seen from a corner, carved with a smaller cube whose top is the accent facet.
void drawYelkarn(C& c) {
    const auto& t = c.tone();
    P first = t.mid(), second = t.primaryAlpha(0.28);
    // Outside white glass both face paints are replaced by the pair that cubeFaceTones derives
    // from the primary colour.
    if (!t.isWhiteGlass) {
        const auto [a, b] = VornEmblemArtworkMedia::cubeFaceTones(t.primaryColor);
        first = P::paint(a);
        second = P::paint(b);
    }
    // The outer corners form a regular hexagon of radius 29 about O: 29 x cos 30 degrees = 25.1147
    // and 29 / 2 = 14.5. The inner one has radius 14.5 about (50, 64.5), so it touches the outer
    // at O and B.
    const VornFlatPoint T{50, 21}, UR{75.1147, 35.5}, LR{75.1147, 64.5}, B{50, 79}, LL{24.8853, 64.5},
        UL{24.8853, 35.5}, O{50, 50};
    // The inner cube, half the size, its top corner on the centre.
    const VornFlatPoint it{50, 50}, iur{62.5574, 57.25}, ilr{62.5574, 71.75}, ib{50, 79}, ill{37.4426, 71.75},
        iul{37.4426, 57.25};
    c.polygon(first, {UL, O, iul, ill, LL});            // left face, outer band
    c.polygon(second, {O, UR, LR, ilr, iur});           // right face, outer band
    c.polygon(first, {LL, ill, ib, B});                 // left face, lower band
    c.polygon(first, {iul, it, ib, ill});               // inner left wall
    c.polygon(second, {it, iur, ilr, ib});              // inner right wall
    c.polygon(t.accent(), {it, iur, {50, 64.5}, iul});  // inner top facet
    c.polygon(t.primary(), {T, UR, O, UL});             // top fold
    c.polygon(first, {UL, {37.4426, 42.75}, O});        // shade under the top's left edge
    c.polygon(second, {O, {62.5574, 42.75}, UR});
    c.polygon(first, {iul, {43.7, 60.9}, ill});
    c.polygon(t.primary(), {LR, B, ilr});  // bottom right fold
}

}  // namespace

std::pair<VornColor, VornColor> VornEmblemArtworkMedia::cubeFaceTones(const VornColor& primary) {
    const double r = primary.red, g = primary.green, b = primary.blue;
    // The weights add up to 1, so white scores 1 and takes the fixed pair, while a grey of 0.5
    // scores 0.5 and is mixed with the paper colour.
    if (0.299 * r + 0.587 * g + 0.114 * b > 0.72)
        return {VornColor::fromHex(0x5F86C2, 1), VornColor::fromHex(0x426296, 1)};
    const auto& paper = VornEmblemTone::paperColor;
    auto mix = [&](double share) {
        return VornColor{share * r + (1 - share) * paper.red, share * g + (1 - share) * paper.green,
                         share * b + (1 - share) * paper.blue, 1};
    };
    // The first tone keeps more of the primary than the second: a channel of 0.2 over a paper
    // channel of 1 would give 0.52 and 0.664.
    return {mix(0.6), mix(0.42)};
}

bool VornEmblemArtworkMedia::draw(VornAppIdentity app, VornFlatCanvas& c) {
    using A = VornAppIdentity;
    switch (app) {
        case A::selmark:
            drawSelmark(c);
            return true;
        case A::jorvane:
            drawJorvane(c);
            return true;
        case A::rilvo:
            drawRilvo(c);
            return true;
        case A::brassel:
            drawBrassel(c);
            return true;
        case A::tenwick:
            drawTenwick(c);
            return true;
        case A::marrik:
            drawMarrik(c);
            return true;
        case A::olvasse:
            drawOlvasse(c);
            return true;
        case A::kradden:
            drawKradden(c);
            return true;
        case A::nolbo:
            drawNolbo(c);
            return true;
        case A::calvo:
            drawCalvo(c);
            return true;
        case A::ostrik:
            drawOstrik(c);
            return true;
        case A::sellan:
            drawSellan(c);
            return true;
        case A::jastro:
            drawJastro(c);
            return true;
        case A::heldra:
            drawHeldra(c);
            return true;
        case A::vantrel:
            drawVantrel(c);
            return true;
        case A::warrel:
            drawWarrel(c);
            return true;
        case A::yelkarn:
            drawYelkarn(c);
            return true;
        default:
            // False tells the caller that the app has no artwork here and that the canvas was left
            // untouched.
            return false;
    }
}

}  // namespace vorn
