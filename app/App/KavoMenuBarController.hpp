#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/App/KavoTrayIconArt.hpp"
#include "app/App/KavoTrayPopoverWindow.hpp"
#include "app/Interfaces/KavoBadgePlanDisplay.hpp"
#include "app/Interfaces/KavoTrayItem.hpp"
#include "app/ViewModels/Models/KavoSettingsFollower.hpp"
#include "app/ViewState/KavoTrayPresentation.hpp"
#include "core/Services/KavoDockBadgePlan.hpp"
#include "kit/Utilities/Published.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

class CoalescedIdleAction;
class KavoWorkspaceViewModel;

// The application's tray item for its whole run: it shows the unread total (a drawn count),
// do-not-disturb or activity, lists the services with unread messages in its tooltip, opens the
// popover on a primary click and offers quick actions in its menu. The item is there only while
// the settings show it, whoever changed them. It shows the workspace's badge summaries as the dock does,
// from the plans they give it: new totals are shown at most once a frame, the latest of them; rendering
// is skipped while nothing it shows (totals or tooltip) has changed. A count's image is drawn only when a
// host asks for it, and the images of recent count texts are kept. It follows the desktop's tray host,
// and publishes whether one runs and whether the tray can bring the window back.
class KavoMenuBarController final : public KavoBadgePlanDisplay {
public:
    struct Actions {
        // Shows and brings forward the main window.
        std::function<void()> openMainWindow;
        // The application's quit path.
        std::function<void()> quit;
    };

    KavoMenuBarController(KavoWorkspaceViewModel& viewModel, std::shared_ptr<KavoTrayItem> trayItem, Actions actions);
    ~KavoMenuBarController() override;
    KavoMenuBarController(const KavoMenuBarController&) = delete;
    KavoMenuBarController& operator=(const KavoMenuBarController&) = delete;

    // Shows the plan's totals within a frame; plans applied in between are replaced, never added up.
    void apply(const KavoDockBadgePlan& plan) override;

    // Whether the desktop runs a tray host; without one the tray icon cannot show.
    OwnedPublished<bool, KavoMenuBarController> hostAvailable{false};
    // Whether the tray can bring the window back: the item is up and a tray host shows it.
    OwnedPublished<bool, KavoMenuBarController> reachable{false};

    KavoTrayItem& trayItem() { return *trayItem_; }
    KavoTrayPopoverWindow& popover() { return popover_; }

private:
    // Puts the item up and renders it; nothing when it is up.
    void installStatusItem();
    // Closes the popover and takes the item down; the next rendering always happens.
    void tearDown();
    void followHost(bool available);
    void handleActivation(int x, int y);
    void showPopover(std::optional<VornScreenPoint> pointer);
    void refreshMenu();
    void renderBadge();
    void run(KavoTrayPresentation::MenuCommand command);
    void openMainWindowFromPopover();

    KavoWorkspaceViewModel& viewModel_;
    std::shared_ptr<KavoTrayItem> trayItem_;
    Actions actions_;
    KavoTrayPopoverWindow popover_;
    std::optional<KavoTrayPresentation::Badge> lastRenderedBadge_;
    std::string lastRenderedTooltip_;
    // The plan applied last, which the next rendering shows.
    KavoDockBadgePlan pendingPlan_;
    std::unique_ptr<CoalescedIdleAction> renderBadgeSoon_;
    // Shared with the item, which draws a count's image when a host asks for it.
    std::shared_ptr<KavoTrayIconArt> countArt_;
    std::vector<KavoTrayPresentation::MenuEntry> lastMenu_;
    std::unique_ptr<CoalescedIdleAction> refreshMenuSoon_;
    std::vector<ScopedConnection> connections_;
    std::unique_ptr<KavoObservation> hostObservation_;
    // Puts the item up and takes it down as the settings say; made once the rest is there.
    std::optional<KavoSettingsFollower<bool>> shownBySettings_;
};

}  // namespace vorn
