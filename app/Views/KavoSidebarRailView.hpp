#pragma once

#include <memory>
#include <vector>

#include <giomm/simpleactiongroup.h>
#include <gtkmm/box.h>
#include <gtkmm/popovermenu.h>
#include <gtkmm/scrolledwindow.h>
#include <sigc++/connection.h>

#include "app/ViewState/KavoSidebarDragState.hpp"
#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoServiceRuntimeState.hpp"
#include "kit/System/CoalescedIdleAction.hpp"

namespace vorn {

class KavoWorkspaceViewModel;

// The strip of services at the leading edge of the window: group chips, one row per service
// (compact avatar tiles or wide rows), and the footer buttons. Clicking a row selects and wakes
// its service; its right-click menu offers the per-service actions. Dragging a row over the
// others reorders the services as it goes.
class KavoSidebarRailView : public Gtk::Box {
public:
    static constexpr int compactWidth = 72;
    static constexpr int expandedWidth = 196;

    explicit KavoSidebarRailView(KavoWorkspaceViewModel& viewModel);
    ~KavoSidebarRailView() override;

    // The rows as shown, in order (for the window's own tests).
    const std::vector<Gtk::Widget*>& rows() const { return rows_; }
    const KavoSidebarDragState& dragState() const { return *dragState_; }

private:
    void scheduleRebuild();
    void rebuild();
    Gtk::Widget* chipRow();
    Gtk::Widget* serviceRow(const KavoServiceInstance& service, int shortcutIndex);
    Gtk::Widget* compactAvatarTile(const KavoServiceInstance& service, const KavoServiceRuntimeState& state,
                                   bool isSelected);
    Gtk::Widget* expandedServiceRow(const KavoServiceInstance& service, const KavoServiceRuntimeState& state,
                                    bool isSelected, int shortcutIndex);
    Gtk::Widget* lifecycleBadgeDot(const KavoServiceRuntimeState& state, const KavoServiceInstance& service);
    Gtk::Widget* countPill(const KavoServiceInstance& service, std::int64_t count, bool compact);
    void attachDragAndDrop(Gtk::Widget& row, const VornUUID& serviceID);
    void applyDragDimming();
    void attachContextMenu(Gtk::Widget& row, const KavoServiceInstance& service, const KavoServiceRuntimeState& state);
    Gtk::PopoverMenu* contextMenu(Gtk::Widget& row, const KavoServiceInstance& service, bool resident);
    Gtk::Widget* footer();
    Gtk::Widget* railFooterButton(const std::string& symbol, const std::string& label, bool accent,
                                  std::function<void()> action);
    std::string text(const char* english, const char* turkish) const;

    KavoWorkspaceViewModel& viewModel_;
    Gtk::ScrolledWindow scroll_;
    Gtk::Box list_{Gtk::Orientation::VERTICAL, 8};
    std::vector<Gtk::Widget*> rows_;
    std::vector<VornUUID> rowServiceIDs_;  // beside rows_
    // Shared with the drag sources, whose drag can outlast the rail.
    std::shared_ptr<KavoSidebarDragState> dragState_ = std::make_shared<KavoSidebarDragState>();
    CoalescedIdleAction rebuildSoon_{[this] { rebuild(); }};
    std::vector<sigc::connection> connections_;
};

}  // namespace vorn
