#pragma once

#include <string>

#include <gtkmm/label.h>

#include "kit/Design/VornColor.hpp"

namespace vorn {

// A short text on a filled capsule, as the panels show states, steps and sizes. The look class of
// the style sheet gives its font, padding and fill; a tinted capsule fills with a share of its
// text's colour, which a colour class (vorn-success, …) or a colour known at run time gives.
class VornCapsuleLabel : public Gtk::Label {
public:
    VornCapsuleLabel(const std::string& text, const char* lookClass, const char* colourClass = nullptr);
    VornCapsuleLabel(const std::string& text, const char* lookClass, const VornColor& tint);
};

}  // namespace vorn
