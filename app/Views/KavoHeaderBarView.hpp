#pragma once

#include <memory>
#include <vector>

#include <giomm/menu.h>
#include <giomm/simpleactiongroup.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/popovermenu.h>

#include "app/ViewModels/Contracts/KavoDoNotDisturbControl.hpp"
#include "app/ViewModels/Needs/KavoNotificationFeed.hpp"
#include "app/ViewModels/Needs/KavoWindowPanels.hpp"
#include "app/ViewState/KavoServiceMenuNeeds.hpp"
#include "kit/Design/VornUnifiedTitlebar.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

class KavoActiveServiceBar;
class KavoCountText;
class VornCreditsAccountStore;
class VornCreditsHeaderPill;

// The main window's title strip: the brand; while a service is selected, the active service bar;
// and at the trailing end the quick switcher button, the memory pill, the do-not-disturb bell with
// its snooze menu, the credits pill, the AI and feed buttons, settings and the main menu. Every
// control calls a view-model operation; what they show follows the view model's state.
class KavoHeaderBarView : public VornUnifiedHeaderBar {
public:
    // The parts of the workspace the header and its service bar show and call; the workspace view
    // model converts to it.
    struct Needs {
        template <typename Workspace>
        Needs(Workspace& workspace)
            : serviceBar(workspace),
              doNotDisturb(workspace.doNotDisturbControl()),
              panels(workspace.windowPanels()),
              feed(workspace.notificationFeed()) {}

        // Also the services, their sleep and split view the header's own controls read.
        KavoServiceMenuNeeds serviceBar;
        KavoDoNotDisturbControl& doNotDisturb;
        KavoWindowPanels panels;
        KavoNotificationFeed feed;
    };

    // The strip's measures, which the lock screen's strip of window buttons keeps, so the buttons stay in place.
    static constexpr double height = 52, trailingPadding = 12, verticalPadding = 8;

    KavoHeaderBarView(const Needs& workspace, Glib::RefPtr<Gio::MenuModel> mainMenu,
                      std::shared_ptr<VornCreditsAccountStore> credits);
    ~KavoHeaderBarView() override;

    // Shown only while a service is selected.
    KavoActiveServiceBar& activeServiceBar() { return *serviceBar_; }
    Gtk::Button& quickSwitcherButton() { return quickSwitcher_; }
    // Shown only while services are configured.
    Gtk::Button& memoryPill() { return memoryPill_; }
    Gtk::Button& bellButton() { return bell_; }
    // Its actions live in the "header" group on this widget; its popover is made on the first right-click.
    Glib::RefPtr<Gio::MenuModel> bellMenu() const { return bellMenu_; }
    VornCreditsHeaderPill& creditsPill() { return *creditsPill_; }
    Gtk::Button& aiButton() { return ai_; }
    Gtk::Button& feedButton() { return feed_; }
    Gtk::Button& settingsButton() { return settings_; }
    // Its popover is made when it first opens.
    Gtk::MenuButton& mainMenuButton() { return mainMenu_; }
    // What the main menu button shows, before it first opens too.
    const Glib::RefPtr<Gio::MenuModel>& mainMenu() const { return mainMenuModel_; }

private:
    void installActions();
    void refresh();
    void refreshServiceBar();
    void refreshMemoryPill();
    void refreshBell();
    void showBellMenu();
    void refreshPanelButtons();
    void refreshFeedCount();
    std::string text(const std::string& english, const std::string& turkish) const;
    // GTK's name of a shortcut ("<Control>k") in the interface language.
    std::string shortcut(const char* accelerator) const;

    Needs workspace_;
    Glib::RefPtr<Gio::SimpleActionGroup> actions_ = Gio::SimpleActionGroup::create();
    Gtk::Box brand_{Gtk::Orientation::HORIZONTAL, 6};
    Gtk::Widget* serviceDivider_ = nullptr;
    KavoActiveServiceBar* serviceBar_ = nullptr;
    Gtk::Box trailing_{Gtk::Orientation::HORIZONTAL, 6};
    Gtk::Button quickSwitcher_;
    Gtk::Button memoryPill_;
    std::string memoryPillKey_;
    KavoCountText* memoryCounter_ = nullptr;
    bool memoryPillShowsResident_ = false;
    Gtk::Button bell_;
    Glib::RefPtr<Gio::Menu> bellMenu_;
    std::unique_ptr<Gtk::PopoverMenu> bellPopover_;
    std::string bellKey_;
    std::string bellMenuKey_;
    VornCreditsHeaderPill* creditsPill_ = nullptr;
    Gtk::Button ai_;
    Gtk::Button feed_;
    std::string panelButtonsKey_;
    KavoCountText* feedCount_ = nullptr;
    Gtk::Button settings_;
    Gtk::MenuButton mainMenu_;
    Glib::RefPtr<Gio::MenuModel> mainMenuModel_;
    std::vector<ScopedConnection> connections_;
};

}  // namespace vorn
