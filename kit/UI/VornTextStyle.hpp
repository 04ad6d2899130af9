#pragma once

#include "kit/Design/VornColor.hpp"

#include <gtkmm/label.h>

#include <string>
#include <string_view>

namespace vorn {

// The rounded face the design asks for in figures (fonts-comfortaa), the face of the style class
// vorn-rounded-text; scripts it lacks fall back to the system font.
inline constexpr std::string_view vornRoundedFontFamily = "Comfortaa";
// Sets `text` in the rounded face (the class vorn-rounded-text), but its Cyrillic letters in the system's face:
// the rounded face draws some of them ("д", "т") in their cursive forms, which read as other letters upright.
void vornSetRoundedText(Gtk::Label& label, const std::string& text);
// Sets `text` wrapping between its words only, as ICU finds them: a word of a script that sets no spaces inside it
// ("エージェント", "에이전트") moves to the next line whole, as a Latin word does, where Pango would break it between
// two of its letters. Replaces the label's attributes.
void vornSetTextWrappingAtWords(Gtk::Label& label, const std::string& text);
// A leading-aligned label whose look is the style sheet's class `styleClass`.
Gtk::Label* vornMakeTextLabel(const std::string& text, const char* styleClass);

}  // namespace vorn
