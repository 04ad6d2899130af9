#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <webkit/webkit.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "webkit/PoolFixture.hpp"

namespace vorn::test {
namespace {

// A loopback port that is bound but never listens: connecting to it is refused, and no other test's
// server can take the port while this holds it.
class RefusingPort {
public:
    RefusingPort() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no loopback port to refuse connections on");
        port_ = ntohs(address.sin_port);
    }
    ~RefusingPort() { close(fd_); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int fd_;
    int port_ = 0;
};

class KavoWebViewPoolNavigationTest : public PoolFixture {
protected:
    KavoWebViewPoolNavigationTest() {
        // "localhost" is another host than the service's 127.0.0.1, so it leaves the service.
        foreign = "http://localhost:" + std::to_string(server.port());
        server.addPage("/links.html",
                       "<!doctype html><title>Links</title>"
                       "<a id='external' target='_blank' href='" +
                           foreign +
                           "/elsewhere.html'>out</a>"
                           "<a id='signin' target='_blank' href='/signin.html'>sign in</a>");
        server.addPage("/signin.html", "<!doctype html><title>Sign in</title><p>sign in</p>");
        server.addPage("/elsewhere.html", "<!doctype html><title>Elsewhere</title>");
        // A frame from another host that tries to leave on its own, without the user.
        server.addPage("/restless-frame.html", "<!doctype html><a id='away' href='" + foreign +
                                                   "/elsewhere.html'>away</a><script>"
                                                   "document.getElementById('away').click();"
                                                   "window.open('" +
                                                   foreign +
                                                   "/elsewhere.html');"
                                                   "parent.postMessage('tried', '*');"
                                                   "</script>");
        server.addPage("/host.html", "<!doctype html><title>Host</title><iframe src='" + foreign +
                                         "/restless-frame.html'></iframe>"
                                         "<script>addEventListener('message', () => { window.tried = true; });"
                                         "</script>");
    }

    bool sawError(const VornUUID& id, const std::optional<std::string>& message) {
        return eventually([&] {
            return std::any_of(delegate.errors.begin(), delegate.errors.end(),
                               [&](const auto& e) { return e.serviceID == id && e.message == message; });
        });
    }

    std::string foreign;
};

TEST_F(KavoWebViewPoolNavigationTest, ANewWindowLinkOutsideTheServiceGoesToTheBrowser) {
    auto s = service("/links.html");
    ASSERT_NO_FATAL_FAILURE(wake(s));
    evaluate(s.id, "document.getElementById('external').click(); 'ok'");
    ASSERT_TRUE(eventually([&] { return !externalURLs.empty(); }));
    EXPECT_EQ(externalURLs[0], foreign + "/elsewhere.html");
    EXPECT_EQ(pool->openPopupCount(), 0u);
    EXPECT_EQ(pool->currentURL(s.id), server.url("/links.html"));
}

TEST_F(KavoWebViewPoolNavigationTest, ANewWindowSignInLinkOfTheServiceLoadsInItsOwnView) {
    auto s = service("/links.html");
    ASSERT_NO_FATAL_FAILURE(wake(s));
    delegate.navigations.clear();
    evaluate(s.id, "document.getElementById('signin').click(); 'ok'");
    ASSERT_TRUE(waitForLoaded(s.id, "/signin.html"));
    EXPECT_EQ(pool->openPopupCount(), 0u);
    EXPECT_TRUE(externalURLs.empty());
}

TEST_F(KavoWebViewPoolNavigationTest, AScriptedSignInWindowOpensAPopupThatClosesCleanly) {
    auto s = service("/links.html");
    ASSERT_NO_FATAL_FAILURE(wake(s));
    evaluate(s.id, "window.popupHandle = window.open('/signin.html', 'auth'); 'ok'");
    ASSERT_TRUE(eventually([&] { return pool->openPopupCount() == 1; }));
    EXPECT_TRUE(externalURLs.empty());
    EXPECT_EQ(pool->popupTitles(), std::vector<std::string>{s.name + " \u2014 VornKavo"});

    evaluate(s.id, "window.popupHandle.close(); 'ok'");
    EXPECT_TRUE(eventually([&] { return pool->openPopupCount() == 0; }));
}

TEST_F(KavoWebViewPoolNavigationTest, AnEmbeddedFrameNeverOpensTheBrowserByItself) {
    auto s = service("/host.html");
    ASSERT_NO_FATAL_FAILURE(wake(s));
    ASSERT_TRUE(eventually([&] { return evaluate(s.id, "String(window.tried === true)") == "true"; }))
        << "the frame did not get to try";
    EXPECT_TRUE(externalURLs.empty());
    EXPECT_EQ(pool->openPopupCount(), 0u);
    EXPECT_EQ(pool->currentURL(s.id), server.url("/host.html"));
}

TEST_F(KavoWebViewPoolNavigationTest, AFailedLoadShowsAReadableTextThatTheNextLoadClears) {
    const RefusingPort refused;
    auto s = service(refused.url());
    pool->ensureWebView(s);
    ASSERT_TRUE(sawError(s.id, std::string("This page could not be loaded right now. Click Reload to retry.")));
    EXPECT_TRUE(waitForLoaded(s.id));

    delegate.errors.clear();
    pool->loadURL(server.url("/links.html"), s.id);
    EXPECT_TRUE(sawError(s.id, std::nullopt));
    EXPECT_TRUE(waitForLoaded(s.id, "/links.html"));
}

TEST_F(KavoWebViewPoolNavigationTest, ACrashingPageIsReloadedAFewTimesThenLeftWithAnError) {
    auto s = service("/links.html");
    ASSERT_NO_FATAL_FAILURE(wake(s));
    for (int crash = 0; crash < 3; ++crash) {
        delegate.navigations.clear();
        webkit_web_view_terminate_web_process(pool->existingWebView(s.id));
        ASSERT_TRUE(eventually([&] { return !delegate.navigations.empty(); }))
            << "crash " << crash << " was not reloaded";
        ASSERT_TRUE(waitForLoaded(s.id, "/links.html"));
    }
    delegate.errors.clear();
    webkit_web_view_terminate_web_process(pool->existingWebView(s.id));
    EXPECT_TRUE(eventually([&] {
        return std::any_of(delegate.errors.begin(), delegate.errors.end(),
                           [](const auto& e) { return e.message.has_value(); });
    }));
    EXPECT_TRUE(pool->hasWebView(s.id)) << "the service stays resident for the user to reload";
}

}  // namespace
}  // namespace vorn::test
