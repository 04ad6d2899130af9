// Commands on the selected service's page, as its page-commands part carries them out.
#include "app/ViewModels/KavoWorkspaceViewModel.hpp"

namespace vorn {

// The five find bar methods go to the same pageCommands_ object, which has to carry the query and
// the case setting from one call to the next; nothing is kept here.
void KavoWorkspaceViewModel::openFindBar() { pageCommands_.openFindBar(); }

void KavoWorkspaceViewModel::setFindQuery(std::string query) { pageCommands_.setFindQuery(std::move(query)); }

void KavoWorkspaceViewModel::toggleFindCaseSensitive() { pageCommands_.toggleFindCaseSensitive(); }

void KavoWorkspaceViewModel::performFind(bool backwards) { pageCommands_.performFind(backwards); }

void KavoWorkspaceViewModel::closeFindBar() { pageCommands_.closeFindBar(); }

void KavoWorkspaceViewModel::reloadActive(bool hard) { pageCommands_.reloadActive(hard); }

// Takes the service by id, so a page can be reloaded without being selected first. The methods
// with Active in their names pass no id and leave the choice of page to pageCommands_.
void KavoWorkspaceViewModel::reloadService(const VornUUID& serviceID, bool hard) {
    pageCommands_.reloadService(serviceID, hard);
}

void KavoWorkspaceViewModel::goBackActive() { pageCommands_.goBackActive(); }

void KavoWorkspaceViewModel::goForwardActive() { pageCommands_.goForwardActive(); }

void KavoWorkspaceViewModel::copyActiveURL() { pageCommands_.copyActiveURL(); }

// Passes on a change, not an absolute zoom level, so repeated calls add up from wherever the page
// stands.
void KavoWorkspaceViewModel::adjustZoomActive(double delta) { pageCommands_.adjustZoomActive(delta); }

void KavoWorkspaceViewModel::resetZoomActive() { pageCommands_.resetZoomActive(); }

void KavoWorkspaceViewModel::openActiveInExternalBrowser() { pageCommands_.openActiveInExternalBrowser(); }

void KavoWorkspaceViewModel::openServiceInExternalBrowser(const VornUUID& serviceID) {
    pageCommands_.openServiceInExternalBrowser(serviceID);
}

// Needs an already parsed KavoURL and no service.
void KavoWorkspaceViewModel::openExternalURL(const KavoURL& url) { pageCommands_.openExternalURL(url); }

}  // namespace vorn
