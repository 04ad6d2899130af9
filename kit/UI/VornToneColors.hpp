#pragma once

#include <string>

#include <gtkmm/label.h>

#include "kit/Design/VornColor.hpp"
#include "kit/Utilities/VornTone.hpp"

namespace vorn {

// The design's colour of a tone; `accent` is the host's accent colour.
VornColor vornToneColor(VornTone tone, VornColor accent);
// The style sheet's colour class of a tone (vorn-success, …); none for the host's accent, which is
// known only at run time.
const char* vornToneClass(VornTone tone);
// A capsule (VornCapsuleLabel) of the look class `lookClass` in the colour of `tone`.
Gtk::Label* vornMakeToneCapsule(const std::string& text, const char* lookClass, VornTone tone, VornColor accent);

}  // namespace vorn
