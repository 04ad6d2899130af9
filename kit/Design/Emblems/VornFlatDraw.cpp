/*
 * Builds shared emblem parts from canvas steps, taking every paint from the canvas's tone so the
 * same outlines serve both colour schemes.
 */
#include "kit/Design/Emblems/VornFlatDraw.hpp"

namespace vorn {

void VornFlatDraw::displayFrame(VornFlatCanvas& c) {
    const auto& t = c.tone();
    c.rect(t.soft(), 21, 25, 58, 39, 8.5);
    // The outline is centred on the edge of the faint fill, so its 3 units reach 1.5 beyond it.
    c.rectOutline(t.primary(), 21, 25, 58, 39, 8.5, 3);
    c.rect(t.primaryAlpha(0.82), 38, 70, 24, 4.6, 2.3);
}

void VornFlatDraw::foldedSheet(VornFlatCanvas& c) {
    const auto& t = c.tone();
    c.shape(t.primary(), [](VornFlatPath& p) {
        p.move({33, 22})
            .line({56, 22})
            .line({73, 39})
            .line({73, 72})
            .curve({67, 78}, {73, 75.3}, {70.3, 78})
            .line({33, 78})
            .curve({27, 72}, {29.7, 78}, {27, 75.3})
            .line({27, 28})
            .curve({33, 22}, {27, 24.7}, {29.7, 22})
            .close();
    });
    // Drawn after the page because white glass thins the page's own corner to 45 %; flat light
    // paints the fold in the accent.
    c.shape(t.choose(VornFlatPaint::cutout(0.55), t.accent()), [](VornFlatPath& p) {
        p.move({56, 22}).line({56, 34}).curve({61, 39}, {56, 36.8}, {58.2, 39}).line({73, 39}).close();
    });
}

void VornFlatDraw::splitShield(VornFlatCanvas& c) {
    const auto& t = c.tone();
    c.shape(t.primary(), [](VornFlatPath& p) {
        p.move({48.7, 23}).line({27, 31.4}).curve({48.7, 76}, {27, 49.4}, {33.8, 65.4}).close();
    });
    // Mirrors the left half about x = 50: each pair of x values adds up to 100, as 27 and 73 do,
    // so change both halves together.
    c.shape(t.mid(), [](VornFlatPath& p) {
        p.move({51.3, 23}).line({73, 31.4}).curve({51.3, 76}, {73, 49.4}, {66.2, 65.4}).close();
    });
}

}  // namespace vorn
