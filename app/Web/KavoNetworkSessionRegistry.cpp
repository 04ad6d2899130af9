/*
 * Keeps one WebKit session open per session id and counts its holders. acquire opens the session
 * on first use and release counts down, but a session with no holders stays open for the next
 * acquire. removeData waits in the entry while holders remain; after that removeNow takes the
 * entry out of the map, has the engine clear its data, and finishRemoval deletes the folders and
 * tells the waiting callers. From then on the work lives in a heap-allocated Removal, which needs
 * nothing from the registry.
 */
#include "app/Web/KavoNetworkSessionRegistry.hpp"

#include <webkit/webkit.h>

#include <utility>

#include "kit/System/ExceptionBarrier.hpp"
#include "kit/Utilities/AtomicFile.hpp"

namespace vorn {

namespace {

// Owns what an asynchronous clear needs, so it finishes even when the registry is gone.
struct Removal {
    WebKitNetworkSession* session = nullptr;  // one reference, dropped after the clear
    KavoSessionFolders folders;
    VornUUID sessionID;
    std::vector<KavoNetworkSessionRegistry::RemovalCompletion> completions;
};

// Takes ownership of `removal` and deletes it at the end. Both folders are removed before the loop
// looks at either result, so one failure does not stop the other removal. Only the first problem
// is reported: if the clear failed and the cache folder fails too, the callers hear of the clear.
void finishRemoval(Removal* removal, std::string failure) {
    if (removal->session) g_object_unref(removal->session);
    // The engine has let go of the files; now nothing of the session remains on disk.
    const auto& folders = removal->folders;
    const auto& id = removal->sessionID;
    for (const auto& problem : {folders.removeWebsiteData(id), folders.removeCache(id)})
        if (failure.empty()) failure = problem;
    for (auto& completion : removal->completions) completion(failure);
    delete removal;
}

}  // namespace

struct KavoNetworkSessionRegistry::Callbacks {
    static void downloadStarted(WebKitNetworkSession*, WebKitDownload* download, gpointer self) {
        auto* registry = static_cast<KavoNetworkSessionRegistry*>(self);
        if (registry->onDownloadStarted_) registry->onDownloadStarted_(download);
    }
    static void dataCleared(GObject* manager, GAsyncResult* result, gpointer data) {
        GError* error = nullptr;
        webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(manager), result, &error);
        // The text is copied here because clearing the error frees its message.
        std::string failure = error ? error->message : "";
        g_clear_error(&error);
        finishRemoval(static_cast<Removal*>(data), std::move(failure));
    }
};

KavoNetworkSessionRegistry::KavoNetworkSessionRegistry(KavoSessionFolders folders, DownloadStarted onDownloadStarted)
    : folders_(std::move(folders)), onDownloadStarted_(std::move(onDownloadStarted)) {}

KavoNetworkSessionRegistry::~KavoNetworkSessionRegistry() {
    // Disconnecting matters even at the end: a session that something else still references would
    // otherwise signal a registry that is gone.
    for (auto& [id, entry] : entries_) forget(entry);
}

WebKitNetworkSession* KavoNetworkSessionRegistry::acquire(const VornUUID& sessionID) {
    Entry& entry = entries_[sessionID];
    if (!entry.session) {
        auto data = dataDirectory(sessionID);
        auto cache = cacheDirectory(sessionID);
        // Cookies and storage are the user's sign-ins: private folders.
        (void)ensurePrivateDirectory(data);
        (void)ensurePrivateDirectory(cache);
        entry.session = webkit_network_session_new(data.c_str(), cache.c_str());
        // Sign-ins must outlive the application: keep cookies on disk, beside the other data.
        webkit_cookie_manager_set_persistent_storage(webkit_network_session_get_cookie_manager(entry.session),
                                                     (data / "cookies.sqlite").c_str(),
                                                     WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
        g_signal_connect(entry.session, "download-started",
                         G_CALLBACK((ExceptionBarrier::guarded<"session-signal", &Callbacks::downloadStarted>)), this);
    }
    ++entry.holders;
    return entry.session;
}

void KavoNetworkSessionRegistry::release(const VornUUID& sessionID) {
    auto it = entries_.find(sessionID);
    if (it == entries_.end() || it->second.holders == 0) return;
    // With two holders and one waiting removal, the first release leaves one holder and returns;
    // the second reaches zero and goes on to the removal.
    if (--it->second.holders > 0 || it->second.pendingRemovals.empty()) return;
    // The list is moved out first, because removeNow erases the entry that holds it.
    removeNow(sessionID, std::exchange(it->second.pendingRemovals, {}));
}

int KavoNetworkSessionRegistry::holders(const VornUUID& sessionID) const {
    auto it = entries_.find(sessionID);
    return it == entries_.end() ? 0 : it->second.holders;
}

void KavoNetworkSessionRegistry::removeData(const VornUUID& sessionID, RemovalCompletion completion) {
    auto it = entries_.find(sessionID);
    if (it != entries_.end() && it->second.holders > 0) {
        // Several requests can queue up; one removal later answers them all.
        it->second.pendingRemovals.push_back(std::move(completion));
        return;
    }
    removeNow(sessionID, {std::move(completion)});
}

void KavoNetworkSessionRegistry::removeNow(const VornUUID& sessionID, std::vector<RemovalCompletion> completions) {
    auto* removal = new Removal{nullptr, folders_, sessionID, std::move(completions)};
    auto it = entries_.find(sessionID);
    // With no open session the engine has nothing to clear, so the folders are deleted and the
    // completions run before this call returns.
    if (it == entries_.end() || !it->second.session) {
        if (it != entries_.end()) entries_.erase(it);
        finishRemoval(removal, {});
        return;
    }
    // Let the engine drop what it holds in memory and in its open databases first.
    removal->session = static_cast<WebKitNetworkSession*>(g_object_ref(it->second.session));
    // The removal took its own reference just above, so the session survives the registry giving
    // up its own.
    forget(it->second);
    entries_.erase(it);
    auto* manager = webkit_network_session_get_website_data_manager(removal->session);
    // A time span of 0 clears data of any age. `removal` passes to dataCleared, which hands it on
    // to be deleted.
    webkit_website_data_manager_clear(manager, WEBKIT_WEBSITE_DATA_ALL, 0, nullptr,
                                      ExceptionBarrier::guarded<"session-signal", &Callbacks::dataCleared>, removal);
}

void KavoNetworkSessionRegistry::forget(Entry& entry) {
    if (!entry.session) return;
    // Must come before the reference is dropped, since the session may live on with a view or a
    // removal.
    g_signal_handlers_disconnect_by_data(entry.session, this);
    g_clear_object(&entry.session);
}

}  // namespace vorn
