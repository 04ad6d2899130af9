/*
 * Chooses its text once, at construction, through a static function that gives the same string
 * without a widget.
 */
#include "kit/Design/VornVersionBadge.hpp"

namespace vorn {

VornVersionBadge::VornVersionBadge(const VornAppVersion& version, bool showBuild)
    : Gtk::Label(text(version, showBuild)) {
    add_css_class("vorn-version-badge");
    set_single_line_mode(true);
}

std::string VornVersionBadge::text(const VornAppVersion& version, bool showBuild) {
    return showBuild ? version.detailedDisplay() : version.tag();
}

}  // namespace vorn
