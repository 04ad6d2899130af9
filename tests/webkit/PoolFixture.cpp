/*
 * Gives each pool test a web view pool on its own temporary folders, together with helpers that
 * load a service's page and run scripts in it. A test describes a service, wakes it and then
 * evaluates scripts or reads what the delegate recorded. Everything waits by running the main
 * loop, since the pool answers through callbacks.
 */
#include "webkit/PoolFixture.hpp"

#include <gtk/gtk.h>

#include "core/Models/KavoURL.hpp"

namespace vorn::test {

namespace {

// g_mkdtemp replaces the X characters inside the string itself, so it needs a writable buffer. On
// failure it returns null, which becomes an empty path.
std::filesystem::path makeTemporaryRoot() {
    auto pattern = (std::filesystem::temp_directory_path() / "vorn-pool-XXXXXX").string();
    char* made = g_mkdtemp(pattern.data());
    return made ? std::filesystem::path(made) : std::filesystem::path();
}

}  // namespace

// The folders and the logger are built from `root`, so it must stay declared before them in the
// class.
PoolFixture::PoolFixture()
    : root(makeTemporaryRoot()),
      folders{{root / "store" / "WebsiteData", root / "cache"}, root / "Downloads"},
      logger("VornKavo", root / "logs") {
    std::filesystem::create_directories(folders.downloads);
    makePool();
}

// The pool goes first so that its folders are not removed while it still exists. The error code
// keeps a failed removal from throwing out of a destructor.
PoolFixture::~PoolFixture() {
    pool.reset();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

void PoolFixture::makePool() {
    // Without this, the new pool would be built on the same folders before the assignment released
    // the old one.
    pool.reset();
    pool = std::make_unique<KavoWebViewPool>(folders, scheduler, clock, logger);
    pool->lend(delegate.loans());
    pool->reportTo(delegate.reports());
}

void PoolFixture::placeIn(GtkWindow* window, const VornUUID& serviceID) {
    auto* page = GTK_WIDGET(pool->existingWebView(serviceID));
    // GTK accepts only a widget without a parent as a window's child, so the page has to leave its
    // box first.
    if (auto* backstage = gtk_widget_get_parent(page)) gtk_box_remove(GTK_BOX(backstage), page);
    gtk_window_set_child(window, page);
}

KavoServiceInstance PoolFixture::service(const std::string& pathOrURL, std::optional<VornUUID> sessionID) {
    KavoServiceInstance s;
    s.id = VornUUID::random();
    s.sessionID = sessionID.value_or(VornUUID::random());
    s.name = "Service " + s.id.toString().substr(0, 4);
    s.urlString = pathOrURL.starts_with("/") ? server.url(pathOrURL) : pathOrURL;
    delegate.services[s.id] = s;
    return s;
}

bool PoolFixture::waitForLoaded(const VornUUID& serviceID, const std::string& fragment) {
    return eventually([&] {
        // Goes from the newest report back and judges only the latest one of this service, so an
        // older finished load does not count while a new one is running.
        for (auto it = delegate.navigations.rbegin(); it != delegate.navigations.rend(); ++it)
            if (it->serviceID == serviceID)
                return !it->state.isLoading && it->state.currentURL.find(fragment) != std::string::npos &&
                       !it->state.currentURL.empty();
        return false;
    });
}

void PoolFixture::wake(const KavoServiceInstance& s) {
    // Reports of an earlier load would otherwise end the wait at once.
    delegate.navigations.clear();
    pool->ensureWebView(s);
    ASSERT_TRUE(waitForLoaded(s.id)) << "the page of " << s.urlString << " did not load";
}

std::string PoolFixture::evaluate(const VornUUID& serviceID, const std::string& script) {
    // The outer optional tells whether an answer came, the inner result whether the script
    // succeeded.
    std::optional<tl::expected<std::string, KavoWebViewPoolError>> answer;
    pool->evaluateJavaScriptString(script, serviceID, "", 60, [&](auto result) { answer = std::move(result); });
    EXPECT_TRUE(eventually([&] { return answer.has_value(); }));
    if (!answer || !*answer) {
        ADD_FAILURE() << "script failed: " << (answer ? answer->error().message : "no answer");
        return "";
    }
    return **answer;
}

}  // namespace vorn::test
