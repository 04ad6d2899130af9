#include "app/Views/KavoAIChatMessageText.hpp"

#include <gtkmm/eventcontrollermotion.h>
#include <gtkmm/gestureclick.h>
#include <pangomm/attrlist.h>
#include <pangomm/layout.h>

#include <utility>

#include "app/ViewState/KavoReplyMarkdown.hpp"
#include "kit/Design/VornGlassTokens.hpp"
#include "kit/UI/VornTextStyle.hpp"
#include "kit/UI/VornWordWraps.hpp"

namespace vorn {
namespace {

guint16 channel(double component) { return static_cast<guint16>(component * 65535.0 + 0.5); }

void add(Pango::AttrList& list, Pango::Attribute attribute, std::size_t start, std::size_t end) {
    attribute.set_start_index(static_cast<unsigned int>(start));
    attribute.set_end_index(static_cast<unsigned int>(end));
    list.insert(attribute);
}

void addForeground(Pango::AttrList& list, const VornColor& colour, std::size_t start, std::size_t end) {
    add(list,
        Pango::Attribute::create_attr_foreground(channel(colour.red), channel(colour.green), channel(colour.blue)),
        start, end);
}

void addBackground(Pango::AttrList& list, const VornColor& colour, std::size_t start, std::size_t end) {
    add(list,
        Pango::Attribute::create_attr_background(channel(colour.red), channel(colour.green), channel(colour.blue)),
        start, end);
    add(list, Pango::Attribute::create_attr_background_alpha(channel(colour.opacity)), start, end);
}

// Code and an address move to the next line whole where they fit on it, and break between any two
// characters where they do not.
void keepWhole(Pango::AttrList& list, std::size_t start, std::size_t end) {
    add(list, Pango::Attribute(pango_attr_word_new(), false), start, end);
    // A hyphen where they break would read as part of them.
    add(list, Pango::Attribute::create_attr_insert_hyphens(false), start, end);
}

}  // namespace

KavoAIChatMessageText::KavoAIChatMessageText(const std::string& text, bool styled, const char* colourClass,
                                             const VornColor& linkColour, OpenLink openLink) {
    set_use_markup(false);
    vornWrapAtWords(*this, Pango::WrapMode::WORD_CHAR);
    set_selectable(true);
    set_xalign(0);
    set_halign(Gtk::Align::FILL);
    add_css_class("kavo-chat-message-text");
    add_css_class(colourClass);
    if (!styled) {
        set_text(text);
        return;
    }
    std::string shown;
    Pango::AttrList attributes;
    for (const auto& span : KavoReplyMarkdown::parse(text)) {
        const auto start = shown.size();
        shown += span.text;
        const auto end = shown.size();
        if (span.strong || span.listMarker)
            add(attributes, Pango::Attribute::create_attr_weight(Pango::Weight::BOLD), start, end);
        if (span.emphasis) add(attributes, Pango::Attribute::create_attr_style(Pango::Style::ITALIC), start, end);
        // A link's words break as prose; a link that is one word, like an address, stays whole as code does.
        if (span.code || (span.link && span.text.find_first_of(" \t\n") == std::string::npos))
            keepWhole(attributes, start, end);
        if (span.code) {
            add(attributes, Pango::Attribute::create_attr_family("monospace"), start, end);
            addBackground(attributes, VornGlassTokens::surface3, start, end);
        }
        if (span.link) {
            addForeground(attributes, linkColour, start, end);
            add(attributes, Pango::Attribute::create_attr_underline(Pango::Underline::SINGLE), start, end);
            links_.push_back({start, end, *span.link});
        }
    }
    set_text(shown);
    // The spans' looks on top of the words the text wraps between.
    auto looks = VornWordWraps::attributes(shown);
    looks.splice(attributes, 0, 0);
    set_attributes(looks);
    if (!links_.empty() && openLink) followLinks(std::move(openLink));
}

void KavoAIChatMessageText::followLinks(OpenLink openLink) {
    // The label's own selection gesture takes every press and denies the label's other gestures, so a
    // press on a link is taken before it gets there: the link opens when the press ends on it. A press
    // anywhere else is left to the label, which places its cursor or selects.
    auto click = Gtk::GestureClick::create();
    click->set_button(GDK_BUTTON_PRIMARY);
    click->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    auto* gesture = click.get();  // the label owns it
    click->signal_pressed().connect([this, gesture](int presses, double x, double y) {
        pressedLink_ = presses == 1 ? linkAt(x, y) : std::string();
        gesture->set_state(pressedLink_.empty() ? Gtk::EventSequenceState::DENIED : Gtk::EventSequenceState::CLAIMED);
    });
    click->signal_released().connect([this, openLink = std::move(openLink)](int, double x, double y) {
        const auto pressed = std::exchange(pressedLink_, std::string());
        if (!pressed.empty() && linkAt(x, y) == pressed) openLink(pressed);
    });
    add_controller(click);
    // The hand shows over links; elsewhere the label keeps its text cursor.
    auto motion = Gtk::EventControllerMotion::create();
    motion->signal_motion().connect([this](double x, double y) {
        gtk_widget_set_cursor_from_name(GTK_WIDGET(gobj()), linkAt(x, y).empty() ? "text" : "pointer");
    });
    add_controller(motion);
}

std::string KavoAIChatMessageText::linkAt(double x, double y) {
    int offsetX = 0;
    int offsetY = 0;
    get_layout_offsets(offsetX, offsetY);
    int index = 0;
    int trailing = 0;
    if (!get_layout()->xy_to_index(static_cast<int>((x - offsetX) * PANGO_SCALE),
                                   static_cast<int>((y - offsetY) * PANGO_SCALE), index, trailing))
        return {};
    for (const auto& link : links_)
        if (static_cast<std::size_t>(index) >= link.start && static_cast<std::size_t>(index) < link.end)
            return link.destination;
    return {};
}

}  // namespace vorn
