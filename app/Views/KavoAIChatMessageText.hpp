#pragma once

#include <map>
#include <string>

#include <gtkmm/textview.h>

#include "kit/Design/VornColor.hpp"

namespace vorn {

// A chat message's text, selectable and read-only. Plain text is shown exactly as written; a styled
// reply shows the runs of its inline Markdown through text tags, its links in the accent colour,
// opened by a click when they are web or mail addresses. No text ever passes through markup.
class KavoAIChatMessageText : public Gtk::TextView {
public:
    KavoAIChatMessageText(const std::string& text, bool styled, const VornColor& colour, const VornColor& linkColour);

private:
    void openLinkAt(double x, double y);

    std::map<const GtkTextTag*, std::string> links_;
};

}  // namespace vorn
