// The pool's page reports: titles, badges, audio, errors, downloads and navigation state, and
// the unread counts and badges derived from them.
#include "app/ViewModels/KavoWorkspaceViewModel.hpp"

#include "core/Services/KavoDockBadgePlanner.hpp"
#include "core/Services/KavoUnreadTitleParser.hpp"

#include <limits>

namespace vorn {
namespace {

constexpr int dockBadgeSlots = 4;

KavoUnreadSources::TitleCount titleCount(const std::string& title) {
    const auto parsed = KavoUnreadTitleParser::parse(title);
    return {parsed.count, parsed.hasActivityDot};
}

long long saturatingAdd(long long a, long long b) {
    long long sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? std::numeric_limits<long long>::max() : 0;
    return sum;
}

}  // namespace

void KavoWorkspaceViewModel::webPoolDidUpdateTitle(KavoWebViewPoolInterface&, const std::string& title,
                                                   const std::string& url, const VornUUID& serviceID) {
    auto state = stateOf(serviceID);
    const auto indicator = unreadSources_.titleReported(serviceID, titleCount(title));
    const bool changed = indicator.count != state.unreadCount || indicator.hasActivityDot != state.hasActivityDot;
    state.pageTitle = title;
    if (!url.empty()) state.currentURL = url;
    state.unreadCount = indicator.count;
    state.hasActivityDot = indicator.hasActivityDot;
    if (state.lifecycle == KavoServiceLifecycle::loading) state.lifecycle = KavoServiceLifecycle::awake;
    storeState(serviceID, state);
    if (changed) syncBadgeSummaries();
}

void KavoWorkspaceViewModel::webPoolDidReceiveAppBadge(KavoWebViewPoolInterface&, int count, bool hasFlag,
                                                       const VornUUID& serviceID) {
    auto state = stateOf(serviceID);
    const auto indicator = unreadSources_.badgeReported(serviceID, count, hasFlag, titleCount(state.pageTitle));
    const bool changed = indicator.count != state.unreadCount || indicator.hasActivityDot != state.hasActivityDot;
    state.unreadCount = indicator.count;
    state.hasActivityDot = indicator.hasActivityDot;
    storeState(serviceID, state);
    if (changed) syncBadgeSummaries();
}

void KavoWorkspaceViewModel::webPoolDidUpdateAudioPlaying(KavoWebViewPoolInterface&, bool playing,
                                                          const VornUUID& serviceID) {
    auto state = stateOf(serviceID);
    if (state.isPlayingAudio == playing) return;
    state.isPlayingAudio = playing;
    storeState(serviceID, state);
}

void KavoWorkspaceViewModel::webPoolDidEncounterError(KavoWebViewPoolInterface&,
                                                      const std::optional<std::string>& message,
                                                      const VornUUID& serviceID) {
    auto state = stateOf(serviceID);
    state.lastErrorMessage = message;
    storeState(serviceID, state);
}

void KavoWorkspaceViewModel::webPoolDidCompleteDownload(KavoWebViewPoolInterface&, const std::filesystem::path& file,
                                                        const std::string& fileName) {
    showToast(localizedText("Saved " + fileName + " to Downloads", fileName + " İndirilenler'e kaydedildi"),
              "arrow.down.circle.fill", false, localizedText("Reveal", "Göster"), file);
}

void KavoWorkspaceViewModel::webPoolDidFailDownload(KavoWebViewPoolInterface&, const std::string&,
                                                    const std::string& errorMessage) {
    showToast(localizedText("Download failed: " + errorMessage, "İndirme başarısız: " + errorMessage),
              "exclamationmark.triangle.fill", true);
}

void KavoWorkspaceViewModel::webPoolDidUpdateNavigationState(KavoWebViewPoolInterface&,
                                                             const KavoNavigationState& navigation,
                                                             const VornUUID& serviceID) {
    auto state = stateOf(serviceID);
    state.canGoBack = navigation.canGoBack;
    state.canGoForward = navigation.canGoForward;
    state.isLoading = navigation.isLoading;
    if (!navigation.currentURL.empty()) state.currentURL = navigation.currentURL;
    state.lifecycle = navigation.isLoading ? KavoServiceLifecycle::loading : KavoServiceLifecycle::awake;
    storeState(serviceID, state);
}

long long KavoWorkspaceViewModel::totalUnreadCount() const {
    long long total = 0;
    for (const auto& service : services.get()) total = saturatingAdd(total, stateOf(service.id).unreadCount);
    return total;
}

bool KavoWorkspaceViewModel::totalHasActivityDot() const {
    const auto& list = services.get();
    return std::any_of(list.begin(), list.end(),
                       [&](const KavoServiceInstance& service) { return stateOf(service.id).hasActivityDot; });
}

int KavoWorkspaceViewModel::residentServiceCount() const {
    const auto& list = services.get();
    return static_cast<int>(std::count_if(list.begin(), list.end(), [&](const KavoServiceInstance& service) {
        auto found = runtimeStates.get().find(service.id);
        return found != runtimeStates.get().end() && found->second.isResidentInMemory();
    }));
}

int KavoWorkspaceViewModel::sleepingServiceCount() const {
    return static_cast<int>(services.get().size()) - residentServiceCount();
}

void KavoWorkspaceViewModel::syncBadgeSummaries() {
    const auto plan = KavoDockBadgePlanner::plan(services.get(), runtimeStates.get(), settings.get().doNotDisturb,
                                                 settings.get().coloredDockBadges, dockBadgeSlots);
    dockBadgeRenderer_->apply(plan);
    if (onUnreadSummaryChanged) onUnreadSummaryChanged(plan.totalUnreadCount, settings.get().doNotDisturb);
}

}  // namespace vorn
