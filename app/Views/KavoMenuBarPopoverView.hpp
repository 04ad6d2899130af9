#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/overlay.h>

#include "kit/Utilities/ScopedConnection.hpp"
#include "kit/Utilities/VornUUID.hpp"

namespace vorn {

class CoalescedIdleAction;
class KavoWorkspaceViewModel;
struct KavoNotificationItem;
struct KavoServiceInstance;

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

    KavoMenuBarPopoverView(KavoWorkspaceViewModel& viewModel, Actions actions);
    ~KavoMenuBarPopoverView() override;

private:
    void rebuild();
    Gtk::Widget* header();
    Gtk::Widget* doNotDisturbButton();
    Gtk::Widget* body();
    Gtk::Widget* serviceRow(const KavoServiceInstance& service);
    Gtk::Widget* alertRow(const KavoNotificationItem& item);
    Gtk::Widget* footer();

    KavoWorkspaceViewModel& viewModel_;
    Actions actions_;
    Gtk::Box content_;
    std::unique_ptr<CoalescedIdleAction> rebuildSoon_;
    std::vector<ScopedConnection> connections_;
};

}  // namespace vorn
