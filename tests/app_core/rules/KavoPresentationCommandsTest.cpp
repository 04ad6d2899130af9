#include "app_core/rules/RulePartsFixture.hpp"

#include <algorithm>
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

}  // namespace
}  // namespace vorn::test::rules
