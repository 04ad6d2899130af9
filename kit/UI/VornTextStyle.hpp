#pragma once

#include "kit/Design/VornColor.hpp"

#include <gtkmm/label.h>

#include <string>

namespace vorn {

// The design's text look as CSS declarations: the system font at a size and weight, in a colour.
std::string vornTextRules(double size, int weight, VornColor colour);
// A leading-aligned label in that look.
Gtk::Label* vornMakeTextLabel(const std::string& text, double size, int weight, VornColor colour);

}  // namespace vorn
