#include "app/ViewModels/KavoPageReports.hpp"

namespace vorn {

KavoPageReports::KavoPageReports(Parts parts) : parts_(std::move(parts)) {}

std::optional<KavoServiceInstance> KavoPageReports::webPoolServiceForID(KavoWebViewPoolInterface&,
                                                                        const VornUUID& serviceID) {
    const auto* service = parts_.serviceList.find(serviceID);
    return service ? std::optional(*service) : std::nullopt;
}

void KavoPageReports::webPoolDidUpdateTitle(KavoWebViewPoolInterface&, const std::string& title, const std::string& url,
                                            const VornUUID& serviceID) {
    parts_.runtime.titleReported(serviceID, title, url);
}

void KavoPageReports::webPoolDidReceiveWebNotification(KavoWebViewPoolInterface&, const std::string& title,
                                                       const std::string& body, const std::optional<std::string>& tag,
                                                       bool silent, const VornUUID& serviceID) {
    parts_.feedCommands.receive(title, body, tag, silent, serviceID);
}

void KavoPageReports::webPoolDidReceiveAppBadge(KavoWebViewPoolInterface&, int count, bool hasFlag,
                                                const VornUUID& serviceID) {
    parts_.runtime.badgeReported(serviceID, count, hasFlag);
}

void KavoPageReports::webPoolDidUpdateAudioPlaying(KavoWebViewPoolInterface&, bool playing, const VornUUID& serviceID) {
    parts_.runtime.audioReported(serviceID, playing);
}

void KavoPageReports::webPoolDidEncounterError(KavoWebViewPoolInterface&, const std::optional<std::string>& message,
                                               const VornUUID& serviceID) {
    parts_.runtime.errorReported(serviceID, message);
}

void KavoPageReports::webPoolDidUpdateDownloads(KavoWebViewPoolInterface&,
                                                const std::vector<KavoDownloadProgress>& downloads) {
    parts_.banners.showDownloads(downloads);
}

void KavoPageReports::webPoolDidCompleteDownload(KavoWebViewPoolInterface&, const std::filesystem::path& file,
                                                 const std::string& fileName) {
    parts_.banners.showToast(toastWords("Saved " + fileName + " to Downloads", fileName + " İndirilenler'e kaydedildi"),
                             "arrow.down.circle.fill", false, toastWords("Reveal", "Göster"), file);
}

void KavoPageReports::webPoolDidFailDownload(KavoWebViewPoolInterface&, const std::string& fileName,
                                             const std::string& errorMessage) {
    parts_.banners.showToast(
        toastWords("Could not download " + fileName + ": " + errorMessage, fileName + " indirilemedi: " + errorMessage),
        "exclamationmark.triangle.fill", true);
}

void KavoPageReports::webPoolCouldNotCreateDownloadsFolder(KavoWebViewPoolInterface&,
                                                           const std::filesystem::path& folder) {
    const std::string path = folder.string();
    parts_.banners.showToast(
        toastWords("The Downloads folder " + path + " could not be created, so the download was not saved.",
                   "İndirilenler klasörü " + path + " oluşturulamadığı için indirme kaydedilmedi."),
        "exclamationmark.triangle.fill", true);
}

void KavoPageReports::webPoolDidShowPage(KavoWebViewPoolInterface&, const VornUUID& serviceID) {
    parts_.runtime.pageShown(serviceID);
}

void KavoPageReports::webPoolDidUpdateNavigationState(KavoWebViewPoolInterface&, const KavoNavigationState& navigation,
                                                      const VornUUID& serviceID) {
    parts_.runtime.navigationReported(serviceID, navigation);
}

}  // namespace vorn
