#pragma once

#include "kit/Design/VornColor.hpp"

#include <gtkmm/label.h>

#include <string>
#include <string_view>

namespace vorn {

// The design's text look as CSS declarations: the system font at a size and weight, in a colour.
std::string vornTextRules(double size, int weight, VornColor colour);
// The rounded face the design asks for in figures (fonts-comfortaa); scripts it lacks fall back to the system font.
inline constexpr std::string_view vornRoundedFontFamily = "Comfortaa";
// The same look in the rounded face.
std::string vornRoundedTextRules(double size, int weight, VornColor colour);
// A leading-aligned label in the plain look.
Gtk::Label* vornMakeTextLabel(const std::string& text, double size, int weight, VornColor colour);

}  // namespace vorn
