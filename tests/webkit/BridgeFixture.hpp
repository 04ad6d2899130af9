#pragma once

#include "core/Services/KavoBridgeMessageReader.hpp"
#include "core/Services/KavoWebBridgeScript.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/webkit/FixtureServer.hpp"
#include "support/webkit/WebTestHost.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vorn::test {

// A web view that carries the bridge script with a known secret, as the pool sets it up.
class BridgeFixture : public testing::Test {
protected:
    static constexpr std::string_view secret = "4f1c2a9e77d04b3c9a0e5d6f8b7c1a22";

    void install(bool initiallyMuted = false, bool preferDark = false) {
        host.addUserScript(KavoWebBridgeScript::documentStartScript(initiallyMuted, preferDark, secret));
        host.registerMessageHandler(KavoWebBridgeScript::messageHandlerName);
    }

    void loadPage(std::string_view path) {
        const auto loaded = host.load(server.url(path));
        ASSERT_TRUE(loaded) << loaded.error();
    }

    // Runs a script for its effects (its completion value may be a promise, which has no JSON form).
    void run(std::string_view script) {
        const auto result = host.evaluate(std::string(script) + "\n;void 0;");
        ASSERT_TRUE(result) << result.error();
    }

    std::string text(std::string_view script) {
        const auto result = host.evaluateString(script);
        EXPECT_TRUE(result) << result.error();
        return result.value_or("");
    }

    // Every recorded message that the host accepts, in order.
    std::vector<KavoBridgeMessage> accepted() const {
        std::vector<KavoBridgeMessage> out;
        for (const auto& message : host.messages()) {
            if (auto read = KavoBridgeMessageReader::read(message.json, secret)) out.push_back(*read);
        }
        return out;
    }

    template <typename T>
    std::vector<T> accepted() const {
        std::vector<T> out;
        for (const auto& message : accepted()) {
            if (const auto* m = std::get_if<T>(&message)) out.push_back(*m);
        }
        return out;
    }

    // Waits for an accepted title message with this title; the page's own clock is the only
    // one that matters for its debounce, so tests use titles as markers.
    bool waitForTitle(std::string_view title) {
        return iterateMainContextUntil([&] {
            for (const auto& m : accepted<KavoBridgeTitleMessage>()) {
                if (m.title == title) return true;
            }
            return false;
        });
    }

    FixtureServer server;
    WebTestHost host;
};

}  // namespace vorn::test
