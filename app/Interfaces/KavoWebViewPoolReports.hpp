#pragma once

#include "app/Interfaces/KavoPoolStandIns.hpp"
#include "app/Interfaces/KavoStandInRef.hpp"

namespace vorn {

// Whom the web view pool reports what its pages do to, each not owned. Called on the main thread, the pool
// first; until a taker is set, its reports are dropped.
struct KavoWebViewPoolReports {
    KavoStandInRef<KavoPageStateReports> pages = KavoPoolStandIns::pages();
    KavoStandInRef<KavoPageNotificationReports> notifications = KavoPoolStandIns::notifications();
    KavoStandInRef<KavoDownloadProgressReports> downloadProgress = KavoPoolStandIns::downloadProgress();
    KavoStandInRef<KavoDownloadEndReports> downloadEnds = KavoPoolStandIns::downloadEnds();
    // The addresses a page sends out of the application.
    KavoStandInRef<KavoExternalLinkReports> externalLinks = KavoPoolStandIns::externalLinks();
};

}  // namespace vorn
