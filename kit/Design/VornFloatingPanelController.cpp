/*
 * Manages one panel window over repeated shows. Showing makes the window if needed, gives it new
 * content, sizes and places it, and only then presents it. Escape, loss of focus and a toggle of a
 * visible panel all go through hide, which also runs the dismissal callback.
 */
#include "kit/Design/VornFloatingPanelController.hpp"

#include <cmath>

#include "kit/Design/VornFloatingPanelPlacement.hpp"
#include "kit/Design/VornFloatingPanelWindow.hpp"
#include "kit/Design/VornScreenPlacement.hpp"

namespace vorn {

VornFloatingPanelController::VornFloatingPanelController(int width, int height, bool dismissOnResignKey,
                                                         std::function<void()> onDismiss, Gtk::Window* parent)
    : width_(width),
      height_(height),
      dismissOnResignKey_(dismissOnResignKey),
      onDismiss_(std::move(onDismiss)),
      parent_(parent) {}

// Defined here, where the window class is complete: the unique_ptr cannot delete a type that is
// only forward-declared.
VornFloatingPanelController::~VornFloatingPanelController() = default;

bool VornFloatingPanelController::isVisible() const { return panel_ && panel_->get_visible(); }

// Null until the first show.
Gtk::Window* VornFloatingPanelController::panel() { return panel_.get(); }

VornFloatingPanelWindow& VornFloatingPanelController::ensurePanel() {
    if (panel_) return *panel_;
    panel_ = std::make_unique<VornFloatingPanelWindow>();
    if (parent_) panel_->set_transient_for(*parent_);
    panel_->onEscapePressed = [this] { hide(); };
    // Fires on gaining the focus as well as on losing it; panelLostFocus tells the two apart.
    activeConnection_ = panel_->property_is_active().signal_changed().connect([this] { panelLostFocus(); });
    return *panel_;
}

void VornFloatingPanelController::panelLostFocus() {
    // Hiding takes the focus away too: only a visible panel that lost it is dismissed.
    if (!dismissOnResignKey_ || !panel_ || panel_->is_active() || !panel_->get_visible()) return;
    hide();
}

void VornFloatingPanelController::show(bool centeredOnActiveScreen, std::optional<Gdk::Rectangle> anchorFrame,
                                       const ContentMaker& content) {
    auto& panel = ensurePanel();
    // Replaces the view of the previous show, which the window lets go.
    panel.set_child(*content());
    panel.set_default_size(width_, height_);
    // The default size alone is a starting size; the size request also keeps the panel from being
    // smaller than this.
    panel.set_size_request(width_, height_);
    place(centeredOnActiveScreen, anchorFrame);
    panel.present();
}

void VornFloatingPanelController::place(bool centeredOnActiveScreen, const std::optional<Gdk::Rectangle>& anchorFrame) {
    auto& panel = *panel_;
    auto display = panel.get_display();
    std::optional<VornScreenPoint> origin;
    // An anchor wins over centring. One at y 700 with height 40 puts a panel 300 high at y 440, so
    // that both bottom edges lie at 740.
    if (anchorFrame) {
        origin = VornFloatingPanelPlacement::anchored(*anchorFrame, height_);
    } else if (centeredOnActiveScreen && VornScreenPlacement::canPlaceWindows(display)) {
        if (const auto frame = VornScreenPlacement::visibleFrameAt(display, VornScreenPlacement::pointer(display)))
            origin = VornFloatingPanelPlacement::centred(*frame, width_, height_);
    }
    // Nothing to place by: no anchor, and centring was not asked for, is not possible here or
    // found no monitor.
    if (!origin) return;
    // The window needs its surface before it can be placed; placed before mapping, it appears there.
    gtk_widget_realize(GTK_WIDGET(panel.gobj()));
    VornScreenPlacement::move(panel, static_cast<int>(std::lround(origin->x)),
                              static_cast<int>(std::lround(origin->y)));
}

void VornFloatingPanelController::toggle(bool centeredOnActiveScreen, std::optional<Gdk::Rectangle> anchorFrame,
                                         const ContentMaker& content) {
    if (isVisible())
        hide();
    else
        show(centeredOnActiveScreen, std::move(anchorFrame), content);
}

void VornFloatingPanelController::hide() {
    // Hidden before the callback runs, so the callback sees isVisible() as false and may show the
    // panel again.
    if (panel_) panel_->set_visible(false);
    if (onDismiss_) onDismiss_();
}

}  // namespace vorn
