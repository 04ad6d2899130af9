#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/stack.h>

#include "app/ViewModels/Contracts/KavoFindInPage.hpp"
#include "app/ViewModels/Needs/KavoServiceAdding.hpp"
#include "app/ViewModels/Needs/KavoServiceListing.hpp"
#include "app/ViewModels/Needs/KavoServicePaneActions.hpp"
#include "app/ViewModels/Needs/KavoSplitViewControl.hpp"
#include "app/ViewState/KavoWelcomeQuickAddState.hpp"
#include "app/Views/KavoWebViewLookup.hpp"
#include "kit/System/CoalescedIdleAction.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

class KavoFindBarView;
class KavoServicePaneView;
class KavoSplitStageLayout;
class KavoServiceLogoView;
class KavoWelcomeQuickAddView;

// The stage beside the rail: the human-attention strip above everything, then the welcome
// screen, the selected service's pane, or the split stage of two services. It never creates web
// views; it mounts the pool's resident ones.
class KavoWebStageView : public Gtk::Box {
public:
    // The parts of the workspace the stage, its panes, the find bar and the welcome screen show and
    // call; the workspace view model converts to it.
    struct Needs {
        template <typename Workspace>
        Needs(Workspace& workspace)
            : listing(workspace.serviceListing()),
              split(workspace.splitViewControl()),
              panes(workspace.servicePaneActions()),
              findInPage(workspace.pageCommands()),
              adding(workspace.serviceAdding()) {}

        KavoServiceListing listing;
        KavoSplitViewControl split;
        // Also the human-attention strip.
        KavoServicePaneActions panes;
        KavoFindInPage& findInPage;
        // The welcome screen's quick add.
        KavoServiceAdding adding;
    };

    KavoWebStageView(const Needs& workspace, KavoWebViewLookup webViews);
    ~KavoWebStageView() override;

    enum class Mode { welcome, single, split };
    Mode mode() const { return mode_; }
    KavoWelcomeQuickAddView& welcomeView();
    KavoFindBarView& findBar() { return *findBar_; }
    KavoServicePaneView& primaryPane() { return *primaryPane_; }
    KavoServicePaneView& secondaryPane() { return *secondaryPane_; }
    bool showsFindBar() const;

private:
    void scheduleUpdate();
    void update();
    void updateStrip();
    void updateSecondaryHeader();
    Gtk::Widget* makeDivider();

    Needs workspace_;
    KavoWelcomeQuickAddState welcomeState_;
    Gtk::Box stripSlot_{Gtk::Orientation::VERTICAL};
    Gtk::Stack stack_;
    Gtk::ScrolledWindow welcomeScroll_;
    KavoWelcomeQuickAddView* welcomeView_ = nullptr;
    std::unique_ptr<KavoServicePaneView> primaryPane_;
    // The primary pane with the find bar over its top trailing corner.
    Gtk::Overlay primaryLayer_;
    KavoFindBarView* findBar_ = nullptr;
    std::unique_ptr<KavoServicePaneView> secondaryPane_;
    Gtk::Box secondaryColumn_{Gtk::Orientation::VERTICAL};
    Gtk::Box secondaryHeaderSlot_{Gtk::Orientation::VERTICAL};
    Gtk::Widget* divider_ = nullptr;
    std::unique_ptr<KavoSplitStageLayout> panes_;
    Mode mode_ = Mode::welcome;
    CoalescedIdleAction updateSoon_{[this] { update(); }};
    std::optional<std::tuple<std::string, std::string, std::uint32_t, std::string, int>> secondaryHeaderKey_;
    std::vector<ScopedConnection> connections_;
};

}  // namespace vorn
