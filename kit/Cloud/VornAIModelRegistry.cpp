/*
 * Supplies the model catalog from the best source at hand and lists the models on local servers.
 * Loading prefers the memory copy, then the cached file, then the bundled resource, and remembers
 * what it found. A sync starts from that, skips the network while the last check is recent, and
 * otherwise lets an accepted answer replace the copies in memory and on disk. Failures leave the
 * caller with what was already there instead of an error. The mutex guards the memory copy and the
 * file writes, and is not held during a transfer.
 */
#include "kit/Cloud/VornAIModelRegistry.hpp"

#include "kit/System/HttpExchange.hpp"
#include "kit/System/VornResources.hpp"
#include "kit/System/VornSupportFolders.hpp"
#include "kit/System/VornUserDefaults.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "kit/Utilities/BoundedJson.hpp"
#include "kit/Utilities/IsoDate.hpp"
#include "kit/Utilities/PrettyJson.hpp"
#include "kit/Utilities/UnicodeText.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace vorn {
namespace {

using nlohmann::json;

constexpr std::size_t localAnswerLimit = 4u << 20;

// A file within the catalog's size limit; nothing for a missing, unreadable or oversized one.
std::optional<std::string> readCatalogFile(const std::filesystem::path& path) {
    std::error_code error;
    // The size is asked first, so a file already over the limit is not loaded into memory. The
    // error_code overload reports a missing file without throwing.
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > VornAIModelCatalogDocument::maxBytes) return std::nullopt;
    auto content = readWholeFile(path);
    if (!content) return std::nullopt;
    return std::move(*content);
}

// Stricter than decode: a catalog without models is refused too, so an empty answer or cache file
// cannot displace a filled catalog.
std::optional<VornAIModelCatalogDocument> usableCatalog(std::string_view text) {
    auto document = VornAIModelCatalogDocument::decode(text);
    if (!document || document->models.empty()) return std::nullopt;
    return std::move(*document);
}

// Only the formatter's own form (whole seconds, "Z") counts as a check time.
std::optional<IsoDate::TimePoint> checkTime(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const auto parsed = IsoDate::parse(*text);
    // The parsed time is formatted again and must give the same text. A refused text makes
    // syncIfNeeded ask the server, as if no check had been recorded.
    if (!parsed || IsoDate::format(*parsed) != *text) return std::nullopt;
    return parsed;
}

// Lets a path be appended without a doubled slash: "host/v1/" becomes "host/v1", and
// discoverLocalModels makes "host/v1/models" of it.
std::string withoutOuterSlashes(std::string_view text) {
    while (!text.empty() && text.front() == '/') text.remove_prefix(1);
    while (!text.empty() && text.back() == '/') text.remove_suffix(1);
    return std::string(text);
}

// The elements of a local server's list, when its answer is a 2xx JSON object whose `member` is
// an array of objects only.
std::optional<json> localModelList(const std::string& url, const char* member) {
    HttpRequest request;
    request.url = url;
    request.timeout = VornAIModelRegistry::localServerTimeout;
    request.maxBodyBytes = localAnswerLimit;
    const auto response = HttpExchange::perform(request);
    if (!response || !response->isSuccess()) return std::nullopt;
    json object = BoundedJson::parseObject(response->body, localAnswerLimit);
    const auto list = object.is_object() ? object.find(member) : object.end();
    if (!object.is_object() || list == object.end() || !list->is_array()) return std::nullopt;
    // One element of another type rejects the whole list, unlike an object without a name, which
    // the caller merely skips.
    for (const auto& element : *list)
        if (!element.is_object()) return std::nullopt;
    return std::move(*list);
}

// A missing key, a value that is no string and an empty string all give null. The pointer refers
// into the object, so it is valid only while that lives unchanged.
const std::string* nonEmptyString(const json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) return nullptr;
    const auto* text = found->get_ptr<const std::string*>();
    return text && !text->empty() ? text : nullptr;
}

// A size in bytes; a fraction is cut off, and a number outside the 64-bit range counts as none.
std::optional<std::int64_t> sizeOf(const json& object) {
    const auto found = object.find("size");
    if (found == object.end() || !found->is_number()) return std::nullopt;
    // is_number_integer is true for unsigned values as well, hence the second test. The parser
    // stores non-negative integers as unsigned, so ordinary sizes take the double path below,
    // which is exact up to 2^53.
    if (found->is_number_integer() && !found->is_number_unsigned()) return found->get<std::int64_t>();
    const double value = found->get<double>();
    // The bound lies just under 2^63, about 9.223e18, because converting a double outside the
    // target's range is undefined. A size of 1536.9 passes and becomes 1536.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) return std::nullopt;
    return static_cast<std::int64_t>(value);
}

VornAIDiscoveredLocalModel discovered(const VornAIModelCatalogDocument& catalog, const std::string& prefix,
                                      const std::string& providerId, const std::string& name,
                                      std::string_view serverLabel) {
    // The prefixed name goes first, so an entry made for this server wins over a general one:
    // "ollama/abc" is tried before "abc".
    auto match = catalog.model(prefix + name);
    if (!match) match = catalog.model(name);
    VornAIDiscoveredLocalModel model;
    model.id = prefix + name;
    model.providerId = providerId;
    model.apiModelId = name;
    // Without a match the label tells where the model lives, as in "abc (Ollama)".
    model.displayName = match ? match->displayName : name + " (" + std::string(serverLabel) + ")";
    model.catalogMatch = std::move(match);
    return model;
}

std::filesystem::path defaultCacheDirectory() { return VornSupportFolders::makerSupportDirectory() / "AI"; }

}  // namespace

std::shared_ptr<VornAIModelRegistry> VornAIModelRegistry::shared() {
    static const auto registry = std::make_shared<VornAIModelRegistry>();
    return registry;
}

VornAIModelRegistry::VornAIModelRegistry(std::optional<std::filesystem::path> cacheDirectory,
                                         std::optional<std::string> remoteURLOverride)
    : cacheDirectory_(cacheDirectory ? std::move(*cacheDirectory) : defaultCacheDirectory()),
      remoteURLOverride_(std::move(remoteURLOverride)) {}

std::string VornAIModelRegistry::resolvedCatalogURL(const std::optional<std::string>& override) {
    const char* environment = std::getenv(std::string(catalogURLEnvironmentVariable).c_str());
    const std::optional<std::string> fromEnvironment =
        environment ? std::optional<std::string>(environment) : std::nullopt;
    // The order is the precedence: override, environment variable, user default. A blank candidate
    // is passed over, so an override of "  " still lets the environment variable decide.
    for (const auto& candidate :
         {override, fromEnvironment, VornUserDefaults::standard().string(catalogURLDefaultsKey)}) {
        if (!candidate) continue;
        const auto trimmed = UnicodeText::trimmed(*candidate);
        if (!trimmed.empty()) return std::string(trimmed);
    }
    return std::string(defaultCatalogURL);
}

VornAIModelCatalogDocument VornAIModelRegistry::loadBundledFallback() {
    const auto resources = VornResources::directory();
    // Joining an empty directory with the file name would give a relative path, looked up in the
    // working directory.
    if (resources.empty()) return loadBundledFallback(std::filesystem::path());
    return loadBundledFallback(resources / fallbackResourceName);
}

VornAIModelCatalogDocument VornAIModelRegistry::loadBundledFallback(const std::filesystem::path& resource) {
    if (!resource.empty()) {
        if (const auto text = readCatalogFile(resource)) {
            // Decoding is enough here; a bundled catalog without models is accepted, unlike a
            // cached or fetched one.
            if (auto document = VornAIModelCatalogDocument::decode(*text)) return std::move(*document);
        }
    }
    // Callers get a document even when the resource cannot be used, so they need no case for a
    // missing catalog; its provider and model lists are empty.
    VornAIModelCatalogDocument empty;
    empty.schemaVersion = 1;
    empty.catalogVersion = "fallback";
    empty.updatedAt = IsoDate::format(std::chrono::system_clock::now());
    empty.ttlSeconds = 21600;
    empty.source = std::string(defaultCatalogURL);
    return empty;
}

VornAIModelRegistry::Current VornAIModelRegistry::loadCurrent() {
    std::lock_guard lock(mutex_);
    return loadCurrentLocked();
}

// The caller must hold mutex_, since this reads and fills inMemory_. The files are consulted only
// while that is empty, so later changes on disk by others go unseen.
VornAIModelRegistry::Current VornAIModelRegistry::loadCurrentLocked() {
    if (inMemory_) return *inMemory_;
    std::optional<VornAIModelSyncMeta> diskMeta;
    // The sync record is read independently of the catalog: if it is missing or broken, a usable
    // cached catalog is still taken.
    if (const auto text = readCatalogFile(metaFileURL())) {
        if (auto meta = VornAIModelSyncMeta::fromJSON(BoundedJson::parseObject(*text))) diskMeta = std::move(*meta);
    }
    const auto cached = readCatalogFile(modelsFileURL());
    if (auto document = cached ? usableCatalog(*cached) : std::nullopt) {
        VornAIModelSyncMeta meta;
        if (diskMeta) {
            meta = std::move(*diskMeta);
        } else {
            // The rebuilt record sets neither an etag nor a check time, so the next sync asks for
            // the full catalog.
            meta.sourceUrl = resolvedCatalogURL(remoteURLOverride_);
            meta.catalogVersion = document->catalogVersion;
            meta.origin = VornAICatalogOrigin::localCache;
        }
        inMemory_ = Current{std::move(*document), std::move(meta)};
        return *inMemory_;
    }
    // Also reached when the record was readable but the catalog was not. That record is dropped on
    // purpose: with its etag, a 304 answer would leave the program on the bundled models.
    Current fallback{loadBundledFallback(), {}};
    fallback.meta.sourceUrl = resolvedCatalogURL(remoteURLOverride_);
    fallback.meta.catalogVersion = fallback.document.catalogVersion;
    fallback.meta.origin = VornAICatalogOrigin::bundled;
    inMemory_ = fallback;
    return fallback;
}

VornAIModelRegistry::SyncResult VornAIModelRegistry::syncIfNeeded(bool force) {
    // References rather than a structured binding: the lambda below captures them, and the clang of
    // the tidy check (14) cannot capture a binding.
    const Current current = loadCurrent();
    const VornAIModelCatalogDocument& document = current.document;
    const VornAIModelSyncMeta& meta = current.meta;
    const std::string url = resolvedCatalogURL(remoteURLOverride_);
    // The result of a skipped or failed sync; false says that no new document was taken. The check
    // time stays as it was, so a failure does not put off the next attempt.
    const auto unchanged = [&] { return SyncResult{document, meta, false}; };

    if (!force) {
        if (const auto checked = checkTime(meta.lastCheckedAt)) {
            const auto elapsed = std::chrono::system_clock::now() - *checked;
            // The catalog sets its own lifetime, but a ttlSeconds of 0 or less cannot cause a
            // request on each call, because shortestRefetchInterval is the floor.
            const auto threshold =
                std::max<std::chrono::seconds>(std::chrono::seconds(document.ttlSeconds), shortestRefetchInterval);
            if (elapsed < threshold) return unchanged();
        }
    }

    HttpRequest request;
    request.url = url;
    request.timeout = catalogTimeout;
    request.maxBodyBytes = VornAIModelCatalogDocument::maxBytes;
    request.followRedirects = true;
    request.headers = {{"Accept", "application/json"}, {"User-Agent", "VornKit-AICatalog/1.0"}};
    // A forced sync sends no validator, so the server has no ground for a 304 and delivers the
    // body again.
    if (!force && meta.etag && !meta.etag->empty()) request.headers.emplace_back("If-None-Match", *meta.etag);
    // Taken before the transfer, so the recorded time does not claim a check later than the moment
    // of asking.
    const std::string requestTime = IsoDate::format(std::chrono::system_clock::now());
    // Addresses that are not http or https end here as transport failures, before anything is sent.
    const auto response = HttpExchange::perform(request);
    if (!response) return unchanged();

    // The server confirmed the copy at hand. Only the check time and address change; etag, last
    // sync time and origin carry over from the earlier record.
    if (response->status == 304) {
        VornAIModelSyncMeta checked = meta;
        checked.lastCheckedAt = requestTime;
        checked.sourceUrl = url;
        std::lock_guard lock(mutex_);
        persistMeta(checked);
        if (inMemory_) inMemory_->meta = checked;
        return SyncResult{document, checked, false};
    }
    if (!response->isSuccess()) return unchanged();
    // A 2xx answer that does not decode or lists no models is treated like a failed transfer, and
    // the stored catalog stays.
    auto fetched = usableCatalog(response->body);
    if (!fetched) return unchanged();

    VornAIModelSyncMeta accepted;
    accepted.etag = response->header("ETag") ? response->header("ETag") : meta.etag;
    accepted.lastSyncedAt = requestTime;
    accepted.lastCheckedAt = requestTime;
    accepted.sourceUrl = url;
    accepted.catalogVersion = fetched->catalogVersion;
    accepted.origin = VornAICatalogOrigin::remote;
    std::lock_guard lock(mutex_);
    // The body as received, so that members this program does not know survive for other apps.
    persistAtomic(response->body, modelsFileURL());
    // Written after the catalog in case the program stops between the two writes. A new catalog
    // beside an old etag is merely fetched again, while a new etag beside an old catalog would
    // draw a 304 and keep it.
    persistMeta(accepted);
    // Copied, not moved, because the result below still needs both values.
    inMemory_ = Current{*fetched, accepted};
    return SyncResult{std::move(*fetched), std::move(accepted), true};
}

std::vector<VornAIDiscoveredLocalModel> VornAIModelRegistry::discoverLocalModels(const std::string& ollamaBaseURL,
                                                                                 const std::string& lmStudioBaseURL) {
    // One snapshot serves both servers, so a sync running meanwhile cannot mix two catalogs in one
    // result.
    const auto catalog = loadCurrent().document;
    std::vector<VornAIDiscoveredLocalModel> found;
    // A server that is off or answers in another shape adds nothing, and the other one is still
    // asked. Ollama's models come first, each group in its server's order.
    if (const auto models = localModelList(withoutOuterSlashes(ollamaBaseURL) + "/api/tags", "models")) {
        for (const auto& entry : *models) {
            const auto* name = nonEmptyString(entry, "name");
            if (!name) continue;
            auto model = discovered(catalog, "ollama/", "ollama", *name, "Ollama");
            model.sizeBytes = sizeOf(entry);
            found.push_back(std::move(model));
        }
    }
    if (const auto models = localModelList(withoutOuterSlashes(lmStudioBaseURL) + "/models", "data")) {
        for (const auto& entry : *models) {
            if (const auto* name = nonEmptyString(entry, "id"))
                found.push_back(discovered(catalog, "lmstudio/", "lmstudio", *name, "LM Studio"));
        }
    }
    return found;
}

void VornAIModelRegistry::persistMeta(const VornAIModelSyncMeta& meta) {
    persistAtomic(prettyJSON(meta.toJSON()), metaFileURL());
}

// Reached only with mutex_ held, so two syncs on this registry cannot write the same file at once.
void VornAIModelRegistry::persistAtomic(std::string_view data, const std::filesystem::path& target) {
    // A failed write keeps the previous file; the memory copy is still updated by the caller.
    if (!ensurePrivateDirectory(cacheDirectory_)) return;
    (void)writeFileAtomically(target, data);
}

}  // namespace vorn
