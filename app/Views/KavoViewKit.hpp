#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/widget.h>

#include "app/ViewState/KavoSidebarRailPresentation.hpp"
#include "app/Views/KavoCountText.hpp"
#include "kit/Design/VornColor.hpp"

namespace vorn {

// Small builders the main window's views share: texts and symbols whose look is a class of the
// style sheet; only a colour known at run time (a service's accent) is given here.
struct KavoViewKit {
    static Gtk::Label* label(const std::string& text, const char* styleClass);
    // A symbol at `size` pixels, coloured by the class `colourClass`.
    static Gtk::Image* symbol(const std::string& symbolName, double size, const char* colourClass);
    // The same in a colour known only at run time (a service's accent).
    static Gtk::Image* symbol(const std::string& symbolName, double size, const VornColor& colour);
    // Puts `child` into `box` right after `previous` (first when null), moving it when it is
    // already there: a kept row moves instead of being built again.
    static void placeAfter(Gtk::Box& box, Gtk::Widget& child, Gtk::Widget* previous);
    // Fills `widget`, and colours its rim when given, in colours known only at run time (a service's
    // accent); the widget's class gives the shape.
    static void fill(Gtk::Widget& widget, const VornColor& fill, std::optional<VornColor> border = std::nullopt);
    // A 1-pixel line (vertical or horizontal), coloured by the class `styleClass`.
    static Gtk::Widget* divider(bool vertical, const char* styleClass);
    // An unread count on a capsule painted as paintPill paints it.
    static KavoCountText* countPill(const std::string& countText, const KavoSidebarRailPresentation::PillStyle& look,
                                    std::uint32_t accentHex);
    // Gives an unread count's capsule its text colour and its fill, the service's accent or the
    // danger colour, as `look` says.
    static void paintPill(Gtk::Widget& pill, const KavoSidebarRailPresentation::PillStyle& look,
                          std::uint32_t accentHex);
    // An unread count's capsule: the service's accent or the danger colour, as `look` says.
    static VornColor pillFill(const KavoSidebarRailPresentation::PillStyle& look, std::uint32_t accentHex);
    // A count of 9.5-point bold figures on a capsule (the caller's classes give its colours), empty
    // and hidden until showCount gives it a count.
    static KavoCountText* countCapsule();
    // Shows `count`, at most `largest`, on `capsule` in the language's digits; none below 1. A count of the same width
    // is only drawn again.
    static void showCount(KavoCountText& capsule, std::int64_t count, std::int64_t largest, VornLanguage language);
    // `colour` as GTK draws it.
    static GdkRGBA rgba(const VornColor& colour);
};

}  // namespace vorn
