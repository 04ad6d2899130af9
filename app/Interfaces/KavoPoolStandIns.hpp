#pragma once

#include "app/Interfaces/KavoDownloadEndReports.hpp"
#include "app/Interfaces/KavoDownloadProgressReports.hpp"
#include "app/Interfaces/KavoExternalLinkReports.hpp"
#include "app/Interfaces/KavoPageNotificationReports.hpp"
#include "app/Interfaces/KavoPageStateReports.hpp"
#include "app/Interfaces/KavoServiceFinder.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/Published.hpp"

namespace vorn {

// What the web view pool has in the place of a part it was not given: takers that drop every report, a
// finder that finds nothing, English, and a window that takes no requests. Main thread only.
namespace KavoPoolStandIns {

KavoPageStateReports& pages();
KavoPageNotificationReports& notifications();
KavoDownloadProgressReports& downloadProgress();
KavoDownloadEndReports& downloadEnds();
KavoExternalLinkReports& externalLinks();

const KavoServiceFinder& services();
const Published<VornLanguage>& language();
const Published<bool>& windowTakesRequests();

}  // namespace KavoPoolStandIns

}  // namespace vorn
