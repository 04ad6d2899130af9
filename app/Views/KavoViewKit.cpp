#include "app/Views/KavoViewKit.hpp"

#include <algorithm>

#include <fmt/format.h>
#include <gtkmm/box.h>

#include "kit/Design/VornGlassStyle.hpp"
#include "kit/Design/VornGlassTokens.hpp"
#include "kit/Design/VornSymbolIcons.hpp"

namespace vorn {

Gtk::Label* KavoViewKit::label(const std::string& text, double size, int weight, const VornColor& colour) {
    auto* label = Gtk::make_managed<Gtk::Label>(text);
    style(*label, fmt::format("font-size: {}px; font-weight: {}; color: {};", size, weight, colour.css()));
    return label;
}

Gtk::Image* KavoViewKit::symbol(const std::string& symbolName, double size, const VornColor& colour) {
    auto* image = Gtk::make_managed<Gtk::Image>();
    image->set_from_icon_name(vornSymbolIconName(symbolName));
    image->set_pixel_size(static_cast<int>(size));
    style(*image, fmt::format("color: {};", colour.css()));
    return image;
}

void KavoViewKit::style(Gtk::Widget& widget, const std::string& css) { VornGlassStyle::applyOwnRules(widget, css); }

void KavoViewKit::setTooltip(Gtk::Widget& widget, const std::string& text) {
    if (widget.get_tooltip_text().raw() != text) widget.set_tooltip_text(text);
}

void KavoViewKit::placeAfter(Gtk::Box& box, Gtk::Widget& child, Gtk::Widget* previous) {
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

void KavoViewKit::surface(Gtk::Widget& widget, const VornColor& fill, double radius, double borderWidth,
                          const VornColor& border) {
    std::string css = fmt::format("background-color: {}; border-radius: {}px;", fill.css(), radius);
    if (borderWidth > 0) css += fmt::format(" border: {}px solid {};", borderWidth, border.css());
    style(widget, css);
}

KavoCountText* KavoViewKit::countPill(const std::string& countText, const KavoSidebarRailPresentation::PillStyle& look,
                                      std::uint32_t accentHex) {
    auto* pill = Gtk::make_managed<KavoCountText>(countText);
    style(*pill, fmt::format("font-size: 10px; font-weight: 700; color: {}; padding: 2px 6px; border-radius: 999px; "
                             "background-color: {};",
                             pillText(look).css(), pillFill(look, accentHex).css()));
    pill->set_halign(Gtk::Align::END);
    pill->set_valign(Gtk::Align::CENTER);
    return pill;
}

GdkRGBA KavoViewKit::rgba(const VornColor& colour) {
    return {static_cast<float>(colour.red), static_cast<float>(colour.green), static_cast<float>(colour.blue),
            static_cast<float>(colour.opacity)};
}

VornColor KavoViewKit::pillFill(const KavoSidebarRailPresentation::PillStyle& look, std::uint32_t accentHex) {
    return look.fillWithAccent ? VornColor::fromHex(accentHex, 1) : VornGlassTokens::danger;
}

VornColor KavoViewKit::pillText(const KavoSidebarRailPresentation::PillStyle& look) {
    return look.darkText ? VornColor::black(1) : VornColor::white(1);
}

KavoCountText* KavoViewKit::countCapsule(const VornColor& text, const VornColor& fill, const std::string& padding) {
    auto* capsule = Gtk::make_managed<KavoCountText>("");
    style(*capsule, fmt::format("font-size: 9.5px; font-weight: 700; color: {}; padding: {}; border-radius: 999px; "
                                "background-color: {};",
                                text.css(), padding, fill.css()));
    capsule->set_visible(false);
    return capsule;
}

void KavoViewKit::showCount(KavoCountText& capsule, std::int64_t count, std::int64_t largest) {
    capsule.set_visible(count >= 1);
    capsule.setText(count >= 1 ? std::to_string(std::min(count, largest)) : "");
}

Gtk::Widget* KavoViewKit::divider(bool vertical, const VornColor& colour) {
    auto* line = Gtk::make_managed<Gtk::Box>();
    if (vertical)
        line->set_size_request(1, -1);
    else
        line->set_size_request(-1, 1);
    style(*line, fmt::format("background-color: {};", colour.css()));
    return line;
}

}  // namespace vorn
