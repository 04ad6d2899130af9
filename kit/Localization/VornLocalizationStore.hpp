#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <tl/expected.hpp>

#include "kit/Localization/LoadedLanguageCatalog.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/AtomicFile.hpp"

namespace vorn {

// Texts of every language: English and Turkish from the two texts in code (English's forms chosen by a count from
// its catalog, which holds nothing else), the other languages from JSON catalogs loaded once per language, and a
// custom pack that overrides every language.
// Safe to use from any thread; the lock is never held while files are read or templates matched.
class VornLocalizationStore {
public:
    static VornLocalizationStore& shared();
    explicit VornLocalizationStore(std::vector<std::filesystem::path> searchDirectories = {});
    VornLocalizationStore(const VornLocalizationStore&) = delete;
    VornLocalizationStore& operator=(const VornLocalizationStore&) = delete;

    // <support>/Localizations, shared by the maker's apps, and its Custom subfolder.
    static std::filesystem::path sharedSuiteLocalizationsDirectory();
    static std::filesystem::path customLanguagePacksDirectory();

    std::string resolve(std::optional<std::string_view> key, std::string_view en, std::string_view tr,
                        VornLanguage language) const;
    // The template `en` ("{0} awake") or its translation, with count i in place of {i}.
    std::string resolveCounts(std::string_view en, std::string_view tr, const std::vector<std::int64_t>& counts,
                              VornLanguage language) const;
    std::string string(std::string_view key, std::string_view en, std::string_view tr, VornLanguage language) const {
        return resolve(key, en, tr, language);
    }

    void preloadIfNeeded(VornLanguage language);
    std::shared_ptr<const LoadedLanguageCatalog> catalog(VornLanguage language) const;

    // Puts `directory` ahead of every other one (or keeps its place) and drops the cached catalogs.
    void registerSearchDirectory(const std::filesystem::path& directory);
    // Replaces the custom overrides with the file's strings; on error the old ones stay.
    tl::expected<void, FileError> loadJSONPack(const std::filesystem::path& file);
    void clearCustomPack();
    void reloadCatalogs();

    std::vector<std::filesystem::path> extraSearchDirectories() const;
    // Highest precedence first; rebuilt at every load.
    std::vector<std::filesystem::path> candidateDirectories() const;

private:
    std::shared_ptr<const LoadedLanguageCatalog> loadCatalogFromDisk(std::string_view code) const;
    std::optional<std::string> customOverride(std::optional<std::string_view> key, std::string_view en) const;

    mutable std::mutex lock_;
    StringMap customOverrides_;
    mutable std::unordered_map<std::string, std::shared_ptr<const LoadedLanguageCatalog>> loadedCatalogs_;
    std::vector<std::filesystem::path> extraSearchDirectories_;
};

}  // namespace vorn
