#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ViewModels/Contracts/KavoDoNotDisturbControl.hpp"
#include "app/ViewModels/Contracts/KavoServiceSleep.hpp"
#include "app/ViewModels/Needs/KavoServiceListing.hpp"
#include "app/ViewModels/Needs/KavoSplitViewControl.hpp"
#include "app/ViewModels/Needs/KavoWindowPanels.hpp"
#include "app/ViewState/KavoQuickActionItem.hpp"
#include "app/ViewState/KavoSidebarRailPresentation.hpp"
#include "core/Models/KavoServiceInstance.hpp"

namespace vorn {

// What the quick switcher lists for a query and what choosing a row does. Nothing is cached:
// every call reads the workspace as it is now, so texts and the do-not-disturb item follow it.
class KavoQuickSwitcherModel {
public:
    // What a service row shows apart from the service's own name and logo.
    struct ServiceRowValues {
        std::string subtitle;
        std::optional<std::string> badge;
        KavoSidebarRailPresentation::PillStyle badgeStyle;
    };

    // The parts of the workspace the rows read and the actions call; the workspace view model
    // converts to it.
    struct Needs {
        template <typename Workspace>
        Needs(Workspace& workspace)
            : listing(workspace.serviceListing()),
              panels(workspace.windowPanels()),
              sleep(workspace.serviceSleep()),
              doNotDisturb(workspace.doNotDisturbControl()),
              split(workspace.splitViewControl()) {}

        KavoServiceListing listing;
        KavoWindowPanels panels;
        KavoServiceSleep& sleep;
        KavoDoNotDisturbControl& doNotDisturb;
        KavoSplitViewControl split;
    };

    explicit KavoQuickSwitcherModel(const Needs& workspace) : workspace_(workspace) {}

    // Trimmed of white space and line breaks, then read as a search reads text (`UnicodeText::searchFolded`).
    static std::string normalizedQuery(std::string_view query);

    // Every service in the workspace's order for an empty query; else those whose name, template
    // id or workspace group contains the query, whatever the letter case.
    std::vector<KavoServiceInstance> matchingServices(std::string_view query) const;
    // The seven actions in their fixed order; a query keeps those whose title in the current
    // language or whose keywords contain it.
    std::vector<KavoQuickActionItem> matchingActions(std::string_view query) const;
    std::vector<KavoQuickActionItem> allQuickActions() const;

    ServiceRowValues serviceRowValues(const KavoServiceInstance& service) const;

    // Return in the search field: the first matching service wins over any action; with no
    // match at all nothing happens and the palette stays open.
    void submit(std::string_view query);
    // Selects and wakes the service, then closes the palette.
    void chooseService(const VornUUID& serviceID);
    void close();

private:
    Needs workspace_;
};

}  // namespace vorn
