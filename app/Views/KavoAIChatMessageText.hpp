#pragma once

#include <string>

#include <gtkmm/label.h>

#include "kit/Design/VornColor.hpp"

namespace vorn {

// A chat message's text, wrapped and selectable. Plain text is shown exactly as written; a styled
// reply shows the runs of its inline Markdown as text attributes, its links underlined in the
// accent colour. No text ever passes through markup.
class KavoAIChatMessageText : public Gtk::Label {
public:
    KavoAIChatMessageText(const std::string& text, bool styled, const VornColor& colour, const VornColor& linkColour);
};

}  // namespace vorn
