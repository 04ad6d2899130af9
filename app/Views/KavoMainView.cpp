/*
 * Stacks the main window's layers and keeps them in step with the presentation's published state.
 * From back to front they are the workspace inside its held drawing, the quick switcher, the lock
 * screen and the footer. Signals lead to update methods that read the current state afresh, so the
 * same methods also set the starting state. Locking first blurs the stage, and the workspace's
 * drawing is held once that blur has settled.
 */
#include "app/Views/KavoMainView.hpp"

#include <glibmm/main.h>
#include <gtkmm/button.h>

#include "app/Views/KavoBlurBin.hpp"
#include "app/Views/KavoDownloadsStrip.hpp"
#include "app/Views/KavoHeldDrawingBin.hpp"
#include "app/Views/KavoKeptAsideFilesNotice.hpp"
#include "app/Views/KavoPrivacyLockView.hpp"
#include "app/Views/KavoQuickSwitcherOverlay.hpp"
#include "app/Views/KavoServiceCatalogSheet.hpp"
#include "app/Views/KavoServiceEditSheet.hpp"
#include "app/Views/KavoUnsavedChangesNotice.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornGroundBackground.hpp"
#include "kit/Design/VornLayoutDirection.hpp"
#include "kit/Design/VornProductPalette.hpp"
#include "kit/System/VornFileReveal.hpp"
#include "kit/UI/VornTextStyle.hpp"

namespace vorn {
namespace {

constexpr double blurRadius = 18;

}  // namespace

KavoMainView::KavoMainView(const Needs& workspace, KavoWebViewLookup webViews, Glib::RefPtr<Gio::MenuModel> mainMenu,
                           KavoSettingsSheet::Services settingsServices)
    : workspace_(workspace), settingsServices_(settingsServices) {
    // The ground is the main child and the column lies over it as an overlay, so the background
    // shows wherever the column paints nothing.
    workspaceLayers_.set_child(*Gtk::make_managed<VornGroundBackground>(VornProductPalette::deepCyan));

    header_ = Gtk::make_managed<KavoHeaderBarView>(workspace_.header, std::move(mainMenu), settingsServices_.credits);
    column_.append(*header_);
    column_.append(*KavoViewKit::divider(false, "kavo-pane-divider"));

    rail_ = Gtk::make_managed<KavoSidebarRailView>(workspace_.rail);
    stage_ = Gtk::make_managed<KavoWebStageView>(workspace_.stage, std::move(webViews));
    // The blur bin is owned by this view and not managed by GTK, which is why the destructor takes
    // it out of the row itself.
    blur_ = std::make_unique<KavoBlurBin>(*stage_);
    row_.set_hexpand(true);
    row_.set_vexpand(true);
    row_.append(*rail_);
    row_.append(*KavoViewKit::divider(true, "kavo-pane-divider"));
    row_.append(*blur_);
    drawerDivider_ = KavoViewKit::divider(true, "kavo-pane-divider");
    row_.append(*drawerDivider_);
    drawer_ = Gtk::make_managed<KavoRightDrawerView>(workspace_.drawer);
    row_.append(*drawer_);
    column_.append(row_);
    column_.set_hexpand(true);
    column_.set_vexpand(true);
    column_.set_overflow(Gtk::Overflow::HIDDEN);
    workspaceLayers_.add_overlay(column_);
    // An overlay does not count towards its parent's size by default; without this the header,
    // rail and drawer would add nothing to the size the workspace asks for.
    workspaceLayers_.set_measure_overlay(column_, true);
    workspaceDrawing_ = std::make_unique<KavoHeldDrawingBin>(workspaceLayers_);
    set_child(*workspaceDrawing_);
    // At the moment of locking the blur may still be easing, which keeps the workspace live. This
    // second look, once the blur has settled, is what then holds it.
    blur_->signalSettled().connect([this] { updateWorkspaceDrawing(); });

    auto& presentation = workspace_.presentation;
    footer_.set_halign(Gtk::Align::CENTER);
    footer_.set_valign(Gtk::Align::END);
    footer_.add_css_class("kavo-window-footer");
    keptAsideFiles_ = Gtk::make_managed<KavoKeptAsideFilesNotice>(presentation, workspace_.language);
    footer_.append(*keptAsideFiles_);
    unsavedChanges_ = Gtk::make_managed<KavoUnsavedChangesNotice>(presentation, workspace_.language);
    footer_.append(*unsavedChanges_);
    downloadsStrip_ = Gtk::make_managed<KavoDownloadsStrip>(presentation.downloads(), workspace_.language);
    footer_.append(*downloadsStrip_);
    add_overlay(footer_);
    // The blur goes first because updatePrivacyLock ends by asking whether it is easing. In the
    // other order the workspace could be held before the blur began, and the later call on
    // settling would keep that early picture.
    connections_.push_back(presentation.isPrivacyLocked().signalChanged().connect([this](bool) {
        updateBlur();
        updatePrivacyLock();
    }));
    connections_.push_back(presentation.isAppInactive().signalChanged().connect([this](bool) { updateBlur(); }));
    connections_.push_back(presentation.settings().signalChanged().connect([this](const KavoSettings&) {
        updateBlur();
        updateDrawer();
    }));
    connections_.push_back(
        workspace_.language.signalChanged().connect([this](const VornLanguage&) { updateDirection(); }));
    connections_.push_back(presentation.toast().signalChanged().connect([this](const auto&) { updateToast(); }));
    connections_.push_back(
        presentation.showQuickSwitcher().signalChanged().connect([this](bool) { updateQuickSwitcher(); }));
    connections_.push_back(presentation.showCatalogSheet().signalChanged().connect([this](bool) { updateSheets(); }));
    connections_.push_back(
        presentation.editingService().signalChanged().connect([this](const auto&) { updateSheets(); }));
    connections_.push_back(presentation.showSettingsSheet().signalChanged().connect([this](bool) { updateSheets(); }));
    // Sheets need the window as their parent, which exists only once the view is shown in one.
    signal_map().connect([this] { updateSheets(); });
    // Brings the view to the current state, since the signals above report only later changes.
    // Sheets are left out here and wait for the map signal.
    updateBlur();
    updateDirection();
    updateToast();
    updateQuickSwitcher();
    updatePrivacyLock();
    updateDrawer();
}

// The blur bin, the workspace drawing and the quick switcher belong to this view's own pointers,
// so they are detached from their parents before the members are freed.
KavoMainView::~KavoMainView() {
    row_.remove(*blur_);
    // A view that GTK destroyed with its window has no child left to take out.
    if (gobj()) unset_child();
    // A view that GTK destroyed with its window has no overlay left to take the palette from.
    if (quickSwitcher_ && gobj()) remove_overlay(*quickSwitcher_);
}

// The lock blurs whatever the settings say. Unlocked, both conditions are needed: an inactive
// application with blurWhenInactive off stays sharp.
bool KavoMainView::shouldBlurContent() const {
    if (workspace_.presentation.isPrivacyLocked().get()) return true;
    return workspace_.presentation.settings().get().blurWhenInactive && workspace_.presentation.isAppInactive().get();
}

void KavoMainView::updateBlur() { blur_->setBlurred(shouldBlurContent(), blurRadius); }

// Once made, the lock screen is kept and only shown or hidden, so later locks reuse it. Before the
// first lock privacyLock_ is null, and the unlocked path has to allow for that.
void KavoMainView::updatePrivacyLock() {
    const bool locked = workspace_.presentation.isPrivacyLocked().get();
    // The screen is made at the first lock: most sessions never lock.
    if (locked && !privacyLock_) {
        privacyLock_ = Gtk::make_managed<KavoPrivacyLockView>(workspace_.unlocking, workspace_.language);
        add_overlay(*privacyLock_);
        // The toast and the downloads stay in front of the screen.
        remove_overlay(footer_);
        // Overlays stack in the order they are added, so adding the footer again puts it last, in
        // front of the new screen. It is a member, so taking it out does not destroy it.
        add_overlay(footer_);
    }
    if (privacyLock_) privacyLock_->set_visible(locked);
    // Keystrokes must not reach the hidden conversations beneath the screen.
    column_.set_sensitive(!locked);
    // The pointer is set here whenever locked is true, because the first lock creates the screen
    // above.
    if (locked) privacyLock_->passwordField().grab_focus();
    updateWorkspaceDrawing();
}

// Locked and still easing gives false, so the transition can play; locked and settled gives true;
// unlocking gives false at once, so the live workspace is drawn while the blur eases away.
void KavoMainView::updateWorkspaceDrawing() {
    // Under the lock the workspace keeps running, but only its look once blurred shows through the backdrop.
    workspaceDrawing_->setHeld(workspace_.presentation.isPrivacyLocked().get() && !blur_->isEasing());
}

void KavoMainView::updateDirection() {
    // The row, the quick switcher, the sheets and the header's own buttons follow the language, so the Feed
    // button sits on its drawer's side; the window buttons stay where the desktop puts them.
    const auto language = workspace_.language.get();
    VornLayoutDirection::apply(row_, language);
    if (quickSwitcher_) VornLayoutDirection::apply(*quickSwitcher_, language);
    // Closed sheets come back as null and are skipped; they get their direction when updateSheets
    // opens them.
    for (auto* sheet : {catalogSheet(), serviceEditSheet(), settingsSheet()})
        if (sheet) VornLayoutDirection::apply(*sheet, language);
    // The order matters: the whole header is set left to right first, then its content is given
    // the language's direction. Reversed, the first pass would overwrite the second.
    VornLayoutDirection::applyTree(*header_, Gtk::TextDirection::LTR);
    VornLayoutDirection::applyTree(header_->content(), VornLayoutDirection::of(language));
}

void KavoMainView::updateDrawer() {
    const bool shown = workspace_.presentation.settings().get().showUnifiedFeedDrawer;
    drawerDivider_->set_visible(shown);
    drawer_->set_visible(shown);
}

// Each present call gets a key, empty when the sheet should not be shown, and a function that
// builds the sheet. The catalog and settings use the fixed key "shown"; the editor uses the
// service's id, so going from one service to another changes the key.
void KavoMainView::updateSheets() {
    const auto flag = [](bool shown) { return shown ? std::optional<std::string>("shown") : std::nullopt; };
    catalogSheet_.present(*this, flag(workspace_.presentation.showCatalogSheet().get()), [this](Gtk::Window& parent) {
        return std::make_unique<KavoServiceCatalogSheet>(workspace_.catalog, workspace_.language, parent);
    });
    const auto& edited = workspace_.presentation.editingService().get();
    // The builder captures a copy of the optional service and dereferences it, so it may run only
    // when the key is set.
    editSheet_.present(*this, edited ? std::optional(edited->id.toString()) : std::nullopt,
                       [this, edited](Gtk::Window& parent) {
                           return std::make_unique<KavoServiceEditSheet>(workspace_.serviceEditor, workspace_.language,
                                                                         *edited, parent);
                       });
    settingsSheet_.present(*this, flag(workspace_.presentation.showSettingsSheet().get()), [this](Gtk::Window& parent) {
        return std::make_unique<KavoSettingsSheet>(workspace_.settingsSheet, parent, settingsServices_);
    });
    // Runs after the sheets are presented, so one that was just built gets the language's
    // direction as well.
    updateDirection();
}

// The banner is rebuilt from scratch on every change. The old one is managed by GTK and goes away
// when the footer releases it, so the pointer is cleared at once.
void KavoMainView::updateToast() {
    if (toast_) {
        footer_.remove(*toast_);
        toast_ = nullptr;
    }
    const auto& toast = workspace_.presentation.toast().get();
    if (!toast) return;
    auto* banner = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
    banner->set_halign(Gtk::Align::CENTER);
    banner->add_css_class("kavo-toast-banner");
    banner->append(*KavoViewKit::symbol(toast->symbolName, 13, toast->isWarning ? "vorn-warning" : "vorn-accent"));
    auto* message = KavoViewKit::label(toast->text, "kavo-toast-message");
    vornWrapAtWords(*message);
    // Long messages wrap to at most two lines and then end in an ellipsis, which keeps the banner
    // from growing over the workspace.
    message->set_lines(2);
    message->set_ellipsize(Pango::EllipsizeMode::END);
    message->set_max_width_chars(70);
    banner->append(*message);
    // The button needs both a title and a file; a toast with only one of them shows just its text.
    if (toast->actionTitle && toast->revealFileURL) {
        auto* action = Gtk::make_managed<Gtk::Button>(*toast->actionTitle);
        VornGlassButtonStyle::apply(*action, true);
        // Copied for the handler, since the published toast may have changed by the time of the
        // click.
        const auto file = *toast->revealFileURL;
        action->signal_clicked().connect([this, file] {
            VornFileReveal::showFile(file);
            workspace_.presentation.dismissToast();
        });
        banner->append(*action);
    }
    toast_ = banner;
    // Placed right after the kept-aside notice, so the toast keeps its position ahead of the
    // unsaved changes and the downloads however often it is rebuilt.
    footer_.insert_child_after(*banner, *keptAsideFiles_);
}

void KavoMainView::updateQuickSwitcher() {
    const bool shown = workspace_.presentation.showQuickSwitcher().get();
    // Whether the palette exists is the record of whether it is open, so a repeated signal neither
    // builds a second one nor removes one that is already gone.
    if (shown == (quickSwitcher_ != nullptr)) return;
    if (shown) {
        quickSwitcher_ = std::make_unique<KavoQuickSwitcherOverlay>(workspace_.quickSwitcher);
        add_overlay(*quickSwitcher_);
        // Directly above the workspace, so the lock screen and the toast stay in front of it.
        quickSwitcher_->insert_after(*this, *workspaceDrawing_);
        // A palette built just now has not had the language's direction applied yet.
        updateDirection();
        return;
    }
    // The palette leaves the screen now but is freed later. Moving it into the idle callback
    // empties quickSwitcher_ immediately, so reopening before the callback runs builds a fresh
    // one. The shared pointer is there because the callback has to be copyable.
    remove_overlay(*quickSwitcher_);
    // The palette usually closes from one of its own handlers: free it once that has returned.
    Glib::signal_idle().connect_once(
        [closed = std::shared_ptr<KavoQuickSwitcherOverlay>(std::move(quickSwitcher_))] {});
}

}  // namespace vorn
