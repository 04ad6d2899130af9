#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/Localization/LanguageValueFormat.hpp"
#include "kit/Localization/PluralMessage.hpp"

namespace vorn {

// An English text with numbered placeholders {0}, {1}, … and its translation. Placeholders must
// appear in the English source in increasing order; anything else is literal text. Texts are
// compared in canonical composition (NFC) and counted in user-perceived characters. A translation
// with plural arguments is ICU MessageFormat, whose forms only counts given as numbers choose: it
// answers a counted text, never a text that was filled in before the lookup.
class CompiledTemplate {
public:
    // Nothing when the source has no {0} or its literal text is shorter than 2 characters, or when a
    // plural translation is not valid MessageFormat.
    static std::optional<CompiledTemplate> compile(
        std::string_view source, std::string_view target,
        std::shared_ptr<const LanguageValueFormat> format = LanguageValueFormat::verbatim());

    // The translation of `english` (in NFC), or nothing when the text does not fit the source or the
    // translation chooses plural forms.
    std::optional<std::string> apply(std::string_view english) const;
    // The translation with count i in place of {i}; nothing when the counts do not match the placeholders.
    std::optional<std::string> applyCounts(const std::vector<std::int64_t>& counts) const;
    // `text` with values[i] in place of each {i}.
    static std::string filledIn(std::string text, const std::vector<std::string>& values);

    const std::vector<std::string>& sourceLiterals() const { return sourceLiterals_; }
    int placeholderCount() const { return static_cast<int>(sourceLiterals_.size()) - 1; }
    const std::string& targetTemplate() const { return targetTemplate_; }
    std::size_t literalWeight() const { return literalWeight_; }
    bool choosesForms() const { return plural_.has_value(); }

private:
    CompiledTemplate(std::vector<std::string> literals, std::string target, std::size_t weight,
                     std::shared_ptr<const LanguageValueFormat> format, std::optional<PluralMessage> plural)
        : sourceLiterals_(std::move(literals)),
          targetTemplate_(std::move(target)),
          literalWeight_(weight),
          format_(std::move(format)),
          plural_(std::move(plural)) {}

    std::optional<std::vector<std::string_view>> captures(std::string_view text) const;

    std::vector<std::string> sourceLiterals_;
    std::string targetTemplate_;
    std::size_t literalWeight_;
    std::shared_ptr<const LanguageValueFormat> format_;
    std::optional<PluralMessage> plural_;
};

}  // namespace vorn
