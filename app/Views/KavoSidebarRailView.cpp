/*
 * Builds the rail and keeps it in step with the workspace. Change signals only record what is
 * stale, either everything or a set of service ids, and ask `updateSoon_` for a run of `update`.
 * That run rebuilds the chips and footer if their inputs differ and refreshes all rows, or
 * refreshes just the recorded rows. Drag state takes a shorter path: its signal dims rows
 * directly, while the drop targets drive the reordering. Clicks and menu entries call into the
 * workspace, and their effects come back through the same signals.
 */
#include "app/Views/KavoSidebarRailView.hpp"

#include <cairomm/region.h>
#include <gdkmm/surface.h>
#include <giomm/menu.h>
#include <glibmm/main.h>
#include <gtkmm/button.h>
#include <gtkmm/dragsource.h>
#include <gtkmm/droptarget.h>
#include <gtkmm/gestureclick.h>
#include <gtkmm/popovermenu.h>
#include <gtkmm/widgetpaintable.h>

#include "app/ViewState/KavoServiceContextMenu.hpp"
#include "app/ViewState/KavoServiceDropDelegate.hpp"
#include "app/Views/KavoSidebarRailRow.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornShortcutLabel.hpp"
#include "kit/Design/VornSingleNodeBin.hpp"
#include "kit/Design/VornTooltip.hpp"
#include "kit/Localization/VornText.hpp"

namespace vorn {
namespace {}  // namespace

KavoSidebarRailView::KavoSidebarRailView(const Needs& workspace)
    : Gtk::Box(Gtk::Orientation::VERTICAL, 0), workspace_(workspace) {
    set_vexpand(true);
    // Rows stretch within the rail; the rail itself keeps its fixed width.
    set_hexpand(false);
    add_css_class("kavo-rail");
    // EXTERNAL lets the list scroll without a scrollbar and without forcing the rail to the list's
    // full height.
    scroll_.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::EXTERNAL);
    scroll_.set_vexpand(true);
    list_.set_margin_start(10);
    list_.set_margin_end(10);
    list_.set_margin_top(12);
    list_.set_margin_bottom(12);
    scroll_.set_child(list_);
    list_.followScrolling(scroll_.get_vadjustment());
    append(scroll_);
    auto* line = KavoViewKit::divider(false, "kavo-separator");
    line->set_margin_start(10);
    line->set_margin_end(10);
    append(*line);

    auto& listing = workspace_.contextMenu.listing;
    auto queue = [this](const auto&) { scheduleFullUpdate(); };
    connections_.push_back(listing.serviceList.services.signalChanged().connect(queue));
    // This signal says which services changed, so the other rows need not be looked at. The
    // signals connected to `queue` lead to a full update.
    connections_.push_back(listing.runtime.runtimeStates.signalChanged().connect(
        [this](const std::vector<VornUUID>& serviceIDs) { scheduleRowUpdates(serviceIDs); }));
    connections_.push_back(listing.selection.selectedServiceID.signalChanged().connect(queue));
    connections_.push_back(listing.settings.settings.signalChanged().connect(queue));
    connections_.push_back(listing.settings.language.signalChanged().connect(queue));
    connections_.push_back(workspace_.groups.selectedWorkspaceGroup().signalChanged().connect(queue));
    connections_.push_back(
        dragState_->draggingServiceID.signalChanged().connect([this](const auto&) { applyDragDimming(); }));
    // Runs at once rather than through `updateSoon_`. `everythingChanged_` starts out true, so
    // this first run fills the whole rail.
    update();
}

// Reads the language at the time of the call, so text already placed in a widget does not follow a
// later change. `Frame` includes the language for that reason.
std::string KavoSidebarRailView::text(const char* english, const char* turkish) const {
    return vornText(english, turkish, workspace_.contextMenu.listing.settings.language.get());
}

// The work is put off to the main loop, so a chip or footer button whose action signals a change
// is not removed while its own click handler is still running.
void KavoSidebarRailView::scheduleFullUpdate() {
    everythingChanged_ = true;
    updateSoon_.request();
}

// The set merges repeats: a report of A and B followed by one of B leaves two rows to refresh.
void KavoSidebarRailView::scheduleRowUpdates(const std::vector<VornUUID>& serviceIDs) {
    changedServices_.insert(serviceIDs.begin(), serviceIDs.end());
    updateSoon_.request();
}

// A full update covers the recorded rows as well, so both records are cleared whichever branch
// ran.
void KavoSidebarRailView::update() {
    if (everythingChanged_) {
        updateFrame();
        updateAllRows();
    } else {
        updateChangedRows();
    }
    everythingChanged_ = false;
    changedServices_.clear();
}

KavoSidebarRailPresentation::Rail KavoSidebarRailView::railLook() const {
    const auto& settings = workspace_.contextMenu.listing.settings.settings.get();
    const auto language = workspace_.contextMenu.listing.settings.language.get();
    return {workspace_.contextMenu.listing.selection.selectedServiceID.get(), settings.compactSidebar,
            settings.coloredDockBadges, language, &VornShortcutLabel::of};
}

void KavoSidebarRailView::updateAllRows() {
    const auto rail = railLook();
    // Counts from 1 in the order the rows are filled and becomes each row's shortcut index: three
    // visible services get 1, 2 and 3.
    int index = 1;
    rows_.show(
        workspace_.groups.visibleSidebarServices(),
        [](const KavoServiceInstance& service) -> const VornUUID& { return service.id; },
        [this](const VornUUID& id) { return makeRow(id); },
        [&](KavoSidebarRailRow& row, const KavoServiceInstance& service) {
            row.update(KavoSidebarRailPresentation::row(
                service, workspace_.contextMenu.listing.runtime.stateOf(service.id), index++, rail));
        });
    // A row made while a drag is under way starts at full opacity, so the dimming is applied
    // again.
    applyDragDimming();
}

// Takes the service and shortcut index from the row's present look and reads only the runtime
// state afresh. This holds because a change to the services or the selected group asks for a full
// update instead. An id without a row, such as a service outside the selected group, is skipped.
// Rows found here need a look already, which `updateAllRows` gives them.
void KavoSidebarRailView::updateChangedRows() {
    const auto rail = railLook();
    for (const auto& id : changedServices_) {
        auto* row = rows_.find(id);
        if (!row) continue;
        row->update(KavoSidebarRailPresentation::row(row->look()->service,
                                                     workspace_.contextMenu.listing.runtime.stateOf(id),
                                                     row->look()->shortcutIndex, rail));
    }
}

KavoSidebarRailRow* KavoSidebarRailView::makeRow(const VornUUID& serviceID) {
    auto* row = Gtk::make_managed<KavoSidebarRailRow>(serviceID);
    row->signal_clicked().connect(
        [this, serviceID] { workspace_.contextMenu.listing.choosing.selectService(serviceID, true); });
    attachDragAndDrop(*row, serviceID);
    attachContextMenu(*row);
    return row;
}

// Compares everything the chips and footer are drawn from with the last build and returns early if
// it is equal, so a selection change leaves them alone. Anything new that they display must also
// go into `Frame`, or they will keep showing the old value.
void KavoSidebarRailView::updateFrame() {
    Frame frame{workspace_.contextMenu.listing.settings.settings.get().compactSidebar,
                workspace_.contextMenu.listing.settings.language.get(), workspace_.groups.availableWorkspaceGroups(),
                workspace_.groups.selectedWorkspaceGroup().get()};
    if (frame_ == frame) return;
    set_size_request(frame.compact ? compactWidth : expandedWidth, -1);
    if (chips_) remove(*chips_);
    // Reset here because the next step may make no chips, in a compact rail or without groups, and
    // a stale pointer would be removed a second time.
    chips_ = nullptr;
    if (!frame.compact && !frame.groups.empty()) {
        chips_ = chipRow();
        prepend(*chips_);
    }
    if (footer_) remove(*footer_);
    // The footer's buttons reach the frame as one node: they change only under the pointer.
    footer_ = Gtk::make_managed<VornSingleNodeBin>(*footer());
    append(*footer_);
    frame_ = std::move(frame);
}

Gtk::Widget* KavoSidebarRailView::chipRow() {
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::PolicyType::EXTERNAL, Gtk::PolicyType::NEVER);
    auto* chips = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 5);
    chips->set_margin_start(10);
    chips->set_margin_end(10);
    chips->set_margin_top(10);
    chips->set_margin_bottom(4);
    auto chip = [this, chips](const std::string& title, const std::optional<std::string>& group) {
        // An empty optional stands for the "All" chip. With no group selected it equals
        // `std::nullopt` and that chip is marked; a named chip matches only its own name.
        const bool selected = workspace_.groups.selectedWorkspaceGroup().get() == group;
        auto* button = Gtk::make_managed<Gtk::Button>();
        VornPlainButtonStyle::apply(*button);
        auto* label = KavoViewKit::label(title, "kavo-rail-group-chip");
        if (selected) label->add_css_class("selected");
        button->set_child(*label);
        button->signal_clicked().connect([this, group] { workspace_.groups.selectWorkspaceGroup(group); });
        chips->append(*button);
    };
    chip(text("All", "Tümü"), std::nullopt);
    for (const auto& group : workspace_.groups.availableWorkspaceGroups()) chip(group, group);
    scroller->set_child(*chips);
    return scroller;
}

// Makes the row both a drag source and a drop target. The dragged service is tracked in
// `dragState_`, not read from the dropped value: the id string is there so that the payload type
// matches what the target accepts.
void KavoSidebarRailView::attachDragAndDrop(Gtk::Widget& row, const VornUUID& serviceID) {
    auto source = Gtk::DragSource::create();
    source->set_actions(Gdk::DragAction::MOVE);
    // Beside the button's own click gesture, which listens in the capture phase and claims the release
    // of a click: the release then stops at the row, and a source listening after it would keep the
    // press it was denied and never start a drag on the row again.
    source->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    // Where the row was grabbed, so the drag icon keeps it under the pointer.
    auto grabPoint = std::make_shared<std::pair<int, int>>();
    // Captures the shared drag state rather than `this`, so the handler stays usable if the rail
    // goes away during a drag.
    source->signal_prepare().connect(
        [state = dragState_, serviceID, grabPoint](double x, double y) {
            *grabPoint = {static_cast<int>(x), static_cast<int>(y)};
            state->beginDrag(serviceID);
            Glib::Value<Glib::ustring> payload;
            payload.init(payload.value_type());
            payload.set(serviceID.toString());
            return Gdk::ContentProvider::create(payload);
        },
        false);
    // A raw pointer, because a handler holding a counted reference to its own source would keep
    // that source alive forever.
    GtkDragSource* rawSource = source->gobj();
    source->signal_drag_begin().connect(
        [&row, rawSource, grabPoint](const Glib::RefPtr<Gdk::Drag>& drag) {
            // A still image of the row: what the row shows changes as the drag reorders the rail.
            auto live = Gtk::WidgetPaintable::create(row);
            // Returns a new reference that belongs to this handler, so it is released below once
            // the source has taken the icon.
            GdkPaintable* still = gdk_paintable_get_current_image(GDK_PAINTABLE(live->gobj()));
            gtk_drag_source_set_icon(rawSource, still, grabPoint->first, grabPoint->second);
            g_object_unref(still);
            // A drag that ends without a drop flies the image back over the row: it must let the
            // pointer through, or the next press on the row lands on it and starts no drag.
            if (auto image = drag->get_drag_surface()) image->set_input_region(Cairo::Region::create());
            // The row can leave the rail mid-drag (its group filtered out, the list reloaded); a drag
            // source that went with its row would cancel the drag, so the drag keeps it until it is over.
            g_object_set_data_full(G_OBJECT(drag->gobj()), "vorn-drag-source", g_object_ref(rawSource), g_object_unref);
        },
        false);
    // Also when the drag is cancelled or ends outside the rail, so no row stays dimmed.
    source->signal_drag_end().connect([state = dragState_](const Glib::RefPtr<Gdk::Drag>&, bool) { state->endDrag(); },
                                      false);
    row.add_controller(source);

    auto target = Gtk::DropTarget::create(Glib::Value<Glib::ustring>::value_type(), Gdk::DragAction::MOVE);
    // Built afresh for each event from the row's own id, so no delegate has to be stored per row.
    auto delegate = [this, serviceID] {
        return KavoServiceDropDelegate{serviceID, *dragState_, workspace_.reordering};
    };
    target->signal_enter().connect(
        [delegate](double, double) {
            delegate().dropEntered();
            return Gdk::DragAction::MOVE;
        },
        false);
    // GTK asks for the action again on each move, so this repeats the answer given on entering.
    target->signal_motion().connect([](double, double) { return Gdk::DragAction::MOVE; }, false);
    target->signal_drop().connect(
        [delegate](const Glib::ValueBase&, double, double) { return delegate().performDrop(); }, false);
    row.add_controller(target);
}

// Sets the opacity on every row, not just the dragged one, so a row dimmed earlier returns to 1.
void KavoSidebarRailView::applyDragDimming() {
    const auto& dragging = dragState_->draggingServiceID.get();
    for (auto* row : rows_.rows()) row->set_opacity(dragging == row->serviceID() ? 0.48 : 1);
}

// The press and destroy handlers share one slot for the row's latest popover, since both outlive
// this call. It is null until the first right-click.
void KavoSidebarRailView::attachContextMenu(KavoSidebarRailRow& row) {
    // Made on each right-click from what the row shows then: most rows never show one, and a
    // menu made earlier could offer actions for a state the service has left.
    auto popover = std::make_shared<Gtk::PopoverMenu*>(nullptr);
    auto click = Gtk::GestureClick::create();
    click->set_button(3);
    click->signal_pressed().connect([this, &row, popover](int, double x, double y) {
        if (!row.look()) return;
        // Detaches the previous popover first, so the row holds at most one.
        if (*popover) (*popover)->unparent();
        *popover = contextMenu(row, row.look()->service, row.look()->resident);
        (*popover)->set_pointing_to(Gdk::Rectangle(static_cast<int>(x), static_cast<int>(y), 1, 1));
        (*popover)->popup();
    });
    row.add_controller(click);
    // The popover is parented to the row and must leave with it.
    row.signal_destroy().connect([popover] {
        if (*popover) (*popover)->unparent();
    });
}

// Each inner list from `build` becomes one menu section. Each entry gets an action in the group
// and an item that names it with the "row." prefix, so an action called "mute" is reached as
// "row.mute". The prefix must equal the name given to `insert_action_group`, or the items find no
// action.
Gtk::PopoverMenu* KavoSidebarRailView::contextMenu(Gtk::Widget& row, const KavoServiceInstance& service,
                                                   bool resident) {
    auto actions = Gio::SimpleActionGroup::create();
    auto menu = Gio::Menu::create();
    for (auto& entries : KavoServiceContextMenu::build(workspace_.contextMenu, service, resident)) {
        auto section = Gio::Menu::create();
        for (auto& entry : entries) {
            auto action = actions->add_action(entry.actionName);
            action->signal_activate().connect([run = std::move(entry.run)](const Glib::VariantBase&) { run(); });
            section->append(entry.title, "row." + entry.actionName);
        }
        menu->append_section(section);
    }
    // Inserting under the same name replaces the group of the row's previous menu, so old actions
    // do not linger.
    row.insert_action_group("row", actions);

    auto* popover = Gtk::make_managed<Gtk::PopoverMenu>(menu);
    popover->set_parent(row);
    popover->set_has_arrow(false);
    return popover;
}

// Builds the button for the mode in force now; `updateFrame` makes a new footer when the mode
// flips. The label is the tooltip in both modes and visible text only in the wide one.
Gtk::Widget* KavoSidebarRailView::railFooterButton(const std::string& symbol, const std::string& label, bool accent,
                                                   std::function<void()> action) {
    const bool compact = workspace_.contextMenu.listing.settings.settings.get().compactSidebar;
    auto* button = Gtk::make_managed<Gtk::Button>();
    VornPlainButtonStyle::apply(*button);
    VornTooltip::set(*button, label);
    const char* colour = accent ? "vorn-accent" : "vorn-text-secondary";
    if (compact) {
        auto* image = KavoViewKit::symbol(symbol, 16, colour);
        image->set_size_request(44, 34);
        image->add_css_class("kavo-rail-menu-symbol");
        button->set_child(*image);
    } else {
        auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
        row->append(*KavoViewKit::symbol(symbol, 13.5, colour));
        auto* title = KavoViewKit::label(label, "kavo-rail-menu-title");
        title->set_xalign(0);
        title->set_hexpand(true);
        row->append(*title);
        row->add_css_class("kavo-rail-menu-row");
        row->add_css_class("kavo-rail-action-row");
        button->set_child(*row);
    }
    button->signal_clicked().connect(std::move(action));
    return button;
}

Gtk::Widget* KavoSidebarRailView::footer() {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 6);
    box->set_margin(10);
    box->append(*railFooterButton("plus.circle.fill", text("Add Service", "Servis Ekle"), true,
                                  [this] { workspace_.panels.overlays.showCatalog(); }));
    box->append(*railFooterButton("lock.shield.fill", text("Privacy Lock", "Gizlilik Kilidi"), false,
                                  [this] { workspace_.panels.actions.lockPrivacy(); }));
    // The last button names the mode it leads to, not the present one: a compact rail offers
    // "Expand Rail".
    const bool compact = workspace_.contextMenu.listing.settings.settings.get().compactSidebar;
    box->append(*railFooterButton(compact ? "sidebar.left" : "arrow.left.to.line.compact",
                                  compact ? text("Expand Rail", "Genişlet") : text("Compact Rail", "Daralt"), false,
                                  [this] { workspace_.panels.actions.toggleCompactSidebar(); }));
    return box;
}

}  // namespace vorn
