#include <gtest/gtest.h>

#include <fmt/format.h>
#include <gtkmm/button.h>

#include "app/Views/KavoKeptAsideFilesNotice.hpp"
#include "app_core/WorkspaceFixture.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/MainViewWindow.hpp"
#include "ui/SheetTesting.hpp"
#include "ui/WindowScreenshot.hpp"
#include "ui/WordsOnLines.hpp"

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

// In Korean and Thai the notice breaks no word ("보관했습니 / 다" where Pango would break between any two syllables),
// nor the file's name after its hyphen; in every language the copy's path breaks only right after a separator, so no
// line of it starts with "/" and reads as a path of its own (Polish and Hindi broke before one).
TEST_F(KavoKeptAsideFilesNoticeTest, TheNoticeBreaksNoWordNorTheFilesNameAndThePathOnlyAfterASeparator) {
    saveServices({a, b, c});
    ASSERT_TRUE(writeFileAtomically(store->feedFile(), "[{\"id\": "));  // cut short
    make();
    ASSERT_TRUE(shown.show(*vm, scheduler));
    ASSERT_EQ(vm->presentation().keptAsideFiles().get().size(), 1u);
    const auto keptAs = vm->presentation().keptAsideFiles().get().front().keptAs->string();
    std::vector<std::string> whole{store->feedFile().filename().string()};
    for (const auto& part : std::filesystem::path(keptAs)) whole.push_back(part.string());
    for (const VornLanguage language : {VornLanguage::ko, VornLanguage::th, VornLanguage::pl, VornLanguage::hi}) {
        SCOPED_TRACE(language.rawValue());
        vm->settingsCommands().setLanguage(language);
        ASSERT_TRUE(iterateMainContextUntil(afterFrames(shown.window, 3)));
        auto* message = findWidget<Gtk::Label>(
            notice(), [](Gtk::Label& label) { return label.has_css_class("kavo-toast-message"); });
        ASSERT_NE(message, nullptr);
        EXPECT_GE(message->get_layout()->get_line_count(), 2) << message->get_text();
        EXPECT_EQ(wordsOnLines(*message, whole).parted, std::vector<std::string>{}) << message->get_text();
        const std::string text = message->get_text();
        const auto path = text.find(keptAs);
        ASSERT_NE(path, std::string::npos) << text;
        for (GSList* line = pango_layout_get_lines_readonly(message->get_layout()->gobj()); line; line = line->next) {
            const auto start = static_cast<std::size_t>(static_cast<PangoLayoutLine*>(line->data)->start_index);
            if (start > path && start < path + keptAs.size())
                EXPECT_EQ(text[start - 1], '/') << "a line starts with " << text.substr(start);
        }
        writeScreenshot(notice(), artefactsDirectory() / fmt::format("kept-aside-notice-{}.png", language.rawValue()));
    }
}

}  // namespace
}  // namespace vorn::test::workspace
