#pragma once

#include <string>

#include <gtkmm/label.h>

#include "kit/Design/VornColor.hpp"

namespace vorn {

// A short text on a filled capsule, as the panels show states, steps and sizes.
class VornCapsuleLabel : public Gtk::Label {
public:
    struct Look {
        VornColor text;
        VornColor fill;
        double fontSize = 9.5;
        int weight = 600;  // CSS font weight
        bool monospaced = false;
        double paddingX = 6;
        double paddingY = 2;
    };
    VornCapsuleLabel(const std::string& text, const Look& look);
};

}  // namespace vorn
