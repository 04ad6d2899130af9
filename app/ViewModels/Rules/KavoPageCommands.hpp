#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Interfaces/KavoAgentBrowserLinkHandoff.hpp"
#include "app/Interfaces/KavoClipboardWriter.hpp"
#include "app/Interfaces/KavoDefaultURLOpener.hpp"
#include "app/Interfaces/KavoExternalLinkReports.hpp"
#include "app/Interfaces/KavoWebViewPoolInterface.hpp"
#include "app/ViewModels/Contracts/KavoActivePageCommands.hpp"
#include "app/ViewModels/Contracts/KavoFindInPage.hpp"
#include "app/ViewModels/Contracts/KavoServicePages.hpp"
#include "app/ViewModels/Contracts/KavoServiceSleep.hpp"
#include "app/ViewModels/Models/KavoBannersModel.hpp"
#include "app/ViewModels/Models/KavoSelectionModel.hpp"
#include "app/ViewModels/Models/KavoServiceListModel.hpp"
#include "app/ViewModels/Models/KavoSettingsModel.hpp"
#include "core/Models/KavoURL.hpp"
#include "kit/Utilities/Published.hpp"

namespace vorn {

// Commands on the selected service's page: the find bar with its query and result, reloading,
// copying the address, zoom, and opening the page or any outside link beyond the application.
// Without a selected service each does nothing, except that closing the find bar still hides it.
class KavoPageCommands final : public KavoActivePageCommands,
                               public KavoFindInPage,
                               public KavoServicePages,
                               public KavoExternalLinkReports {
public:
    struct Parts {
        KavoWebViewPoolInterface& pool;
        KavoServiceListModel& serviceList;
        const KavoSelectionModel& selection;
        const KavoSettingsModel& settings;
        KavoBannersModel& banners;
        // Missing, copying and opening do nothing.
        std::shared_ptr<KavoClipboardWriter> clipboard;
        std::shared_ptr<KavoDefaultURLOpener> urlOpener;
        // Without it, web links go to the default handler even when the settings name the agent browser.
        std::shared_ptr<KavoAgentBrowserLinkHandoff> agentBrowserLinks;
        // Wakes a service whose page is not loaded.
        KavoServiceSleep& sleep;
    };

    explicit KavoPageCommands(Parts parts);

    const Published<bool>& showFindBar() const override { return showFindBar_; }
    const Published<std::string>& findQuery() const override { return findQuery_; }
    const Published<bool>& findCaseSensitive() const override { return findCaseSensitive_; }
    const Published<std::optional<bool>>& findMatchFound() const override { return findMatchFound_; }

    void openFindBar() override;
    // While the bar is shown, a changed query is searched for at once, from the match shown.
    void setFindQuery(std::string query) override;
    void toggleFindCaseSensitive() override;
    // Searches the selected page for the find query (line breaks at its ends trimmed), wrapping
    // around; the answer lands in `findMatchFound`. An empty query clears the last result instead.
    // A step goes at once, and the search it replaces is not answered; a typed search waits for the
    // running one, and only the latest query is searched for then.
    void performFind(bool backwards) override;
    void closeFindBar() override;
    // Reloads the selected page (from the origin when `hard`), or wakes a service without one.
    void reloadActive(bool hard) override;
    // The same for the given service, selected or not.
    void reloadService(const VornUUID& serviceID, bool hard) override;
    // One step through the selected page's history; a page with no step that way stays.
    void goBackActive() override;
    void goForwardActive() override;
    void copyActiveURL() override;
    // Zoom stays within 0.5...2.0 and is saved at once.
    void adjustZoomActive(double delta) override;
    void resetZoomActive() override;
    void openActiveInExternalBrowser() override;
    // Opens the given service's page address, else its configured one.
    void openServiceInExternalBrowser(const VornUUID& serviceID) override;
    // Web links go to the agent browser when the settings say so, falling back to the default
    // handler when it does not take them.
    void openExternalURL(const KavoURL& url) override;
    // A link a page sends out, opened as above when it parses at all.
    void linkLeftService(const std::string& url) override;

private:
    enum class FindStep { asTyped, next, previous };
    // What a search was last sent for; a typed search for the same again is no change.
    struct SearchedQuery {
        VornUUID serviceID;
        std::string query;
        bool caseSensitive = false;
        bool operator==(const SearchedQuery&) const = default;
    };
    enum class FindStart { searching, cleared, unchanged };

    FindStart startFind(FindStep step);
    void findAnswered(bool found);
    // The running search's answer will not be heard.
    void dropRunningFind();
    std::optional<KavoServiceInstance> selectedService() const;
    std::optional<KavoServiceInstance> service(const VornUUID& serviceID) const;
    // Sets the selected service's zoom to `next(current)`, clamped, on the live page and on disk.
    void changeActiveZoom(const std::function<double(double current)>& next);

    Parts parts_;
    OwnedPublished<bool, KavoPageCommands> showFindBar_{false};
    OwnedPublished<std::string, KavoPageCommands> findQuery_;
    OwnedPublished<bool, KavoPageCommands> findCaseSensitive_{false};
    OwnedPublished<std::optional<bool>, KavoPageCommands> findMatchFound_;
    bool findRunning_ = false;
    bool typedFindWaits_ = false;
    std::optional<SearchedQuery> lastSearched_;
    // Counts the searches dropped: a dropped search's answer is not heard.
    unsigned findRound_ = 0;
    // The find answer holds this weakly, so it does nothing once the model is gone.
    std::shared_ptr<const bool> lifetime_ = std::make_shared<const bool>(true);
};

}  // namespace vorn
