#pragma once

#include "app/Interfaces/KavoDownloadEndReports.hpp"
#include "app/Interfaces/KavoDownloadProgressReports.hpp"
#include "app/Interfaces/KavoPageNotificationReports.hpp"
#include "app/Interfaces/KavoPageStateReports.hpp"
#include "app/Interfaces/KavoServiceFinder.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/Published.hpp"

namespace vorn {

// Who takes what the web view pool reports about its pages, each not owned. Called on the main
// thread, the pool first; a report whose taker is unset is dropped, and a lookup finds nothing.
struct KavoWebViewPoolReports {
    const KavoServiceFinder* services = nullptr;
    KavoPageStateReports* pages = nullptr;
    KavoPageNotificationReports* notifications = nullptr;
    KavoDownloadProgressReports* downloadProgress = nullptr;
    KavoDownloadEndReports* downloadEnds = nullptr;
    // The language the pool's own dialogs are written in; English while unset.
    const Published<VornLanguage>* language = nullptr;
    // Whether the pages' dialogs and sign-in windows may show over the window now; while not, they wait hidden.
    // Unset, they show as they come.
    const Published<bool>* windowTakesRequests = nullptr;
};

}  // namespace vorn
