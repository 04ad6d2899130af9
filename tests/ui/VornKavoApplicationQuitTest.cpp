// Quitting the running application while work waits on peers that never answer.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/App/VornKavoAppDelegate.hpp"
#include "app/ViewModels/Workspace/KavoWorkspaceViewModel.hpp"
#include "app/Views/KavoFaviconLoader.hpp"
#include "app_core/WorkspaceFixture.hpp"
#include "kit/Cloud/VornCreditsAccountStore.hpp"
#include "kit/System/BackgroundWork.hpp"
#include "support/unit/FakeCreditsGateway.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/PamWrapperStack.hpp"
#include "support/unit/ProcessThreads.hpp"
#include "support/unit/RawLoopbackClient.hpp"
#include "support/unit/RecordingHttpServer.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "ui/ScriptedApplicationRun.hpp"

using namespace vorn;
using namespace vorn::test;

namespace {

// Every file under `folder` with its size and last change.
std::map<std::filesystem::path, std::pair<std::uintmax_t, std::filesystem::file_time_type>> filesUnder(
    const std::filesystem::path& folder) {
    std::map<std::filesystem::path, std::pair<std::uintmax_t, std::filesystem::file_time_type>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path()] = {entry.file_size(), entry.last_write_time()};
    return files;
}

bool anyRequestTo(const RecordingHttpServer& server, const std::string& target) {
    const auto requests = server.requests();
    return std::any_of(requests.begin(), requests.end(), [&](const auto& r) { return r.target == target; });
}

}  // namespace

// An assistant turn, a browser sign-in waiting for its callback, a favicon search and an owner
// check are all under way when the application quits: the quit waits for none of their peers,
// which never answer, and afterwards no worker thread or owner check program is left, the
// sign-in's port is closed and nothing more is written.
TEST(VornKavoApplication, QuittingEndsTheWorkInFlightAtOnceAndWritesNothingAfterwards) {
    TemporaryDirectory temp;
    // The model server, the credits gateway and the web proxy: each takes the request and stays silent.
    RecordingHttpServer silent([](const RecordingHttpServer::Request&) {
        return RecordingHttpServer::Response{200, "", true};
    });
    const auto silentBase = "http://127.0.0.1:" + std::to_string(silent.port());
    ScopedEnvironment accountFolder("QUILLMERE_ACCOUNT_DIR", (temp.path() / "account").string());
    ScopedEnvironment gatewayAddress("QUILLMERE_API_URL", silentBase);
    KavoFaviconLoader::setCacheDirectory(temp.path() / "favicons");
    const auto storeDirectory = temp.path() / "store";
    KavoSettings settings;
    settings.aiConfig = VornAIConfig::make(VornAIProvider::ollamaLocal, silentBase + "/api/chat", "llama3.2");
    ASSERT_NO_FATAL_FAILURE(writeOneServiceStore(storeDirectory, settings));
    auto options = optionsOn(storeDirectory);
    auto browser = std::make_shared<workspace::FakeURLOpener>();
    options.urlOpener = browser;
    // The favicon search reaches the proxy, so the site's name is never looked up.
    std::optional<ScopedEnvironment> proxy;
    const auto faviconSite = std::string("http://icons.quit.test");
    int callbackPort = 0;
    PamWrapperStack pam;
    pam.blockWithoutAsking("vornkavo");

    const auto run = runScripted(options, [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& account = *delegate.creditsStore();
        auto favicon = KavoFaviconLoader::create();
        return Script::Steps{
            {"the assistant's turn waits for the model",
             [&vm, &silent, asked = false]() mutable {
                 if (!std::exchange(asked, true)) {
                     vm.windowPanels().rightPanel.showRightPanel(KavoRightPanelMode::aiChat);
                     vm.aiChatControl().runPrompt("what is new?");
                 }
                 return anyRequestTo(silent, "/api/chat");
             }},
            {"the browser sign-in waits for its callback",
             [&account, &callbackPort, started = false]() mutable {
                 if (!std::exchange(started, true)) account.startOneClickSignIn(VornLanguage::en);
                 const auto& url = account.state().get().pendingConnectURL;
                 if (url) callbackPort = std::stoi(queryItems(*url)["redirect_uri"].substr(17));
                 return url.has_value();
             }},
            {"a favicon search waits on the proxy",
             [&, favicon, started = false]() mutable {
                 if (!std::exchange(started, true)) {
                     proxy.emplace("http_proxy", silentBase);
                     favicon->loadIfNeeded(faviconSite + "/");
                 }
                 return anyRequestTo(silent, faviconSite + "/apple-touch-icon.png");
             }},
            // The owner check program waits in a module that never asks for the password, as a
            // fingerprint reader does; only the check is started under the test's PAM stacks.
            {"an owner check waits in its PAM module",
             [&vm, &pam, started = false]() mutable {
                 if (!std::exchange(started, true)) {
                     vm.windowPanels().actions.lockPrivacy();
                     const auto used = pam.useInNewPrograms();
                     vm.privacyUnlocking().unlockPrivacyWithBiometrics(KavoOwnerPassword("the owner's password"));
                 }
                 return std::filesystem::exists(pam.blockedPids());
             }},
            {"all four are still under way",
             [&vm, &account] {
                 return vm.aiChatControl().isRunning() && account.state().get().isSigningIn &&
                        KavoFaviconLoader::searchesInFlight() >= 1 &&
                        !vm.privacyUnlocking().privacyUnlockProblem().get() &&
                        vm.presentation().isPrivacyLocked().get();
             }},
        };
    });
    EXPECT_EQ(run.failedStep, "");
    EXPECT_TRUE(run.endedByScript);
    // The owner check program and what its module started are gone.
    int module = 0, checkProgram = 0;
    std::ifstream(pam.blockedPids()) >> module >> checkProgram;
    EXPECT_TRUE(iterateMainContextUntil([&] { return processEnded(checkProgram) && processEnded(module); }));

    EXPECT_EQ(BackgroundWork::unjoined(), 0u);
    // The quit itself closed the sign-in's callback port, before any further iteration.
    ASSERT_GT(callbackPort, 0);
    EXPECT_FALSE(RawLoopbackClient(static_cast<std::uint16_t>(callbackPort)).connected());
    // A joined thread may stay listed for a moment after the join.
    EXPECT_TRUE(iterateMainContextUntil([] { return threadsNamed("vorn-worker") == 0; }));
    const auto written = filesUnder(temp.path());
    ASSERT_TRUE(everyEarlierHopRan());
    EXPECT_EQ(filesUnder(temp.path()), written);
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "favicons"));
    EXPECT_EQ(KavoFaviconLoader::searchesInFlight(), 0);
}
