#pragma once

#include "kit/Design/Emblems/VornAppIdentity.hpp"
#include "kit/Design/Emblems/VornFlatCanvas.hpp"

namespace vorn {

// The emblems of the suite's media and creative apps (identities 28 to 44).
struct VornEmblemArtworkMedia {
    // Draws the app's emblem and returns true; for any other app draws nothing and returns false.
    static bool draw(VornAppIdentity app, VornFlatCanvas& canvas);

    // The two opaque face tones of the cube emblem in the flat light scheme, from the primary colour.
    static std::pair<VornColor, VornColor> cubeFaceTones(const VornColor& primary);
};

}  // namespace vorn
