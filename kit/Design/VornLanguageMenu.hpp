#pragma once

#include <giomm/menu.h>
#include <giomm/simpleaction.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/widget.h>
#include <sigc++/signal.h>

#include "kit/Design/VornLanguagePickerState.hpp"

namespace vorn {

// The menu that the language picker and the language menu button open: the follow-system entry, a
// divider, then every language. Its entries are radio items of one action that the menu installs
// on its owner widget, so the chosen entry carries the mark.
class VornLanguageMenu {
public:
    // The action the entries activate, with the entry's target as a string parameter.
    static constexpr const char* actionName = "vorn-language.choose";

    // `language` is the host's; `onSelect` hears every choice, for the host to have it kept.
    VornLanguageMenu(Gtk::Widget& owner, VornLanguage language, VornLanguagePickerState::OnSelect onSelect);

    Glib::RefPtr<Gio::MenuModel> model() const { return menu_; }
    // Makes `button` open this menu, drawn as a glass button.
    void attachTo(Gtk::MenuButton& button) const;
    // Shapes the language names `button` lists, and shows, in one language whatever the interface's.
    static void keepListLanguage(Gtk::MenuButton& button);
    VornLanguage language() const { return language_; }
    bool isFollowingSystem() const { return state_.isFollowingSystem(); }
    // The target of the entry the menu marks as chosen.
    std::string markedTarget() const;
    // The label of the entry shown as chosen.
    std::string selectedLabel() const;

    // Re-reads the stored preference, as each view does when it comes on screen.
    void syncFromDefaults();

    // Emitted when the chosen entry changed, before the host hears of a choice.
    sigc::signal<void()>& signalSelectionChanged() { return selectionChanged_; }

private:
    void choose(const std::string& target);
    void markSelection();

    VornLanguage language_;
    VornLanguagePickerState::OnSelect onSelect_;
    VornLanguagePickerState state_;
    Glib::RefPtr<Gio::Menu> menu_;
    Glib::RefPtr<Gio::SimpleAction> action_;
    sigc::signal<void()> selectionChanged_;
};

}  // namespace vorn
