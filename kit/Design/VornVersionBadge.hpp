#pragma once

#include <gtkmm/label.h>

#include "kit/Utilities/VornAppVersion.hpp"

namespace vorn {

// A small capsule with the version ("v1.4.2"), and the build in parentheses when asked.
class VornVersionBadge : public Gtk::Label {
public:
    VornVersionBadge(const VornAppVersion& version, bool showBuild);

    static std::string text(const VornAppVersion& version, bool showBuild);
};

}  // namespace vorn
