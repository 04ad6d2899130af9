#include "app/Views/KavoFaviconLoader.hpp"

#include <gdk/gdk.h>
#include <glib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "app/ViewState/KavoFaviconRules.hpp"
#include "kit/System/BackgroundWork.hpp"
#include "kit/System/HttpExchange.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "kit/Utilities/VornAppLogger.hpp"

namespace vorn {
namespace {

// Shared by every loader for the whole run; touched on the main thread only.
std::unordered_map<std::string, Glib::RefPtr<Gdk::Texture>>& memoryCache() {
    static std::unordered_map<std::string, Glib::RefPtr<Gdk::Texture>> cache;
    return cache;
}
std::set<std::string>& failedSites() {
    static std::set<std::string> hosts;
    return hosts;
}
// Read on the main thread; a search's count may be dropped on its worker.
std::atomic<int>& inFlight() {
    static std::atomic<int> count = 0;
    return count;
}

// One search, counted from its start until its result is handled or dropped.
class CountedSearch {
public:
    CountedSearch() { ++inFlight(); }
    ~CountedSearch() { --inFlight(); }
    CountedSearch(const CountedSearch&) = delete;
    CountedSearch& operator=(const CountedSearch&) = delete;
};

// A site's search and the loaders waiting for it: one search per site, whoever asks. A search
// dropped with the workers leaves its entry behind, expired.
struct SiteSearch {
    std::weak_ptr<CountedSearch> running;
    std::vector<std::weak_ptr<KavoFaviconLoader>> waiting;
};
std::unordered_map<std::string, SiteSearch>& siteSearches() {
    static std::unordered_map<std::string, SiteSearch> searches;
    return searches;
}
// A search may wait out two slow addresses: a burst of them at start leaves the other work room.
constexpr BackgroundWork::Lane searchLane{3};

std::filesystem::path& cacheFolder() {
    static std::filesystem::path folder =
        std::filesystem::path(g_get_user_data_dir()) / "Quillmere" / "VornKavo" / "favicons";
    return folder;
}

// The texture as large as a logo draws it at most, its shape kept: the memory cache holds it for
// the whole run, and sites send icons of 180 or 512 pixels a side.
using TexturePtr = std::unique_ptr<GdkTexture, decltype(&g_object_unref)>;

TexturePtr fittedToTheLargestLogo(TexturePtr texture) {
    const int width = gdk_texture_get_width(texture.get());
    const int height = gdk_texture_get_height(texture.get());
    const double scale = std::min(static_cast<double>(KavoFaviconRules::largestDrawnSide) / width,
                                  static_cast<double>(KavoFaviconRules::largestDrawnSide) / height);
    if (scale >= 1) return texture;
    GdkPixbuf* full = gdk_pixbuf_get_from_texture(texture.get());
    if (!full) return texture;
    GdkPixbuf* fitted =
        gdk_pixbuf_scale_simple(full, std::max(1, static_cast<int>(std::lround(width * scale))),
                                std::max(1, static_cast<int>(std::lround(height * scale))), GDK_INTERP_BILINEAR);
    g_object_unref(full);
    if (!fitted) return texture;
    TexturePtr smaller(gdk_texture_new_for_pixbuf(fitted), g_object_unref);
    g_object_unref(fitted);
    return smaller;
}

// A texture when the bytes decode to an image at least the minimum width. Decoding is safe off
// the main thread; the C++ wrapper is made on the main thread only.
TexturePtr decodeAcceptable(const std::string& bytes) {
    TexturePtr none(nullptr, g_object_unref);
    if (bytes.empty()) return none;
    GBytes* data = g_bytes_new(bytes.data(), bytes.size());
    TexturePtr texture(gdk_texture_new_from_bytes(data, nullptr), g_object_unref);
    g_bytes_unref(data);
    if (!texture || !KavoFaviconRules::acceptsImageWidth(gdk_texture_get_width(texture.get()))) return none;
    return fittedToTheLargestLogo(std::move(texture));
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

// The first candidate that gives an acceptable icon, stored in the disk cache; runs on a worker.
TexturePtr search(const std::vector<std::string>& candidates, const std::filesystem::path& file) {
    for (const auto& address : candidates) {
        auto body = fetch(address);
        if (!body) continue;
        auto decoded = decodeAcceptable(*body);
        if (!decoded) continue;
        // A cache that cannot be written still shows the icon for this run.
        (void)ensurePrivateDirectory(file.parent_path(), 0755);
        (void)writeFileAtomically(file, *body, 0644);
        return decoded;
    }
    return TexturePtr(nullptr, g_object_unref);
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
    const auto site = KavoFaviconRules::site(urlString);
    if (!site || site->empty() || site == loadedSite_) return;
    loadedSite_ = *site;
    if (auto cached = memoryCache().find(*site); cached != memoryCache().end()) {
        publish(cached->second);
        return;
    }
    if (failedSites().count(*site)) return;
    if (auto search = siteSearches().find(*site); search != siteSearches().end() && !search->second.running.expired()) {
        search->second.waiting.push_back(weak_from_this());
        return;
    }
    const auto file = KavoFaviconRules::cacheFile(cacheFolder(), *site);
    if (auto stored = readWholeFile(file)) {
        if (auto decoded = decodeAcceptable(*stored)) {
            auto image = Glib::wrap(decoded.release());
            memoryCache()[*site] = image;
            publish(image);
            return;
        }
    }
    auto counted = std::make_shared<CountedSearch>();
    siteSearches()[*site] = SiteSearch{counted, {weak_from_this()}};
    const auto started = BackgroundWork::run<TexturePtr>(
        [candidates = KavoFaviconRules::candidateAddresses(urlString), file] { return search(candidates, file); },
        [site = *site, counted = std::move(counted)](TexturePtr texture) {
            searchEnded(site, texture ? Glib::wrap(texture.release()) : Glib::RefPtr<Gdk::Texture>());
        },
        nullptr, &searchLane);
    if (started) return;
    // The logo keeps its symbol; a later load of the site tries again.
    siteSearches().erase(*site);
    loadedSite_.reset();
    VornAppLogger::shared("VornKavo")
        .warn("No favicon search for " + *site + ": " + started.error().systemMessage, "favicon");
}

void KavoFaviconLoader::searchEnded(const std::string& site, const Glib::RefPtr<Gdk::Texture>& image) {
    const auto ended = siteSearches().extract(site);
    if (!image) {
        failedSites().insert(site);
        return;
    }
    memoryCache()[site] = image;
    if (ended.empty()) return;
    for (const auto& weak : ended.mapped().waiting) {
        // A loader gone, or moved on to another site, takes no image.
        const auto loader = weak.lock();
        if (loader && loader->loadedSite_ == site) loader->publish(image);
    }
}

}  // namespace vorn
