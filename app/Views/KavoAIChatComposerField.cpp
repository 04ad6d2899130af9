#include "app/Views/KavoAIChatComposerField.hpp"

#include <gdk/gdkkeysyms.h>
#include <gtkmm/eventcontrollerkey.h>

#include "kit/UI/VornTextStyle.hpp"

namespace vorn {
namespace {

// About five lines of the composer's text; a longer draft scrolls.
constexpr int tallestText = 92;

}  // namespace

KavoAIChatComposerField::KavoAIChatComposerField() : Gtk::Box(Gtk::Orientation::VERTICAL) {
    add_css_class("kavo-chat-composer");
    view_.set_wrap_mode(Gtk::WrapMode::WORD_CHAR);
    view_.set_accepts_tab(false);
    view_.add_css_class("kavo-chat-composer-text");
    view_.get_buffer()->signal_changed().connect([this] {
        placeholder_.set_visible(view_.get_buffer()->size() == 0);
        changed_.emit();
    });
    vornWrapAtWords(placeholder_, Pango::WrapMode::WORD_CHAR);
    placeholder_.set_xalign(0);
    placeholder_.set_valign(Gtk::Align::START);
    placeholder_.set_can_target(false);
    placeholder_.add_css_class("kavo-chat-composer-placeholder");
    // No scrollbar: it would ask for its own length as the field's least height. A draft taller than the
    // field still scrolls, by the wheel and with the cursor.
    scroller_.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::EXTERNAL);
    scroller_.set_propagate_natural_height(true);
    scroller_.set_max_content_height(tallestText);
    scroller_.set_child(view_);
    // The hint, when taller than the text, sets the field's height; outside the scroller, which would
    // measure it for no width, as one line.
    overlay_.set_child(scroller_);
    overlay_.add_overlay(placeholder_);
    overlay_.set_measure_overlay(placeholder_, true);
    append(overlay_);

    // On the way down to the text view, which would start a new line.
    auto keys = Gtk::EventControllerKey::create();
    keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    keys->signal_key_pressed().connect(
        [this](guint key, guint, Gdk::ModifierType state) { return keyPressed(key, state); }, false);
    add_controller(keys);
}

bool KavoAIChatComposerField::keyPressed(guint key, Gdk::ModifierType state) {
    const bool enter = key == GDK_KEY_Return || key == GDK_KEY_KP_Enter || key == GDK_KEY_ISO_Enter;
    if (!enter || (state & Gdk::ModifierType::SHIFT_MASK) == Gdk::ModifierType::SHIFT_MASK) return false;
    submit_.emit();
    return true;
}

std::string KavoAIChatComposerField::text() const { return view_.get_buffer()->get_text().raw(); }

void KavoAIChatComposerField::setText(const std::string& text) { view_.get_buffer()->set_text(text); }

void KavoAIChatComposerField::setPlaceholder(const std::string& text) { placeholder_.set_text(text); }

}  // namespace vorn
