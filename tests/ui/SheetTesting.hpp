#pragma once

// Finding the controls of a sheet the way a user names them, and the dark look the application
// gives its windows.

#include <adwaita.h>
#include <gtk/gtk.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/switch.h>
#include <gtkmm/togglebutton.h>

#include <functional>
#include <string>

#include "kit/Design/VornTooltip.hpp"
#include "ui/WidgetActions.hpp"

namespace vorn::test {

template <typename Widget>
Widget* findWidget(Gtk::Widget& root, const std::function<bool(Widget&)>& matches) {
    if (auto* widget = dynamic_cast<Widget*>(&root); widget && matches(*widget)) return widget;
    for (auto* child = root.get_first_child(); child; child = child->get_next_sibling())
        if (auto* found = findWidget<Widget>(*child, matches)) return found;
    return nullptr;
}

// A text field, switch or other control by the tooltip that names it.
template <typename Widget>
Widget* controlNamed(Gtk::Widget& root, const std::string& name) {
    return findWidget<Widget>(root, [&](Widget& widget) { return VornTooltip::text(widget).raw() == name; });
}

// A segment of a segmented control by its title.
inline Gtk::ToggleButton* segmentNamed(Gtk::Widget& root, const std::string& title) {
    return findWidget<Gtk::ToggleButton>(root, [&](Gtk::ToggleButton& t) { return containsLabel(t, title); });
}

// A label with this text that is on screen.
inline bool showsLabel(Gtk::Widget& root, const std::string& text) {
    return findWidget<Gtk::Label>(root, [&](Gtk::Label& label) {
               return label.get_text().raw() == text && label.is_drawable();
           }) != nullptr;
}

// The application forces the dark style; the pictures should show what users see.
inline void useDarkAppearance() {
    adw_init();
    adw_style_manager_set_color_scheme(adw_style_manager_get_default(), ADW_COLOR_SCHEME_FORCE_DARK);
}

}  // namespace vorn::test
