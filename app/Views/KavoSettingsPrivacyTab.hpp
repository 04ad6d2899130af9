#pragma once

#include <functional>

#include "app/ViewModels/Contracts/KavoDoNotDisturbControl.hpp"
#include "app/ViewModels/Contracts/KavoDockBadgePreview.hpp"
#include "app/ViewModels/Contracts/KavoToasts.hpp"
#include "app/ViewModels/Needs/KavoNotificationFeed.hpp"
#include "app/ViewModels/Needs/KavoWindowPanels.hpp"
#include "app/Views/KavoSettingsTabView.hpp"

namespace vorn {

// Being interrupted and being seen: do-not-disturb with a focus snooze, the dock badges and their
// preview, the bounce, hidden previews, the blur, the feed's length, locking now and clearing the feed.
class KavoSettingsPrivacyTab : public KavoSettingsTabView {
public:
    // `dismissSheet` closes the settings sheet before the lock comes up.
    // The settings the tab base edits, do-not-disturb, the badges' preview, the lock, the feed and
    // the toast that tells it was cleared; the workspace view model converts to it.
    struct Needs {
        template <typename Workspace>
        Needs(Workspace& workspace)
            : settings(workspace.settingsEditing()),
              doNotDisturb(workspace.doNotDisturbControl()),
              badgePreview(workspace.dockBadgePreview()),
              panels(workspace.windowPanels()),
              feed(workspace.notificationFeed()),
              toasts(workspace.toasts()) {}

        KavoSettingsEditing settings;
        KavoDoNotDisturbControl& doNotDisturb;
        KavoDockBadgePreview& badgePreview;
        KavoWindowPanels panels;
        KavoNotificationFeed feed;
        KavoToasts& toasts;
    };

    KavoSettingsPrivacyTab(const Needs& workspace, std::function<void()> dismissSheet);

private:
    void build() override;
    Gtk::Widget* notificationsCard();
    Gtk::Widget* snoozeRow();
    Gtk::Widget* dockPreviewRow();
    Gtk::Widget* previewTile();
    Gtk::Widget* privacyCard();

    Needs workspace_;
    std::function<void()> dismissSheet_;
};

}  // namespace vorn
