#include "app/ViewModels/KavoPageReports.hpp"

namespace vorn {

namespace {

// The reason in the words of the language shown; the engine's or the system's own text only where no kind fits.
KavoToastText downloadFailureText(const std::string& fileName, const KavoDownloadFailure& failure) {
    using Kind = KavoDownloadFailure::Kind;
    switch (failure.kind) {
        case Kind::network:
            return toastWords("Could not download " + fileName + ": the network connection failed.",
                              fileName + " indirilemedi: ağ bağlantısı kesildi.");
        case Kind::diskFull:
            return toastWords("Could not download " + fileName + ": the disk is full.",
                              fileName + " indirilemedi: disk dolu.");
        case Kind::cancelled:
            return toastWords("The download of " + fileName + " was cancelled.", fileName + " indirmesi iptal edildi.");
        case Kind::destinationNotWritable:
            return toastWords("Could not download " + fileName + ": the Downloads folder cannot be written to.",
                              fileName + " indirilemedi: İndirilenler klasörüne yazılamıyor.");
        case Kind::other:
            break;
    }
    if (failure.detail.empty()) return toastWords("Could not download " + fileName + ".", fileName + " indirilemedi.");
    return toastWords("Could not download " + fileName + ": " + failure.detail,
                      fileName + " indirilemedi: " + failure.detail);
}

}  // namespace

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

void KavoPageReports::webPoolDidEncounterError(KavoWebViewPoolInterface&, std::optional<KavoLoadFailure> failure,
                                               const VornUUID& serviceID) {
    parts_.runtime.errorReported(serviceID, failure);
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
                                             const KavoDownloadFailure& failure) {
    parts_.banners.showToast(downloadFailureText(fileName, failure), "exclamationmark.triangle.fill", true);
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
