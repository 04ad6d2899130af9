/*
 * Holds one language's translations and finds the one for an English text. The constructor
 * finishes the exact strings at once, and files compiled templates by their source and, where
 * possible, by a few characters at one end. lookup tries exact strings first and only then the
 * templates in the buckets matching the text's start and end. counted goes straight to a template
 * by its source text. Nothing changes after construction, so the const lookups need no lock.
 */
#include "kit/Localization/LoadedLanguageCatalog.hpp"

#include <algorithm>

#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

// An empty translation counts as missing, so the caller goes on to its next source. The pointer
// refers into the map.
const std::string* findNonEmpty(const StringMap& map, std::string_view key) {
    const auto it = map.find(key);
    return it != map.end() && !it->second.empty() ? &it->second : nullptr;
}

}  // namespace

LoadedLanguageCatalog::LoadedLanguageCatalog(const StringMap& strings,
                                             const std::map<std::string, std::string>& templates,
                                             const std::shared_ptr<const LanguageValueFormat>& format) {
    // Keys in canonical composition, so canonically equivalent lookups meet.
    for (const auto& [key, value] : strings) strings_.insert_or_assign(UnicodeText::nfc(key), format->finished(value));
    for (const auto& [source, target] : templates) {
        if (target.empty()) continue;
        auto compiled = CompiledTemplate::compile(source, target, format);
        if (!compiled) continue;
        // This copy must come before the moves below, which empty `compiled`.
        bySource_.insert_or_assign(UnicodeText::nfc(source), *compiled);
        if (compiled->choosesForms()) continue;  // only counts choose forms
        const std::string& first = compiled->sourceLiterals().front();
        const std::string& last = compiled->sourceLiterals().back();
        // "Copied {0} files" is filed under "Cop", and "{0} awake" under its ending "ake". "{0} of
        // {1}" has no literal text at either end, so only counted can reach it.
        if (UnicodeText::graphemeCount(first) >= 2) {
            byPrefix_[std::string(UnicodeText::graphemePrefix(first, 3))].push_back(std::move(*compiled));
        } else if (UnicodeText::graphemeCount(last) >= 2) {
            bySuffix_[std::string(UnicodeText::graphemeSuffix(last, 3))].push_back(std::move(*compiled));
        }
    }
    for (auto* buckets : {&byPrefix_, &bySuffix_})
        for (auto& [bucket, list] : *buckets)
            std::stable_sort(list.begin(), list.end(), [](const CompiledTemplate& a, const CompiledTemplate& b) {
                // applyFirst takes the first match, so more literal text must come first. "Copied
                // {0} files" weighs 13 and "Copied {0}" 7, so "Copied 3 files" captures "3" and
                // not "3 files". Equal weights keep the order of their sources in the map.
                return a.literalWeight() > b.literalWeight();
            });
}

const std::shared_ptr<const LoadedLanguageCatalog>& LoadedLanguageCatalog::empty() {
    static const auto* none =
        new std::shared_ptr<const LoadedLanguageCatalog>(std::make_shared<LoadedLanguageCatalog>());
    return *none;
}

std::optional<std::string> LoadedLanguageCatalog::applyFirst(const TemplateBuckets& buckets, std::string_view bucket,
                                                             std::string_view english) const {
    const auto it = buckets.find(bucket);
    if (it == buckets.end()) return std::nullopt;
    for (const auto& compiled : it->second)
        if (auto translated = compiled.apply(english)) return translated;
    return std::nullopt;
}

std::optional<std::string> LoadedLanguageCatalog::counted(std::string_view englishTemplate,
                                                          const std::vector<std::int64_t>& counts) const {
    // The key is the template itself, placeholders included, and not a filled-in text.
    const auto found = bySource_.find(UnicodeText::nfc(englishTemplate));
    if (found == bySource_.end()) return std::nullopt;
    return found->second.applyCounts(counts);
}

// The key wins over the English text, and an exact string wins over a template.
std::optional<std::string> LoadedLanguageCatalog::lookup(std::optional<std::string_view> key,
                                                         std::string_view rawEnglish) const {
    if (key)
        if (const auto* found = findNonEmpty(strings_, UnicodeText::nfc(*key))) return *found;
    const std::string english = UnicodeText::nfc(rawEnglish);
    if (const auto* found = findNonEmpty(strings_, english)) return *found;
    const auto bounds = UnicodeText::graphemeBoundaries(english);
    const std::size_t characters = bounds.size() - 1;
    // A template has at least two literal characters and its value at least one, so nothing
    // shorter can match. The check also keeps the boundary indexes below in range.
    if (characters < 3) return std::nullopt;
    const std::string_view text(english);
    // Three characters are tried before two, because a literal of exactly two characters is filed
    // under just those two. For "5 awake" the prefixes "5 a" and "5 " come first, then the suffix
    // "ake".
    for (std::size_t size : {3, 2})
        if (auto translated = applyFirst(byPrefix_, text.substr(0, bounds[size]), english)) return translated;
    for (std::size_t size : {3, 2})
        if (auto translated = applyFirst(bySuffix_, text.substr(bounds[characters - size]), english)) return translated;
    return std::nullopt;
}

}  // namespace vorn
