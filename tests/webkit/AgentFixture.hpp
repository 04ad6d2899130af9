#pragma once

#include "app/Agent/KavoPageAgentScriptSource.hpp"
#include "kit/Cloud/VornWebPageAgentBridge.hpp"
#include "kit/Utilities/PageJsonReader.hpp"
#include "support/webkit/FixtureServer.hpp"
#include "support/webkit/WebTestHost.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vorn::test {

// A web view on the fixture pages; agent programs run in their own script world.
class AgentFixture : public testing::Test {
protected:
    static constexpr std::string_view world = KavoPageAgentScriptSource::worldName;

    void open(std::string_view path) {
        const auto loaded = host.load(server.url(path));
        ASSERT_TRUE(loaded) << loaded.error();
    }

    // Runs an agent program and reads its JSON result.
    nlohmann::json call(const std::string& program) {
        const auto raw = host.evaluateString(program, world);
        EXPECT_TRUE(raw) << raw.error();
        const auto json = PageJsonReader::parse(raw.value_or(""));
        EXPECT_TRUE(json && json->is_object()) << raw.value_or("");
        return json.value_or(nlohmann::json::object());
    }

    std::vector<std::string> elements(std::string_view mode) {
        const auto result = call(VornWebPageAgentBridge::snapshotScript(60, 4000, mode, false));
        return result.value("elements", std::vector<std::string>{});
    }

    // Evaluates in the page's own world (where the page's scripts keep their state).
    std::string pageText(std::string_view script) {
        const auto result = host.evaluateString(script);
        EXPECT_TRUE(result) << result.error();
        return result.value_or("");
    }

    // The ring fades within two seconds, so the page records each ring's text as it appears.
    void recordHighlightRings() {
        pageText(
            "window.rings = []; new MutationObserver(function (changes) { changes.forEach(function (c) {"
            "  c.addedNodes.forEach(function (n) { if (n.id === '__vornAgentHighlightRing') {"
            "    window.rings.push(n.textContent + ' ' + n.style.position + ' ' + n.style.zIndex); } }); });"
            "}).observe(document.body, {childList: true}); ''");
    }

    FixtureServer server;
    WebTestHost host;
};

}  // namespace vorn::test
