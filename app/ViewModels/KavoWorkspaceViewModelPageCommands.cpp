// Commands on the selected service's page: find, reload, copying its address, zoom, and opening
// the page or any outside link beyond the application.
#include "app/ViewModels/KavoWorkspaceViewModel.hpp"

#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

constexpr const char* agentBrowserLinksAgentID = "vornkavo-links";
constexpr double actualSize = 1.0;

}  // namespace

void KavoWorkspaceViewModel::openFindBar() {
    if (selectedService()) showFindBar.set(true);
}

void KavoWorkspaceViewModel::performFind(bool backwards) {
    const auto serviceID = selectedServiceID.get();
    if (!serviceID) return;
    const std::string query(UnicodeText::trimmedLineBreaks(findQuery.get()));
    if (query.empty()) {
        findMatchFound.set(std::nullopt);
        webPool_->clearFind(*serviceID);
        return;
    }
    // A later answer, even to an older search, simply overwrites the shown result.
    webPool_->find(query, findCaseSensitive.get(), backwards, *serviceID,
                   [this, weak = std::weak_ptr(lifetime_)](bool found) {
                       if (weak.lock()) findMatchFound.set(found);
                   });
}

void KavoWorkspaceViewModel::closeFindBar() {
    showFindBar.set(false);
    findMatchFound.set(std::nullopt);
    if (const auto serviceID = selectedServiceID.get()) webPool_->clearFind(*serviceID);
}

void KavoWorkspaceViewModel::reloadActive(bool hard) {
    const auto service = selectedService();
    if (!service) return;
    if (webPool_->hasWebView(service->id))
        webPool_->reload(service->id, hard);
    else
        wakeService(*service);
}

std::string KavoWorkspaceViewModel::activeAddressText(const KavoServiceInstance& service) const {
    return webPool_->currentURL(service.id).value_or(service.urlString);
}

void KavoWorkspaceViewModel::copyActiveURL() {
    const auto service = selectedService();
    if (!service || !clipboard_) return;
    clipboard_->copyPlainText(activeAddressText(*service));
    const std::string& name = service->name;
    showToast(localizedText("Copied " + name + " link", name + " bağlantısı kopyalandı"), "link");
}

void KavoWorkspaceViewModel::changeActiveZoom(const std::function<double(double current)>& next) {
    const auto serviceID = selectedServiceID.get();
    if (!serviceID) return;
    const auto changed = changeService(*serviceID, [&](KavoServiceInstance& service) {
        service.zoomLevel = KavoServiceInstance::clampedZoom(next(service.zoomLevel));
    });
    // A sleeping service gets the stored zoom when its web view is next made.
    if (changed) webPool_->setZoom(changed->zoomLevel, *serviceID);
}

void KavoWorkspaceViewModel::adjustZoomActive(double delta) {
    changeActiveZoom([delta](double current) { return current + delta; });
}

void KavoWorkspaceViewModel::resetZoomActive() {
    changeActiveZoom([](double) { return actualSize; });
}

void KavoWorkspaceViewModel::openActiveInExternalBrowser() {
    const auto service = selectedService();
    if (!service) return;
    std::optional<KavoURL> address;
    if (const auto current = webPool_->currentURL(service->id)) address = KavoURL::parseLenient(*current);
    if (!address) address = service->resolvedURL();
    if (address) openExternalURL(*address);
}

void KavoWorkspaceViewModel::openExternalURL(const KavoURL& url) {
    const std::string& scheme = url.scheme();
    const bool isWebLink = scheme == "https" || scheme == "http";
    if (settings.get().openExternalLinksInSprandel && isWebLink && agentBrowserLinks_) {
        // Runs on without the view model; the opener stays alive for the fallback.
        agentBrowserLinks_->openExternalLink(url.absoluteString(), agentBrowserLinksAgentID, true,
                                             [opener = urlOpener_, address = url.absoluteString()](bool taken) {
                                                 if (!taken && opener) opener->openWithDefaultHandler(address);
                                             });
        return;
    }
    if (urlOpener_) urlOpener_->openWithDefaultHandler(url.absoluteString());
}

}  // namespace vorn
