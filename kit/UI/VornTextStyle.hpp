#pragma once

#include "kit/Design/VornColor.hpp"

#include <gtkmm/label.h>

#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// The rounded face the design asks for in figures (fonts-comfortaa), the face of the style class
// vorn-rounded-text; scripts it lacks fall back to the system font.
inline constexpr std::string_view vornRoundedFontFamily = "Comfortaa";
// Sets `text` in the rounded face (the class vorn-rounded-text), but its Cyrillic letters in the system's face:
// the rounded face draws some of them ("д", "т") in their cursive forms, which read as other letters upright.
void vornSetRoundedText(Gtk::Label& label, const std::string& text);
// Makes `label` wrap between its words only (`VornWordWraps`), in the text it has and in every text it is given
// later: a word of a script that sets no spaces inside it ("エージェント") or whose syllables Pango would part
// ("서비스") moves to the next line whole, as a Latin word does, and so does each text of `keptWhole` in it. With
// `WORD_CHAR` a word wider than the whole line is still broken; with `WORD` it widens the label. The one way a label
// of the kit or the application wraps. Replaces the label's attributes.
void vornWrapAtWords(Gtk::Label& label, Pango::WrapMode mode = Pango::WrapMode::WORD,
                     std::vector<std::string> keptWhole = {});
// A leading-aligned label whose look is the style sheet's class `styleClass`.
Gtk::Label* vornMakeTextLabel(const std::string& text, const char* styleClass);

}  // namespace vorn
