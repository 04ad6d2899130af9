#include "app/Views/KavoSidebarRailView.hpp"

#include <fmt/format.h>
#include <giomm/menu.h>
#include <glibmm/main.h>
#include <gtkmm/button.h>
#include <gtkmm/dragsource.h>
#include <gtkmm/droptarget.h>
#include <gtkmm/gestureclick.h>
#include <gtkmm/overlay.h>
#include <gtkmm/popovermenu.h>
#include <gtkmm/widgetpaintable.h>

#include "app/ViewModels/KavoWorkspaceViewModel.hpp"
#include "app/ViewState/KavoServiceContextMenu.hpp"
#include "app/ViewState/KavoServiceDropDelegate.hpp"
#include "app/ViewState/KavoSidebarRailPresentation.hpp"
#include "app/Views/KavoServiceLogoView.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornGlassTokens.hpp"
#include "kit/Design/VornProductPalette.hpp"
#include "kit/Localization/VornText.hpp"

namespace vorn {
namespace {

using T = VornGlassTokens;
using P = KavoSidebarRailPresentation;
const VornColor cyan = accentColor(VornProductPalette::deepCyan);
const VornColor markOutline = VornColor::fromHex(0x07202B, 1);

Gtk::Widget* dot(double size, const VornColor& fill, double outlineWidth) {
    auto* circle = Gtk::make_managed<Gtk::Box>();
    circle->set_halign(Gtk::Align::CENTER);
    circle->set_valign(Gtk::Align::CENTER);
    std::string css = fmt::format("background-color: {}; border-radius: 999px; min-width: {}px; min-height: {}px;",
                                  fill.css(), size, size);
    if (outlineWidth > 0) css += fmt::format(" box-shadow: 0 0 0 {}px {};", outlineWidth / 2, markOutline.css());
    KavoViewKit::style(*circle, css);
    return circle;
}

}  // namespace

KavoSidebarRailView::KavoSidebarRailView(KavoWorkspaceViewModel& viewModel)
    : Gtk::Box(Gtk::Orientation::VERTICAL, 0), viewModel_(viewModel) {
    set_vexpand(true);
    // Rows stretch within the rail; the rail itself keeps its fixed width.
    set_hexpand(false);
    KavoViewKit::style(*this, fmt::format("background-color: {};", VornColor::black(0.18).css()));
    scroll_.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::EXTERNAL);
    scroll_.set_vexpand(true);
    list_.set_margin_start(10);
    list_.set_margin_end(10);
    list_.set_margin_top(12);
    list_.set_margin_bottom(12);
    scroll_.set_child(list_);
    auto queue = [this](const auto&) { scheduleRebuild(); };
    connections_.push_back(viewModel_.services().signalChanged().connect(queue));
    connections_.push_back(viewModel_.runtimeStates().signalChanged().connect(queue));
    connections_.push_back(viewModel_.selectedServiceID().signalChanged().connect(queue));
    connections_.push_back(viewModel_.secondaryServiceID().signalChanged().connect(queue));
    connections_.push_back(viewModel_.settings().signalChanged().connect(queue));
    connections_.push_back(viewModel_.language().signalChanged().connect(queue));
    connections_.push_back(viewModel_.selectedWorkspaceGroup().signalChanged().connect(queue));
    connections_.push_back(
        dragState_->draggingServiceID.signalChanged().connect([this](const auto&) { applyDragDimming(); }));
    rebuild();
}

KavoSidebarRailView::~KavoSidebarRailView() {
    for (auto& connection : connections_) connection.disconnect();
}

std::string KavoSidebarRailView::text(const char* english, const char* turkish) const {
    return vornText(english, turkish, viewModel_.language().get());
}

void KavoSidebarRailView::scheduleRebuild() { rebuildSoon_.request(); }

void KavoSidebarRailView::rebuild() {
    const bool compact = viewModel_.settings().get().compactSidebar;
    set_size_request(compact ? compactWidth : expandedWidth, -1);
    while (auto* child = get_first_child()) {
        if (child == &scroll_)
            Gtk::Box::remove(scroll_);
        else
            remove(*child);
    }
    while (auto* child = list_.get_first_child()) list_.remove(*child);
    rows_.clear();
    rowServiceIDs_.clear();

    if (!compact && !viewModel_.availableWorkspaceGroups().empty()) append(*chipRow());
    int index = 1;
    for (const auto& service : viewModel_.visibleSidebarServices()) {
        auto* row = serviceRow(service, index++);
        list_.append(*row);
        rows_.push_back(row);
        rowServiceIDs_.push_back(service.id);
    }
    applyDragDimming();
    append(scroll_);
    auto* line = KavoViewKit::divider(false, KavoViewKit::separatorColour(0.22));
    line->set_margin_start(10);
    line->set_margin_end(10);
    append(*line);
    append(*footer());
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
        const bool selected = viewModel_.selectedWorkspaceGroup().get() == group;
        auto* button = Gtk::make_managed<Gtk::Button>();
        VornPlainButtonStyle::apply(*button);
        auto* label =
            KavoViewKit::label(title, 10.5, selected ? 600 : 500, selected ? VornColor::black(1) : T::textSecondary);
        KavoViewKit::style(*label, fmt::format("padding: 3.5px 8px; border-radius: 999px; background-color: {};",
                                               (selected ? cyan : T::surface2).css()));
        button->set_child(*label);
        button->signal_clicked().connect([this, group] { viewModel_.selectWorkspaceGroup(group); });
        chips->append(*button);
    };
    chip(text("All", "Tümü"), std::nullopt);
    for (const auto& group : viewModel_.availableWorkspaceGroups()) chip(group, group);
    scroller->set_child(*chips);
    return scroller;
}

Gtk::Widget* KavoSidebarRailView::serviceRow(const KavoServiceInstance& service, int shortcutIndex) {
    const auto& states = viewModel_.runtimeStates().get();
    const auto found = states.find(service.id);
    const KavoServiceRuntimeState state = found != states.end() ? found->second : KavoServiceRuntimeState{};
    const bool isSelected = viewModel_.selectedServiceID().get() == service.id;
    auto* button = Gtk::make_managed<Gtk::Button>();
    VornPlainButtonStyle::apply(*button);
    button->set_child(viewModel_.settings().get().compactSidebar
                          ? *compactAvatarTile(service, state, isSelected)
                          : *expandedServiceRow(service, state, isSelected, shortcutIndex));
    const auto id = service.id;
    button->signal_clicked().connect([this, id] { viewModel_.selectService(id, true); });
    attachDragAndDrop(*button, id);
    button->set_tooltip_text(P::tooltipText(service, state, shortcutIndex, viewModel_.language().get()));
    attachContextMenu(*button, service, state);
    return button;
}

Gtk::Widget* KavoSidebarRailView::countPill(const KavoServiceInstance& service, std::int64_t count, bool compact) {
    const auto style = P::pillStyle(service.accentHex, viewModel_.settings().get().coloredDockBadges);
    const auto fill = style.fillWithAccent ? VornColor::fromHex(service.accentHex, 1) : T::danger;
    auto* pill = KavoViewKit::label(P::countText(count).value_or(""), compact ? 9 : 10, 700,
                                    style.darkText ? VornColor::black(1) : VornColor::white(1));
    std::string css = fmt::format("padding: {}; border-radius: 999px; background-color: {};",
                                  compact ? "1px 4.5px" : "2px 6px", fill.css());
    if (compact) css += fmt::format(" border: 1px solid {};", VornColor::white(0.85).css());
    KavoViewKit::style(*pill, css);
    pill->set_halign(Gtk::Align::END);
    pill->set_valign(compact ? Gtk::Align::START : Gtk::Align::CENTER);
    return pill;
}

Gtk::Widget* KavoSidebarRailView::compactAvatarTile(const KavoServiceInstance& service,
                                                    const KavoServiceRuntimeState& state, bool isSelected) {
    const auto accent = VornColor::fromHex(service.accentHex, 1);
    auto* tile = Gtk::make_managed<Gtk::Overlay>();
    tile->set_hexpand(true);

    auto* avatar = Gtk::make_managed<Gtk::Overlay>();
    avatar->set_halign(Gtk::Align::CENTER);
    auto* frame = Gtk::make_managed<Gtk::Box>();
    frame->set_size_request(44, 44);
    const auto fill =
        isSelected ? accent.withOpacity(0.22) : VornColor::white(state.isResidentInMemory() ? 0.06 : 0.025);
    KavoViewKit::surface(*frame, fill, 13, isSelected ? 2 : 1, isSelected ? accent : T::borderSubtle);
    avatar->set_child(*frame);
    auto* logo = Gtk::make_managed<KavoServiceLogoView>(service.templateID, service.urlString, service.accentHex,
                                                        service.symbolName, 34,
                                                        state.lifecycle == KavoServiceLifecycle::sleeping);
    logo->set_halign(Gtk::Align::CENTER);
    logo->set_valign(Gtk::Align::CENTER);
    avatar->add_overlay(*logo);
    if (auto* mark = lifecycleBadgeDot(state, service)) {
        mark->set_halign(Gtk::Align::START);
        mark->set_valign(Gtk::Align::END);
        avatar->add_overlay(*mark);
    }
    tile->set_child(*avatar);

    switch (P::cornerMark(state)) {
        case P::CornerMark::countPill: {
            auto* pill = countPill(service, state.unreadCount, true);
            tile->add_overlay(*pill);
            break;
        }
        case P::CornerMark::activityDot: {
            auto* activity = dot(9, accent, 1.5);
            activity->set_halign(Gtk::Align::END);
            activity->set_valign(Gtk::Align::START);
            tile->add_overlay(*activity);
            break;
        }
        case P::CornerMark::none:
            break;
    }
    return tile;
}

Gtk::Widget* KavoSidebarRailView::expandedServiceRow(const KavoServiceInstance& service,
                                                     const KavoServiceRuntimeState& state, bool isSelected,
                                                     int shortcutIndex) {
    const auto accent = VornColor::fromHex(service.accentHex, 1);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
    KavoViewKit::style(*row, fmt::format("padding: 6px 8px; border-radius: 11px; background-color: {}; border: 1.2px "
                                         "solid {};",
                                         (isSelected ? T::surface3 : T::surface1.multipliedOpacity(0.5)).css(),
                                         (isSelected ? accent.withOpacity(0.7) : VornColor::white(0)).css()));
    auto* logoStack = Gtk::make_managed<Gtk::Overlay>();
    logoStack->set_child(*Gtk::make_managed<KavoServiceLogoView>(service.templateID, service.urlString,
                                                                 service.accentHex, service.symbolName, 30,
                                                                 state.lifecycle == KavoServiceLifecycle::sleeping));
    if (auto* mark = lifecycleBadgeDot(state, service)) {
        mark->set_halign(Gtk::Align::END);
        mark->set_valign(Gtk::Align::END);
        logoStack->add_overlay(*mark);
    }
    row->append(*logoStack);

    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 1);
    texts->set_hexpand(true);
    auto* name = KavoViewKit::label(service.name, 12.5, isSelected ? 600 : 500, T::textPrimary);
    name->set_xalign(0);
    name->set_ellipsize(Pango::EllipsizeMode::END);
    auto* status =
        KavoViewKit::label(P::statusLabel(state, service, viewModel_.language().get()), 10.5, 400, T::textMuted);
    status->set_xalign(0);
    status->set_ellipsize(Pango::EllipsizeMode::END);
    texts->append(*name);
    texts->append(*status);
    row->append(*texts);

    switch (P::cornerMark(state)) {
        case P::CornerMark::countPill:
            row->append(*countPill(service, state.unreadCount, false));
            break;
        case P::CornerMark::activityDot:
            row->append(*dot(8, accent, 0));
            break;
        case P::CornerMark::none:
            if (const auto hint = P::shortcutHint(shortcutIndex)) {
                auto* label = KavoViewKit::label(*hint, 10, 400, T::textMuted.multipliedOpacity(0.65));
                KavoViewKit::style(*label, "font-family: monospace;");
                row->append(*label);
            }
            break;
    }
    return row;
}

Gtk::Widget* KavoSidebarRailView::lifecycleBadgeDot(const KavoServiceRuntimeState& state,
                                                    const KavoServiceInstance& service) {
    auto symbolMark = [](const char* symbol, double size, const VornColor& glyph, const VornColor& fill) {
        auto* image = KavoViewKit::symbol(symbol, size, glyph);
        KavoViewKit::style(*image, fmt::format("color: {}; padding: 2.5px; border-radius: 999px; background-color: {};",
                                               glyph.css(), fill.css()));
        return image;
    };
    switch (P::lifecycleMark(state, service)) {
        case P::LifecycleMark::muted:
            return symbolMark("speaker.slash.fill", 7.5, VornColor::black(1), T::warning);
        case P::LifecycleMark::sleeping:
            return symbolMark("moon.fill", 7, VornColor::white(1), VornColor::fromHex(0x3B5B8C, 1));
        case P::LifecycleMark::residentKeepAwake:
            return dot(8.5, T::warning, 1.5);
        case P::LifecycleMark::resident:
            return dot(8.5, T::success, 1.5);
        case P::LifecycleMark::none:
            return nullptr;
    }
    return nullptr;
}

void KavoSidebarRailView::attachDragAndDrop(Gtk::Widget& row, const VornUUID& serviceID) {
    auto source = Gtk::DragSource::create();
    source->set_actions(Gdk::DragAction::MOVE);
    // Where the row was grabbed, so the drag icon keeps it under the pointer.
    auto grabPoint = std::make_shared<std::pair<int, int>>();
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
    GtkDragSource* rawSource = source->gobj();
    source->signal_drag_begin().connect(
        [&row, rawSource, grabPoint](const Glib::RefPtr<Gdk::Drag>& drag) {
            // A still image of the row: the row itself is rebuilt as soon as the order changes.
            auto live = Gtk::WidgetPaintable::create(row);
            GdkPaintable* still = gdk_paintable_get_current_image(GDK_PAINTABLE(live->gobj()));
            gtk_drag_source_set_icon(rawSource, still, grabPoint->first, grabPoint->second);
            g_object_unref(still);
            // Each live reorder rebuilds the rows, this one included; a drag source that went with
            // its row would cancel the drag, so the drag keeps its source until it is over.
            g_object_set_data_full(G_OBJECT(drag->gobj()), "vorn-drag-source", g_object_ref(rawSource), g_object_unref);
        },
        false);
    // Also when the drag is cancelled or ends outside the rail, so no row stays dimmed.
    source->signal_drag_end().connect([state = dragState_](const Glib::RefPtr<Gdk::Drag>&, bool) { state->endDrag(); },
                                      false);
    row.add_controller(source);

    auto target = Gtk::DropTarget::create(Glib::Value<Glib::ustring>::value_type(), Gdk::DragAction::MOVE);
    auto delegate = [this, serviceID] { return KavoServiceDropDelegate{serviceID, *dragState_, viewModel_}; };
    target->signal_enter().connect(
        [delegate](double, double) {
            delegate().dropEntered();
            return Gdk::DragAction::MOVE;
        },
        false);
    target->signal_motion().connect([](double, double) { return Gdk::DragAction::MOVE; }, false);
    target->signal_drop().connect(
        [delegate](const Glib::ValueBase&, double, double) { return delegate().performDrop(); }, false);
    row.add_controller(target);
}

void KavoSidebarRailView::applyDragDimming() {
    const auto& dragging = dragState_->draggingServiceID.get();
    for (std::size_t i = 0; i < rows_.size(); ++i) rows_[i]->set_opacity(dragging == rowServiceIDs_[i] ? 0.48 : 1);
}

void KavoSidebarRailView::attachContextMenu(Gtk::Widget& row, const KavoServiceInstance& service,
                                            const KavoServiceRuntimeState& state) {
    // The menu is built on the first right-click: most rows never show one, and building a popover
    // for every row would slow the window's first frame.
    auto popover = std::make_shared<Gtk::PopoverMenu*>(nullptr);
    auto click = Gtk::GestureClick::create();
    click->set_button(3);
    const bool resident = state.isResidentInMemory();
    click->signal_pressed().connect([this, &row, popover, service, resident](int, double x, double y) {
        if (!*popover) *popover = contextMenu(row, service, resident);
        (*popover)->set_pointing_to(Gdk::Rectangle(static_cast<int>(x), static_cast<int>(y), 1, 1));
        (*popover)->popup();
    });
    row.add_controller(click);
    // The popover is parented to the row and must leave with it.
    row.signal_destroy().connect([popover] {
        if (*popover) (*popover)->unparent();
    });
}

Gtk::PopoverMenu* KavoSidebarRailView::contextMenu(Gtk::Widget& row, const KavoServiceInstance& service,
                                                   bool resident) {
    auto actions = Gio::SimpleActionGroup::create();
    auto menu = Gio::Menu::create();
    for (auto& entries : KavoServiceContextMenu::build(viewModel_, service, resident)) {
        auto section = Gio::Menu::create();
        for (auto& entry : entries) {
            auto action = actions->add_action(entry.actionName);
            action->signal_activate().connect([run = std::move(entry.run)](const Glib::VariantBase&) { run(); });
            section->append(entry.title, "row." + entry.actionName);
        }
        menu->append_section(section);
    }
    row.insert_action_group("row", actions);

    auto* popover = Gtk::make_managed<Gtk::PopoverMenu>(menu);
    popover->set_parent(row);
    popover->set_has_arrow(false);
    return popover;
}

Gtk::Widget* KavoSidebarRailView::railFooterButton(const std::string& symbol, const std::string& label, bool accent,
                                                   std::function<void()> action) {
    const bool compact = viewModel_.settings().get().compactSidebar;
    auto* button = Gtk::make_managed<Gtk::Button>();
    VornPlainButtonStyle::apply(*button);
    button->set_tooltip_text(label);
    const auto colour = accent ? cyan : T::textSecondary;
    if (compact) {
        auto* image = KavoViewKit::symbol(symbol, 16, colour);
        image->set_size_request(44, 34);
        KavoViewKit::surface(*image, T::surface1, 9);
        button->set_child(*image);
    } else {
        auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
        row->append(*KavoViewKit::symbol(symbol, 13.5, colour));
        auto* title = KavoViewKit::label(label, 12, 500, T::textPrimary);
        title->set_xalign(0);
        title->set_hexpand(true);
        row->append(*title);
        KavoViewKit::surface(*row, T::surface1, 9);
        KavoViewKit::style(*row, "padding: 7px 10px;");
        button->set_child(*row);
    }
    button->signal_clicked().connect(std::move(action));
    return button;
}

Gtk::Widget* KavoSidebarRailView::footer() {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 6);
    box->set_margin(10);
    box->append(*railFooterButton("plus.circle.fill", text("Add Service", "Servis Ekle"), true,
                                  [this] { viewModel_.showCatalog(); }));
    box->append(*railFooterButton("lock.shield.fill", text("Privacy Lock", "Gizlilik Kilidi"), false,
                                  [this] { viewModel_.lockPrivacy(); }));
    const bool compact = viewModel_.settings().get().compactSidebar;
    box->append(*railFooterButton(compact ? "sidebar.left" : "arrow.left.to.line.compact",
                                  compact ? text("Expand Rail", "Genişlet") : text("Compact Rail", "Daralt"), false,
                                  [this] { viewModel_.toggleCompactSidebar(); }));
    return box;
}

}  // namespace vorn
