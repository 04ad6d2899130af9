/*
 * Drives real web views in the pool against a local test server and checks what the pool reports
 * to its delegate and what it does to the page. Each test wakes a service on a served page, then
 * acts through the pool or through script run in the page. Most results cross from the web
 * process, so the tests wait for them with eventually or waitForLoaded before reading what the
 * delegate recorded.
 */
#include <webkit/webkit.h>

#include <algorithm>

#include "webkit/PoolFixture.hpp"

namespace vorn::test {
namespace {

class KavoWebViewPoolBridgeTest : public PoolFixture {
protected:
    KavoWebViewPoolBridgeTest() {
        server.addPage("/one.html",
                       "<!doctype html><title>One</title><p>a needle in a haystack</p>"
                       "<a id='next' href='/two.html'>next</a>");
        server.addPage("/two.html", "<!doctype html><title>Two</title><p>second page</p>");
    }

    // Looks through all titles recorded so far and matches the service too, so a title from
    // another view does not count.
    bool sawTitle(const VornUUID& id, const std::string& title) {
        return eventually([&] {
            return std::any_of(delegate.titles.begin(), delegate.titles.end(),
                               [&](const auto& t) { return t.serviceID == id && t.title == title; });
        });
    }

    // Turns the asynchronous search into a plain result. It also checks that the completion has
    // not run by the time the call returns, and that it does run later, even when nothing can be
    // found.
    bool find(const VornUUID& id, const std::string& query, bool caseSensitive = false) {
        std::optional<bool> found;
        pool->find(query, caseSensitive, false, id, [&](bool f) { found = f; });
        EXPECT_FALSE(found.has_value()) << "the completion never runs inside the call";
        EXPECT_TRUE(eventually([&] { return found.has_value(); }));
        return found.value_or(false);
    }
};

TEST_F(KavoWebViewPoolBridgeTest, PageEventsReachTheDelegateAndForgedMessagesDoNot) {
    auto s = service("/one.html");
    ASSERT_NO_FATAL_FAILURE(wake(s));

    // The page uses the standard badge and notification calls, then posts a badge of 99 straight
    // to the message handler. The title is set last, so seeing it shows that the script got past
    // the forged message.
    evaluate(s.id,
             "navigator.setAppBadge(7);"
             "new Notification('  Ada ', {body: 'wrote\\n', tag: '', silent: true});"
             "window.webkit.messageHandlers.vornKavoBridge.postMessage({type: 'appBadge', count: 99});"
             "document.title = '(3) Inbox'; 'ok'");

    ASSERT_TRUE(sawTitle(s.id, "(3) Inbox"));
    ASSERT_TRUE(eventually([&] { return !delegate.badges.empty() && !delegate.notifications.empty(); }));
    ASSERT_EQ(delegate.badges.size(), 1u) << "a message without the view's secret is dropped";
    EXPECT_EQ(delegate.badges[0].count, 7);
    EXPECT_FALSE(delegate.badges[0].hasFlag);
    EXPECT_EQ(delegate.badges[0].serviceID, s.id);
    const auto& note = delegate.notifications.at(0);
    // Surrounding white space is trimmed from title and body, and an empty tag arrives as no tag.
    EXPECT_EQ(note.title, "Ada");
    EXPECT_EQ(note.body, "wrote");
    EXPECT_EQ(note.tag, std::nullopt);
    EXPECT_TRUE(note.silent);
    auto titled = std::find_if(delegate.titles.begin(), delegate.titles.end(),
                               [](const auto& t) { return t.title == "(3) Inbox"; });
    EXPECT_EQ(titled->url, server.url("/one.html"));
}

TEST_F(KavoWebViewPoolBridgeTest, NavigationStateFollowsThePageHistory) {
    auto s = service("/one.html");
    ASSERT_NO_FATAL_FAILURE(wake(s));
    // This refers into the recorded list, so it must not be used after the list is cleared below.
    const auto& first = delegate.navigations.back().state;
    EXPECT_FALSE(first.canGoBack);
    EXPECT_EQ(first.currentURL, server.url("/one.html"));
    EXPECT_TRUE(std::any_of(delegate.navigations.begin(), delegate.navigations.end(), [](const auto& n) {
        return n.state.isLoading;
    })) << "a load start is reported while loading";

    // Clearing the list first keeps the earlier load of a page from being taken for the new one.
    delegate.navigations.clear();
    pool->loadURL(server.url("/two.html"), s.id);
    ASSERT_TRUE(waitForLoaded(s.id, "/two.html"));
    EXPECT_TRUE(delegate.navigations.back().state.canGoBack);
    EXPECT_TRUE(sawTitle(s.id, "Two"));

    delegate.navigations.clear();
    pool->goBack(s.id);
    ASSERT_TRUE(waitForLoaded(s.id, "/one.html"));
    EXPECT_TRUE(delegate.navigations.back().state.canGoForward);
    EXPECT_EQ(pool->currentURL(s.id), server.url("/one.html"));

    // A page that changes its own address without loading is followed at once.
    evaluate(s.id, "history.pushState({}, '', '/one.html#thread-2'); ''");
    EXPECT_TRUE(eventually([&] { return pool->currentURL(s.id) == server.url("/one.html#thread-2"); }));
}

TEST_F(KavoWebViewPoolBridgeTest, FindReportsMatchesAndBlankQueriesFindNothing) {
    auto s = service("/one.html");
    ASSERT_NO_FATAL_FAILURE(wake(s));
    EXPECT_TRUE(find(s.id, "needle"));
    EXPECT_TRUE(find(s.id, "NEEDLE"));
    EXPECT_FALSE(find(s.id, "NEEDLE", true));
    EXPECT_FALSE(find(s.id, "thimble"));
    // A query made only of line breaks counts as blank.
    EXPECT_FALSE(find(s.id, "\n\r\n"));
    // With the view hibernated, the same query that matched above finds nothing, yet its
    // completion still runs.
    pool->hibernate(s.id);
    EXPECT_FALSE(find(s.id, "needle"));
}

TEST_F(KavoWebViewPoolBridgeTest, MutingReportsSilenceAndZoomIsClamped) {
    auto s = service("/one.html");
    ASSERT_NO_FATAL_FAILURE(wake(s));
    delegate.audio.clear();
    pool->setMuted(true, s.id);
    // The report is expected as soon as setMuted returns, without waiting on the page.
    ASSERT_EQ(delegate.audio.size(), 1u);
    EXPECT_FALSE(delegate.audio[0].playing);
    EXPECT_EQ(evaluate(s.id, "String(window.__vornKavoMuted)"), "true");

    auto* view = pool->existingWebView(s.id);
    // Zoom is held between 0.5 and 2.0: 3.0 becomes 2.0 and 0.1 becomes 0.5.
    pool->setZoom(3.0, s.id);
    EXPECT_DOUBLE_EQ(webkit_web_view_get_zoom_level(view), 2.0);
    pool->setZoom(0.1, s.id);
    EXPECT_DOUBLE_EQ(webkit_web_view_get_zoom_level(view), 0.5);
}

TEST_F(KavoWebViewPoolBridgeTest, UpdatedStyleSheetAppliesLiveAndOnlyAgentChangesReload) {
    auto s = service("/one.html");
    ASSERT_NO_FATAL_FAILURE(wake(s));
    // The number of navigation reports so far serves as the baseline: it must stand still through
    // the style and zoom changes and grow once the user agent changes.
    auto navigations = delegate.navigations.size();

    s.customCSS = "p { color: rgb(1, 2, 3); }";
    s.zoomLevel = 1.5;
    pool->applyUpdatedConfiguration(s);
    EXPECT_TRUE(eventually(
        [&] { return evaluate(s.id, "getComputedStyle(document.querySelector('p')).color") == "rgb(1, 2, 3)"; }));
    s.customCSS = std::nullopt;
    pool->applyUpdatedConfiguration(s);
    // Removing the style sheet takes its element out of the page, rather than leaving an empty one
    // behind.
    EXPECT_EQ(evaluate(s.id, "String(!!document.getElementById('__vornKavoCustomCSS'))"), "false");
    EXPECT_EQ(delegate.navigations.size(), navigations) << "style and zoom changes do not reload";

    s.userAgentMode = KavoUserAgentMode::chromeDesktop;
    pool->applyUpdatedConfiguration(s);
    ASSERT_TRUE(eventually([&] { return delegate.navigations.size() > navigations; }))
        << "a changed user agent reloads the page";
    // The script must run in the reloaded document, so the load has to finish before the user
    // agent is read.
    ASSERT_TRUE(waitForLoaded(s.id, "/one.html"));
    EXPECT_EQ(evaluate(s.id, "navigator.userAgent"), s.resolvedUserAgent());
}

}  // namespace
}  // namespace vorn::test
