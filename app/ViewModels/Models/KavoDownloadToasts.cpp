/*
 * Turns the end of a download into one call of showToast: a plain toast with a button for a saved
 * file, a warning for a failure or a Downloads folder that could not be made. Nothing is
 * remembered between calls. Each text is handed over in both languages, because the language is
 * not known here and may change while the toast is on screen.
 */
#include "app/ViewModels/Models/KavoDownloadToasts.hpp"

namespace vorn {

namespace {

// The reason in the words of the language shown; the engine's or the system's own text only where no kind fits.
KavoToastText downloadFailureText(const std::string& fileName, const KavoDownloadFailure& failure) {
    using Kind = KavoDownloadFailure::Kind;
    // Each known kind returns its own sentence and leaves `detail` unused; only `other` goes on
    // below the switch.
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
    // Without a detail the sentence ends after the file name, so no colon is left with nothing
    // behind it.
    if (failure.detail.empty()) return toastWords("Could not download " + fileName + ".", fileName + " indirilemedi.");
    return toastWords("Could not download " + fileName + ": " + failure.detail,
                      fileName + " indirilemedi: " + failure.detail);
}

}  // namespace

KavoDownloadToasts::KavoDownloadToasts(Parts parts) : parts_(std::move(parts)) {}

void KavoDownloadToasts::downloadCompleted(const std::filesystem::path& file, const std::string& fileName) {
    // The path goes along as the file to reveal, which gives the button its target;
    // KavoBannersModel also holds back a toast that carries one while it is holding.
    parts_.toasts.showToast(toastWords("Saved " + fileName + " to Downloads", fileName + " İndirilenler'e kaydedildi"),
                            "arrow.down.circle.fill", false, toastWords("Show in Folder", "Klasörde Göster"), file);
}

void KavoDownloadToasts::downloadFailed(const std::string& fileName, const KavoDownloadFailure& failure) {
    parts_.toasts.showToast(downloadFailureText(fileName, failure), "exclamationmark.triangle.fill", true);
}

void KavoDownloadToasts::downloadsFolderNotCreated(const std::filesystem::path& folder) {
    const std::string path = folder.string();
    parts_.toasts.showToast(
        toastWords("The Downloads folder " + path + " could not be created, so the download was not saved.",
                   "İndirilenler klasörü " + path + " oluşturulamadığı için indirme kaydedilmedi."),
        "exclamationmark.triangle.fill", true);
}

}  // namespace vorn
