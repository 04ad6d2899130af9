#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <giomm/simpleactiongroup.h>
#include <gtkmm/box.h>
#include <gtkmm/popovermenu.h>
#include <gtkmm/scrolledwindow.h>

#include "app/ViewModels/Contracts/KavoServiceReordering.hpp"
#include "app/ViewModels/Contracts/KavoWorkspaceGroups.hpp"
#include "app/ViewModels/Needs/KavoWindowPanels.hpp"
#include "app/ViewState/KavoServiceMenuNeeds.hpp"
#include "app/ViewState/KavoSidebarDragState.hpp"
#include "app/ViewState/KavoSidebarRailPresentation.hpp"
#include "app/Views/KavoInViewRowsBox.hpp"
#include "app/Views/KavoRowsByID.hpp"
#include "app/Views/KavoSidebarRailRow.hpp"
#include "core/Models/KavoServiceInstance.hpp"
#include "kit/System/CoalescedIdleAction.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

// The strip of services at the leading edge of the window: group chips, one row per service
// (compact avatar tiles or wide rows), and the footer buttons. Clicking a row selects and wakes
// its service; its right-click menu offers the per-service actions. Dragging a row over the
// others reorders the services as it goes. Rows are kept per service and updated in place: one
// service's change redraws at most its own row.
class KavoSidebarRailView : public Gtk::Box {
public:
    static constexpr int compactWidth = 72;
    static constexpr int expandedWidth = 196;

    // The parts of the workspace the rail lists, selects, reorders and opens; the workspace view
    // model converts to it.
    struct Needs {
        template <typename Workspace>
        Needs(Workspace& workspace)
            : contextMenu(workspace),
              groups(workspace.workspaceGroups()),
              panels(workspace.windowPanels()),
              reordering(workspace.serviceReordering()) {}

        // Also the services, their states and the selection the rows show.
        KavoServiceMenuNeeds contextMenu;
        KavoWorkspaceGroups& groups;
        KavoWindowPanels panels;
        KavoServiceReordering& reordering;
    };

    explicit KavoSidebarRailView(const Needs& workspace);

    // The rows as shown, in order (for the window's own tests).
    const std::vector<KavoSidebarRailRow*>& rows() const { return rows_.rows(); }
    const KavoSidebarDragState& dragState() const { return *dragState_; }

private:
    // What the chips and the footer are drawn from.
    struct Frame {
        bool compact = false;
        VornLanguage language = VornLanguage::en;
        std::vector<std::string> groups;
        std::optional<std::string> selectedGroup;
        bool operator==(const Frame&) const = default;
    };

    void scheduleFullUpdate();
    void scheduleRowUpdates(const std::vector<VornUUID>& serviceIDs);
    // Once per burst of changes on the main loop.
    void update();
    // Every listed service gets its row, in order; rows whose look is unchanged stay as they are.
    void updateAllRows();
    void updateChangedRows();
    KavoSidebarRailPresentation::Rail railLook() const;
    KavoSidebarRailRow* makeRow(const VornUUID& serviceID);
    void updateFrame();
    Gtk::Widget* chipRow();
    void attachDragAndDrop(Gtk::Widget& row, const VornUUID& serviceID);
    void applyDragDimming();
    void attachContextMenu(KavoSidebarRailRow& row);
    Gtk::PopoverMenu* contextMenu(Gtk::Widget& row, const KavoServiceInstance& service, bool resident);
    Gtk::Widget* footer();
    Gtk::Widget* railFooterButton(const std::string& symbol, const std::string& label, bool accent,
                                  std::function<void()> action);
    std::string text(const char* english, const char* turkish) const;

    Needs workspace_;
    Gtk::ScrolledWindow scroll_;
    KavoInViewRowsBox list_{8};
    std::optional<Frame> frame_;
    Gtk::Widget* chips_ = nullptr;
    Gtk::Widget* footer_ = nullptr;
    KavoRowsByID<KavoSidebarRailRow> rows_{list_};
    std::set<VornUUID> changedServices_;
    bool everythingChanged_ = true;
    // Shared with the drag sources, whose drag can outlast the rail.
    std::shared_ptr<KavoSidebarDragState> dragState_ = std::make_shared<KavoSidebarDragState>();
    CoalescedIdleAction updateSoon_{[this] { update(); }};
    std::vector<ScopedConnection> connections_;
};

}  // namespace vorn
