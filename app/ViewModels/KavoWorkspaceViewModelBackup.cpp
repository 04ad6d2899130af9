// The service list as a JSON backup file: exporting every service, and importing a file's
// services as new ones beside those already there.
#include "app/ViewModels/KavoWorkspaceViewModel.hpp"

#include "core/Services/KavoServiceListAdditions.hpp"
#include "kit/Utilities/AtomicFile.hpp"

namespace vorn {
namespace {

constexpr const char* backupFileName = "VornKavo-Services-Backup.json";
constexpr const char* warningSymbol = "exclamationmark.triangle.fill";

// The file's services as new records; nothing when it cannot be read or is no backup.
std::optional<std::vector<KavoServiceInstance>> readBackup(KavoPersistenceStore& store,
                                                           const std::filesystem::path& file) {
    // An unreadable file and one that does not decode both end as nullopt, so the caller shows one
    // message for either. A list that decodes but is empty is a separate result, which
    // importServices reports on its own.
    const auto bytes = readWholeFile(file);
    if (!bytes) return std::nullopt;
    auto decoded = store.decodeServicesBackup(*bytes);
    if (!decoded) return std::nullopt;
    // Moved out because returning *decoded alone would copy the whole list.
    return std::move(*decoded);
}

}  // namespace

// The empty list is checked before the file panels, so the user gets the hint even where there are
// no panels to open.
void KavoWorkspaceViewModel::presentExportServicesPanel() {
    if (serviceList_.services.get().empty()) {
        showToast(
            toastWords("Add at least one service before exporting.", "Dışa aktarmadan önce en az bir servis ekleyin."),
            "info.circle.fill", true);
        return;
    }
    if (!filePanels_) return;
    filePanels_->presentSavePanel(localizedText("Export VornKavo Services", "VornKavo Servis Listesini Dışa Aktar"),
                                  backupFileName,
                                  [this, weak = std::weak_ptr(lifetime_)](std::optional<std::filesystem::path> file) {
                                      // The weak pointer is tested before anything touches this,
                                      // as the panel may answer after the view model is gone. An
                                      // answer without a path does nothing.
                                      if (weak.lock() && file) exportServices(*file);
                                  });
}

void KavoWorkspaceViewModel::presentImportServicesPanel() {
    if (!filePanels_) return;
    filePanels_->presentOpenPanel(localizedText("Import VornKavo Services", "VornKavo Servis Listesini İçe Aktar"),
                                  [this, weak = std::weak_ptr(lifetime_)](std::optional<std::filesystem::path> file) {
                                      if (weak.lock() && file) importServices(*file);
                                  });
}

void KavoWorkspaceViewModel::exportServices(const std::filesystem::path& file) {
    const auto& list = serviceList_.services.get();
    // The result carries an error whose message goes unchanged into both the English and the
    // Turkish text.
    const auto written = writeFileAtomically(file, store_->encodeServicesBackup(list));
    if (!written) {
        const auto& description = written.error().message;
        showToast(toastWords("Export failed: " + description, "Dışa aktarma başarısız: " + description), warningSymbol,
                  true);
        return;
    }
    // The file's path goes along with the toast for its Reveal action.
    showToast(toastCount("Exported {0} service(s)", "{0} servis dışa aktarıldı", list.size()),
              "square.and.arrow.up.fill", false, toastWords("Reveal", "Göster"), file);
}

void KavoWorkspaceViewModel::importServices(const std::filesystem::path& file) {
    auto imported = readBackup(*store_, file);
    if (!imported) {
        showToast(toastWords("Could not read backup JSON file.", "Yedek JSON dosyası okunamadı."), warningSymbol, true);
        return;
    }
    // Returning here also keeps an empty import away from the call to front() below, which needs
    // at least one service in the list.
    if (imported->empty()) {
        showToast(toastWords("No valid services found in this file.", "Bu dosyada geçerli servis bulunamadı."),
                  warningSymbol, true);
        return;
    }
    // Order indexes from the file are overwritten so the new services follow those already listed
    // in the file's order: with a base of 5, three services get 5, 6 and 7.
    const auto base = KavoServiceListAdditions::nextOrderIndex(serviceList_.services.get());
    for (std::size_t i = 0; i < imported->size(); ++i) (*imported)[i].orderIndex = base + static_cast<std::int64_t>(i);
    // Taken before the move below, after which the vector's size can no longer be relied on.
    const auto count = imported->size();
    appendNewServices(std::move(*imported));
    // Imported services otherwise sleep until chosen.
    if (!selection_.selectedServiceID.get()) selectService(serviceList_.services.get().front().id, true);
    showToast(toastCount("Imported {0} service(s) with fresh isolated sessions",
                         "{0} servis yeni izole oturumlarla içe aktarıldı", count),
              "square.and.arrow.down.fill");
}

}  // namespace vorn
