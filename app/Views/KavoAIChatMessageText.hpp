#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <gtkmm/label.h>

#include "kit/Design/VornColor.hpp"

namespace vorn {

// A chat message's text, wrapped and selectable. Plain text is shown exactly as written; a styled
// reply shows its list items with their markers and the runs of its inline Markdown as text attributes
// (`KavoReplyMarkdown`): code in a monospace face on a tinted ground, links underlined in the accent
// colour, code and addresses kept whole where they fit on a line; a click on a link hands its
// destination to `openLink`. No text ever passes through markup.
class KavoAIChatMessageText : public Gtk::Label {
public:
    using OpenLink = std::function<void(const std::string& destination)>;

    // `colourClass` colours the text.
    KavoAIChatMessageText(const std::string& text, bool styled, const char* colourClass, const VornColor& linkColour,
                          OpenLink openLink = {});

    // The destination of the link shown at this point of the label, or empty.
    std::string linkAt(double x, double y);

private:
    struct Link {
        std::size_t start = 0;  // byte range of the shown text
        std::size_t end = 0;
        std::string destination;
    };

    void followLinks(OpenLink openLink);

    std::vector<Link> links_;
    std::string pressedLink_;  // the link under the press that is going on
};

}  // namespace vorn
