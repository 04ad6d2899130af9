/*
 * Exports the service list to a file the user picks and adds the services of such a file to the
 * list. The panel methods check that the window takes requests, then hand the chosen file to
 * exportServices or importServices. An import only appends: it numbers the new services after the
 * existing ones, passes them to the list commands, and then settles selection and waking. Outcomes
 * of both are told by toast.
 */
#include "app/ViewModels/Rules/KavoServicesBackup.hpp"

#include "app/ViewModels/Rules/KavoSelectionCommands.hpp"
#include "app/ViewModels/Rules/KavoServiceListCommands.hpp"
#include "core/Services/KavoServiceListAdditions.hpp"
#include "kit/Utilities/AtomicFile.hpp"

namespace vorn {
namespace {

constexpr const char* backupFileName = "VornKavo-Services-Backup.json";
constexpr const char* warningSymbol = "exclamationmark.triangle.fill";

// The file's services as new records; nothing when it cannot be read or is no backup.
std::optional<std::vector<KavoServiceInstance>> readBackup(KavoPersistenceStore& store,
                                                           const std::filesystem::path& file) {
    // A failed read and a failed decode both give nothing, so the import has one message for them.
    // A backup that decodes to no services comes back as an empty vector, which the import reports
    // separately.
    const auto bytes = readWholeFile(file);
    if (!bytes) return std::nullopt;
    auto decoded = store.decodeServicesBackup(*bytes);
    if (!decoded) return std::nullopt;
    return std::move(*decoded);
}

}  // namespace

KavoServicesBackup::KavoServicesBackup(Parts parts) : parts_(std::move(parts)) {
    // A panel opened before the lock would otherwise stay up over it, as the check at opening
    // covers only new panels.
    panelsClosedUnderLock_ = parts_.presentation.windowTakesRequests().signalChanged().connect([this](bool takes) {
        if (!takes && parts_.filePanels) parts_.filePanels->closeOpenPanels();
    });
}

void KavoServicesBackup::presentExportPanel() {
    if (!parts_.presentation.windowTakesRequests().get()) return;
    // Checked before the panels, so the user is told about an empty list even where there are no
    // file panels.
    if (parts_.serviceList.services.get().empty()) {
        parts_.banners.showToast(
            toastWords("Add at least one service before exporting.", "Dışa aktarmadan önce en az bir servis ekleyin."),
            "info.circle.fill", true);
        return;
    }
    if (!parts_.filePanels) return;
    parts_.filePanels->presentSavePanel(
        parts_.settings.text("Export VornKavo Services", "VornKavo Servis Listesini Dışa Aktar"), backupFileName,
        [this, weak = std::weak_ptr(lifetime_)](std::optional<std::filesystem::path> file) {
            // No file means nothing was chosen, which ends the export without a toast. The weak
            // reference covers a panel answered after this object is gone.
            if (weak.lock() && file) exportServices(*file);
        });
}

void KavoServicesBackup::presentImportPanel() {
    if (!parts_.filePanels || !parts_.presentation.windowTakesRequests().get()) return;
    parts_.filePanels->presentOpenPanel(
        parts_.settings.text("Import VornKavo Services", "VornKavo Servis Listesini İçe Aktar"),
        [this, weak = std::weak_ptr(lifetime_)](std::optional<std::filesystem::path> file) {
            if (weak.lock() && file) importServices(*file);
        });
}

void KavoServicesBackup::exportServices(const std::filesystem::path& file) {
    const auto& list = parts_.serviceList.services.get();
    // The list is encoded when the file has been chosen, so changes made while the panel was open
    // are included.
    const auto written = writeFileAtomically(file, parts_.store.encodeServicesBackup(list));
    if (!written) {
        const auto& description = written.error().message;
        parts_.banners.showToast(toastWords("Export failed: " + description, "Dışa aktarma başarısız: " + description),
                                 warningSymbol, true);
        return;
    }
    parts_.banners.showToast(toastCount("Exported {0} service(s)", "{0} servis dışa aktarıldı", list.size()),
                             "square.and.arrow.up.fill", false, toastWords("Show in Folder", "Klasörde Göster"), file);
}

void KavoServicesBackup::importServices(const std::filesystem::path& file) {
    auto imported = readBackup(parts_.store, file);
    if (!imported) {
        parts_.banners.showToast(toastWords("Could not read backup JSON file.", "Yedek JSON dosyası okunamadı."),
                                 warningSymbol, true);
        return;
    }
    if (imported->empty()) {
        parts_.banners.showToast(
            toastWords("No valid services found in this file.", "Bu dosyada geçerli servis bulunamadı."), warningSymbol,
            true);
        return;
    }
    const auto base = KavoServiceListAdditions::nextOrderIndex(parts_.serviceList.services.get());
    // The file's own order indexes are replaced, keeping its sequence: with a base of 5, three
    // imported services get 5, 6 and 7.
    for (std::size_t i = 0; i < imported->size(); ++i) (*imported)[i].orderIndex = base + static_cast<std::int64_t>(i);
    // The count and the ids are taken before the move below, after which the imported vector can
    // no longer be relied on.
    const auto count = imported->size();
    std::vector<VornUUID> ids;
    for (const auto& service : *imported) ids.push_back(service.id);
    parts_.serviceListCommands.appendNewServices(std::move(*imported));
    // An import leaves an existing selection alone. Without one, the first service of the whole
    // list is chosen, which need not be an imported one; front() is valid because at least one
    // service was just appended.
    if (!parts_.selection.selectedServiceID.get())
        parts_.selectionCommands.selectService(parts_.serviceList.services.get().front().id, true);
    // Imported services that are not pinned stay asleep, so a large backup does not load all its
    // pages at once.
    parts_.hibernation.wakePinned(ids);
    parts_.banners.showToast(toastCount("Imported {0} service(s) with fresh isolated sessions",
                                        "{0} servis yeni izole oturumlarla içe aktarıldı", count),
                             "square.and.arrow.down.fill");
}

}  // namespace vorn
