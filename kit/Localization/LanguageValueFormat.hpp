#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kit/Localization/VornLanguage.hpp"
#include "kit/Localization/VornNumberFormat.hpp"

namespace vorn {

// How values go into one language's translation: numbers through the language's number format, values
// and counts isolated from a right-to-left sentence, and the Latin-script runs of a right-to-left
// translation isolated too. Immutable and safe to share between threads.
class LanguageValueFormat {
public:
    // Values go in as they came; nothing is isolated.
    static std::shared_ptr<const LanguageValueFormat> verbatim();
    // Made once per language and kept.
    static std::shared_ptr<const LanguageValueFormat> forLanguage(VornLanguage language);

    LanguageValueFormat(const VornNumberFormat* numbers, bool rightToLeft)
        : numbers_(numbers), rightToLeft_(rightToLeft) {}

    // The ICU locale whose digits and plural rules the values follow; empty for verbatim.
    std::string localeID() const { return numbers_ ? numbers_->localeID() : std::string(); }
    bool isRightToLeft() const { return rightToLeft_; }

    // A value as it goes into the text: a whole number formatted for the language, a time or version
    // in its digits (either may be part of a Latin run, "8+ GB RAM"), anything else isolated in a
    // right-to-left language, a network address ("127.0.0.1:47892") too, in the figures it is typed in.
    std::string inserted(std::string_view value) const;
    // A count as it goes into a text that counts, isolated in a right-to-left language so that it keeps
    // to its place in the sentence.
    std::string insertedCount(std::int64_t count) const;
    // A finished translation: in a right-to-left language its figures kept to the words after them, its
    // Latin-script runs isolated and each paragraph laid out from the right.
    std::string finished(std::string text) const;

    // "42" or "-3"; not "007", "4.5" or a number too long to count.
    static std::optional<std::int64_t> wholeNumber(std::string_view value);

private:
    std::string placed(std::string value) const;

    const VornNumberFormat* numbers_;
    bool rightToLeft_;
};

}  // namespace vorn
