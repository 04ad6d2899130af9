/*
 * Shows the main stage: a welcome page when no service is selected, otherwise one service pane or
 * two side by side, with an attention strip above. The constructor builds the panes, the find bar
 * and the split layout once, then connects to the workspace's published values. Most changes call
 * scheduleUpdate(), and update() reads the current state afresh and chooses the page to show. The
 * split ratio and the find bar bypass this path, with handlers of their own that touch only the
 * layout or the bar. Dragging the divider sets the ratio in the workspace, not in the layout.
 */
#include "app/Views/KavoWebStageView.hpp"

#include <algorithm>

#include <glibmm/main.h>
#include <gtkmm/button.h>
#include <gtkmm/gesturedrag.h>

#include "app/Layout/KavoStageLayout.hpp"
#include "app/Views/KavoFindBarView.hpp"
#include "app/Views/KavoServiceLogoView.hpp"
#include "app/Views/KavoServicePaneView.hpp"
#include "app/Views/KavoSplitStageLayout.hpp"
#include "app/Views/KavoStageOverlays.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "app/Views/KavoWelcomeQuickAddView.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornTooltip.hpp"
#include "kit/Localization/VornText.hpp"

namespace vorn {
namespace {

// A borderless icon button of the second pane's header.
Gtk::Button* headerIconButton(const std::string& symbol, double size, const std::string& tooltip,
                              std::function<void()> action) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    VornPlainButtonStyle::apply(*button);
    button->set_child(*KavoViewKit::symbol(symbol, size, "vorn-text-secondary"));
    VornTooltip::set(*button, tooltip);
    button->signal_clicked().connect(std::move(action));
    return button;
}

}  // namespace

KavoWebStageView::KavoWebStageView(const Needs& workspace, KavoWebViewLookup webViews)
    : Gtk::Box(Gtk::Orientation::VERTICAL, 0), workspace_(workspace) {
    set_hexpand(true);
    set_vexpand(true);
    append(stripSlot_);
    stack_.set_hexpand(true);
    stack_.set_vexpand(true);
    append(stack_);

    // The welcome page scrolls only up and down; its width has to fit the stage.
    welcomeScroll_.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    stack_.add(welcomeScroll_, "welcome");

    primaryPane_ = std::make_unique<KavoServicePaneView>(workspace_.panes, webViews);
    secondaryPane_ = std::make_unique<KavoServicePaneView>(workspace_.panes, webViews);
    secondaryColumn_.append(secondaryHeaderSlot_);
    secondaryColumn_.append(*KavoViewKit::divider(false, "kavo-separator"));
    secondaryColumn_.append(*secondaryPane_);
    divider_ = makeDivider();
    primaryLayer_.set_child(*primaryPane_);
    // The bar lies over the primary pane's layer, so it searches beside, not above, the second
    // pane in a split.
    findBar_ = Gtk::make_managed<KavoFindBarView>(workspace_.findInPage, workspace_.listing.settings.language);
    findBar_->set_margin(12);
    // Takes the current value once, as the handler connected further down deals with changes.
    findBar_->set_visible(workspace_.findInPage.showFindBar().get());
    primaryLayer_.add_overlay(*findBar_);
    // The layout takes references to the layer, the divider and the column, so all three must
    // exist by now. It gets the ratio as a callback, which lets it read the current value instead
    // of a copy made here.
    panes_ = std::make_unique<KavoSplitStageLayout>(primaryLayer_, *divider_, secondaryColumn_,
                                                    [this] { return workspace_.split.state.splitRatio.get(); });
    stack_.add(*panes_, "panes");

    // The handler ignores the value it is given, as update() reads everything from the workspace.
    // Its generic parameter lets one lambda serve signals of different types.
    auto queue = [this](const auto&) { scheduleUpdate(); };
    connections_.push_back(workspace_.listing.selection.selectedServiceID.signalChanged().connect(queue));
    connections_.push_back(workspace_.split.state.secondaryServiceID.signalChanged().connect(queue));
    connections_.push_back(workspace_.listing.serviceList.services.signalChanged().connect(queue));
    connections_.push_back(workspace_.listing.runtime.runtimeStates.signalChanged().connect(
        [this](const std::vector<VornUUID>& serviceIDs) {
            // Only the panes' own services matter; another page's report leaves the stage alone.
            const auto shown = [this](const VornUUID& id) {
                return workspace_.listing.selection.selectedServiceID.get() == id ||
                       workspace_.split.state.secondaryServiceID.get() == id;
            };
            // One matching service is enough. If pages A and B are shown, a report for B and C
            // schedules an update, while one for C alone does not.
            if (std::ranges::any_of(serviceIDs, shown)) scheduleUpdate();
        }));
    connections_.push_back(workspace_.listing.settings.language.signalChanged().connect(queue));
    connections_.push_back(workspace_.panes.banners.humanAttentionBanner.signalChanged().connect(queue));
    connections_.push_back(workspace_.findInPage.showFindBar().signalChanged().connect([this](bool shown) {
        // The bar is made visible before its field asks for the focus, because GTK does not focus
        // a hidden widget.
        findBar_->set_visible(shown);
        // Ctrl+F then typing searches; the page keeps the focus otherwise.
        if (shown) findBar_->field().grab_focus();
    }));
    // A new ratio changes only how the width is shared, so a new allocation is enough; during a
    // drag neither the panes nor the header go through update().
    connections_.push_back(
        workspace_.split.state.splitRatio.signalChanged().connect([this](double) { panes_->queue_allocate(); }));
    update();
}

KavoWelcomeQuickAddView& KavoWebStageView::welcomeView() {
    // Built on first need: a workspace with services never shows it, and start-up skips the work.
    if (!welcomeView_) {
        welcomeView_ = Gtk::make_managed<KavoWelcomeQuickAddView>(workspace_.adding,
                                                                  workspace_.listing.settings.language, welcomeState_);
        // The scroller holds the page from here on; later calls return the same widget through the
        // stored pointer.
        welcomeScroll_.set_child(*welcomeView_);
    }
    return *welcomeView_;
}

KavoWebStageView::~KavoWebStageView() {
    // The layout unparents the panes it holds before they go.
    panes_.reset();
}

Gtk::Widget* KavoWebStageView::makeDivider() {
    auto* divider = Gtk::make_managed<Gtk::Box>();
    divider->set_size_request(static_cast<int>(KavoStageLayout::dividerWidth), -1);
    divider->add_css_class("kavo-stage-divider");
    auto* grip = Gtk::make_managed<Gtk::Box>();
    grip->set_size_request(2, 34);
    // The grip expands to take the whole divider and is then centred in it; without the expansion
    // it would sit at the divider's start.
    grip->set_hexpand(true);
    grip->set_halign(Gtk::Align::CENTER);
    grip->set_valign(Gtk::Align::CENTER);
    grip->set_vexpand(true);
    grip->add_css_class("kavo-split-grip");
    divider->append(*grip);

    auto drag = Gtk::GestureDrag::create();
    // Both drag handlers share this pair, primary width then stage width, and the shared pointer
    // keeps it alive as long as either handler exists.
    auto start = std::make_shared<std::pair<double, double>>();
    drag->signal_drag_begin().connect([this, start](double, double) {
        *start = {panes_->lastPrimaryWidth(), panes_->lastStageWidth()};
    });
    drag->signal_drag_update().connect([this, start](double dx, double) {
        // GTK reports `dx` as the whole distance from where the drag began, not the step since the
        // last event. It is therefore combined with the widths saved at the start; using the
        // current width would count earlier movement twice.
        workspace_.split.actions.setSplitRatio(KavoStageLayout::draggedRatio(start->first, start->second, dx));
    });
    divider->add_controller(drag);
    return divider;
}

bool KavoWebStageView::showsFindBar() const { return findBar_->get_visible(); }

void KavoWebStageView::scheduleUpdate() { updateSoon_.request(); }

// Rebuilds the strip from nothing at each update, so without a banner the slot ends up empty and
// the divider line goes too.
void KavoWebStageView::updateStrip() {
    while (auto* child = stripSlot_.get_first_child()) stripSlot_.remove(*child);
    const auto& banner = workspace_.panes.banners.humanAttentionBanner.get();
    if (!banner) return;
    stripSlot_.append(*KavoStageOverlays::humanAttentionStrip(workspace_.panes, *banner));
    stripSlot_.append(*KavoViewKit::divider(false, "kavo-split-divider"));
}

// Keeps the header's widgets for as long as nothing they show has changed, since update() also
// runs for events such as a page's runtime report.
void KavoWebStageView::updateSecondaryHeader() {
    const auto secondary = workspace_.split.state.secondaryService();
    if (!secondary) return;
    // Holds what the header displays, including the language, which its badge and tooltips depend
    // on. Anything newly shown in the header must join this key, or a change to it would leave the
    // old header standing.
    auto key = std::make_tuple(secondary->templateID, secondary->urlString, secondary->accentHex,
                               secondary->name + "\n" + secondary->symbolName,
                               static_cast<int>(workspace_.listing.settings.language.get().value()));
    // The key outlives a closed split: opening the same unchanged service again finds its header
    // still in the slot and reuses it.
    if (secondaryHeaderKey_ && *secondaryHeaderKey_ == key) return;
    secondaryHeaderKey_ = std::move(key);
    while (auto* child = secondaryHeaderSlot_.get_first_child()) secondaryHeaderSlot_.remove(*child);
    auto* header = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    header->add_css_class("kavo-split-header");
    header->append(*Gtk::make_managed<KavoServiceLogoView>(secondary->templateID, secondary->urlString,
                                                           secondary->accentHex, secondary->symbolName, 16, false));
    auto* name = KavoViewKit::label(secondary->name, "kavo-split-name");
    // A long name is cut with an ellipsis, so it does not force the pane wider to make room for
    // the badge and buttons.
    name->set_ellipsize(Pango::EllipsizeMode::END);
    header->append(*name);
    auto* badge = KavoViewKit::label(vornText("Split View", "Yan Ekran", workspace_.listing.settings.language.get()),
                                     "kavo-split-badge-text");
    badge->add_css_class("kavo-split-badge");
    header->append(*badge);
    auto* spacer = Gtk::make_managed<Gtk::Box>();
    // The empty box takes the spare width and pushes the three buttons to the far end.
    spacer->set_hexpand(true);
    header->append(*spacer);
    const auto language = workspace_.listing.settings.language.get();
    header->append(*headerIconButton("arrow.clockwise", 11.5,
                                     vornText("Reload Secondary Pane", "Yan Ekranı Yenile", language),
                                     [this] { workspace_.split.actions.reloadSecondaryPane(); }));
    header->append(*headerIconButton("arrow.left.arrow.right", 11.5,
                                     vornText("Swap Left & Right", "Sol ve Sağı Yer Değiştir", language),
                                     [this] { workspace_.split.actions.swapSplitPanes(); }));
    header->append(*headerIconButton("xmark.circle.fill", 13,
                                     vornText("Close Split View", "Yan Ekranı Kapat", language),
                                     [this] { workspace_.split.actions.closeSplitView(); }));
    secondaryHeaderSlot_.append(*header);
}

// Brings the stage in line with the workspace. The strip comes first because it shows in every
// mode, even above the welcome page. Each run may start from any earlier mode, so both branches
// set the primary pane's visibility and the stack's page.
void KavoWebStageView::update() {
    updateStrip();
    const auto selected = workspace_.listing.selection.selectedService();
    if (!selected) {
        mode_ = Mode::welcome;
        // Called for its effect: the page must be built and inside the scroller before the stack
        // turns to it.
        welcomeView();
        primaryPane_->set_visible(false);
        stack_.set_visible_child("welcome");
        // Leaves the second pane and the split setting as they were; the next update with a
        // selection sets them.
        return;
    }
    primaryPane_->set_visible(true);
    primaryPane_->show(*selected);
    const auto secondary = workspace_.split.state.secondaryService();
    if (secondary) {
        mode_ = Mode::split;
        updateSecondaryHeader();
        // The second pane gets its service before setSplit() below brings its column into the
        // layout.
        secondaryPane_->show(*secondary);
    } else {
        mode_ = Mode::single;
    }
    // Runs with or without a second service, so closing the split also reaches the layout; the
    // second pane itself is not told.
    panes_->setSplit(secondary.has_value());
    stack_.set_visible_child("panes");
}

}  // namespace vorn
