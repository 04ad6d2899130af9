#pragma once

#include <cairomm/context.h>
#include <cairomm/surface.h>

namespace vorn {

struct KavoDockBadgePlan;
struct KavoDockBadgeItem;

// Draws the coloured dock tile: the application icon with up to four service pills in the
// corners, or the do-not-disturb seal when nothing else is to be shown.
struct KavoDockTileCanvas {
    static constexpr int tileSize = 128;

    // A fresh tileSize x tileSize image of the plan.
    static Cairo::RefPtr<Cairo::ImageSurface> render(const KavoDockBadgePlan& plan);
    static void draw(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height,
                     const KavoDockBadgePlan& plan);
};

}  // namespace vorn
