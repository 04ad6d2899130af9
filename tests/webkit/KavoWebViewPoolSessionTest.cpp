#include <glib.h>
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "webkit/PoolFixture.hpp"

namespace vorn::test {
namespace {

constexpr const char* plainPage = "<!doctype html><title>Plain</title><p>plain</p>";

struct ChildProcess {
    int pid = 0;
    std::string name;
    char state = '?';
};

// Processes started by this test process, or by one of its children (the sandbox puts a helper between).
std::vector<ChildProcess> descendants() {
    std::map<int, std::pair<int, ChildProcess>> all;  // pid -> parent, process
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        auto pid = it->path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(it->path() / "stat");
        std::string line;
        std::getline(stat, line);
        auto open = line.find('(');
        auto close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || line.size() < close + 5) continue;
        ChildProcess process{std::stoi(pid), line.substr(open + 1, close - open - 1), line[close + 2]};
        all[process.pid] = {std::stoi(line.substr(close + 4)), process};
    }
    std::vector<ChildProcess> found;
    for (const auto& [pid, entry] : all) {
        int parent = entry.first;
        auto grand = all.find(parent);
        if (parent == getpid() || (grand != all.end() && grand->second.first == getpid()))
            found.push_back(entry.second);
    }
    return found;
}

// Web processes of this test process, alive.
std::set<int> liveWebProcesses() {
    std::set<int> found;
    for (const auto& process : descendants())
        if (process.name == "WebKitWebProces" && process.state != 'Z' && process.state != 'X')
            found.insert(process.pid);
    return found;
}

std::string describeDescendants() {
    std::string text;
    for (const auto& process : descendants())
        text += " " + std::to_string(process.pid) + " " + process.name + " (" + process.state + ")";
    return text.empty() ? " none" : text;
}

class KavoWebViewPoolSessionTest : public PoolFixture {
protected:
    KavoWebViewPoolSessionTest() { server.addPage("/plain.html", plainPage); }

    void remember(const KavoServiceInstance& s, const std::string& value) {
        evaluate(s.id, "document.cookie = 'who=" + value + "; max-age=86400; path=/'; localStorage.setItem('who', '" +
                           value + "'); 'ok'");
    }
    std::string cookie(const KavoServiceInstance& s) { return evaluate(s.id, "document.cookie"); }
    std::string stored(const KavoServiceInstance& s) { return evaluate(s.id, "localStorage.getItem('who') || ''"); }
};

TEST_F(KavoWebViewPoolSessionTest, SessionsKeepTheirOwnCookiesAndStorageAcrossARestart) {
    auto first = service("/plain.html");
    auto other = service("/plain.html");
    auto sharing = service("/plain.html", first.sessionID);
    ASSERT_NO_FATAL_FAILURE(wake(first));
    ASSERT_NO_FATAL_FAILURE(wake(other));
    remember(first, "first");
    ASSERT_NO_FATAL_FAILURE(wake(sharing));

    EXPECT_EQ(cookie(other), "");
    EXPECT_EQ(stored(other), "");
    EXPECT_EQ(cookie(sharing), "who=first");
    EXPECT_EQ(stored(sharing), "first");

    // A new pool on the same folders is the application started again.
    makePool();
    ASSERT_NO_FATAL_FAILURE(wake(sharing));
    EXPECT_TRUE(eventually([&] { return cookie(sharing) == "who=first"; }));
    EXPECT_EQ(stored(sharing), "first");
    EXPECT_TRUE(std::filesystem::exists(pool->sessions().dataDirectory(first.sessionID)));
}

TEST_F(KavoWebViewPoolSessionTest, ClearingASessionWaitsForItsLastViewThenEmptiesItsFolders) {
    auto cleared = service("/plain.html");
    auto sharing = service("/plain.html", cleared.sessionID);
    ASSERT_NO_FATAL_FAILURE(wake(cleared));
    ASSERT_NO_FATAL_FAILURE(wake(sharing));
    remember(cleared, "gone");
    // The page hands its cookie to the network process on its own time; ending its web process
    // before then would lose it, so wait until the session has it.
    ASSERT_TRUE(eventually([&] { return cookie(sharing) == "who=gone"; }));
    auto data = pool->sessions().dataDirectory(cleared.sessionID);
    auto cache = pool->sessions().cacheDirectory(cleared.sessionID);

    bool completed = false;
    pool->clearSession(cleared, [&] { completed = true; });
    EXPECT_FALSE(completed) << "the completion never runs before the call returns";
    ASSERT_TRUE(eventually([&] { return completed; }));
    EXPECT_FALSE(pool->hasWebView(cleared.id));
    // The other service still runs on the session: its data stays for now.
    EXPECT_EQ(cookie(sharing), "who=gone");
    EXPECT_TRUE(std::filesystem::exists(data));

    pool->hibernate(sharing.id);
    EXPECT_TRUE(eventually([&] { return !std::filesystem::exists(data); }));
    EXPECT_FALSE(std::filesystem::exists(cache));

    ASSERT_NO_FATAL_FAILURE(wake(cleared));
    EXPECT_EQ(cookie(cleared), "");
    EXPECT_EQ(stored(cleared), "");
}

TEST_F(KavoWebViewPoolSessionTest, ClearingANeverLoadedSessionStillDeletesItsData) {
    auto s = service("/plain.html");
    auto data = pool->sessions().dataDirectory(s.sessionID);
    std::filesystem::create_directories(data / "localstorage");
    std::ofstream(data / "localstorage" / "left-over") << "x";

    bool completed = false;
    pool->clearSession(s, [&] { completed = true; });
    ASSERT_TRUE(eventually([&] { return completed; }));
    EXPECT_FALSE(std::filesystem::exists(data));
}

TEST_F(KavoWebViewPoolSessionTest, HibernationEndsTheWebProcessAndForgetsTheView) {
    // The only view of the test: every web process of the test is one of its page.
    auto s = service("/plain.html");
    ASSERT_NO_FATAL_FAILURE(wake(s));
    std::set<int> mine;
    ASSERT_TRUE(eventually([&] {
        mine = liveWebProcesses();
        return !mine.empty();
    })) << "no web process of the loaded page is running; the test's processes:"
        << describeDescendants();

    pool->hibernate(s.id);

    EXPECT_FALSE(pool->hasWebView(s.id));
    EXPECT_EQ(pool->existingWebView(s.id), nullptr);
    EXPECT_EQ(pool->currentURL(s.id), std::nullopt);
    EXPECT_TRUE(pool->residentServiceIDs().empty());
    EXPECT_TRUE(eventually([&] {
        auto live = liveWebProcesses();
        for (int pid : mine)
            if (live.count(pid)) return false;
        return true;
    })) << "the web process of a sleeping service is still running; the test's processes:"
        << describeDescendants();
}

TEST_F(KavoWebViewPoolSessionTest, SleepingAViewWithoutAWebProcessStartsNone) {
    // Without an address to load the engine never starts a process: the same as a page whose
    // process keeps crashing and is left for the user. The engine ignores an end request for a
    // process it is still starting, so one started while going to sleep would be left running.
    auto before = liveWebProcesses();
    auto s = service("not an address");
    pool->ensureWebView(s);
    ASSERT_TRUE(pool->hasWebView(s.id));

    pool->hibernate(s.id);

    for (int pid : liveWebProcesses()) EXPECT_TRUE(before.count(pid)) << "going to sleep started web process " << pid;
}

TEST_F(KavoWebViewPoolSessionTest, EnsuringTwiceKeepsOneViewAndOneLoad) {
    auto s = service("/plain.html");
    ASSERT_NO_FATAL_FAILURE(wake(s));
    auto* view = pool->existingWebView(s.id);
    pool->ensureWebView(s);
    EXPECT_EQ(pool->existingWebView(s.id), view);
    EXPECT_EQ(pool->residentServiceIDs().size(), 1u);
    EXPECT_FALSE(webkit_web_view_is_loading(view)) << "a second ensure must not load the page again";
}

TEST_F(KavoWebViewPoolSessionTest, HeldPageLoadsWaitForTheReleaseAndANewerAddressWins) {
    server.addPage("/other.html", "<!doctype html><title>Other</title>");
    auto held = service("/plain.html");
    auto moved = service("/plain.html");
    auto slept = service("/plain.html");
    pool->holdPageLoads();
    for (const auto& s : {held, moved, slept}) pool->ensureWebView(s);

    // The window has a blank stand-in for each page; no view has been made, so the engine was asked nothing.
    for (const auto& s : {held, moved, slept}) {
        EXPECT_TRUE(pool->hasWebView(s.id));
        EXPECT_EQ(pool->existingWebView(s.id), nullptr) << s.urlString;
        ASSERT_NE(pool->pageWidget(s.id), nullptr);
        EXPECT_FALSE(WEBKIT_IS_WEB_VIEW(pool->pageWidget(s.id)));
    }
    pool->loadURL(server.url("/other.html"), moved.id);
    pool->hibernate(slept.id);

    pool->releasePageLoads();
    EXPECT_TRUE(waitForLoaded(held.id, "/plain.html"));
    EXPECT_TRUE(waitForLoaded(moved.id, "/other.html"));
    EXPECT_EQ(pool->currentURL(moved.id), server.url("/other.html")) << "the held address replaced a newer one";
    EXPECT_FALSE(pool->hasWebView(slept.id));
    EXPECT_EQ(pool->pageWidget(held.id), GTK_WIDGET(pool->existingWebView(held.id)));
}

// The page asked for first (the selected one) loads alone at the release; the others, whose web processes would
// compete with it, wait until it has painted, which its bridge reports before an image still on its way lets the
// load finish. Each view reports its first paint once.
TEST_F(KavoWebViewPoolSessionTest, TheFirstHeldPageLoadsAloneUntilItHasPainted) {
    // Enough text for the engine to count the page as showing something before its image comes.
    std::string text;
    for (int i = 0; i < 20; ++i) text += "<p>A line of the first page's conversation, as a chat shows many.</p>";
    server.addPage("/first.html", "<!doctype html><title>First</title>" + text + "<img src='/held.png'>");
    server.holdBack("/first.html");
    auto first = service("/first.html");
    auto second = service("/plain.html");
    auto third = service("/plain.html");
    pool->holdPageLoads();
    for (const auto& s : {first, second, third}) pool->ensureWebView(s);

    pool->releasePageLoads(std::chrono::minutes(5));
    ASSERT_TRUE(eventually([&] { return server.heldBackCount() > 0; }));
    ASSERT_NE(pool->existingWebView(first.id), nullptr);
    // On screen, as the selected page is: the engine paints no page that is not.
    std::unique_ptr<GtkWindow, decltype(&gtk_window_destroy)> window(GTK_WINDOW(gtk_window_new()), &gtk_window_destroy);
    gtk_window_set_default_size(window.get(), 800, 600);
    placeIn(window.get(), first.id);
    gtk_window_present(window.get());
    // A page that first paints while its view is still off screen never reports that paint.
    ASSERT_TRUE(eventually([&] { return gtk_widget_get_mapped(GTK_WIDGET(pool->existingWebView(first.id))); }));
    for (const auto& s : {second, third}) {
        EXPECT_EQ(pool->existingWebView(s.id), nullptr) << "a page loaded beside the first one";
        EXPECT_TRUE(pool->hasWebView(s.id));
    }

    server.releaseHeldBack();
    server.holdBack("/held.png");
    EXPECT_TRUE(eventually([&] { return !delegate.shownPages.empty(); }));
    EXPECT_EQ(delegate.shownPages.front(), first.id);
    EXPECT_TRUE(webkit_web_view_is_loading(pool->existingWebView(first.id))) << "the image came";
    EXPECT_TRUE(waitForLoaded(second.id, "/plain.html"));
    EXPECT_TRUE(waitForLoaded(third.id, "/plain.html"));

    server.releaseHeldBack();
    EXPECT_TRUE(waitForLoaded(first.id, "/first.html"));
    delegate.navigations.clear();
    pool->reload(first.id, false);
    EXPECT_TRUE(waitForLoaded(first.id, "/first.html"));
    EXPECT_EQ(std::ranges::count(delegate.shownPages, first.id), 1) << "a reload is not a new view's first paint";
}

}  // namespace
}  // namespace vorn::test
