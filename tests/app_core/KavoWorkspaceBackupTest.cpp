/*
 * Exports the service list to a JSON file and imports it again through file panels that the tests
 * answer themselves. An export writes the services as they are, while an import adds them as new
 * services with fresh identities after the existing ones. The outcome is read from the workspace's
 * list, the store, the pool of created services and the toast shown to the user. Failures must
 * leave the list and existing files alone and say why in a warning, whereas a cancelled panel says
 * nothing.
 */
#include "WorkspaceFixture.hpp"
#include "kit/Utilities/AtomicFile.hpp"

#include <sys/stat.h>

#include <nlohmann/json.hpp>

namespace vorn::test::workspace {
namespace {

namespace fs = std::filesystem;

class KavoWorkspaceBackupTest : public WorkspaceFixture {
protected:
    KavoWorkspaceBackupTest() {
        a.urlString = "https://a.example.org";
        b.urlString = "https://b.example.org";
        c.urlString = "https://c.example.org";
    }

    // Asks for the panel first and then answers it with the file. The path comes back whether or
    // not the export worked, and with no services there is no panel to answer, so the workspace
    // must hold at least one.
    fs::path exportTo(const fs::path& file) {
        vm->serviceListBackup().presentExportPanel();
        filePanels->answer(file);
        return file;
    }
    void importFrom(const fs::path& file) {
        vm->serviceListBackup().presentImportPanel();
        filePanels->answer(file);
    }
    // Writes the bytes as given, which lets a test supply broken JSON. The check is an EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    fs::path writeFile(const std::string& name, const std::string& bytes) {
        const auto file = directory / name;
        EXPECT_TRUE(writeFileAtomically(file, bytes));
        return file;
    }
    std::vector<VornUUID> ids() const {
        std::vector<VornUUID> list;
        for (const auto& s : vm->serviceListing().serviceList.services.get()) list.push_back(s.id);
        return list;
    }
    // Call it again after each action to see the toast that belongs to it.
    const KavoToastMessage& shownToast() const {
        EXPECT_TRUE(vm->presentation().toast().get());
        return *vm->presentation().toast().get();
    }
};

TEST_F(KavoWorkspaceBackupTest, ExportWritesAPrivateBackupOfEveryServiceAndOffersToRevealIt) {
    makeWithABC();
    vm->serviceListBackup().presentExportPanel();
    ASSERT_EQ(filePanels->requests.size(), 1u);
    EXPECT_TRUE(filePanels->requests[0].save);
    EXPECT_EQ(filePanels->requests[0].title, "Export VornKavo Services");
    EXPECT_EQ(filePanels->requests[0].suggestedFileName, "VornKavo-Services-Backup.json");

    const auto file = directory / "backup.json";
    filePanels->answer(file);
    const auto bytes = readWholeFile(file);
    ASSERT_TRUE(bytes);
    // Reads the file back through the backup's own parser, so a wrong envelope fails here with its
    // message.
    const auto envelope = KavoPersistenceStore::ServiceBackupEnvelope::fromJSON(nlohmann::json::parse(*bytes));
    ASSERT_TRUE(envelope) << envelope.error().message;
    EXPECT_EQ(envelope->schemaVersion, 1);
    // The exported records equal the live ones; new identities are handed out on import, not here.
    EXPECT_EQ(envelope->services, vm->serviceListing().serviceList.services.get());
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits. 0600 lets the owner read and write and gives no access to
    // group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const auto& toast = shownToast();
    EXPECT_EQ(toast.text, "Exported 3 services");
    EXPECT_EQ(toast.symbolName, "square.and.arrow.up.fill");
    EXPECT_FALSE(toast.isWarning);
    EXPECT_EQ(toast.actionTitle, "Show in Folder");
    EXPECT_EQ(toast.revealFileURL, file);
}

// The empty list is noticed before the panel opens, so the user is not asked for a file name in
// vain.
TEST_F(KavoWorkspaceBackupTest, ExportingNothingWarnsWithoutAPanel) {
    make();
    vm->serviceListBackup().presentExportPanel();
    EXPECT_TRUE(filePanels->requests.empty());
    const auto& toast = shownToast();
    EXPECT_EQ(toast.text, "Add at least one service before exporting.");
    EXPECT_EQ(toast.symbolName, "info.circle.fill");
    EXPECT_TRUE(toast.isWarning);
    EXPECT_FALSE(toast.actionTitle);
}

TEST_F(KavoWorkspaceBackupTest, ExportFailureNamesTheErrorAndKeepsTheOldFile) {
    makeWithABC();
    // The parent folder does not exist, and the export must report that instead of creating it.
    exportTo(directory / "missing-folder" / "backup.json");
    const auto& toast = shownToast();
    // rfind with position 0 tests the beginning of the text only. The rest comes from the
    // underlying error, so just the folder's name is looked for in it.
    EXPECT_EQ(toast.text.rfind("Export failed: ", 0), 0u) << toast.text;
    EXPECT_NE(toast.text.find("missing-folder"), std::string::npos) << toast.text;
    EXPECT_TRUE(toast.isWarning);
    EXPECT_EQ(toast.symbolName, "exclamationmark.triangle.fill");
    // Without a written file there is nothing to reveal.
    EXPECT_FALSE(toast.revealFileURL);

    // A folder in the way: the write fails and the folder stays as it was.
    fs::create_directories(directory / "taken" / "inside");
    exportTo(directory / "taken");
    EXPECT_EQ(shownToast().text.rfind("Export failed: ", 0), 0u);
    EXPECT_TRUE(fs::is_directory(directory / "taken" / "inside"));
}

// An empty answer from either panel means cancelled. The list, the store and the toast stay
// untouched, and no file appears under the suggested name.
TEST_F(KavoWorkspaceBackupTest, CancelledPanelsChangeNothingAndSayNothing) {
    makeWithABC();
    const auto before = vm->serviceListing().serviceList.services.get();
    vm->serviceListBackup().presentExportPanel();
    filePanels->answer(std::nullopt);
    vm->serviceListBackup().presentImportPanel();
    filePanels->answer(std::nullopt);
    EXPECT_EQ(filePanels->requests.size(), 2u);
    EXPECT_FALSE(vm->presentation().toast().get());
    EXPECT_EQ(vm->serviceListing().serviceList.services.get(), before);
    EXPECT_EQ(store->loadServices(), before);
    EXPECT_FALSE(fs::exists(directory / "VornKavo-Services-Backup.json"));
}

TEST_F(KavoWorkspaceBackupTest, ImportingAnExportDuplicatesEveryServiceWithNewIdentitiesAfterTheHighestOrder) {
    // Has to be set before the workspace is built. It makes 7 the highest order in use although
    // there are three services, so numbering by count would give the wrong result.
    c.orderIndex = 7;
    makeWithABC();
    // Selects a service other than the first, so that a selection moved by the import would show.
    vm->serviceListing().choosing.selectService(b.id, true);
    // A copy, not a reference, so it still holds the old list after the import.
    const auto before = vm->serviceListing().serviceList.services.get();
    const auto file = exportTo(directory / "backup.json");
    // Forgets what was created during the setup; what is recorded from here on comes from the
    // import.
    pool->created.clear();

    importFrom(file);
    ASSERT_FALSE(filePanels->requests.back().save);
    EXPECT_EQ(filePanels->requests.back().title, "Import VornKavo Services");
    const auto& list = vm->serviceListing().serviceList.services.get();
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(std::vector(list.begin(), list.begin() + 3), before);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& original = before[i];
        const auto& copy = list[3 + i];
        EXPECT_EQ(copy.name, original.name);
        EXPECT_EQ(copy.urlString, original.urlString);
        // The highest order was 7, so the copies get 8, 9 and 10.
        EXPECT_EQ(copy.orderIndex, 8 + static_cast<std::int64_t>(i));
        // Compared with each original, not just its own, because a shared session ID would tie a
        // copy to another service's session.
        for (const auto& other : before) {
            EXPECT_NE(copy.id, other.id);
            EXPECT_NE(copy.sessionID, other.sessionID);
        }
        // A copy starts with a default runtime state and takes over nothing from the original.
        EXPECT_EQ(state(copy.id), KavoServiceRuntimeState{});
    }
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), b.id);
    EXPECT_TRUE(pool->created.empty());  // the new ones sleep until chosen
    std::vector<VornUUID> stored;
    for (const auto& s : store->loadServices()) stored.push_back(s.id);
    // The store must hold the same services in the same order, or the list would differ after a
    // restart.
    EXPECT_EQ(stored, ids());
    const auto& toast = shownToast();
    EXPECT_EQ(toast.text, "Imported 3 services with fresh isolated sessions");
    EXPECT_EQ(toast.symbolName, "square.and.arrow.down.fill");
    EXPECT_FALSE(toast.isWarning);
    EXPECT_FALSE(toast.actionTitle);

    importFrom(file);  // never merged: a second import adds them again
    EXPECT_EQ(vm->serviceListing().serviceList.services.get().size(), 9u);
    // The second import starts from 10, so its copies get 11, 12 and 13.
    EXPECT_EQ(vm->serviceListing().serviceList.services.get().back().orderIndex, 13);
}

// The file may be a plain array without the envelope. Entries are judged one by one: the ftp
// address is dropped and the other two are still imported.
TEST_F(KavoWorkspaceBackupTest, ABareListImportsIntoAnEmptyWorkspaceAndTheFirstIsSelectedAndWoken) {
    make();
    auto refused = service("Refused", 0);
    refused.urlString = "ftp://files.example.org";
    nlohmann::json list = nlohmann::json::array({a.toJSON(), refused.toJSON(), c.toJSON()});
    importFrom(writeFile("list.json", list.dump()));

    EXPECT_EQ(serviceNames(), (std::vector<std::string>{"A", "C"}));
    const auto& services = vm->serviceListing().serviceList.services.get();
    EXPECT_EQ(services[0].orderIndex, 0);
    // The dropped entry leaves no gap: the third entry of the file gets order 1, not 2.
    EXPECT_EQ(services[1].orderIndex, 1);
    EXPECT_NE(services[0].id, a.id);
    // Nothing was selected before, so the import picks the first new service, unlike an import
    // into a workspace that has a selection.
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), services[0].id);
    // Just the selected service is created; the other one stays unloaded until it is needed.
    EXPECT_EQ(pool->created, std::vector<VornUUID>{services[0].id});
    EXPECT_EQ(state(services[1].id).lifecycle, KavoServiceLifecycle::notLoaded);
    EXPECT_EQ(toastText(), "Imported 2 services with fresh isolated sessions");
}

// Two messages are told apart. A file that cannot be read, is no complete JSON or holds no service
// list is unreadable, while a proper list from which no service remains has no valid services, and
// that includes an empty one.
TEST_F(KavoWorkspaceBackupTest, FilesThatAreNoUsableBackupWarnAndChangeNothing) {
    auto refused = service("Refused", 0);
    refused.urlString = "javascript:alert(1)";
    // The path exists but is a folder, so checking for existence alone would not catch it.
    fs::create_directories(directory / "a-folder.json");
    const std::string unreadable = "Could not read backup JSON file.";
    const std::string noneValid = "No valid services found in this file.";
    struct Case {
        fs::path file;
        std::string toast;
    };
    const std::vector<Case> cases{
        {directory / "absent.json", unreadable},
        {directory / "a-folder.json", unreadable},
        {writeFile("empty.json", ""), unreadable},
        {writeFile("cut.json", R"([{"name": "A", "urlString": "https://a.exa)"), unreadable},
        {writeFile("settings.json", R"({"doNotDisturb": true})"), unreadable},
        {writeFile("refused.json", nlohmann::json::array({refused.toJSON()}).dump()), noneValid},
        {writeFile("no-services.json", "[]"), noneValid},
    };
    makeWithABC();
    // Taken once before the loop, so a change made by an earlier case would also fail the later
    // ones.
    const auto before = vm->serviceListing().serviceList.services.get();
    const auto selected = vm->serviceListing().selection.selectedServiceID.get();
    for (const auto& c : cases) {
        importFrom(c.file);
        EXPECT_EQ(toastText(), c.toast) << c.file;
        EXPECT_TRUE(shownToast().isWarning);
        EXPECT_EQ(shownToast().symbolName, "exclamationmark.triangle.fill");
        EXPECT_EQ(vm->serviceListing().serviceList.services.get(), before) << c.file;
        // A refused service must not leave a runtime state behind.
        EXPECT_EQ(vm->serviceListing().runtime.runtimeStates.get().size(), before.size());
        EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), selected);
    }
    EXPECT_EQ(store->loadServices(), before);
}

TEST_F(KavoWorkspaceBackupTest, PanelsAndToastsSpeakTurkish) {
    make();
    // The language is switched on the running workspace, and the panels and toasts opened
    // afterwards must follow it.
    vm->settingsCommands().setLanguage(VornLanguage::tr);
    vm->serviceListBackup().presentExportPanel();
    EXPECT_EQ(toastText(), "Dışa aktarmadan önce en az bir servis ekleyin.");

    auto refused = service("Refused", 0);
    refused.urlString = "ftp://files.example.org";
    // The workspace is still empty here, and refused or broken files must keep it so.
    importFrom(writeFile("refused.json", nlohmann::json::array({refused.toJSON()}).dump()));
    EXPECT_EQ(filePanels->requests.back().title, "VornKavo Servis Listesini İçe Aktar");
    EXPECT_EQ(toastText(), "Bu dosyada geçerli servis bulunamadı.");
    importFrom(writeFile("broken.json", "{"));
    EXPECT_EQ(toastText(), "Yedek JSON dosyası okunamadı.");
    // This import has to come before the exports below, which would open no panel without
    // services.
    importFrom(writeFile("list.json", nlohmann::json::array({a.toJSON(), b.toJSON()}).dump()));
    EXPECT_EQ(toastText(), "2 servis yeni izole oturumlarla içe aktarıldı");

    exportTo(directory / "backup.json");
    EXPECT_EQ(filePanels->requests.back().title, "VornKavo Servis Listesini Dışa Aktar");
    EXPECT_EQ(toastText(), "2 servis dışa aktarıldı");
    EXPECT_EQ(shownToast().actionTitle, "Klasörde Göster");
    exportTo(directory / "missing-folder" / "backup.json");
    // Only the prefix is translated text that can be fixed here; the error's own wording follows
    // it.
    EXPECT_EQ(toastText().rfind("Dışa aktarma başarısız: ", 0), 0u) << toastText();
}

}  // namespace
}  // namespace vorn::test::workspace
