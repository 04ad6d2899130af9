#pragma once

#include <string>

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

namespace vorn {

// The assistant's composer field. Its text wraps, and the field grows with it to a few lines before it
// scrolls; its hint wraps as well, so it shows whole in every language while the field is empty. Return
// sends; Shift+Return starts a new line.
class KavoAIChatComposerField : public Gtk::Box {
public:
    KavoAIChatComposerField();

    std::string text() const;
    void setText(const std::string& text);
    void setPlaceholder(const std::string& text);

    // The text changed, by typing or by `setText`.
    sigc::signal<void()>& signalChanged() { return changed_; }
    // Return was pressed.
    sigc::signal<void()>& signalSubmit() { return submit_; }

    // For tests: the hint.
    const Gtk::Label& placeholder() const { return placeholder_; }

private:
    bool keyPressed(guint key, Gdk::ModifierType state);

    Gtk::ScrolledWindow scroller_;
    Gtk::Overlay overlay_;
    Gtk::TextView view_;
    Gtk::Label placeholder_;
    sigc::signal<void()> changed_;
    sigc::signal<void()> submit_;
};

}  // namespace vorn
