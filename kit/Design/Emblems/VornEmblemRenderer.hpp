#pragma once

#include <cairomm/context.h>
#include <cairomm/surface.h>

#include <string>

#include "kit/Design/Emblems/VornAppIdentity.hpp"
#include "kit/Design/Emblems/VornEmblemTone.hpp"

namespace vorn {

// A rendered emblem: its bitmap, the size in points it was made for, and whether it is meant as a
// template (a mask to be painted in the surrounding text colour).
struct VornEmblemImage {
    Cairo::RefPtr<Cairo::ImageSurface> bitmap;
    double pointSize = 0;
    bool isTemplate = false;
};

// Draws the flat emblem of every suite app and turns it into cached bitmaps or PNG data. Emblems
// are drawn in a 100-unit design box (x right, y down) whose span 20...80 fills 88 % of a bitmap.
class VornEmblemRenderer {
public:
    // Paints the app's emblem in design units with the context's transform as the caller set it;
    // true for every app (each has a drawing).
    static bool drawFlatEmblem(VornAppIdentity app, const Cairo::RefPtr<Cairo::Context>& cr,
                               const VornEmblemTone& tone);

    // The white-glass emblem at `pointSize` (at least 10) times `scale` (1 to 3) pixels, at least
    // 16; from a cache of 256 bitmaps keyed by app, pixels and template flag. Safe from any thread.
    static VornEmblemImage image(VornAppIdentity app, double pointSize, double scale, bool asTemplate);
    // The pixel count `image` draws at.
    static int pixelSizeFor(double pointSize, double scale);
    // "vornkavo_32_glass", "vornkavo_32_tpl".
    static std::string cacheKey(VornAppIdentity app, int pixels, bool asTemplate);

    // The emblem as a PNG of pixelSize x pixelSize, uncached; empty below one pixel.
    static std::string pngData(VornAppIdentity app, int pixelSize);

    static constexpr std::size_t cacheLimit = 256;

private:
    static Cairo::RefPtr<Cairo::ImageSurface> makeBitmap(VornAppIdentity app, int pixels);
};

}  // namespace vorn
