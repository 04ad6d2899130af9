#pragma once

#include "kit/Design/Emblems/VornAppIdentity.hpp"
#include "kit/Design/Emblems/VornFlatCanvas.hpp"

namespace vorn {

// The emblems of the suite's productivity apps (identities 0 to 27), this application's among them.
struct VornEmblemArtworkProductivity {
    // Draws the app's emblem and returns true; for any other app draws nothing and returns false.
    static bool draw(VornAppIdentity app, VornFlatCanvas& canvas);
};

}  // namespace vorn
