#include "app/ViewModels/Rules/KavoPageCommands.hpp"

#include <utility>

#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

constexpr const char* agentBrowserLinksAgentID = "vornkavo-links";
constexpr double actualSize = 1.0;

}  // namespace

KavoPageCommands::KavoPageCommands(Parts parts) : parts_(std::move(parts)) {}

std::optional<KavoServiceInstance> KavoPageCommands::selectedService() const {
    const auto& id = parts_.selection.selectedServiceID.get();
    return id ? service(*id) : std::nullopt;
}

std::optional<KavoServiceInstance> KavoPageCommands::service(const VornUUID& serviceID) const {
    const auto* found = parts_.serviceList.find(serviceID);
    return found ? std::optional(*found) : std::nullopt;
}

void KavoPageCommands::openFindBar() {
    if (selectedService()) showFindBar_.set(true);
}

void KavoPageCommands::setFindQuery(std::string query) {
    findQuery_.set(std::move(query));
    if (!showFindBar_.get()) return;
    if (findRunning_)
        typedFindWaits_ = true;
    else
        startFind(FindStep::asTyped);
}

void KavoPageCommands::toggleFindCaseSensitive() { findCaseSensitive_.set(!findCaseSensitive_.get()); }

void KavoPageCommands::performFind(bool backwards) {
    dropRunningFind();
    startFind(backwards ? FindStep::previous : FindStep::next);
}

KavoPageCommands::FindStart KavoPageCommands::startFind(FindStep step) {
    const auto serviceID = parts_.selection.selectedServiceID.get();
    if (!serviceID) return FindStart::unchanged;
    SearchedQuery searched{*serviceID, std::string(UnicodeText::trimmedLineBreaks(findQuery_.get())),
                           findCaseSensitive_.get()};
    if (searched.query.empty()) {
        lastSearched_.reset();
        findMatchFound_.set(std::nullopt);
        parts_.pool.clearFind(*serviceID);
        return FindStart::cleared;
    }
    // The engine takes the same query again as a step to the next match.
    if (step == FindStep::asTyped && lastSearched_ == searched) return FindStart::unchanged;
    lastSearched_ = searched;
    findRunning_ = true;
    parts_.pool.find(searched.query, searched.caseSensitive, step == FindStep::previous, *serviceID,
                     [this, weak = std::weak_ptr(lifetime_), round = findRound_](bool found) {
                         if (weak.lock() && round == findRound_) findAnswered(found);
                     });
    return FindStart::searching;
}

void KavoPageCommands::findAnswered(bool found) {
    findRunning_ = false;
    // The answer stands unless the query has changed since, or was emptied.
    if (!std::exchange(typedFindWaits_, false) || startFind(FindStep::asTyped) == FindStart::unchanged)
        findMatchFound_.set(found);
}

void KavoPageCommands::dropRunningFind() {
    ++findRound_;
    findRunning_ = false;
    typedFindWaits_ = false;
}

void KavoPageCommands::closeFindBar() {
    showFindBar_.set(false);
    findMatchFound_.set(std::nullopt);
    dropRunningFind();
    lastSearched_.reset();
    if (const auto serviceID = parts_.selection.selectedServiceID.get()) parts_.pool.clearFind(*serviceID);
}

void KavoPageCommands::reloadActive(bool hard) {
    if (const auto& id = parts_.selection.selectedServiceID.get()) reloadService(*id, hard);
}

void KavoPageCommands::reloadService(const VornUUID& serviceID, bool hard) {
    const auto found = service(serviceID);
    if (!found) return;
    if (parts_.pool.hasWebView(serviceID))
        parts_.pool.reload(serviceID, hard);
    else
        parts_.sleep.wakeService(*found);
}

void KavoPageCommands::goBackActive() {
    if (const auto serviceID = parts_.selection.selectedServiceID.get()) parts_.pool.goBack(*serviceID);
}

void KavoPageCommands::goForwardActive() {
    if (const auto serviceID = parts_.selection.selectedServiceID.get()) parts_.pool.goForward(*serviceID);
}

void KavoPageCommands::copyActiveURL() {
    const auto service = selectedService();
    if (!service || !parts_.clipboard) return;
    // The page's address as the pool knows it, else the service's configured one.
    parts_.clipboard->copyPlainText(parts_.pool.currentURL(service->id).value_or(service->urlString));
    const std::string& name = service->name;
    parts_.banners.showToast(toastWords("Copied " + name + " link", name + " bağlantısı kopyalandı"), "link");
}

void KavoPageCommands::changeActiveZoom(const std::function<double(double current)>& next) {
    const auto serviceID = parts_.selection.selectedServiceID.get();
    if (!serviceID) return;
    const auto changed = parts_.serviceList.change(*serviceID, [&](KavoServiceInstance& service) {
        service.zoomLevel = KavoServiceInstance::clampedZoom(KavoServiceInstance::zoomOnStep(next(service.zoomLevel)));
    });
    // A sleeping service gets the stored zoom when its web view is next made.
    if (changed) parts_.pool.setZoom(changed->zoomLevel, *serviceID);
}

void KavoPageCommands::adjustZoomActive(double delta) {
    changeActiveZoom([delta](double current) { return current + delta; });
}

void KavoPageCommands::resetZoomActive() {
    changeActiveZoom([](double) { return actualSize; });
}

void KavoPageCommands::openActiveInExternalBrowser() {
    if (const auto& id = parts_.selection.selectedServiceID.get()) openServiceInExternalBrowser(*id);
}

void KavoPageCommands::openServiceInExternalBrowser(const VornUUID& serviceID) {
    const auto found = service(serviceID);
    if (!found) return;
    std::optional<KavoURL> address;
    if (const auto current = parts_.pool.currentURL(serviceID)) address = KavoURL::parseLenient(*current);
    if (!address) address = found->resolvedURL();
    if (address) openExternalURL(*address);
}

void KavoPageCommands::linkLeftService(const std::string& url) {
    if (const auto parsed = KavoURL::parseLenient(url)) openExternalURL(*parsed);
}

void KavoPageCommands::openExternalURL(const KavoURL& url) {
    const std::string& scheme = url.scheme();
    const bool isWebLink = scheme == "https" || scheme == "http";
    if (parts_.settings.settings.get().openExternalLinksInSprandel && isWebLink && parts_.agentBrowserLinks) {
        // Runs on without the model; the opener stays alive for the fallback.
        parts_.agentBrowserLinks->openExternalLink(
            url.absoluteString(), agentBrowserLinksAgentID, true,
            [opener = parts_.urlOpener, address = url.absoluteString()](bool taken) {
                if (!taken && opener) opener->openWithDefaultHandler(address);
            });
        return;
    }
    if (parts_.urlOpener) parts_.urlOpener->openWithDefaultHandler(url.absoluteString());
}

}  // namespace vorn
