#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <giomm/menu.h>
#include <giomm/simpleaction.h>
#include <gtkmm/application.h>

#include "kit/Localization/VornLanguage.hpp"
#include "kit/System/VornMenuElement.hpp"

namespace vorn {

// Builds the application's main menu from the menu model as a GMenu with one application action
// per command, and keeps it live: `refresh()` evaluates every title, enabling and hiding
// function again (the application calls it whenever its state or language changes). Hiding the
// other applications and showing them all again have no meaning on Linux desktops, so the
// application menu has no such entries.
class VornAppMenuController {
public:
    struct Configuration {
        std::string appName;
        std::function<VornLanguage()> language;
        VornMenuTitle settingsTitle;           // empty: the default "Settings…"
        std::function<void()> onOpenSettings;  // empty: no Settings entry
        std::vector<VornMenuElement> fileMenuItems;
        std::optional<VornEditMenuOverrides> editOverrides;
        std::vector<VornCustomMenu> customMenus;
        std::string closeWindowKeyEquivalent;
        VornKeyModifiers closeWindowModifiers = VornKeyModifiers::command;
        // What Quit does; the application runs its termination path here.
        std::function<void()> onQuit;
        // What "Send Feedback & Ideas…" does; empty: the maker's feedback form opens in the browser.
        std::function<void()> onSendFeedback;
        // Whether the application lets a window open now; empty: always. Settings and feedback are
        // disabled while it answers false.
        VornMenuCheck windowsMayOpen;
    };

    VornAppMenuController(Glib::RefPtr<Gtk::Application> application, Configuration configuration);

    const Glib::RefPtr<Gio::Menu>& mainMenu() const { return mainMenu_; }
    void refresh();

    // True while an editable text widget of the active window has the keyboard focus.
    bool textHasFocus() const;

private:
    struct Binding {
        VornMenuItem item;
        Glib::RefPtr<Gio::SimpleAction> action;
    };

    std::string text(const char* english, const char* turkish) const;
    Glib::RefPtr<Gio::Menu> buildMenu(const std::vector<VornMenuElement>& elements);
    void appendBound(const Glib::RefPtr<Gio::Menu>& section, const VornMenuItem& item);
    void appendStandard(const Glib::RefPtr<Gio::Menu>& section, const std::string& title, const std::string& accel,
                        std::function<void()> activate, bool registerAccel);
    void appendSubmenu(const Glib::RefPtr<Gio::Menu>& section, const VornMenuSubmenu& submenu);
    Glib::RefPtr<Gio::Menu> applicationMenu();
    Glib::RefPtr<Gio::Menu> editMenu();
    Glib::RefPtr<Gio::Menu> windowMenu();
    void forwardToFocus(const char* actionName);
    void sendFeedback();
    void clearActions();
    // Every title, enabled and hidden state the menus would show now, so an unchanged state
    // rebuilds nothing (a rebuild would close a menu the user has open).
    std::string fingerprint() const;

    Glib::RefPtr<Gtk::Application> application_;
    Configuration configuration_;
    Glib::RefPtr<Gio::Menu> mainMenu_;
    std::vector<std::string> actionNames_;
    std::map<std::string, Binding> bindings_;
    int nextActionNumber_ = 0;
    std::string lastFingerprint_;
};

}  // namespace vorn
