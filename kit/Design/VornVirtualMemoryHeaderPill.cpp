/*
 * Builds the pill once from one summary: tintLook() picks a colour and a row class together, and
 * the constructor gives the class to the row and the colour to the hand-drawn dot. The static
 * functions give the same tint and title without a widget. A later summary does not reach an
 * existing pill.
 */
#include "kit/Design/VornVirtualMemoryHeaderPill.hpp"

#include <numbers>

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornGlassTokens.hpp"
#include "kit/Design/VornSymbolIcons.hpp"
#include "kit/Design/VornTooltip.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/System/VornSuiteAppPresence.hpp"

namespace vorn {
namespace {

// The pill's colour, and the row's class that gives it to the row's text, fill and rim.
struct TintLook {
    // Cairo draws the dot outside the style sheet and needs the value itself, so it has to agree
    // with the class.
    VornColor colour;
    const char* stateClass;
};

// The first match wins: an expansion outranks a warning, so the warning colour shows only while
// Brevik is not expanding memory.
TintLook tintLook(const VornVirtualMemorySummary& summary) {
    if (summary.pressureLevel == "critical") return {VornGlassTokens::danger, "status-critical"};
    if (summary.isBrevikVirtualExpansionActive()) return {VornGlassTokens::accentViolet, "status-expanding"};
    if (summary.pressureLevel == "warning") return {VornGlassTokens::warning, "status-warning"};
    return {VornGlassTokens::accentCyan, "status-calm"};
}

}  // namespace

VornColor VornVirtualMemoryHeaderPill::tint(const VornVirtualMemorySummary& summary) {
    return tintLook(summary).colour;
}

std::string VornVirtualMemoryHeaderPill::title(const VornVirtualMemorySummary& summary, VornLanguage language) {
    const auto badge = summary.compactBadgeText(language);
    // Without this case an empty badge would leave "VM: " with nothing after the colon.
    if (badge.empty()) return vornText("VM ON", "Sanal Bellek ON", language);
    return vornText("VM: " + badge, "Sanal Bellek: " + badge, language);
}

VornVirtualMemoryHeaderPill::VornVirtualMemoryHeaderPill(const VornVirtualMemorySummary& summary, VornLanguage language,
                                                         std::function<void()> onTap) {
    const auto look = tintLook(summary);
    const auto colour = look.colour;
    VornPlainButtonStyle::apply(*this);
    add_css_class("vorn-memory-pill");
    VornTooltip::set(*this, vornText("Virtual Memory active — click to open Brevik",
                                     "Sanal Bellek aktif — Brevik ile yönetmek için tıklayın", language));
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 5);
    row->add_css_class("vorn-memory-pill-row");
    row->add_css_class(look.stateClass);
    auto* dot = Gtk::make_managed<Gtk::DrawingArea>();
    dot->set_content_width(6);
    dot->set_content_height(6);
    dot->set_valign(Gtk::Align::CENTER);
    // The colour is captured by value because GTK calls this after the constructor has returned.
    // In the 6 by 6 area the centre is (3, 3), and radius 3 reaches its edges.
    dot->set_draw_func([colour](const Cairo::RefPtr<Cairo::Context>& cr, int w, int h) {
        cr->arc(w / 2.0, h / 2.0, 3, 0, 2 * std::numbers::pi);
        cr->set_source_rgba(colour.red, colour.green, colour.blue, colour.opacity);
        cr->fill();
    });
    auto* icon = Gtk::make_managed<Gtk::Image>();
    // The symbol follows the expansion alone, so under critical pressure an expanding pill pairs
    // this symbol with the danger colour.
    icon->set_from_icon_name(vornSymbolIconName(
        summary.isBrevikVirtualExpansionActive() ? "externaldrive.badge.timemachine" : "memorychip"));
    icon->set_pixel_size(10);
    auto* label = Gtk::make_managed<Gtk::Label>(title(summary, language));
    label->set_single_line_mode(true);
    label->add_css_class("vorn-memory-pill-label");
    row->append(*dot);
    row->append(*icon);
    row->append(*label);
    set_child(*row);
    // The handler owns the callback and tests it at the click, since calling an empty
    // std::function would throw.
    signal_clicked().connect([onTap = std::move(onTap)] {
        if (onTap)
            onTap();
        else
            VornSuiteAppPresence::launch(VornSuiteApp::brevik);
    });
}

}  // namespace vorn
