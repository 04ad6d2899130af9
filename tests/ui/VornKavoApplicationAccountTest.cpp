// The maker's side of the running application: the feedback composer from the menu and the
// credits account the suite shares.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/App/KavoWindowController.hpp"
#include "app/App/VornKavoAppDelegate.hpp"
#include "app/ViewModels/Workspace/KavoWorkspaceViewModel.hpp"
#include "kit/Cloud/VornCreditsAccountStore.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/UI/VornFeedbackSheetWindow.hpp"
#include "support/unit/RecordingHttpServer.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "ui/ScriptedApplicationRun.hpp"
#include "ui/WidgetActions.hpp"

using namespace vorn;
using namespace vorn::test;

// The script goes through the real menu entry and then asks the delegate for the composer. The
// last step reads it again after closing, so the delegate must still hand out the window once it
// is hidden.
TEST(VornKavoApplication, TheMenusFeedbackEntryOpensTheComposerOverTheWindow) {
    TemporaryDirectory temp;
    const auto storeDirectory = temp.path() / "store";
    KavoSettings settings;
    settings.lazyLoadOnLaunch = true;
    ASSERT_NO_FATAL_FAILURE(writeOneServiceStore(storeDirectory, settings));

    const auto run = runScripted(optionsOn(storeDirectory), [](VornKavoAppDelegate& delegate) {
        auto* window = delegate.windowController()->window();
        // Texts in the language the application shows, which an earlier test may have chosen.
        const auto language = delegate.viewModel().settingsEditing().state.language.get();
        // Menu entries and labels are found by their shown text, so both are built in the language
        // the application runs in.
        const auto entry = vornText("Send Feedback & Ideas…", "Geri Bildirim & Fikir Gönder…", language);
        const auto kindLabel = vornText("What is this about?", "Konu türü", language);
        return Script::Steps{
            faviconSearchesEnded(),
            {"the application menu's Send Feedback & Ideas… is chosen",
             [window, entry] { return chooseFromMainMenu(*window, entry); }},
            {"the composer is shown over the window",
             [&delegate, window, kindLabel] {
                 // The composer may still be null after the menu choice. Being transient for the
                 // main window is what keeps it above that window.
                 auto* composer = delegate.feedbackComposer();
                 return composer && composer->get_visible() && composer->get_transient_for() == window &&
                        containsLabel(*composer, kindLabel);
             }},
            {"closing it hides it",
             [&delegate] {
                 delegate.feedbackComposer()->close();
                 return !delegate.feedbackComposer()->get_visible();
             }},
        };
    });
    EXPECT_EQ(run.failedStep, "");
}

// The token is on disk before the application starts, and the script itself never signs in. It
// waits for the account's state, then for the text in the header, and the gateway's record shows
// afterwards which token was sent.
TEST(VornKavoApplication, TheCreditsAccountSignsInOnTheMainLoopWithTheTokenTheSuiteSaved) {
    TemporaryDirectory temp;
    // The profile gives 2,500,000 micros and every other path answers with a unit of 1,000 micros,
    // so the balance is 2,500,000 / 1,000 = 2,500 credits.
    RecordingHttpServer gateway([](const RecordingHttpServer::Request& request) {
        if (request.target == "/v1/me")
            return RecordingHttpServer::Response{200, R"({"email":"ada@example.com","available_micros":2500000})"};
        return RecordingHttpServer::Response{200, R"({"credit_unit_micros":1000,"providers":[],"aliases":[]})"};
    });
    const auto gatewayURL = "http://127.0.0.1:" + std::to_string(gateway.port());
    // Both variables must be set before the run, as the application is to find the account folder
    // and the gateway through them.
    ScopedEnvironment accountFolder("QUILLMERE_ACCOUNT_DIR", (temp.path() / "account").string());
    ScopedEnvironment gatewayAddress("QUILLMERE_API_URL", gatewayURL);
    // Another app of the suite signed in before this one started.
    std::filesystem::create_directories(temp.path() / "account");
    // The entry's name contains the gateway's URL, so the port has to be known by now. The
    // temporary stream closes at the end of the statement, which puts the token on disk before the
    // run. An `ofstream` does not create folders, hence the call above.
    std::ofstream(temp.path() / "account" / "account.json") << nlohmann::json{{"account-token " + gatewayURL, "tok-1"}};
    const auto storeDirectory = temp.path() / "store";
    ASSERT_NO_FATAL_FAILURE(writeOneServiceStore(storeDirectory, KavoSettings()));

    const auto run = runScripted(optionsOn(storeDirectory), [](VornKavoAppDelegate& delegate) {
        auto& account = *delegate.creditsStore();
        auto* window = delegate.windowController()->window();
        const auto balance =
            vornText("2,500 cr", "2.500 kr", delegate.viewModel().settingsEditing().state.language.get());
        return Script::Steps{
            {"the header's credits pill refreshes the account as it shows, which takes over the profile",
             [&account] {
                 // Signed in alone is not enough, since the profile can arrive later. The step
                 // waits for the refresh to end and tests `profile` before reading through it.
                 const auto& state = account.state().get();
                 return state.isSignedIn && !state.isRefreshing && state.profile &&
                        state.profile->email == "ada@example.com" && state.profile->creditsAvailable() == 2500;
             }},
            {"the pill shows the balance", [window, balance] { return containsLabel(*window, balance); }},
        };
    });
    EXPECT_EQ(run.failedStep, "");
    const auto requests = gateway.requests();
    // Stops the test here if nothing arrived, because `front()` on an empty list is undefined.
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front().headers.at("authorization"), "Bearer tok-1");
    EXPECT_TRUE(requests.front().headers.at("x-quill-app").starts_with("VornKavo/"));
}
