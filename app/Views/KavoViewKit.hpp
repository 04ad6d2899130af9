#pragma once

#include <cstdint>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/widget.h>

#include "app/ViewState/KavoSidebarRailPresentation.hpp"
#include "app/Views/KavoCountText.hpp"
#include "kit/Design/VornColor.hpp"

namespace vorn {

// Small builders the main window's views share: texts and symbols at a given size, weight and
// colour.
struct KavoViewKit {
    static Gtk::Label* label(const std::string& text, double size, int weight, const VornColor& colour);
    static Gtk::Image* symbol(const std::string& symbolName, double size, const VornColor& colour);
    // Gives `widget` the tooltip `text` unless it has it already: every new tooltip text asks the
    // display where the pointer is, in case the tooltip is open.
    static void setTooltip(Gtk::Widget& widget, const std::string& text);
    // Puts `child` into `box` right after `previous` (first when null), moving it when it is
    // already there: a kept row moves instead of being built again.
    static void placeAfter(Gtk::Box& box, Gtk::Widget& child, Gtk::Widget* previous);
    // A rounded fill with an optional inner rim (border width 0 for none).
    static void surface(Gtk::Widget& widget, const VornColor& fill, double radius, double borderWidth = 0,
                        const VornColor& border = {});
    // A 1-pixel line (vertical or horizontal) in `colour`.
    static Gtk::Widget* divider(bool vertical, const VornColor& colour);
    // An unread count on a capsule of pillFill, in pillText.
    static KavoCountText* countPill(const std::string& countText, const KavoSidebarRailPresentation::PillStyle& look,
                                    std::uint32_t accentHex);
    // An unread count's capsule: the service's accent or the danger colour, as `look` says.
    static VornColor pillFill(const KavoSidebarRailPresentation::PillStyle& look, std::uint32_t accentHex);
    // A count of 9.5-point bold figures on a capsule (the caller's classes give its colours), empty
    // and hidden until showCount gives it a count.
    static KavoCountText* countCapsule();
    // Shows `count`, at most `largest`, on `capsule`; none below 1. A count of the same width is
    // only drawn again.
    static void showCount(KavoCountText& capsule, std::int64_t count, std::int64_t largest);
    // `colour` as GTK draws it.
    static GdkRGBA rgba(const VornColor& colour);
    // The platform's separator line drawn at `opacity`.
    static VornColor separatorColour(double opacity) { return VornColor::white(0.28 * opacity); }
};

}  // namespace vorn
