#pragma once

#include <optional>
#include <string>

#include <giomm/menu.h>
#include <giomm/simpleactiongroup.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/menubutton.h>

#include "app/ViewState/KavoServiceMenuNeeds.hpp"
#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoServiceRuntimeState.hpp"

namespace vorn {

// The header's controls for the selected service: back, forward and reload, a chip with its logo,
// name and marks, the split-view toggle and the Service Tools menu. The header shows it only while
// a service is selected and hands it that service with its runtime state on every change; its
// widgets stay, so an open menu survives a page that keeps loading.
class KavoActiveServiceBar : public Gtk::Box {
public:
    explicit KavoActiveServiceBar(const KavoServiceMenuNeeds& workspace);

    void show(const KavoServiceInstance& service, const KavoServiceRuntimeState& state);

    Gtk::Button& backButton() { return back_; }
    Gtk::Button& forwardButton() { return forward_; }
    Gtk::Button& reloadButton() { return reload_; }
    Gtk::Button& splitToggle() { return split_; }
    Gtk::MenuButton& toolsMenuButton() { return tools_; }
    // The Service Tools items; their actions live in the "bar" group on this widget.
    Glib::RefPtr<Gio::MenuModel> toolsMenu() const { return toolsMenu_; }
    const Gtk::Label& nameLabel() const { return name_; }

private:
    void installActions();
    void showChip(const KavoServiceInstance& service);
    void showToolsMenu(const KavoServiceInstance& service, bool resident);
    std::string text(const std::string& english, const std::string& turkish) const;
    // GTK's name of a shortcut ("<Control>r") in the interface language.
    std::string shortcut(const char* accelerator) const;

    KavoServiceMenuNeeds workspace_;
    Glib::RefPtr<Gio::SimpleActionGroup> actions_ = Gio::SimpleActionGroup::create();
    Gtk::Box navigation_{Gtk::Orientation::HORIZONTAL, 2};
    Gtk::Button back_;
    Gtk::Button forward_;
    Gtk::Button reload_;
    Gtk::Box chip_{Gtk::Orientation::HORIZONTAL, 6};
    Gtk::Widget* logo_ = nullptr;
    std::string logoKey_;
    Gtk::Label name_;
    Gtk::Widget* keepAwakeMark_ = nullptr;
    Gtk::Widget* mutedMark_ = nullptr;
    Gtk::Button split_;
    Gtk::MenuButton tools_;
    Glib::RefPtr<Gio::Menu> toolsMenu_;
    std::string toolsMenuKey_;
    // What the bar was last shown with; showing the same again changes no widget. Mute, sleep or
    // wake and the service's settings act on its service and residency, the other commands on the
    // selection at the moment of the click.
    struct Shown {
        KavoServiceInstance service;
        bool canGoBack = false;
        bool canGoForward = false;
        bool isLoading = false;
        bool resident = false;
        bool splitVisible = false;
        bool splitOpen = false;
        std::string language;

        bool operator==(const Shown&) const = default;
    };
    std::optional<Shown> shown_;
};

}  // namespace vorn
