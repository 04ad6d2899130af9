/*
 * Finds the text to show for a language, from the custom overrides, the catalogs on disk and the
 * texts given in code, in that order. resolve() handles plain texts and resolveCounts() those with
 * numbers; both ask a language's parent before they settle for the code's text. Catalogs are
 * merged from several directories at first use and then cached. The overrides, the cache and the
 * registered directories are shared between threads under lock_, which is not held while files are
 * read.
 */
#include "kit/Localization/VornLocalizationStore.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>

#include "kit/Localization/LanguageValueFormat.hpp"
#include "kit/Localization/VornLocalizationPack.hpp"
#include "kit/System/VornResources.hpp"
#include "kit/System/VornSupportFolders.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

// Empty values are skipped, so an untranslated entry in a higher directory does not wipe out a
// translation from a lower one.
template <typename Map>
void copyNonEmpty(const std::map<std::string, std::string>& from, Map& into) {
    for (const auto& [key, value] : from)
        if (!value.empty()) into.insert_or_assign(key, value);
}

// One directory's contribution. Only <code>.json is read: LZFSE has no decoder on this platform,
// so a <code>.json.lzfse counts as unreadable, as any damaged catalog does.
void mergeDirectory(const std::filesystem::path& directory, std::string_view code, StringMap& strings,
                    std::map<std::string, std::string>& templates) {
    const auto text = readWholeFile(directory / (std::string(code) + ".json"));
    // A directory without a readable file for this language simply contributes nothing.
    if (!text) return;
    // Parsing without exceptions: damaged text gives a discarded value instead of a throw.
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    // Since pack members are optional, a flat map such as {"Save": "Sichern"} may also read as a
    // pack with nothing in it. Asking for content sends such a file on to the flat reading.
    if (auto pack = VornLocalizationPack::fromJSON(json);
        pack && (!pack->strings.empty() || !pack->templates.empty())) {
        copyNonEmpty(pack->strings, strings);
        copyNonEmpty(pack->templates, templates);
    } else if (auto flat = VornLocalizationPack::flatMapFromJson(json)) {
        copyNonEmpty(*flat, strings);
    }
}

}  // namespace

VornLocalizationStore& VornLocalizationStore::shared() {
    // Never deleted, so code that still runs while the process exits can use it whatever the order
    // of static destructors.
    static auto* store = new VornLocalizationStore();  // lives for the process
    return *store;
}

VornLocalizationStore::VornLocalizationStore(std::vector<std::filesystem::path> searchDirectories)
    : extraSearchDirectories_(std::move(searchDirectories)) {}

std::filesystem::path VornLocalizationStore::sharedSuiteLocalizationsDirectory() {
    return VornSupportFolders::makerSupportDirectory() / "Localizations";
}

std::filesystem::path VornLocalizationStore::customLanguagePacksDirectory() {
    return sharedSuiteLocalizationsDirectory() / "Custom";
}

std::optional<std::string> VornLocalizationStore::customOverride(std::optional<std::string_view> key,
                                                                 std::string_view en) const {
    std::lock_guard guard(lock_);
    if (customOverrides_.empty()) return std::nullopt;
    // The key is tried before the English text, so an override by key wins over one by text. Both
    // are brought to NFC as the stored keys are, so "é" matches whether it was typed as one
    // character or as two. The result is a copy because the lock ends on return.
    for (const auto& candidate : {key, std::optional<std::string_view>(en)}) {
        if (!candidate) continue;
        const auto it = customOverrides_.find(UnicodeText::nfc(*candidate));
        if (it != customOverrides_.end() && !it->second.empty()) return it->second;
    }
    return std::nullopt;
}

std::string VornLocalizationStore::resolve(std::optional<std::string_view> key, std::string_view en,
                                           std::string_view tr, VornLanguage language) const {
    // An override is shown in every language, finished as that language's catalog would finish it.
    if (auto overridden = customOverride(key, en))
        return LanguageValueFormat::forLanguage(language)->finished(*overridden);
    // English and Turkish are written in the code and need no catalog here; an empty Turkish text
    // means English. Other languages try their own catalog, then the parent's: pt-PT, pt-BR,
    // English.
    if (language == VornLanguage::en) return std::string(en);
    if (language == VornLanguage::tr) return std::string(tr.empty() ? en : tr);
    if (auto found = catalog(language)->lookup(key, en)) return *found;
    if (auto parent = language.fallbackParent())
        if (auto found = catalog(*parent)->lookup(key, en)) return *found;
    return std::string(en);
}

std::string VornLocalizationStore::resolveCounts(std::string_view en, std::string_view tr,
                                                 const std::vector<std::int64_t>& counts, VornLanguage language) const {
    const auto format = LanguageValueFormat::forLanguage(language);
    // Counted texts have no key, so the override is found by the English text alone. One that does
    // not compile or cannot be filled with these counts is passed over, and the catalogs are asked
    // as if it were not there.
    if (auto overridden = customOverride(std::nullopt, en))
        if (const auto own = CompiledTemplate::compile(en, *overridden, format))
            if (auto filled = own->applyCounts(counts)) return *filled;
    // English's catalog holds only the forms its texts take by a count ("1 file", "2 files"); Turkish's one form
    // is the code's text.
    if (language != VornLanguage::tr) {
        if (auto found = catalog(language)->counted(en, counts)) return *found;
        if (auto parent = language.fallbackParent())
            if (auto found = catalog(*parent)->counted(en, counts)) return *found;
    }
    // English, Turkish, and English where a catalog lacks the text: numbers still in the language's digits.
    std::vector<std::string> shown;
    shown.reserve(counts.size());
    for (const auto count : counts) shown.push_back(format->insertedCount(count));
    return CompiledTemplate::filledIn(std::string(language == VornLanguage::tr && !tr.empty() ? tr : en), shown);
}

void VornLocalizationStore::preloadIfNeeded(VornLanguage language) {
    // resolve() never opens a catalog for these two. English's counted forms are loaded by the
    // first resolveCounts() that needs them.
    if (language == VornLanguage::en || language == VornLanguage::tr) return;
    (void)catalog(language);
}

std::shared_ptr<const LoadedLanguageCatalog> VornLocalizationStore::catalog(VornLanguage language) const {
    const std::string code(language.rawValue());
    {
        // The lock is released before the disk is read: other lookups need not wait, and
        // candidateDirectories() takes lock_ itself further down. Two threads may thus load the
        // same catalog at once; the later one replaces the earlier in the cache, and each caller
        // keeps the one it holds through its shared pointer.
        std::lock_guard guard(lock_);
        if (auto it = loadedCatalogs_.find(code); it != loadedCatalogs_.end()) return it->second;
    }
    auto loaded = loadCatalogFromDisk(code);
    std::lock_guard guard(lock_);
    // An empty catalog is cached as well, so a language without files is not searched for again
    // until the cache is cleared.
    loadedCatalogs_[code] = loaded;
    return loaded;
}

std::vector<std::filesystem::path> VornLocalizationStore::extraSearchDirectories() const {
    std::lock_guard guard(lock_);
    return extraSearchDirectories_;
}

std::vector<std::filesystem::path> VornLocalizationStore::candidateDirectories() const {
    // Highest precedence first: registered directories, the user's custom packs, the installed
    // resources, the suite's shared folder and last the source tree. The two resource directories
    // are left out when they are not found.
    auto out = extraSearchDirectories();
    out.push_back(customLanguagePacksDirectory());
    if (auto installed = VornResources::installedDirectory()) out.push_back(*installed / "localization");
    out.push_back(sharedSuiteLocalizationsDirectory());
    if (auto source = VornResources::sourceTreeDirectory()) out.push_back(*source / "localization");
    return out;
}

std::shared_ptr<const LoadedLanguageCatalog> VornLocalizationStore::loadCatalogFromDisk(std::string_view code) const {
    StringMap strings;
    std::map<std::string, std::string> templates;
    const auto directories = candidateDirectories();
    // Lowest precedence first, so higher directories overwrite key by key.
    for (auto it = directories.rbegin(); it != directories.rend(); ++it) mergeDirectory(*it, code, strings, templates);
    if (strings.empty() && templates.empty()) return LoadedLanguageCatalog::empty();
    // A code outside the known languages has no value format of its own, so its texts are kept
    // verbatim.
    const auto language = VornLanguage::fromRawValue(code);
    return std::make_shared<const LoadedLanguageCatalog>(
        strings, templates, language ? LanguageValueFormat::forLanguage(*language) : LanguageValueFormat::verbatim());
}

void VornLocalizationStore::registerSearchDirectory(const std::filesystem::path& directory) {
    std::lock_guard guard(lock_);
    // A new directory goes to the front and so outranks those before it: registering A and then B
    // searches B, A. One already registered keeps its place.
    if (std::find(extraSearchDirectories_.begin(), extraSearchDirectories_.end(), directory) ==
        extraSearchDirectories_.end())
        extraSearchDirectories_.insert(extraSearchDirectories_.begin(), directory);
    // Cached catalogs were merged without this directory and have to be built again.
    loadedCatalogs_.clear();
}

tl::expected<void, FileError> VornLocalizationStore::loadJSONPack(const std::filesystem::path& file) {
    if (UnicodeText::lowercased(file.extension().string()) == ".lzfse")
        return tl::unexpected(
            FileError{file, ENOTSUP, "cannot read " + file.string() + ": LZFSE is not supported here"});
    auto text = readWholeFile(file);
    if (!text) return tl::unexpected(text.error());
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    // The flat form is tried first; a pack with its nested objects is no map of strings and goes
    // on to the second reading, of which only the exact strings are used.
    auto strings = VornLocalizationPack::flatMapFromJson(json);
    if (!strings) {
        auto pack = VornLocalizationPack::fromJSON(json);
        if (!pack)
            return tl::unexpected(
                FileError{file, EINVAL, "cannot read " + file.string() + ": not a language pack or a map of texts"});
        strings = std::move(pack->strings);
    }
    StringMap overrides;
    // Keys that become equal under NFC collapse into one, and the last in map order wins. This is
    // done before the lock is taken, to hold it briefly.
    for (auto& [key, value] : *strings) overrides.insert_or_assign(UnicodeText::nfc(key), std::move(value));
    std::lock_guard guard(lock_);
    // Replaces the earlier pack as a whole. The failures above return before this, so a file that
    // cannot be read leaves the current overrides in force.
    customOverrides_ = std::move(overrides);
    return {};
}

void VornLocalizationStore::clearCustomPack() {
    std::lock_guard guard(lock_);
    // The catalog cache can stay, since overrides are kept apart from it and are looked up first.
    customOverrides_.clear();
}

void VornLocalizationStore::reloadCatalogs() {
    std::lock_guard guard(lock_);
    // Only drops the cache; each language is read from disk again at its next lookup, and catalogs
    // in use live on until their holders let go.
    loadedCatalogs_.clear();
}

}  // namespace vorn
