#pragma once

#include <memory>
#include <vector>

#include <giomm/menumodel.h>
#include <gtkmm/box.h>
#include <gtkmm/overlay.h>
#include <sigc++/connection.h>

#include "app/Views/KavoWebViewLookup.hpp"

namespace vorn {

class KavoWorkspaceViewModel;
class KavoSidebarRailView;
class KavoWebStageView;
class KavoBlurBin;
class KavoPrivacyLockView;
class KavoQuickSwitcherOverlay;
class KavoServiceCatalogSheet;
class VornUnifiedHeaderBar;

// The main window's whole content: the ground, the title strip with the main menu, and a row of
// the sidebar rail and the web stage; above them the quick switcher, the privacy lock screen while
// the lock is on, and the toast banner. The web stage blurs while the privacy lock is on, and while
// the application is inactive when the settings ask for it.
class KavoMainView : public Gtk::Overlay {
public:
    KavoMainView(KavoWorkspaceViewModel& viewModel, KavoWebViewLookup webViews, Glib::RefPtr<Gio::MenuModel> mainMenu);
    ~KavoMainView() override;

    KavoSidebarRailView& rail() { return *rail_; }
    KavoWebStageView& stage() { return *stage_; }
    KavoPrivacyLockView& privacyLockScreen() { return *privacyLock_; }
    bool shouldBlurContent() const;

private:
    void updateBlur();
    void updateDirection();
    void updateToast();
    void updateQuickSwitcher();
    void updateCatalogSheet();
    void updatePrivacyLock();

    KavoWorkspaceViewModel& viewModel_;
    Gtk::Box column_{Gtk::Orientation::VERTICAL};
    Gtk::Box row_{Gtk::Orientation::HORIZONTAL};
    VornUnifiedHeaderBar* header_ = nullptr;
    KavoSidebarRailView* rail_ = nullptr;
    KavoWebStageView* stage_ = nullptr;
    std::unique_ptr<KavoBlurBin> blur_;
    Gtk::Widget* toastLayer_ = nullptr;
    std::unique_ptr<KavoQuickSwitcherOverlay> quickSwitcher_;
    std::unique_ptr<KavoServiceCatalogSheet> catalogSheet_;
    KavoPrivacyLockView* privacyLock_ = nullptr;
    std::vector<sigc::connection> connections_;
};

}  // namespace vorn
