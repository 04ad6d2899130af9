#include "app/Views/KavoAIChatMessageText.hpp"

#include <fmt/format.h>
#include <gdkmm/rgba.h>
#include <giomm/appinfo.h>
#include <gtkmm/gestureclick.h>

#include "app/ViewState/KavoInlineMarkdown.hpp"
#include "kit/Design/VornGlassStyle.hpp"

namespace vorn {
namespace {

bool isOpenableLink(const std::string& destination) {
    for (const char* scheme : {"https://", "http://", "mailto:"})
        if (destination.rfind(scheme, 0) == 0) return true;
    return false;
}

}  // namespace

KavoAIChatMessageText::KavoAIChatMessageText(const std::string& text, bool styled, const VornColor& colour,
                                             const VornColor& linkColour) {
    set_editable(false);
    set_cursor_visible(false);
    set_wrap_mode(Gtk::WrapMode::WORD_CHAR);
    set_hexpand(true);
    VornGlassStyle::applyOwnSheet(*this, fmt::format("* {{ background-color: transparent; font-size: 12px; }} "
                                                     "* text {{ background-color: transparent; color: {}; }}",
                                                     colour.css()));
    const auto buffer = get_buffer();
    if (!styled) {
        buffer->set_text(text);
        return;
    }
    const auto strong = buffer->create_tag();
    strong->property_weight() = 700;
    const auto emphasis = buffer->create_tag();
    emphasis->property_style() = Pango::Style::ITALIC;
    const auto code = buffer->create_tag();
    code->property_family() = "monospace";
    for (const auto& span : KavoInlineMarkdown::parse(text)) {
        std::vector<Glib::RefPtr<Gtk::TextTag>> tags;
        if (span.strong) tags.push_back(strong);
        if (span.emphasis) tags.push_back(emphasis);
        if (span.code) tags.push_back(code);
        if (span.link) {
            auto link = buffer->create_tag();
            link->property_foreground_rgba() =
                Gdk::RGBA(static_cast<float>(linkColour.red), static_cast<float>(linkColour.green),
                          static_cast<float>(linkColour.blue), static_cast<float>(linkColour.opacity));
            link->property_underline() = Pango::Underline::SINGLE;
            links_[link->gobj()] = *span.link;
            tags.push_back(link);
        }
        buffer->insert_with_tags(buffer->end(), span.text, tags);
    }
    if (links_.empty()) return;
    auto click = Gtk::GestureClick::create();
    click->signal_released().connect([this](int, double x, double y) { openLinkAt(x, y); });
    add_controller(click);
}

void KavoAIChatMessageText::openLinkAt(double x, double y) {
    if (get_buffer()->get_has_selection()) return;
    int bx = 0;
    int by = 0;
    window_to_buffer_coords(Gtk::TextWindowType::WIDGET, static_cast<int>(x), static_cast<int>(y), bx, by);
    Gtk::TextIter at;
    if (!get_iter_at_location(at, bx, by)) return;
    for (const auto& tag : at.get_tags()) {
        const auto found = links_.find(tag->gobj());
        if (found == links_.end() || !isOpenableLink(found->second)) continue;
        try {
            Gio::AppInfo::launch_default_for_uri(found->second);
        } catch (const Glib::Error&) {
            // No handler for the address: the click does nothing, as on any dead link.
        }
        return;
    }
}

}  // namespace vorn
