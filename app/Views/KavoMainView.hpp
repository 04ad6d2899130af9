#pragma once

#include <memory>
#include <vector>

#include <giomm/menumodel.h>
#include <gtkmm/box.h>
#include <gtkmm/overlay.h>

#include "app/ViewModels/Contracts/KavoPrivacyUnlocking.hpp"
#include "app/ViewModels/Contracts/KavoWindowPresentation.hpp"
#include "app/ViewModels/Needs/KavoServiceAdding.hpp"
#include "app/ViewModels/Needs/KavoServiceEditing.hpp"
#include "app/ViewState/KavoQuickSwitcherModel.hpp"
#include "app/Views/KavoHeaderBarView.hpp"
#include "app/Views/KavoRightDrawerView.hpp"
#include "app/Views/KavoSettingsSheet.hpp"
#include "app/Views/KavoSheetPresenter.hpp"
#include "app/Views/KavoSidebarRailView.hpp"
#include "app/Views/KavoWebStageView.hpp"
#include "app/Views/KavoWebViewLookup.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/Published.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

class KavoBlurBin;
class KavoDownloadsStrip;
class KavoHeldDrawingBin;
class KavoKeptAsideFilesNotice;
class KavoPrivacyLockView;
class KavoQuickSwitcherOverlay;
class KavoUnsavedChangesNotice;

// The main window's whole content: the ground, the header, and a row of the sidebar rail, the web
// stage and, while the settings say so, the right drawer; above them the quick switcher, the
// privacy lock screen while the lock is on, and at the foot the store's files kept aside over the toast
// banner over the window's changes not on disk over the downloads in flight; and the sheets the view model asks for.
// The web stage blurs while the privacy lock is on, and while the application is inactive when the settings ask for it.
// Under the lock, once blurred, the ground and the workspace are drawn as one still picture: their changes go on but no
// longer reach the screen.
class KavoMainView : public Gtk::Overlay {
public:
    // What the view shows over the workspace and what its parts, overlays and sheets take; the
    // workspace view model converts to it.
    struct Needs {
        template <typename Workspace>
        Needs(Workspace& workspace)
            : language(workspace.settingsEditing().state.language),
              presentation(workspace.presentation()),
              header(workspace),
              rail(workspace),
              stage(workspace),
              drawer(workspace),
              quickSwitcher(workspace),
              unlocking(workspace.privacyUnlocking()),
              catalog(workspace.serviceAdding()),
              serviceEditor(workspace.serviceEditing()),
              settingsSheet(workspace) {}

        // The language the window's texts and direction follow, handed to the parts that take it alone.
        const Published<VornLanguage>& language;
        KavoWindowPresentation& presentation;
        KavoHeaderBarView::Needs header;
        KavoSidebarRailView::Needs rail;
        KavoWebStageView::Needs stage;
        KavoRightDrawerView::Needs drawer;
        KavoQuickSwitcherModel::Needs quickSwitcher;
        KavoPrivacyUnlocking& unlocking;
        KavoServiceAdding catalog;
        KavoServiceEditing serviceEditor;
        KavoSettingsSheet::Needs settingsSheet;
    };

    // The settings sheet's services outlive the view.
    KavoMainView(const Needs& workspace, KavoWebViewLookup webViews, Glib::RefPtr<Gio::MenuModel> mainMenu,
                 KavoSettingsSheet::Services settingsServices);
    ~KavoMainView() override;

    KavoSidebarRailView& rail() { return *rail_; }
    KavoWebStageView& stage() { return *stage_; }
    // Made at the first lock.
    KavoPrivacyLockView* privacyLockScreen() { return privacyLock_; }
    KavoHeaderBarView& header() { return *header_; }
    KavoDownloadsStrip& downloadsStrip() { return *downloadsStrip_; }
    KavoKeptAsideFilesNotice& keptAsideFiles() { return *keptAsideFiles_; }
    KavoUnsavedChangesNotice& unsavedChanges() { return *unsavedChanges_; }
    // Shown while the settings say so.
    KavoRightDrawerView& rightDrawer() { return *drawer_; }
    // The sheets shown now, if any.
    Gtk::Window* catalogSheet() const { return catalogSheet_.sheet(); }
    Gtk::Window* serviceEditSheet() const { return editSheet_.sheet(); }
    Gtk::Window* settingsSheet() const { return settingsSheet_.sheet(); }
    bool shouldBlurContent() const;

private:
    void updateBlur();
    void updateDirection();
    void updateToast();
    void updateQuickSwitcher();
    void updateSheets();
    void updateDrawer();
    void updatePrivacyLock();
    void updateWorkspaceDrawing();

    Needs workspace_;
    KavoSettingsSheet::Services settingsServices_;
    // The ground under the column: all the lock's backdrop covers.
    Gtk::Overlay workspaceLayers_;
    Gtk::Box column_{Gtk::Orientation::VERTICAL};
    Gtk::Box row_{Gtk::Orientation::HORIZONTAL};
    KavoHeaderBarView* header_ = nullptr;
    KavoSidebarRailView* rail_ = nullptr;
    KavoWebStageView* stage_ = nullptr;
    std::unique_ptr<KavoBlurBin> blur_;
    // The workspace's layers, drawn as a still picture while the lock covers them.
    std::unique_ptr<KavoHeldDrawingBin> workspaceDrawing_;
    Gtk::Box footer_{Gtk::Orientation::VERTICAL, 8};  // the files kept aside over the toast over the downloads
    KavoKeptAsideFilesNotice* keptAsideFiles_ = nullptr;
    KavoUnsavedChangesNotice* unsavedChanges_ = nullptr;
    Gtk::Widget* toast_ = nullptr;
    KavoDownloadsStrip* downloadsStrip_ = nullptr;
    std::unique_ptr<KavoQuickSwitcherOverlay> quickSwitcher_;
    Gtk::Widget* drawerDivider_ = nullptr;
    KavoRightDrawerView* drawer_ = nullptr;
    KavoSheetPresenter catalogSheet_;
    KavoSheetPresenter editSheet_;
    KavoSheetPresenter settingsSheet_;
    KavoPrivacyLockView* privacyLock_ = nullptr;
    std::vector<ScopedConnection> connections_;
};

}  // namespace vorn
