#include "app_core/rules/RulePartsFixture.hpp"

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace vorn::test::rules {
namespace {

class KavoPresentationCommandsTest : public RulePartsFixture {
protected:
    KavoPresentationCommands& presentation() { return parts->presentation; }
    void unlock() {
        parts->privacyLock.unlockPrivacyWithBiometrics(KavoOwnerPassword("right"));
        ownerAuthenticator->checks.back().accept();
    }
    // The file panels asked for and not yet answered.
    std::size_t openPanels() const {
        return std::ranges::count_if(filePanels->requests,
                                     [](const auto& request) { return bool(request.completion); });
    }

    // Each thing that opens over the window: how it is asked for, and whether it is open.
    struct Opening {
        std::string name;
        std::function<void()> ask;
        std::function<bool()> isOpen;
    };
    std::vector<Opening> openings() {
        auto& p = presentation();
        return {
            {"settings", [&p] { p.showSettings(); },
             [&p] { return p.showSettingsSheet().get() && p.settingsInitialTab().get() == "general"; }},
            {"AI settings", [&p] { p.showAISettings(); },
             [&p] { return p.showSettingsSheet().get() && p.settingsInitialTab().get() == "ai"; }},
            {"catalog", [&p] { p.showCatalog(); }, [&p] { return p.showCatalogSheet().get(); }},
            {"edit sheet", [this, &p] { p.editService(b); },
             [this, &p] { return p.editingService().get() && p.editingService().get()->id == b.id; }},
            {"quick switcher", [&p] { p.toggleQuickSwitcher(); }, [&p] { return p.showQuickSwitcher().get(); }},
            {"export panel", [this] { parts->servicesBackup.presentExportPanel(); },
             [this] { return openPanels() == 1 && filePanels->requests.back().save; }},
            {"import panel", [this] { parts->servicesBackup.presentImportPanel(); },
             [this] { return openPanels() == 1 && !filePanels->requests.back().save; }},
        };
    }
    void closeAll() {
        auto& p = presentation();
        p.dismissSettings();
        p.dismissCatalog();
        p.dismissServiceEditor();
        p.dismissQuickSwitcher();
        filePanels->closeOpenPanels();
    }
};

TEST_F(KavoPresentationCommandsTest, UnderTheLockNothingOpensOverTheWindowAndOnceUnlockedEachOpens) {
    makeWithABC();
    EXPECT_TRUE(presentation().windowTakesRequests().get());
    parts->windowPanelCommands.lockPrivacy();
    EXPECT_FALSE(presentation().windowTakesRequests().get());
    for (const auto& opening : openings()) {
        opening.ask();
        EXPECT_FALSE(opening.isOpen()) << opening.name << " opened under the lock";
    }
    EXPECT_TRUE(filePanels->requests.empty());

    unlock();
    EXPECT_TRUE(presentation().windowTakesRequests().get());
    for (const auto& opening : openings()) {
        opening.ask();
        EXPECT_TRUE(opening.isOpen()) << opening.name << " did not open once unlocked";
        closeAll();
    }
}

// A panel closed by the lock answers nothing: no file is written or read, and no toast speaks over the lock.
TEST_F(KavoPresentationCommandsTest, LockingClosesWhatIsOpenOverTheWindowAndAClosedPanelDoesNothing) {
    makeWithABC();
    for (const auto& opening : openings()) {
        SCOPED_TRACE(opening.name);
        opening.ask();
        ASSERT_TRUE(opening.isOpen());
        parts->windowPanelCommands.lockPrivacy();
        EXPECT_FALSE(opening.isOpen());
        unlock();
    }
    EXPECT_EQ(openPanels(), 0u);
    EXPECT_EQ(toastText(), "");
    EXPECT_EQ(parts->serviceList.services.get().size(), 3u);
}

// What a page causes stays off the lock screen: a download's toast, raised under the lock or on screen when it
// engages, waits for the unlock, and so does a toast whose action reaches into the files, while the downloads in
// flight show as none. The application's own toasts still speak. Once unlocked, every toast that waited is told in
// the order raised, each for its full time however long the lock lasted, none taking another's place; a toast
// raised meanwhile takes its turn after them.
TEST_F(KavoPresentationCommandsTest, UnderTheLockAPagesToastsAndDownloadsWaitForTheUnlock) {
    makeWithABC();
    auto& banners = parts->banners;
    const std::vector<KavoDownloadProgress> inFlight{{"movie.mkv", 10, 100}};
    banners.showDownloads(inFlight);
    parts->downloadToasts.downloadCompleted(directory / "early.pdf", "early.pdf");
    ASSERT_EQ(toastText(), "Saved early.pdf to Downloads");

    parts->windowPanelCommands.lockPrivacy();
    EXPECT_EQ(toastText(), "") << "the toast on screen left with the lock";
    EXPECT_TRUE(banners.downloads.get().empty());
    banners.showDownloads({{"movie.mkv", 50, 100}, {"song.ogg", 1, 0}});
    EXPECT_TRUE(banners.downloads.get().empty());
    parts->downloadToasts.downloadFailed("broken.zip", {KavoDownloadFailure::Kind::diskFull, ""});
    parts->downloadToasts.downloadsFolderNotCreated("/home/u/Downloads");
    EXPECT_EQ(toastText(), "");
    banners.showToast(toastWords("Do Not Disturb on", "Rahatsız Etmeyin açık"), "moon.fill");
    EXPECT_EQ(toastText(), "Do Not Disturb on") << "the application's own toast";
    banners.showToast(toastWords("Exported", "Dışa aktarıldı"), "square.and.arrow.up.fill", false,
                      toastWords("Reveal", "Göster"), directory / "backup.json");
    EXPECT_EQ(toastText(), "Do Not Disturb on") << "a toast with an action waits";
    parts->downloadToasts.downloadCompleted(directory / "late.pdf", "late.pdf");
    scheduler.advance(std::chrono::hours(1));
    EXPECT_EQ(toastText(), "");

    unlock();
    EXPECT_EQ(banners.downloads.get().size(), 2u);
    const std::vector<std::string> told{
        "Saved early.pdf to Downloads",
        "Could not download broken.zip: the disk is full.",
        "The Downloads folder /home/u/Downloads could not be created, so the download was not saved.",
        "Exported",
        "Saved late.pdf to Downloads",
        "Synced",
    };
    banners.showToast(toastWords("Synced", "Eşitlendi"), "checkmark");
    for (const auto& text : told) {
        EXPECT_EQ(toastText(), text);
        scheduler.advance(std::chrono::seconds(3));
        EXPECT_EQ(toastText(), text) << "shown for its full time";
        if (text == "Saved late.pdf to Downloads") {
            EXPECT_EQ(banners.toast.get()->actionTitle, "Show in Folder");
            EXPECT_EQ(banners.toast.get()->revealFileURL, directory / "late.pdf");
            // Dismissing one brings the next at once.
            banners.dismissToast();
        } else {
            scheduler.advance(std::chrono::seconds(1));
        }
    }
    EXPECT_EQ(toastText(), "");
    parts->windowPanelCommands.lockPrivacy();
    unlock();
    EXPECT_EQ(toastText(), "") << "a toast shows once";
}

}  // namespace
}  // namespace vorn::test::rules
