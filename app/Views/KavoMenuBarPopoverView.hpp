#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <giomm/menu.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>

#include "app/ViewModels/Contracts/KavoDoNotDisturbControl.hpp"
#include "app/ViewModels/Contracts/KavoServiceSleep.hpp"
#include "app/ViewModels/Needs/KavoNotificationFeed.hpp"
#include "app/ViewModels/Needs/KavoServiceListing.hpp"
#include "app/ViewModels/Needs/KavoWindowPanels.hpp"
#include "app/ViewState/KavoMenuBarPopoverPresentation.hpp"
#include "app/Views/KavoRowsByID.hpp"
#include "app/Views/KavoScrollAnchor.hpp"
#include "app/Views/KavoTrayAlertRow.hpp"
#include "app/Views/KavoTrayServiceRow.hpp"
#include "kit/Utilities/ScopedConnection.hpp"
#include "kit/Utilities/VornUUID.hpp"

namespace vorn {

class CoalescedIdleAction;

// The tray popover's content: a header with do-not-disturb (snoozes on a secondary click), the
// assistant and an open button; every service with its state and unread count; the four newest
// alerts, the two lists sharing the popover's height by their lengths, each scrolling in its part; and
// a footer to put inactive services to sleep or quit. It keeps no state: after each burst of changes
// it shows the view model's, changing in place what differs (rows come, go and change while the
// others, the scrolled place and a press stay; an alert being read stays where it is as new ones come
// above it, as far as the alerts that leave below it allow, else the newest show), and its buttons call
// the view model or the host's callbacks.
class KavoMenuBarPopoverView : public Gtk::Overlay {
public:
    static constexpr int width = 348;
    static constexpr int height = 450;

    struct Actions {
        std::function<void()> openMainWindow;
        std::function<void(const VornUUID&)> selectService;
        std::function<void(const KavoNotificationItem&)> openAlert;
        std::function<void()> quit;
    };

    // The parts of the workspace the popover shows and calls; the workspace view model converts to it.
    struct Needs {
        template <typename Workspace>
        Needs(Workspace& workspace)
            : listing(workspace.serviceListing()),
              sleep(workspace.serviceSleep()),
              doNotDisturb(workspace.doNotDisturbControl()),
              feed(workspace.notificationFeed()),
              panels(workspace.windowPanels()) {}

        KavoServiceListing listing;
        KavoServiceSleep& sleep;
        KavoDoNotDisturbControl& doNotDisturb;
        KavoNotificationFeed feed;
        KavoWindowPanels panels;
    };

    KavoMenuBarPopoverView(const Needs& workspace, Actions actions);
    ~KavoMenuBarPopoverView() override;

    // The scrolled lists of services and alerts (for the window's own tests).
    Gtk::ScrolledWindow& servicesScroller() { return servicesScroller_; }
    Gtk::ScrolledWindow& alertsScroller() { return alertsScroller_; }

private:
    void update();
    void showTexts(VornLanguage language);
    void showDoNotDisturb();
    void showServices();
    void showAlerts();
    Gtk::Widget* header();
    Gtk::Widget* doNotDisturbButton();
    Gtk::Widget* body();
    Gtk::Widget* footer();

    Needs workspace_;
    Actions actions_;
    Gtk::Box content_;
    // What shows a text of the interface language.
    Gtk::Button* doNotDisturb_ = nullptr;
    Glib::RefPtr<Gio::Menu> snoozeMenu_ = Gio::Menu::create();
    Gtk::Button* assistant_ = nullptr;
    Gtk::Label* openLabel_ = nullptr;
    Gtk::Label* servicesTitle_ = nullptr;
    Gtk::Label* counter_ = nullptr;
    Gtk::Label* noServices_ = nullptr;
    Gtk::Label* alertsTitle_ = nullptr;
    Gtk::Button* sleepInactive_ = nullptr;
    Gtk::Button* quit_ = nullptr;
    Gtk::ScrolledWindow servicesScroller_;
    Gtk::Box servicesList_{Gtk::Orientation::VERTICAL, 6};
    Gtk::Box* alertsSection_ = nullptr;
    Gtk::ScrolledWindow alertsScroller_;
    Gtk::Box alertsList_{Gtk::Orientation::VERTICAL, 6};
    KavoRowsByID<KavoTrayServiceRow> serviceRows_{servicesList_};
    KavoRowsByID<KavoTrayAlertRow> alertRows_{alertsList_};
    KavoScrollAnchor alertInView_{alertsScroller_, alertsList_,
                                  [this](const VornUUID& id) -> Gtk::Widget* { return alertRows_.find(id); }};
    std::optional<VornLanguage> textsLanguage_;
    std::optional<KavoMenuBarPopoverPresentation::DoNotDisturbLabel> doNotDisturbShown_;
    std::unique_ptr<CoalescedIdleAction> updateSoon_;
    std::vector<ScopedConnection> connections_;
};

}  // namespace vorn
