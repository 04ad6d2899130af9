#include "app/Views/KavoFaviconLoader.hpp"

#include <gdk/gdk.h>
#include <glib.h>

#include <chrono>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "app/ViewState/KavoFaviconRules.hpp"
#include "kit/System/ExceptionBarrier.hpp"
#include "kit/System/HttpExchange.hpp"
#include "kit/Utilities/AtomicFile.hpp"

namespace vorn {
namespace {

// Shared by every loader for the whole run; touched on the main thread only.
std::unordered_map<std::string, Glib::RefPtr<Gdk::Texture>>& memoryCache() {
    static std::unordered_map<std::string, Glib::RefPtr<Gdk::Texture>> cache;
    return cache;
}
std::set<std::string>& failedHosts() {
    static std::set<std::string> hosts;
    return hosts;
}
int& inFlight() {
    static int count = 0;
    return count;
}
std::filesystem::path& cacheFolder() {
    static std::filesystem::path folder =
        std::filesystem::path(g_get_user_data_dir()) / "Quillmere" / "VornKavo" / "favicons";
    return folder;
}

// A texture when the bytes decode to an image at least the minimum width. Decoding is safe off
// the main thread; the C++ wrapper is made on the main thread only.
using TexturePtr = std::unique_ptr<GdkTexture, decltype(&g_object_unref)>;
TexturePtr decodeAcceptable(const std::string& bytes) {
    TexturePtr none(nullptr, g_object_unref);
    if (bytes.empty()) return none;
    GBytes* data = g_bytes_new(bytes.data(), bytes.size());
    TexturePtr texture(gdk_texture_new_from_bytes(data, nullptr), g_object_unref);
    g_bytes_unref(data);
    if (!texture || !KavoFaviconRules::acceptsImageWidth(gdk_texture_get_width(texture.get()))) return none;
    return texture;
}

// One candidate: the body when the answer is acceptable, nothing otherwise.
std::optional<std::string> fetch(const std::string& address) {
    HttpRequest request;
    request.url = address;
    request.timeout = std::chrono::seconds(KavoFaviconRules::requestTimeoutSeconds);
    request.maxBodyBytes = KavoFaviconRules::maximumBodyBytes;
    request.followRedirects = true;
    auto response = HttpExchange::perform(request);
    if (!response || !KavoFaviconRules::acceptsStatus(response->status) ||
        !KavoFaviconRules::acceptsBodySize(response->body.size()))
        return std::nullopt;
    return std::move(response->body);
}

}  // namespace

std::shared_ptr<KavoFaviconLoader> KavoFaviconLoader::create() {
    return std::shared_ptr<KavoFaviconLoader>(new KavoFaviconLoader());
}

void KavoFaviconLoader::setCacheDirectory(std::filesystem::path directory) { cacheFolder() = std::move(directory); }

const std::filesystem::path& KavoFaviconLoader::cacheDirectory() { return cacheFolder(); }

int KavoFaviconLoader::searchesInFlight() { return inFlight(); }

void KavoFaviconLoader::publish(const Glib::RefPtr<Gdk::Texture>& image) {
    image_ = image;
    imageChanged_.emit();
}

void KavoFaviconLoader::loadIfNeeded(const std::string& urlString) {
    const auto host = KavoFaviconRules::host(urlString);
    if (!host || host->empty() || host == loadedHost_) return;
    loadedHost_ = *host;
    if (auto cached = memoryCache().find(*host); cached != memoryCache().end()) {
        publish(cached->second);
        return;
    }
    if (failedHosts().count(*host)) return;
    const auto file = KavoFaviconRules::cacheFile(cacheFolder(), *host);
    if (auto stored = readWholeFile(file)) {
        if (auto decoded = decodeAcceptable(*stored)) {
            auto image = Glib::wrap(decoded.release());
            memoryCache()[*host] = image;
            publish(image);
            return;
        }
    }
    // The search runs in GLib's worker pool and completes on the main loop; the job keeps the
    // loader alive until then, even when its view is gone.
    auto* job = new FetchJob{shared_from_this(), *host, KavoFaviconRules::candidateAddresses(urlString), file};
    ++inFlight();
    GTask* task =
        g_task_new(nullptr, nullptr, ExceptionBarrier::guarded<"favicon", &KavoFaviconLoader::fetchFinished>, job);
    g_task_set_task_data(task, job, nullptr);
    g_task_run_in_thread(task, &KavoFaviconLoader::fetchInWorker);
    g_object_unref(task);
}

void KavoFaviconLoader::fetchInWorker(GTask* task, gpointer, gpointer data, GCancellable*) {
    auto* job = static_cast<FetchJob*>(data);
    for (const auto& address : job->candidates) {
        auto body = fetch(address);
        if (!body) continue;
        auto decoded = decodeAcceptable(*body);
        if (!decoded) continue;
        // A cache that cannot be written still shows the icon for this run.
        (void)ensurePrivateDirectory(job->file.parent_path(), 0755);
        (void)writeFileAtomically(job->file, *body, 0644);
        job->texture = decoded.release();
        break;
    }
    g_task_return_boolean(task, job->texture != nullptr);
}

void KavoFaviconLoader::fetchFinished(GObject*, GAsyncResult*, gpointer data) {
    std::unique_ptr<FetchJob> job(static_cast<FetchJob*>(data));
    --inFlight();
    if (!job->texture) {
        failedHosts().insert(job->host);
        return;
    }
    auto image = Glib::wrap(job->texture);
    memoryCache()[job->host] = image;
    job->loader->publish(image);
}

}  // namespace vorn
