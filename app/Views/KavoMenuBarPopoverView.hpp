#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/overlay.h>

#include "app/ViewModels/KavoDoNotDisturbControl.hpp"
#include "app/ViewModels/KavoNotificationFeed.hpp"
#include "app/ViewModels/KavoServiceListing.hpp"
#include "app/ViewModels/KavoServiceSleep.hpp"
#include "app/ViewModels/KavoWindowPanels.hpp"
#include "kit/Utilities/ScopedConnection.hpp"
#include "kit/Utilities/VornUUID.hpp"

namespace vorn {

class CoalescedIdleAction;

// The tray popover's content: a header with do-not-disturb (snoozes on a secondary click), the
// assistant and an open button; every service with its state and unread count; the four newest
// alerts; and a footer to put inactive services to sleep or quit. It keeps no state: it redraws
// from the view model whenever what it shows changes, and its buttons call the view model or the
// host's callbacks.
class KavoMenuBarPopoverView : public Gtk::Overlay {
public:
    static constexpr int width = 348;
    static constexpr int height = 450;

    struct Actions {
        std::function<void()> openMainWindow;
        std::function<void(const VornUUID&)> selectService;
        std::function<void()> quit;
    };

    // The parts of the workspace the popover shows and calls; the workspace view model converts to it.
    struct Needs {
        template <typename Workspace>
        Needs(Workspace& workspace)
            : listing(workspace), sleep(workspace), doNotDisturb(workspace), feed(workspace), panels(workspace) {}

        KavoServiceListing& listing;
        KavoServiceSleep& sleep;
        KavoDoNotDisturbControl& doNotDisturb;
        KavoNotificationFeed& feed;
        KavoWindowPanels& panels;
    };

    KavoMenuBarPopoverView(const Needs& workspace, Actions actions);
    ~KavoMenuBarPopoverView() override;

private:
    void rebuild();
    Gtk::Widget* header();
    Gtk::Widget* doNotDisturbButton();
    Gtk::Widget* body();
    Gtk::Widget* serviceRow(const KavoServiceInstance& service);
    Gtk::Widget* alertRow(const KavoNotificationItem& item);
    Gtk::Widget* footer();

    Needs workspace_;
    Actions actions_;
    Gtk::Box content_;
    std::unique_ptr<CoalescedIdleAction> rebuildSoon_;
    std::vector<ScopedConnection> connections_;
};

}  // namespace vorn
