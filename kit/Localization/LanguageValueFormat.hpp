#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kit/Localization/VornLanguage.hpp"

namespace vorn {

// How the values a template captured go into one language's translation: whole numbers in the
// language's digits, other values isolated from a right-to-left sentence, and the Latin-script runs
// of a right-to-left translation isolated too. Immutable and safe to share between threads.
class LanguageValueFormat {
public:
    // Values go in as they came; nothing is isolated.
    static std::shared_ptr<const LanguageValueFormat> verbatim();
    static std::shared_ptr<const LanguageValueFormat> forLanguage(VornLanguage language);
    // The locale whose digits every number shown in `language` is written in.
    static std::string numbersLocale(VornLanguage language);

    LanguageValueFormat(std::string localeID, bool rightToLeft);
    ~LanguageValueFormat();
    LanguageValueFormat(const LanguageValueFormat&) = delete;
    LanguageValueFormat& operator=(const LanguageValueFormat&) = delete;

    // The ICU locale whose digits and plural rules the values follow; empty for verbatim.
    const std::string& localeID() const { return localeID_; }
    bool isRightToLeft() const { return rightToLeft_; }

    // A value as it goes into the text: a whole number formatted for the language, a time or version
    // in its digits, anything else isolated in a right-to-left language.
    std::string inserted(std::string_view value) const;
    // A finished translation: in a right-to-left language its Latin-script runs isolated and each
    // paragraph laid out from the right.
    std::string finished(std::string text) const;

    // "42" or "-3"; not "007", "4.5" or a number too long to count.
    static std::optional<std::int64_t> wholeNumber(std::string_view value);

private:
    struct Digits;

    std::string localeID_;
    bool rightToLeft_;
    std::unique_ptr<const Digits> digits_;
};

}  // namespace vorn
