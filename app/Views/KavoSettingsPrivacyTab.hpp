#pragma once

#include <functional>

#include "app/Views/KavoSettingsTabView.hpp"

namespace vorn {

class KavoWorkspaceViewModel;

// Being interrupted and being seen: do-not-disturb with a focus snooze, the dock badges and their
// preview, the bounce, hidden previews, the blur, the feed's length, locking now and clearing the feed.
class KavoSettingsPrivacyTab : public KavoSettingsTabView {
public:
    // `dismissSheet` closes the settings sheet before the lock comes up.
    KavoSettingsPrivacyTab(KavoWorkspaceViewModel& workspace, std::function<void()> dismissSheet);

private:
    void build() override;
    Gtk::Widget* notificationsCard();
    Gtk::Widget* snoozeRow();
    Gtk::Widget* dockPreviewRow();
    Gtk::Widget* previewTile();
    Gtk::Widget* privacyCard();

    // Do-not-disturb, the lock, the feed and the badge preview, beyond the settings the tab base edits.
    KavoWorkspaceViewModel& workspace_;
    std::function<void()> dismissSheet_;
};

}  // namespace vorn
