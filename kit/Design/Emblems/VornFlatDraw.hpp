#pragma once

#include "kit/Design/Emblems/VornFlatCanvas.hpp"

namespace vorn {

// Shapes several emblems share, in design units.
struct VornFlatDraw {
    // A screen on a stand.
    static void displayFrame(VornFlatCanvas& c);
    // A page with a dog-eared top right corner.
    static void foldedSheet(VornFlatCanvas& c);
    // A shield in two halves with a 2.6-unit gap.
    static void splitShield(VornFlatCanvas& c);
};

}  // namespace vorn
