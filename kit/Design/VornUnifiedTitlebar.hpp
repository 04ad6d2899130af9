#pragma once

#include <gtkmm/box.h>
#include <gtkmm/window.h>
#include <gtkmm/windowcontrols.h>
#include <gtkmm/windowhandle.h>

#include "kit/Design/VornUnifiedTitlebarMetrics.hpp"

namespace vorn {

// Lets the window's content run up to its top edge: the system title bar is replaced by an empty
// one, so the window's own header strip (VornUnifiedHeaderBar) carries the window buttons.
void vornConfigureUnifiedTitlebar(Gtk::Window& window, VornUnifiedTitlebarMode mode);

// A header strip that behaves as the window's title bar: pressing and moving drags the window, a
// double click does what the desktop's title-bar setting says, and the window buttons sit at
// whichever edges the desktop puts them. Content is laid out clear of the leading buttons; the
// class `styleClass` gives the strip its background.
class VornUnifiedHeaderBar : public Gtk::WindowHandle {
public:
    VornUnifiedHeaderBar(double minHeight, double trailingPadding, double verticalPadding, const char* styleClass,
                         double fullscreenLeading = VornUnifiedTitlebarMetrics::fullscreenLeadingMargin,
                         double trafficLightGap = VornUnifiedTitlebarMetrics::trafficLightGap);

    // The box between the window buttons that holds the header's own content.
    Gtk::Box& content() { return content_; }

private:
    void measure();

    Gtk::Box row_{Gtk::Orientation::HORIZONTAL};
    Gtk::WindowControls leadingButtons_{Gtk::PackType::START};
    Gtk::Box content_{Gtk::Orientation::HORIZONTAL};
    Gtk::WindowControls trailingButtons_{Gtk::PackType::END};
    double fullscreenLeading_;
    double gap_;
};

}  // namespace vorn
