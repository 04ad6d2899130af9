#include <webkit/webkit.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/unit/UnresolvableHost.hpp"
#include "webkit/PoolFixture.hpp"

namespace vorn::test {
namespace {

class KavoWebViewPoolNavigationTest : public PoolFixture {
protected:
    // The foreign address is built first because the pages below have it written into their links
    // and frames.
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
        // The frame posts its message after both of its attempts, so window.tried being set means
        // they have already been made.
        server.addPage("/host.html", "<!doctype html><title>Host</title><iframe src='" + foreign +
                                         "/restless-frame.html'></iframe>"
                                         "<script>addEventListener('message', () => { window.tried = true; });"
                                         "</script>");
    }

    // Matches any recorded error of the service, not just the latest, so callers clear the list to
    // see a new one. An empty failure stands for the report that an earlier failure was cleared.
    bool sawError(const VornUUID& id, std::optional<KavoLoadFailure> failure) {
        return eventually([&] {
            return std::any_of(delegate.errors.begin(), delegate.errors.end(),
                               [&](const auto& e) { return e.serviceID == id && e.failure == failure; });
        });
    }

    std::string foreign;
};

TEST_F(KavoWebViewPoolNavigationTest, ANewWindowLinkOutsideTheServiceGoesToTheBrowser) {
    auto s = service("/links.html");
    ASSERT_NO_FATAL_FAILURE(wake(s));
    evaluate(s.id, "document.getElementById('external').click(); 'ok'");
    // The browser request arrives some time after the click, and the checks that no popup opened
    // and the page stayed put are made only after it.
    ASSERT_TRUE(eventually([&] { return !delegate.externalURLs.empty(); }));
    EXPECT_EQ(delegate.externalURLs[0], foreign + "/elsewhere.html");
    EXPECT_EQ(pool->openPopupCount(), 0u);
    EXPECT_EQ(pool->currentURL(s.id), server.url("/links.html"));
}

TEST_F(KavoWebViewPoolNavigationTest, ANewWindowSignInLinkOfTheServiceLoadsInItsOwnView) {
    auto s = service("/links.html");
    ASSERT_NO_FATAL_FAILURE(wake(s));
    // Drops the record of the first load, so the wait below is for the navigation the click
    // starts.
    delegate.navigations.clear();
    evaluate(s.id, "document.getElementById('signin').click(); 'ok'");
    ASSERT_TRUE(waitForLoaded(s.id, "/signin.html"));
    EXPECT_EQ(pool->openPopupCount(), 0u);
    EXPECT_TRUE(delegate.externalURLs.empty());
}

TEST_F(KavoWebViewPoolNavigationTest, AScriptedSignInWindowOpensAPopupThatClosesCleanly) {
    auto s = service("/links.html");
    ASSERT_NO_FATAL_FAILURE(wake(s));
    // The handle is kept on the page's window object so that a later script can close the popup.
    evaluate(s.id, "window.popupHandle = window.open('/signin.html', 'auth'); 'ok'");
    ASSERT_TRUE(eventually([&] { return pool->openPopupCount() == 1; }));
    EXPECT_TRUE(delegate.externalURLs.empty());
    // The popup's title is made of the service's name, an em dash and the application's name, not
    // of the page's own title, "Sign in".
    EXPECT_EQ(pool->popupTitles(), std::vector<std::string>{s.name + " \u2014 VornKavo"});

    evaluate(s.id, "window.popupHandle.close(); 'ok'");
    EXPECT_TRUE(eventually([&] { return pool->openPopupCount() == 0; }));
}

TEST_F(KavoWebViewPoolNavigationTest, AnEmbeddedFrameNeverOpensTheBrowserByItself) {
    auto s = service("/host.html");
    ASSERT_NO_FATAL_FAILURE(wake(s));
    // The checks below expect nothing to have happened, so they mean something only once the frame
    // is known to have tried.
    ASSERT_TRUE(eventually([&] { return evaluate(s.id, "String(window.tried === true)") == "true"; }))
        << "the frame did not get to try";
    EXPECT_TRUE(delegate.externalURLs.empty());
    EXPECT_EQ(pool->openPopupCount(), 0u);
    EXPECT_EQ(pool->currentURL(s.id), server.url("/host.html"));
}

// The engine would load an error page of its own after a failure, and that load would clear the failure at once.
// A port the engine blocks fails only when a redirect leads there: asked for directly, the engine shows an empty
// page in its place.
TEST_F(KavoWebViewPoolNavigationTest, AFailedLoadKeepsItsKindAndAddressUntilRetryLoadsThatAddressAgain) {
    // Refuses connections until open() is called, so the same address can first fail and later
    // load.
    FixtureServer closed(FixtureServer::Start::refusing);
    closed.addPage("/inbox", "<!doctype html><title>Inbox</title>");
    const std::string unresolvable = "http://" + unresolvableHost() + "/inbox";
    const std::string blockedPort = "http://127.0.0.1:9/inbox";
    server.addRedirect("/to-blocked-port", blockedPort);
    struct Case {
        std::string url;
        KavoLoadFailure failure;
        // Defaults to the requested address. The redirect case sets it, because there the load
        // fails at the redirect's target and that is the address to be kept.
        std::string failedAddress = url;
    };
    std::vector<VornUUID> failed;
    for (const auto& c :
         {Case{closed.url("/inbox"), KavoLoadFailure::other}, Case{unresolvable, KavoLoadFailure::unreachable},
          Case{blockedPort, KavoLoadFailure::blockedPort},
          Case{server.url("/to-blocked-port"), KavoLoadFailure::blockedPort, blockedPort}}) {
        SCOPED_TRACE(c.url);
        const auto s = service(c.url);
        pool->ensureWebView(s);
        ASSERT_TRUE(sawError(s.id, c.failure));
        // The engine answers a script only after whatever it started at the failure.
        evaluate(s.id, "'settled'");
        // Searching from the back finds the service's latest report, so a clearing that followed
        // the failure would be noticed. The search cannot come up empty, since sawError has just
        // found an entry for this service.
        const auto last = std::find_if(delegate.errors.rbegin(), delegate.errors.rend(),
                                       [&](const auto& e) { return e.serviceID == s.id; });
        EXPECT_EQ(last->failure, c.failure) << "the failure was cleared";
        const auto logged = logger.recentEntries(20, VornLogLevel::warn);
        EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [&](const VornLogEntry& entry) {
            return entry.message.starts_with("Navigation error for service " + s.id.toString());
        })) << "the failure was not logged";
        EXPECT_EQ(pool->currentURL(s.id), c.failedAddress);
        // A page that never loaded has no title, while an error page would bring its own.
        EXPECT_EQ(webkit_web_view_get_title(pool->existingWebView(s.id)), nullptr) << "an error page was shown";

        // With the list emptied, a retry has to show both steps afresh: the failure is cleared,
        // then the same failure is reported again.
        delegate.errors.clear();
        pool->reload(s.id, true);
        EXPECT_TRUE(sawError(s.id, std::nullopt));
        EXPECT_TRUE(sawError(s.id, c.failure)) << "Retry did not load the address again";
        failed.push_back(s.id);
    }

    // The first failed service is the one that asked the refusing server. Now that it answers, a
    // plain reload has to reach the kept address and bring up the title "Inbox".
    closed.open();
    pool->reload(failed.front(), false);
    EXPECT_TRUE(eventually([&] {
        return std::any_of(delegate.titles.begin(), delegate.titles.end(),
                           [&](const auto& t) { return t.serviceID == failed.front() && t.title == "Inbox"; });
    }));
}

TEST_F(KavoWebViewPoolNavigationTest, ACrashingPageIsReloadedAFewTimesThenLeftWithAnError) {
    auto s = service("/links.html");
    ASSERT_NO_FATAL_FAILURE(wake(s));
    // Three crashes are each followed by a reload; the fourth, after the loop, is reported as
    // repeatedCrash instead.
    for (int crash = 0; crash < 3; ++crash) {
        delegate.navigations.clear();
        webkit_web_view_terminate_web_process(pool->existingWebView(s.id));
        ASSERT_TRUE(eventually([&] { return !delegate.navigations.empty(); }))
            << "crash " << crash << " was not reloaded";
        // Waiting for the page to load again makes sure the next round ends a web process that is
        // really showing the page.
        ASSERT_TRUE(waitForLoaded(s.id, "/links.html"));
    }
    // Cleared so that the repeatedCrash report can only come from the crash below.
    delegate.errors.clear();
    webkit_web_view_terminate_web_process(pool->existingWebView(s.id));
    EXPECT_TRUE(eventually([&] {
        return std::any_of(delegate.errors.begin(), delegate.errors.end(),
                           [](const auto& e) { return e.failure == KavoLoadFailure::repeatedCrash; });
    }));
    EXPECT_TRUE(pool->hasWebView(s.id)) << "the service stays resident for the user to reload";
}

}  // namespace
}  // namespace vorn::test
