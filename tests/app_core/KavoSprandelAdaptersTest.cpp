/*
 * Runs the link handoff and the health probe against a local HTTP server and waits on the main
 * loop for their callbacks. The first half covers a browser that answers and a port where none
 * listens. The second half repeats both calls while no worker thread can be had, and checks that
 * each still calls back, without sending a request.
 */
#include "app/AgentBrowser/KavoSprandelHealthProbe.hpp"
#include "app/AgentBrowser/KavoSprandelLinkHandoff.hpp"

#include "kit/Utilities/AtomicFile.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/RecordingHttpServer.hpp"
#include "support/unit/ScopedWorkerBound.hpp"
#include "support/unit/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace vorn::test {
namespace {

TEST(KavoSprandelAdapters, TheHandoffAndTheHealthProbeAnswerOnTheMainLoop) {
    TemporaryDirectory dir{"vorn-sprandel"};
    ASSERT_TRUE(writeFileAtomically(dir / "token", "0123456789abcdef0123"));
    RecordingHttpServer browser([](const RecordingHttpServer::Request& request) {
        return RecordingHttpServer::Response{200, request.target == "/api/health" ? R"({"ok":true})" : "{}"};
    });

    std::optional<bool> taken;
    KavoSprandelLinkHandoff(SprandelBridge(browser.port(), dir.path()))
        .openExternalLink("https://x.example/", "vornkavo-links", true, [&](bool answer) { taken = answer; });
    ASSERT_TRUE(iterateMainContextUntil([&] { return taken.has_value(); }));
    EXPECT_TRUE(*taken);
    // One link costs three requests: the health check, the open and the release.
    EXPECT_EQ(browser.requests().size(), 3u);

    using Answer = KavoAgentBrowserHealth::Answer;
    std::optional<Answer> running;
    KavoSprandelHealthProbe(SprandelBridge(browser.port(), dir.path())).checkHealth([&](Answer answer) {
        running = answer;
    });
    ASSERT_TRUE(iterateMainContextUntil([&] { return running.has_value(); }));
    EXPECT_EQ(*running, Answer(true));
    // Cleared so that the next wait cannot end on the answer already held.
    running.reset();
    KavoSprandelHealthProbe(SprandelBridge(RecordingHttpServer::unusedPort(), dir.path()))
        .checkHealth([&](Answer answer) { running = answer; });
    ASSERT_TRUE(iterateMainContextUntil([&] { return running.has_value(); }));
    // A browser that cannot be reached is a valid answer of false, not an error.
    EXPECT_EQ(*running, Answer(false));

    // Without a thread to give, the link is not taken (it opens in the default browser) and the check
    // answers why it could not run, both on the main loop.
    const auto before = browser.requests().size();
    // Stays in force until the end of the test, so both calls below run under it.
    const NoThreadToGive noThread;
    taken.reset();
    running.reset();
    KavoSprandelLinkHandoff(SprandelBridge(browser.port(), dir.path()))
        .openExternalLink("https://x.example/", "vornkavo-links", true, [&](bool answer) { taken = answer; });
    KavoSprandelHealthProbe(SprandelBridge(browser.port(), dir.path())).checkHealth([&](Answer answer) {
        running = answer;
    });
    // Neither callback may run inside the call itself, even when the failure is known at once.
    EXPECT_FALSE(taken || running);
    ASSERT_TRUE(iterateMainContextUntil([&] { return taken && running; }));
    EXPECT_FALSE(*taken);
    // Here the test is whether an answer is held at all, and it must stop the test because error()
    // is read next.
    ASSERT_FALSE(*running);
    EXPECT_EQ(running->error().describe(VornLanguage::en),
              "The system could not start this task. Close some programs and try again.");
    EXPECT_EQ(browser.requests().size(), before);
}

}  // namespace
}  // namespace vorn::test
