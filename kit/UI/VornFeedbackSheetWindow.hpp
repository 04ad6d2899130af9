#pragma once

#include <gtkmm/window.h>

#include "kit/UI/VornFeedbackSheet.hpp"

namespace vorn {

// The feedback composer as a modal window over the host's window. Closing it (the sheet's close
// or Done button, Escape, or the window manager) only hides it: the host lets a hidden composer
// go when it opens a new one.
class VornFeedbackSheetWindow : public Gtk::Window {
public:
    VornFeedbackSheetWindow(Gtk::Window* parent, std::string appName, VornAppVersion version,
                            VornProductPalette palette, VornLanguage language);

    VornFeedbackSheet& sheet() { return sheet_; }

private:
    VornFeedbackSheet sheet_;
};

}  // namespace vorn
