#pragma once

#include "kit/Design/VornColor.hpp"
#include "kit/Utilities/VornTone.hpp"

namespace vorn {

// The design's colour of a tone; `accent` is the host's accent colour.
VornColor vornToneColor(VornTone tone, VornColor accent);

}  // namespace vorn
