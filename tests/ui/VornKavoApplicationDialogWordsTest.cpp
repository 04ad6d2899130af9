// The message dialogs of the running application wrap as every other text does: their heading and body, which are
// libadwaita's own labels, break between words. In Korean, where Pango would break between any two syllables.

#include <gtest/gtest.h>

#include <adwaita.h>
#include <gtkmm/button.h>

#include <string>
#include <vector>

#include "app/App/KavoWindowController.hpp"
#include "app/App/VornKavoAppDelegate.hpp"
#include "app/ViewModels/Workspace/KavoWorkspaceViewModel.hpp"
#include "app/Web/KavoWebViewPool.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/System/VornUserDefaults.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/webkit/FixtureServer.hpp"
#include "support/webkit/TestCaptureDevices.hpp"
#include "ui/ScriptedApplicationRun.hpp"
#include "ui/WindowScreenshot.hpp"
#include "ui/WordsOnLines.hpp"

using namespace vorn;
using namespace vorn::test;

namespace {

// The labels of `root` that read `text`.
void labelsReading(Gtk::Widget& root, const std::string& text, std::vector<Gtk::Label*>& found) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&root); label && label->get_text().raw() == text)
        found.push_back(label);
    for (auto* child = root.get_first_child(); child; child = child->get_next_sibling())
        labelsReading(*child, text, found);
}

// A step that waits for the dialog headed `heading`, checks that its heading and body are marked and break no
// word, and writes its screenshot to `picture`.
std::pair<std::string, Script::Step> wholeWordsIn(const std::string& heading, const std::string& picture) {
    return {"the dialog \"" + heading + "\" breaks no word", [heading, picture] {
                auto* dialog = shownDialog();
                if (!dialog || dialog->get_width() <= 0 ||
                    adw_message_dialog_get_heading(ADW_MESSAGE_DIALOG(dialog->gobj())) != heading)
                    return false;
                // The heading and the body, libadwaita's own labels.
                std::vector<Gtk::Label*> texts;
                labelsReading(*dialog, heading, texts);
                labelsReading(*dialog, adw_message_dialog_get_body(ADW_MESSAGE_DIALOG(dialog->gobj())), texts);
                EXPECT_EQ(texts.size(), 2u);
                bool wraps = false;
                for (auto* text : texts) {
                    EXPECT_TRUE(marksItsWords(*text)) << text->get_text();
                    EXPECT_EQ(wordsOnLines(*text).parted, std::vector<std::string>{}) << text->get_text();
                    wraps = wraps || text->get_layout()->get_line_count() > 1;
                }
                EXPECT_TRUE(wraps) << "a text long enough to wrap";
                return tryWriteScreenshot(*dialog, artefactsDirectory() / picture);
            }};
}

}  // namespace

// A page's microphone request and the question closing the window asks, in Korean: each breaks its lines between
// words ("계속 실행할까요?", not "실행할 / 까요?").
TEST(VornKavoApplication, TheMessageDialogsBreakNoKoreanWord) {
    TemporaryDirectory temp;
    ScopedEnvironment config("XDG_CONFIG_HOME", (temp.path() / "config").string());
    ASSERT_TRUE(VornUserDefaults::standard().set(VornLanguage::defaultsKey, "ko"));
    FixtureServer server;
    server.addPage("/chat", "<html><head><title>Ready</title></head><body>chat</body></html>");
    const auto chat = fixtureService("Fixture Chat", server.url("/chat"), 0);
    const auto storeDirectory = temp.path() / "store";
    KavoSettings settings;
    settings.lazyLoadOnLaunch = false;
    writeStore(storeDirectory, {chat}, settings);
    const auto microphone = vornText("Allow Microphone Access?", "", VornLanguage::ko);
    const auto close = vornText("Keep VornKavo running in the background?", "", VornLanguage::ko);

    const auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& pool = delegate.webPool();
        auto* window = delegate.windowController()->window();
        // Closing a dialog, as Escape does, answers it with its close response: denied, cancelled.
        const auto closeDialog = [] {
            auto* dialog = shownDialog();
            if (dialog) dialog->close();
            return dialog != nullptr;
        };
        return Script::Steps{
            {"the page is live",
             [&vm, id = chat.id] {
                 const auto& states = vm.serviceListing().runtime.runtimeStates.get();
                 const auto state = states.find(id);
                 return state != states.end() && !state->second.isLoading && state->second.pageTitle == "Ready";
             }},
            {"the page asks for the microphone",
             [&pool, id = chat.id] {
                 useTestCaptureDevices(pool.existingWebView(id));
                 pool.evaluateJavaScriptString("navigator.mediaDevices.getUserMedia({audio: true}); 'asked'", id, "", 5,
                                               [](auto) {});
                 return true;
             }},
            wholeWordsIn(microphone, "korean-microphone-question.png"),
            {"the request is denied", closeDialog},
            {"the window is closed",
             [window] {
                 if (shownDialog()) return false;
                 window->close();
                 return true;
             }},
            wholeWordsIn(close, "korean-close-question.png"),
            {"the question is cancelled", closeDialog},
            {"the window stays", [window] { return !shownDialog() && window->get_visible(); }},
        };
    });
    EXPECT_EQ(run.failedStep, "");
}
