#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kit/Localization/CompiledTemplate.hpp"

namespace vorn {

// Hash for maps that are looked up with a string_view, without making a string.
struct TransparentStringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>()(text); }
};

using StringMap = std::unordered_map<std::string, std::string, TransparentStringHash, std::equal_to<>>;

// One language's translations, immutable once built: exact strings, templates filed by the first or
// last two or three characters of their English text, most literal text first, and every template by
// its English text for the texts that count. The language's value format fills the templates and
// finishes every translation.
class LoadedLanguageCatalog {
public:
    using TemplateBuckets =
        std::unordered_map<std::string, std::vector<CompiledTemplate>, TransparentStringHash, std::equal_to<>>;

    LoadedLanguageCatalog() = default;
    LoadedLanguageCatalog(const StringMap& strings, const std::map<std::string, std::string>& templates,
                          const std::shared_ptr<const LanguageValueFormat>& format = LanguageValueFormat::verbatim());

    static const std::shared_ptr<const LoadedLanguageCatalog>& empty();

    std::optional<std::string> lookup(std::optional<std::string_view> key, std::string_view english) const;
    // The translation of the template `englishTemplate` ("{0} awake") with count i in place of {i}.
    std::optional<std::string> counted(std::string_view englishTemplate, const std::vector<std::int64_t>& counts) const;

    const StringMap& strings() const { return strings_; }
    const TemplateBuckets& byPrefix() const { return byPrefix_; }
    const TemplateBuckets& bySuffix() const { return bySuffix_; }
    bool isEmpty() const { return strings_.empty() && bySource_.empty(); }

private:
    std::optional<std::string> applyFirst(const TemplateBuckets& buckets, std::string_view bucket,
                                          std::string_view english) const;

    StringMap strings_;
    TemplateBuckets byPrefix_;
    TemplateBuckets bySuffix_;
    std::unordered_map<std::string, CompiledTemplate, TransparentStringHash, std::equal_to<>> bySource_;
};

}  // namespace vorn
