// The pool's page reports: titles, badges, audio, errors, downloads and navigation state, and
// the unread counts and badges derived from them.
#include "app/ViewModels/KavoWorkspaceViewModel.hpp"

#include "core/Services/KavoDockBadgePlanner.hpp"

namespace vorn {
namespace {

// Handed to the badge planner in syncBadgeSummaries as its number of slots.
constexpr int dockBadgeSlots = 4;

}  // namespace

// titleReported records the title and says whether the summaries are affected. Pages may retitle
// themselves often, so the badges are rebuilt only when it returns true.
void KavoWorkspaceViewModel::webPoolDidUpdateTitle(KavoWebViewPoolInterface&, const std::string& title,
                                                   const std::string& url, const VornUUID& serviceID) {
    if (runtime_.titleReported(serviceID, title, url)) syncBadgeSummaries();
}

// Count and flag are passed separately, because a web app badge can be set without a number. As
// with titles, the return value decides whether the badges are rebuilt.
void KavoWorkspaceViewModel::webPoolDidReceiveAppBadge(KavoWebViewPoolInterface&, int count, bool hasFlag,
                                                       const VornUUID& serviceID) {
    if (runtime_.badgeReported(serviceID, count, hasFlag)) syncBadgeSummaries();
}

void KavoWorkspaceViewModel::webPoolDidUpdateAudioPlaying(KavoWebViewPoolInterface&, bool playing,
                                                          const VornUUID& serviceID) {
    runtime_.audioReported(serviceID, playing);
}

void KavoWorkspaceViewModel::webPoolDidEncounterError(KavoWebViewPoolInterface&,
                                                      const std::optional<std::string>& message,
                                                      const VornUUID& serviceID) {
    runtime_.errorReported(serviceID, message);
}

// The Reveal title and the file path belong together: the path is what the toast's action needs to
// find the saved file. The toast is not a warning, unlike those for the two failures below.
void KavoWorkspaceViewModel::webPoolDidCompleteDownload(KavoWebViewPoolInterface&, const std::filesystem::path& file,
                                                        const std::string& fileName) {
    showToast(toastWords("Saved " + fileName + " to Downloads", fileName + " İndirilenler'e kaydedildi"),
              "arrow.down.circle.fill", false, toastWords("Reveal", "Göster"), file);
}

// The file name parameter is left unnamed because the toast quotes just the error text.
void KavoWorkspaceViewModel::webPoolDidFailDownload(KavoWebViewPoolInterface&, const std::string&,
                                                    const std::string& errorMessage) {
    showToast(toastWords("Download failed: " + errorMessage, "İndirme başarısız: " + errorMessage),
              "exclamationmark.triangle.fill", true);
}

void KavoWorkspaceViewModel::webPoolCouldNotCreateDownloadsFolder(KavoWebViewPoolInterface&,
                                                                  const std::filesystem::path& folder) {
    // Converted once, since both language versions quote the same path.
    const std::string path = folder.string();
    showToast(toastWords("The Downloads folder " + path + " could not be created, so the download was not saved.",
                         "İndirilenler klasörü " + path + " oluşturulamadığı için indirme kaydedilmedi."),
              "exclamationmark.triangle.fill", true);
}

void KavoWorkspaceViewModel::webPoolDidShowPage(KavoWebViewPoolInterface&, const VornUUID& serviceID) {
    runtime_.pageShown(serviceID);
}

void KavoWorkspaceViewModel::webPoolDidUpdateNavigationState(KavoWebViewPoolInterface&,
                                                             const KavoNavigationState& navigation,
                                                             const VornUUID& serviceID) {
    runtime_.navigationReported(serviceID, navigation);
}

// Worked out anew at each call from the current service list, so the total needs no update of its
// own when a service is added or removed.
long long KavoWorkspaceViewModel::totalUnreadCount() const {
    return runtime_.totalUnreadCount(serviceList_.services.get());
}

bool KavoWorkspaceViewModel::totalHasActivityDot() const {
    return runtime_.totalHasActivityDot(serviceList_.services.get());
}

int KavoWorkspaceViewModel::residentServiceCount() const { return runtime_.residentCount(serviceList_.services.get()); }

// Whatever is not resident counts as sleeping: with 7 services and 3 resident the result is 4.
// This holds as long as residentCount looks at the same list that is measured here.
int KavoWorkspaceViewModel::sleepingServiceCount() const {
    return static_cast<int>(serviceList_.services.get().size()) - residentServiceCount();
}

// Builds one plan and uses it for both the dock badge and the summary listener, so the two cannot
// show different totals. It reads the list, the runtime states, the settings and the language
// afresh, so it must run after a change to them, not before.
void KavoWorkspaceViewModel::syncBadgeSummaries() {
    const auto& settings = settings_.settings.get();
    const auto plan =
        KavoDockBadgePlanner::plan(serviceList_.services.get(), runtime_.runtimeStates.get(), settings.doNotDisturb,
                                   settings.coloredDockBadges, dockBadgeSlots, settings_.language.get());
    dockBadgeRenderer_->apply(plan);
    // Do Not Disturb is reported next to the total, leaving the listener to choose how to show a
    // count while it is on. With no listener attached the call is skipped.
    if (reports_.onUnreadSummaryChanged) reports_.onUnreadSummaryChanged(plan.totalUnreadCount, settings.doNotDisturb);
}

}  // namespace vorn
