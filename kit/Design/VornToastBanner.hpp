#pragma once

#include <string>

#include <gtkmm/box.h>

namespace vorn {

// A dark capsule with a check mark, or a warning triangle for errors, and the message verbatim.
class VornToastBanner : public Gtk::Box {
public:
    VornToastBanner(const std::string& message, bool isError);
};

}  // namespace vorn
