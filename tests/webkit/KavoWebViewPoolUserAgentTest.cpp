// The browser identity a service presents, as the server sees it in the requests of a real web view.

#include <webkit/webkit.h>

#include <algorithm>

#include "support/unit/RecordingHttpServer.hpp"
#include "webkit/PoolFixture.hpp"

namespace vorn::test {
namespace {

constexpr const char* firefox = "Mozilla/5.0 (X11; Linux x86_64; rv:128.0) Gecko/20100101 Firefox/128.0";

class KavoWebViewPoolUserAgentTest : public PoolFixture {
protected:
    // Whether the server saw a request for `target` sent with `agent`.
    bool requested(const std::string& target, const std::string& agent) {
        return eventually([&] {
            const auto seen = http.requests();
            return std::any_of(seen.begin(), seen.end(), [&](const auto& request) {
                const auto header = request.headers.find("user-agent");
                return request.target == target && header != request.headers.end() && header->second == agent;
            });
        });
    }

    RecordingHttpServer http{[](const RecordingHttpServer::Request&) {
        RecordingHttpServer::Response page{200, "<!doctype html><title>Agent</title><p>identity</p>"};
        page.headers = {{"Content-Type", "text/html; charset=utf-8"}, {"Cache-Control", "no-store"}};
        return page;
    }};
};

TEST_F(KavoWebViewPoolUserAgentTest, ACustomAgentIsSentFromTheFirstLoadAndAnEditedOneFromTheReloadOn) {
    auto s = service("http://127.0.0.1:" + std::to_string(http.port()) + "/inbox");
    s.userAgentMode = KavoUserAgentMode::custom;
    s.customUserAgent = std::string("  ") + firefox + "\n";
    delegate.services[s.id] = s;
    ASSERT_NO_FATAL_FAILURE(wake(s));
    ASSERT_TRUE(requested("/inbox", firefox));
    EXPECT_EQ(evaluate(s.id, "navigator.userAgent"), firefox);

    // An edit reloads the live page with the new identity, and the next page keeps it.
    const std::string edited = "VornKavoTest/2.0 (X11; Linux x86_64) Gecko/20100101";
    s.customUserAgent = edited;
    pool->applyUpdatedConfiguration(s);
    EXPECT_TRUE(requested("/inbox", edited)) << "the reload carries the edited agent";
    pool->loadURL("http://127.0.0.1:" + std::to_string(http.port()) + "/next", s.id);
    EXPECT_TRUE(requested("/next", edited));
    // A reload while a load is under way goes back to the page shown before it.
    ASSERT_TRUE(waitForLoaded(s.id, "/next"));

    // A text the engine would refuse is never handed to it: the service presents Safari's identity.
    s.customUserAgent = "My Agent; Linux";
    pool->applyUpdatedConfiguration(s);
    EXPECT_TRUE(requested("/next", std::string(defaultSafariUserAgent)));
}

TEST(KavoUserAgentCheck, EveryAgentItAcceptsIsTakenByTheEngineAsItIs) {
    // The check's edges: tabs, items without blanks between them, nested comments, escapes, every token mark.
    const char* accepted[] = {firefox,
                              "Agent",
                              "Agent/9 Other",
                              "Agent/1\t(x)\t(y)",
                              "Agent/1.0(x)Other/2",
                              "Agent/1 (a (nested) b)",
                              "Agent/1 (a\\) b)",
                              "Agent/1 (a;b,c/d:e=f?g@h[i]j{k}l\"m)",
                              "!#$%&'*+-.^_`|~/1"};
    WebKitSettings* settings = webkit_settings_new();
    for (const char* agent : accepted) {
        SCOPED_TRACE(agent);
        ASSERT_TRUE(isValidUserAgent(agent));
        webkit_settings_set_user_agent(settings, "Before/1");
        webkit_settings_set_user_agent(settings, agent);
        EXPECT_STREQ(webkit_settings_get_user_agent(settings), agent);
    }
    g_object_unref(settings);
}

}  // namespace
}  // namespace vorn::test
