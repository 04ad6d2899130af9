/*
 * Decides how a value looks once it stands in a translation, and gives the whole sentence its last
 * touches. inserted and insertedCount prepare single values before they are filled in; finished
 * works on the complete text afterwards. A null number format leaves values in their original
 * digits, and the right-to-left flag alone decides whether isolates and marks are added.
 */
#include "kit/Localization/LanguageValueFormat.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <mutex>

#include "kit/Localization/BidiIsolates.hpp"

namespace vorn {
namespace {

// Times, dates and versions ("14:30", "1.2.3"): digits and the marks between them, nothing else.
bool isNumeric(std::string_view value) {
    const bool marksOnly = std::all_of(value.begin(), value.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == ':' || c == '.' || c == ',' || c == '/' || c == '-' || c == ' ';
    });
    // At least one digit is required, so an empty value or a bare "-" is not numeric.
    return marksOnly && std::any_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A host and its port ("127.0.0.1:47892"): an address is read and typed in 0 to 9 in every language.
bool isAddress(std::string_view value) {
    // "14:30" has only a colon and "1.2.3" only dots, so neither is taken for an address.
    return value.find('.') != std::string_view::npos && value.find(':') != std::string_view::npos;
}

}  // namespace

std::shared_ptr<const LanguageValueFormat> LanguageValueFormat::verbatim() {
    // The pointer is never deleted, so the format stays usable while other static objects are
    // being destroyed.
    static const auto* format =
        new std::shared_ptr<const LanguageValueFormat>(std::make_shared<const LanguageValueFormat>(nullptr, false));
    return *format;
}

std::shared_ptr<const LanguageValueFormat> LanguageValueFormat::forLanguage(VornLanguage language) {
    static std::array<std::once_flag, 37> made;
    static std::array<std::shared_ptr<const LanguageValueFormat>, 37>* formats =
        new std::array<std::shared_ptr<const LanguageValueFormat>, 37>();  // kept for the process
    // The language's value indexes both arrays, so it must stay below 37; a new language beyond
    // that needs both sizes raised.
    const auto index = static_cast<std::size_t>(language.value());
    // One flag per language lets threads build different languages independently, while callers
    // for the same one wait until its slot is filled.
    std::call_once(made[index], [&] {
        (*formats)[index] =
            std::make_shared<const LanguageValueFormat>(&VornNumberFormat::of(language), language.isRTL());
    });
    return (*formats)[index];
}

std::optional<std::int64_t> LanguageValueFormat::wholeNumber(std::string_view value) {
    const std::string_view digits = value.starts_with('-') ? value.substr(1) : value;
    // Fifteen digits always fit in 64 bits, so the conversion below cannot overflow and its error
    // result needs no check.
    if (digits.empty() || digits.size() > 15 || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    std::int64_t number = 0;
    std::from_chars(value.data(), value.data() + value.size(), number);
    return number;
}

// The order of the tests matters: "42" would also pass as numeric, but must go through integer
// formatting first.
std::string LanguageValueFormat::inserted(std::string_view value) const {
    if (!numbers_) return std::string(value);
    // A number may belong to a Latin run ("8+ GB RAM"), which the finished text isolates whole.
    if (const auto number = wholeNumber(value)) return numbers_->integer(*number);
    if (isNumeric(value) && !isAddress(value)) return numbers_->figures(value);
    return placed(std::string(value));
}

std::string LanguageValueFormat::insertedCount(std::int64_t count) const {
    return placed(numbers_ ? numbers_->integer(count) : std::to_string(count));
}

std::string LanguageValueFormat::placed(std::string value) const {
    return rightToLeft_ ? BidiIsolates::isolated(value) : value;
}

std::string LanguageValueFormat::finished(std::string text) const {
    if (!rightToLeft_) return text;
    // The innermost call runs first: figures are tied to their words, then Latin runs are
    // isolated, and paragraph marks are added last.
    return BidiIsolates::rightToLeftParagraphs(
        BidiIsolates::isolatingLatinRuns(BidiIsolates::keepingFiguresToTheirWords(text)));
}

}  // namespace vorn
