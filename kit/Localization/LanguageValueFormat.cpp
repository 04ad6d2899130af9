#include "kit/Localization/LanguageValueFormat.hpp"

#include <unicode/numberformatter.h>
#include <unicode/numsys.h>

#include <algorithm>
#include <array>
#include <charconv>

#include "kit/Localization/BidiIsolates.hpp"

namespace vorn {
namespace {

// Times, dates and versions ("14:30", "1.2.3"): digits and the marks between them, nothing else.
bool isNumeric(std::string_view value) {
    const bool marksOnly = std::all_of(value.begin(), value.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == ':' || c == '.' || c == ',' || c == '/' || c == '-' || c == ' ';
    });
    return marksOnly && std::any_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
}

icu::Locale icuLocale(const std::string& id) {
    UErrorCode status = U_ZERO_ERROR;
    auto locale = icu::Locale::forLanguageTag(id, status);
    return U_SUCCESS(status) ? locale : icu::Locale::getRoot();
}

}  // namespace

struct LanguageValueFormat::Digits {
    icu::number::LocalizedNumberFormatter numbers;
    // The language's ten digits in UTF-8; empty where they are 0 to 9.
    std::array<std::string, 10> native;
};

std::shared_ptr<const LanguageValueFormat> LanguageValueFormat::verbatim() {
    static const auto* format = new std::shared_ptr<const LanguageValueFormat>(
        std::make_shared<const LanguageValueFormat>(std::string(), false));
    return *format;
}

std::shared_ptr<const LanguageValueFormat> LanguageValueFormat::forLanguage(VornLanguage language) {
    return std::make_shared<const LanguageValueFormat>(numbersLocale(language), language.isRTL());
}

std::string LanguageValueFormat::numbersLocale(VornLanguage language) {
    // Persian writes its own digits throughout; Arabic desktops, and these Arabic texts, write 0 to 9.
    return language == VornLanguage::ar ? "ar-u-nu-latn" : language.locale();
}

LanguageValueFormat::LanguageValueFormat(std::string localeID, bool rightToLeft)
    : localeID_(std::move(localeID)), rightToLeft_(rightToLeft) {
    if (localeID_.empty()) return;
    const auto locale = icuLocale(localeID_);
    auto digits = std::make_unique<Digits>(Digits{icu::number::NumberFormatter::withLocale(locale), {}});
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberingSystem> system(icu::NumberingSystem::createInstance(locale, status));
    if (U_SUCCESS(status) && !system->isAlgorithmic() && system->getRadix() == 10 &&
        std::string_view(system->getName()) != "latn") {
        const icu::UnicodeString description = system->getDescription();
        for (int32_t index = 0, digit = 0; digit < 10 && index < description.length(); ++digit) {
            const UChar32 c = description.char32At(index);
            icu::UnicodeString(c).toUTF8String(digits->native[static_cast<std::size_t>(digit)]);
            index = description.moveIndex32(index, 1);
        }
    }
    digits_ = std::move(digits);
}

LanguageValueFormat::~LanguageValueFormat() = default;

std::optional<std::int64_t> LanguageValueFormat::wholeNumber(std::string_view value) {
    const std::string_view digits = value.starts_with('-') ? value.substr(1) : value;
    if (digits.empty() || digits.size() > 15 || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    std::int64_t number = 0;
    std::from_chars(value.data(), value.data() + value.size(), number);
    return number;
}

std::string LanguageValueFormat::inserted(std::string_view value) const {
    if (!digits_) return std::string(value);
    if (const auto number = wholeNumber(value)) {
        UErrorCode status = U_ZERO_ERROR;
        const auto formatted = digits_->numbers.formatInt(*number, status).toString(status);
        std::string out;
        if (U_SUCCESS(status)) return formatted.toUTF8String(out);
    }
    if (isNumeric(value)) {
        if (digits_->native[0].empty()) return std::string(value);
        std::string out;
        for (char c : value) {
            if (c >= '0' && c <= '9')
                out.append(digits_->native[static_cast<std::size_t>(c - '0')]);
            else
                out.push_back(c);
        }
        return out;
    }
    return rightToLeft_ ? BidiIsolates::isolated(value) : std::string(value);
}

std::string LanguageValueFormat::finished(std::string text) const {
    if (!rightToLeft_) return text;
    return BidiIsolates::rightToLeftParagraphs(BidiIsolates::isolatingLatinRuns(text));
}

}  // namespace vorn
