/*
 * Builds and paints the small widgets that views share. The builders return managed widgets, so
 * the container a caller puts them in takes over their lifetime. Looks come from style classes,
 * while a colour known only at run time goes through VornComputedStyle. Both symbol() overloads
 * start from one helper, and countPill() leaves its colours to paintPill(), which in turn uses
 * fill() for an accent.
 */
#include "app/Views/KavoViewKit.hpp"

#include <algorithm>

#include <gtkmm/box.h>

#include "kit/Design/VornComputedStyle.hpp"
#include "kit/Design/VornGlassTokens.hpp"
#include "kit/Design/VornSymbolIcons.hpp"
#include "kit/Localization/VornNumberFormat.hpp"

namespace vorn {
namespace {

Gtk::Image* symbolImage(const std::string& symbolName, double size) {
    auto* image = Gtk::make_managed<Gtk::Image>();
    image->set_from_icon_name(vornSymbolIconName(symbolName));
    // GTK takes whole pixels here, so the cast drops a fraction: a size of 11.5 gives 11.
    image->set_pixel_size(static_cast<int>(size));
    return image;
}

}  // namespace

Gtk::Label* KavoViewKit::label(const std::string& text, const char* styleClass) {
    auto* label = Gtk::make_managed<Gtk::Label>(text);
    label->add_css_class(styleClass);
    return label;
}

Gtk::Image* KavoViewKit::symbol(const std::string& symbolName, double size, const char* colourClass) {
    auto* image = symbolImage(symbolName, size);
    image->add_css_class(colourClass);
    return image;
}

Gtk::Image* KavoViewKit::symbol(const std::string& symbolName, double size, const VornColor& colour) {
    auto* image = symbolImage(symbolName, size);
    VornComputedStyle::set(*image, {{"color", colour.css()}});
    return image;
}

void KavoViewKit::placeAfter(Gtk::Box& box, Gtk::Widget& child, Gtk::Widget* previous) {
    // Only the presence of a parent is tested, so a child that has one must already be in `box`.
    // GTK's reorder calls need a child of that box, and its insert calls need a child without a
    // parent. With rows A, B, C, placing C after A gives A, C, B; placing C after null gives C, A,
    // B.
    const bool listed = child.get_parent() != nullptr;
    if (previous && listed)
        box.reorder_child_after(child, *previous);
    else if (previous)
        box.insert_child_after(child, *previous);
    else if (listed)
        box.reorder_child_at_start(child);
    else
        box.prepend(child);
}

void KavoViewKit::fill(Gtk::Widget& widget, const VornColor& fill, std::optional<VornColor> border) {
    VornComputedStyle::set(widget, {{"background-color", fill.css()}});
    if (border) VornComputedStyle::set(widget, {{"border-color", border->css()}});
}

KavoCountText* KavoViewKit::countPill(const std::string& countText, const KavoSidebarRailPresentation::PillStyle& look,
                                      std::uint32_t accentHex) {
    auto* pill = Gtk::make_managed<KavoCountText>(countText);
    pill->add_css_class("kavo-count-pill");
    paintPill(*pill, look, accentHex);
    // Alignments other than fill keep the pill at its own size; stretched by its parent, it would
    // no longer hug the figures.
    pill->set_halign(Gtk::Align::END);
    pill->set_valign(Gtk::Align::CENTER);
    return pill;
}

void KavoViewKit::paintPill(Gtk::Widget& pill, const KavoSidebarRailPresentation::PillStyle& look,
                            std::uint32_t accentHex) {
    // The text colour and the fill are separate choices in `look`: dark text can stand on the
    // accent or on the danger colour.
    pill.add_css_class(look.darkText ? "vorn-dark-text" : "vorn-light-text");
    if (look.fillWithAccent)
        fill(pill, VornColor::fromHex(accentHex, 1));
    else
        pill.add_css_class("kavo-danger-fill");
}

GdkRGBA KavoViewKit::rgba(const VornColor& colour) {
    // GdkRGBA holds its channels as floats in the order red, green, blue, alpha, so the opacity
    // goes last.
    return {static_cast<float>(colour.red), static_cast<float>(colour.green), static_cast<float>(colour.blue),
            static_cast<float>(colour.opacity)};
}

VornColor KavoViewKit::pillFill(const KavoSidebarRailPresentation::PillStyle& look, std::uint32_t accentHex) {
    // Makes the same choice as paintPill(), but as a colour value instead of a style on a widget.
    return look.fillWithAccent ? VornColor::fromHex(accentHex, 1) : VornGlassTokens::danger;
}

KavoCountText* KavoViewKit::countCapsule() {
    auto* capsule = Gtk::make_managed<KavoCountText>("");
    capsule->add_css_class("kavo-count-capsule");
    capsule->set_visible(false);
    return capsule;
}

void KavoViewKit::showCount(KavoCountText& capsule, std::int64_t count, std::int64_t largest, VornLanguage language) {
    capsule.set_visible(count >= 1);
    // The upper limit is applied before formatting: a count of 120 with a largest of 99 shows 99,
    // with no plus sign. A count of 0 or less empties the text as well as hiding the capsule.
    capsule.setText(count >= 1 ? VornNumberFormat::of(language).integer(std::min(count, largest)) : "");
}

Gtk::Widget* KavoViewKit::divider(bool vertical, const char* styleClass) {
    // An empty box has no size of its own, so one axis is fixed at 1 pixel; the -1 leaves the
    // other to the space the parent gives.
    auto* line = Gtk::make_managed<Gtk::Box>();
    if (vertical)
        line->set_size_request(1, -1);
    else
        line->set_size_request(-1, 1);
    line->add_css_class(styleClass);
    return line;
}

}  // namespace vorn
