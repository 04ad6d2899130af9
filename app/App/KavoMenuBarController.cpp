/*
 * Keeps a tray item, its menu and its popover in step with the workspace. Badge plans and settings
 * changes only request a refresh; renderBadge and refreshMenu later read the state as it then
 * stands, compare it with what was last sent and hand the tray item only differences. Those
 * remembered values are valid for one installed item, so tearDown forgets them. Clicks come back
 * through handleActivation, which toggles the popover, and run, which carries out menu commands.
 */
#include "app/App/KavoMenuBarController.hpp"

#include "app/ViewModels/Workspace/KavoWorkspaceViewModel.hpp"
#include "app/Views/KavoMenuBarPopoverView.hpp"
#include "kit/Design/VornSymbolIcons.hpp"
#include "kit/System/CoalescedIdleAction.hpp"

namespace vorn {

KavoMenuBarController::KavoMenuBarController(KavoWorkspaceViewModel& viewModel, std::shared_ptr<KavoTrayItem> trayItem,
                                             Actions actions)
    : viewModel_(viewModel),
      trayItem_(std::move(trayItem)),
      actions_(std::move(actions)),
      popover_({KavoMenuBarPopoverView::width, KavoMenuBarPopoverView::height}),
      // A tray host shows no more than the screen's frames.
      renderBadgeSoon_(std::make_unique<CoalescedIdleAction>([this] { renderBadge(); }, std::chrono::milliseconds(16))),
      countArt_(std::make_shared<KavoTrayIconArt>()),
      refreshMenuSoon_(std::make_unique<CoalescedIdleAction>([this] { refreshMenu(); })) {
    // The handler captures this object, while the tray item is shared and may live longer; the
    // destructor takes it away again.
    trayItem_->setActivationHandler([this](int x, int y) { handleActivation(x, y); });
    // The menu names the do-not-disturb state it would reach, in the current language. It is
    // replaced after the change, never under the entry whose click made it.
    auto menuMayChange = [this](const auto&) { refreshMenuSoon_->request(); };
    connections_.push_back(viewModel_.settingsEditing().state.settings.signalChanged().connect(menuMayChange));
    connections_.push_back(viewModel_.settingsEditing().state.language.signalChanged().connect(menuMayChange));
    connections_.push_back(viewModel_.badgeSummaries().show(*this));
    // The host's state is read once before observing its changes, and before the settings can put
    // the item up, since installStatusItem reads it for reachable.
    hostAvailable.set(trayItem_->isHostAvailable());
    hostObservation_ = trayItem_->observeHostAvailability([this](bool available) { followHost(available); });
    // The item goes up with the current totals when the settings show it.
    shownBySettings_.emplace(
        viewModel_.settingsEditing().state.settings, [](const KavoSettings& s) { return s.showMenuBarIcon; },
        [this](bool shown) {
            if (shown)
                installStatusItem();
            else
                tearDown();
        });
}

// After the item is down, the handler and the menu go too, as the callbacks in both point to this
// object.
KavoMenuBarController::~KavoMenuBarController() {
    tearDown();
    trayItem_->setActivationHandler(nullptr);
    trayItem_->setMenu({});
}

// Does nothing for an item already up. The install comes first because refreshMenu and renderBadge
// return early without an installed item.
void KavoMenuBarController::installStatusItem() {
    if (trayItem_->isInstalled()) return;
    trayItem_->install();
    refreshMenu();
    // A new item shows the totals from its first appearance in the tray, not a frame later.
    renderBadge();
    // Asks the item again rather than taking the install as done: both an installed item and a
    // host to show it are needed.
    reachable.set(trayItem_->isInstalled() && hostAvailable.get());
}

void KavoMenuBarController::apply(const KavoDockBadgePlan& plan) {
    // Kept while the item is down too, for the item the settings put up later.
    pendingPlan_ = plan;
    // Requests share one render that reads the newest plan: if totals of 3, 4 and 5 arrive before
    // it runs, only 5 is shown.
    if (trayItem_->isInstalled()) renderBadgeSoon_->request();
}

void KavoMenuBarController::renderBadge() {
    // A render requested earlier may run after the item was taken down.
    if (!trayItem_->isInstalled()) return;
    const auto language = viewModel_.settingsEditing().state.language.get();
    const auto badge = KavoTrayPresentation::badge(pendingPlan_.totalUnreadCount, pendingPlan_.doNotDisturb,
                                                   pendingPlan_.hasAnyActivityDot, language);
    // Counts can move between services under the same total, which only the tooltip shows.
    auto tooltip = KavoTrayPresentation::tooltip(viewModel_.serviceListing().serviceList.services.get(),
                                                 viewModel_.serviceListing().runtime.runtimeStates.get(), language);
    if (badge == lastRenderedBadge_ && tooltip == lastRenderedTooltip_) return;
    lastRenderedBadge_ = badge;
    lastRenderedTooltip_ = tooltip;

    KavoTrayItemAppearance look;
    if (badge.countText) {
        // The drawing callback holds the shared art and its own copy of the text, not this object,
        // so it stays valid after a later render or after this controller goes.
        look.drawnIcon = KavoTrayDrawnIcon{
            *badge.countText, [art = countArt_, text = *badge.countText] { return art->countPixmaps(text); }};
    } else {
        look.iconName = vornSymbolIconName(badge.symbolName);
    }
    look.title = "VornKavo" + badge.shortTitle;
    look.tooltip = std::move(tooltip);
    look.needsAttention = badge.needsAttention;
    trayItem_->setAppearance(look);
}

// Forgetting the last badge makes the next installed item get its appearance even when the totals
// have not changed, and clearing the last menu does the same for its entries. Without this the
// comparisons would skip a new item as up to date.
void KavoMenuBarController::tearDown() {
    popover_.close();
    trayItem_->remove();
    lastRenderedBadge_.reset();
    lastRenderedTooltip_.clear();
    lastMenu_.clear();
    reachable.set(false);
}

// The host can come and go while the item stays installed, so reachable is worked out again from
// both.
void KavoMenuBarController::followHost(bool available) {
    hostAvailable.set(available);
    reachable.set(trayItem_->isInstalled() && available);
}

// A second activation closes the popover; otherwise it opens at the point the tray reported.
void KavoMenuBarController::handleActivation(int x, int y) {
    if (popover_.isShown())
        popover_.close();
    else
        showPopover(VornScreenPoint{static_cast<double>(x), static_cast<double>(y)});
}

void KavoMenuBarController::showPopover(std::optional<VornScreenPoint> pointer) {
    if (!trayItem_->isInstalled()) return;
    KavoMenuBarPopoverView::Actions actions;
    actions.openMainWindow = [this] { openMainWindowFromPopover(); };
    // The service is selected before the main window is asked for, so the window opens on it.
    actions.selectService = [this](const VornUUID& id) {
        popover_.close();
        viewModel_.selectServiceFromOutside(id);
        actions_.openMainWindow();
    };
    // As a service's row: the jump brings the window up, and under the privacy lock does only that.
    actions.openAlert = [this](KavoNotificationItem item) {
        popover_.close();
        viewModel_.notificationFeed().actions.jumpToNotification(std::move(item));
    };
    actions.quit = [this] {
        popover_.close();
        actions_.quit();
    };
    // The view is a managed widget, made anew for each showing, and its actions capture this
    // controller.
    popover_.show(*Gtk::make_managed<KavoMenuBarPopoverView>(viewModel_, std::move(actions)), pointer);
}

void KavoMenuBarController::openMainWindowFromPopover() {
    popover_.close();
    actions_.openMainWindow();
}

void KavoMenuBarController::refreshMenu() {
    if (!trayItem_->isInstalled()) return;
    auto menu = KavoTrayPresentation::menu(viewModel_.settingsEditing().state.language.get(),
                                           viewModel_.settingsEditing().state.settings.get().doNotDisturb);
    // An unchanged menu is not sent again, which spares the tray a replacement when some unrelated
    // setting changes.
    if (menu == lastMenu_) return;
    std::vector<KavoTrayMenuEntry> entries;
    for (const auto& entry : menu) {
        // An entry without a command has nothing to run and is passed on as an empty one, keeping
        // its place in the order.
        if (!entry.command) {
            entries.push_back({});
            continue;
        }
        // The command is copied into the callback, which runs long after this loop's entry is
        // gone.
        const auto command = *entry.command;
        std::vector<std::string> shortcut;
        if (command == KavoTrayPresentation::MenuCommand::quit) shortcut = {"Control", "q"};
        entries.push_back({entry.title, [this, command] { run(command); }, std::move(shortcut)});
    }
    trayItem_->setMenu(std::move(entries));
    // Moved only after the loop, which still reads it.
    lastMenu_ = std::move(menu);
}

// Runs when a menu entry is clicked, with the command that refreshMenu bound to it.
void KavoMenuBarController::run(KavoTrayPresentation::MenuCommand command) {
    using C = KavoTrayPresentation::MenuCommand;
    switch (command) {
        case C::openMainWindow:
            actions_.openMainWindow();
            break;
        case C::sleepInactive:
            viewModel_.serviceSleep().sleepInactiveServices(false);
            break;
        case C::toggleDoNotDisturb:
            viewModel_.doNotDisturbControl().toggleDoNotDisturb(std::nullopt);
            break;
        case C::privacyLock:
            // The lock is requested before the window is brought up, so its contents are not
            // presented first.
            viewModel_.windowPanels().actions.lockPrivacy();
            actions_.openMainWindow();
            break;
        case C::quit:
            actions_.quit();
            break;
    }
}

}  // namespace vorn
