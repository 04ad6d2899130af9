#include "app/AgentBrowser/KavoSprandelHealthProbe.hpp"
#include "app/AgentBrowser/KavoSprandelLinkHandoff.hpp"

#include "kit/Utilities/AtomicFile.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/RecordingHttpServer.hpp"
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
    EXPECT_EQ(browser.requests().size(), 3u);

    std::optional<bool> running;
    KavoSprandelHealthProbe(SprandelBridge(browser.port(), dir.path())).checkHealth([&](bool answer) {
        running = answer;
    });
    ASSERT_TRUE(iterateMainContextUntil([&] { return running.has_value(); }));
    EXPECT_TRUE(*running);
    running.reset();
    KavoSprandelHealthProbe(SprandelBridge(RecordingHttpServer::unusedPort(), dir.path()))
        .checkHealth([&](bool answer) { running = answer; });
    ASSERT_TRUE(iterateMainContextUntil([&] { return running.has_value(); }));
    EXPECT_FALSE(*running);
}

}  // namespace
}  // namespace vorn::test
