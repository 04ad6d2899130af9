#include "kit/Localization/PluralMessage.hpp"

#include <unicode/msgfmt.h>

#include <regex>

namespace vorn {

// Formatting is not thread-safe in ICU, so each call formats with a copy of the parsed message.
struct PluralMessage::Prototype {
    std::unique_ptr<icu::MessageFormat> message;
};

bool PluralMessage::isPluralPattern(std::string_view pattern) {
    static const std::regex pluralArgument(R"(\{\s*\d+\s*,\s*plural\s*,)");
    return std::regex_search(pattern.begin(), pattern.end(), pluralArgument);
}

std::optional<PluralMessage> PluralMessage::compile(std::string_view pattern, const std::string& localeID) {
    UErrorCode status = U_ZERO_ERROR;
    auto locale = icu::Locale::forLanguageTag(localeID.empty() ? "en" : localeID, status);
    if (U_FAILURE(status)) return std::nullopt;
    auto message = std::make_unique<icu::MessageFormat>(
        icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size()))), locale,
        status);
    if (U_FAILURE(status)) return std::nullopt;
    return PluralMessage(std::make_shared<const Prototype>(Prototype{std::move(message)}));
}

std::optional<std::string> PluralMessage::format(const std::vector<Argument>& arguments) const {
    std::vector<icu::Formattable> values;
    values.reserve(arguments.size());
    for (const auto& argument : arguments) {
        if (const auto* number = std::get_if<std::int64_t>(&argument)) {
            values.emplace_back(static_cast<int64_t>(*number));
        } else {
            const auto& text = std::get<std::string>(argument);
            values.emplace_back(
                icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))));
        }
    }
    const std::unique_ptr<icu::MessageFormat> message(prototype_->message->clone());
    icu::UnicodeString result;
    icu::FieldPosition ignored;
    UErrorCode status = U_ZERO_ERROR;
    message->format(values.data(), static_cast<int32_t>(values.size()), result, ignored, status);
    if (U_FAILURE(status)) return std::nullopt;
    std::string out;
    return result.toUTF8String(out);
}

}  // namespace vorn
