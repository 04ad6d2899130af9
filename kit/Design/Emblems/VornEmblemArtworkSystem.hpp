#pragma once

#include "kit/Design/Emblems/VornAppIdentity.hpp"
#include "kit/Design/Emblems/VornFlatCanvas.hpp"

namespace vorn {

// The emblems of the suite's system, network and developer apps (identities 45 to 77).
struct VornEmblemArtworkSystem {
    // Draws the app's emblem and returns true; for any other app draws nothing and returns false.
    static bool draw(VornAppIdentity app, VornFlatCanvas& canvas);
};

}  // namespace vorn
