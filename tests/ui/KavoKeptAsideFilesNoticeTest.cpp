#include <gtest/gtest.h>

#include <gtkmm/button.h>

#include "app/Views/KavoKeptAsideFilesNotice.hpp"
#include "app_core/WorkspaceFixture.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/MainViewWindow.hpp"
#include "ui/SheetTesting.hpp"

namespace vorn::test::workspace {
namespace {

class KavoKeptAsideFilesNoticeTest : public WorkspaceFixture {
protected:
    // The file cut short, as a full disk or a hand edit leaves it.
    void cutShort(const std::filesystem::path& file) {
        const auto whole = *readWholeFile(file);
        ASSERT_TRUE(writeFileAtomically(file, whole.substr(0, whole.size() / 2)));
    }
    KavoKeptAsideFilesNotice& notice() { return shown.root->keptAsideFiles(); }
    // Presses the OK button of the first row.
    void dismissFirst() {
        auto* ok = findWidget<Gtk::Button>(notice(), [](Gtk::Button& button) { return button.get_label() == "OK"; });
        ASSERT_NE(ok, nullptr);
        g_signal_emit_by_name(ok->gobj(), "clicked");
    }

    MainViewWindow shown;
};

TEST_F(KavoKeptAsideFilesNoticeTest, EachFileKeptAsideIsToldUntilDismissedAndNotOverThePrivacyLock) {
    makeWithABC();
    ASSERT_TRUE(shown.show(*vm, scheduler));
    EXPECT_FALSE(notice().get_visible());

    cutShort(store->servicesFile());
    cutShort(store->settingsFile());
    vm->reloadFromDiskSilently();
    const auto kept = [this](const std::filesystem::path& file) {
        return file.filename().string() + " could not be read and was kept as " + file.string() + ".unreadable-" +
               IsoDate::formatCompact(clock.now()) + ".";
    };
    EXPECT_EQ(notice().texts(), (std::vector<std::string>{"The file " + kept(store->servicesFile()),
                                                          "The file " + kept(store->settingsFile())}));
    EXPECT_TRUE(iterateMainContextUntil([this] { return notice().is_drawable(); }));

    vm->windowPanels().actions.lockPrivacy();
    EXPECT_FALSE(notice().get_visible());
    vm->privacyUnlocking().unlockPrivacyWithBiometrics(KavoOwnerPassword("correct"));
    ASSERT_EQ(ownerAuthenticator->checks.size(), 1u);
    ownerAuthenticator->checks[0].accept();
    EXPECT_TRUE(notice().get_visible());

    dismissFirst();
    EXPECT_EQ(notice().texts(), std::vector<std::string>{"The file " + kept(store->settingsFile())});
    dismissFirst();
    EXPECT_FALSE(notice().get_visible());
}

}  // namespace
}  // namespace vorn::test::workspace
