#pragma once

#include "kit/Cloud/VornAIDiscoveredLocalModel.hpp"
#include "kit/Cloud/VornAIModelCatalogDocument.hpp"
#include "kit/Cloud/VornAIModelSyncMeta.hpp"

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// The life of the remote AI model catalog on this computer: which address to fetch it from, the
// last good catalog and its sync record in the maker's shared "AI" folder, fetching a newer one
// only when the cached one is older than its time to live, and asking the local model servers what
// they have installed. Nothing here fails towards its caller: every failure keeps the current
// catalog. Its operations block (files, network) and run on worker threads; a mutex stands in for
// the serial executor and is never held across a request.
class VornAIModelRegistry {
public:
    static constexpr std::string_view defaultCatalogURL = "https://quillmere.com/api/v1/ai/models.json";
    static constexpr std::string_view catalogURLDefaultsKey = "com.quillmere.aiModelsURL";
    static constexpr std::string_view catalogURLEnvironmentVariable = "QUILLMERE_AI_MODELS_URL";
    static constexpr std::string_view fallbackResourceName = "ai-models-default.json";
    static constexpr std::chrono::seconds catalogTimeout{8};
    static constexpr std::chrono::milliseconds localServerTimeout{1400};
    static constexpr std::chrono::seconds shortestRefetchInterval{300};

    struct Current {
        VornAIModelCatalogDocument document;
        VornAIModelSyncMeta meta;
    };
    struct SyncResult {
        VornAIModelCatalogDocument document;
        VornAIModelSyncMeta meta;
        bool updated = false;
    };

    // The process's registry on the default folder, made on first use.
    static std::shared_ptr<VornAIModelRegistry> shared();

    // Without a folder, the maker's support folder's "AI"; nothing is created until a write.
    explicit VornAIModelRegistry(std::optional<std::filesystem::path> cacheDirectory = std::nullopt,
                                 std::optional<std::string> remoteURLOverride = std::nullopt);

    // The first non-blank of the override, $QUILLMERE_AI_MODELS_URL and the user-defaults text,
    // trimmed of white space only; else the built-in address.
    static std::string resolvedCatalogURL(const std::optional<std::string>& override);
    // The catalog shipped with the programs, read afresh at every call; when it is missing or does
    // not decode, an empty catalog "fallback" made now.
    static VornAIModelCatalogDocument loadBundledFallback();
    static VornAIModelCatalogDocument loadBundledFallback(const std::filesystem::path& resource);

    const std::filesystem::path& cacheDirectory() const { return cacheDirectory_; }
    std::filesystem::path modelsFileURL() const { return cacheDirectory_ / "models.json"; }
    std::filesystem::path metaFileURL() const { return cacheDirectory_ / "sync-meta.json"; }

    // From memory after the first call; else the cache folder, else the shipped catalog. Never writes.
    Current loadCurrent();
    // Fetches the catalog when it is due (always with `force`, which also skips the stored entity
    // tag); a 304 or an accepted catalog advances the check time.
    SyncResult syncIfNeeded(bool force);
    // The models of the local Ollama and LM Studio servers, in that order; a server that does not
    // answer properly within its time contributes nothing.
    std::vector<VornAIDiscoveredLocalModel> discoverLocalModels(const std::string& ollamaBaseURL,
                                                                const std::string& lmStudioBaseURL);

private:
    Current loadCurrentLocked();
    void persistMeta(const VornAIModelSyncMeta& meta);
    void persistAtomic(std::string_view data, const std::filesystem::path& target);

    const std::filesystem::path cacheDirectory_;
    const std::optional<std::string> remoteURLOverride_;
    std::mutex mutex_;
    std::optional<Current> inMemory_;
};

}  // namespace vorn
