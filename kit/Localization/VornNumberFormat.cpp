/*
 * Writes numbers as one language shows them and reads typed ones back, on top of ICU. The
 * constructor prepares number and percent formatters and a table of the language's digits; the
 * methods then only read them. Grouped numbers, decimals, money and percentages go through ICU,
 * while clock times take plain 0 to 9 and swap each digit through figures(). ICU reports errors in
 * a status code, which the methods turn into an empty text or, for integer(), plain figures.
 */
#include "kit/Localization/VornNumberFormat.hpp"

#include <unicode/currunit.h>
#include <unicode/measunit.h>
#include <unicode/numberformatter.h>
#include <unicode/numsys.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <array>
#include <mutex>

namespace vorn {
namespace {

icu::Locale icuLocale(const std::string& id) {
    UErrorCode status = U_ZERO_ERROR;
    auto locale = icu::Locale::forLanguageTag(id, status);
    return U_SUCCESS(status) ? locale : icu::Locale::getRoot();
}

// A status that already holds a failure passes through toString unchanged and leaves the result
// empty, so callers need to check it only once, after this call.
std::string utf8(const icu::number::FormattedNumber& formatted, UErrorCode& status) {
    std::string out;
    const auto text = formatted.toString(status);
    if (U_SUCCESS(status)) text.toUTF8String(out);
    return out;
}

constexpr char16_t firstStrongIsolate = u'\u2068';
constexpr char16_t popDirectionalIsolate = u'\u2069';

bool holdsALetter(const icu::UnicodeString& text) {
    for (int32_t at = 0; at < text.length(); at = text.moveIndex32(at, 1))
        if (u_isalpha(text.char32At(at))) return true;
    return false;
}

// Negative values become 00 and larger ones keep their last two digits: 7 gives "07", 123 gives
// "23".
std::string twoDigits(int value) {
    const int clamped = value < 0 ? 0 : value % 100;
    return {static_cast<char>('0' + clamped / 10), static_cast<char>('0' + clamped % 10)};
}

}  // namespace

struct VornNumberFormat::Formatters {
    icu::number::LocalizedNumberFormatter numbers;
    icu::number::LocalizedNumberFormatter percents;
    // The language's ten digits in UTF-8; empty where they are 0 to 9.
    std::array<std::string, 10> digits;
    bool rightToLeft = false;
};

const VornNumberFormat& VornNumberFormat::of(VornLanguage language) {
    // One flag per language lets threads build different languages at once, while callers for the
    // same language wait for the first. If the constructor throws, the flag stays unset and the
    // next call tries again.
    static std::array<std::once_flag, 37> made;
    static std::array<const VornNumberFormat*, 37> formats{};  // kept for the process
    const auto index = static_cast<std::size_t>(language.value());
    std::call_once(made[index], [&] { formats[index] = new VornNumberFormat(localeOf(language)); });
    return *formats[index];
}

std::string VornNumberFormat::localeOf(VornLanguage language) {
    // Persian writes its own digits throughout; Arabic desktops, and these Arabic texts, write 0 to 9.
    return language == VornLanguage::ar ? "ar-u-nu-latn" : language.locale();
}

VornNumberFormat::VornNumberFormat(const std::string& localeID) : localeID_(localeID) {
    const auto locale = icuLocale(localeID_);
    auto numbers = icu::number::NumberFormatter::withLocale(locale);
    // The unit only adds the sign and doesn't multiply, so 42 becomes 42% and not 4200%; the
    // precision rounds to a whole number.
    auto percents = numbers.unit(icu::MeasureUnit::getPercent()).precision(icu::number::Precision::integer());
    auto formatters = std::make_unique<Formatters>(
        Formatters{std::move(numbers), std::move(percents), {}, locale.isRightToLeft() != 0});
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberingSystem> system(icu::NumberingSystem::createInstance(locale, status));
    // For a decimal system that isn't algorithmic, the description is the string of its ten digits
    // from zero up. Latin digits leave the table empty, which figures() takes as nothing to
    // replace.
    if (U_SUCCESS(status) && !system->isAlgorithmic() && system->getRadix() == 10 &&
        std::string_view(system->getName()) != "latn") {
        const icu::UnicodeString description = system->getDescription();
        for (int32_t index = 0, digit = 0; digit < 10 && index < description.length(); ++digit) {
            icu::UnicodeString(description.char32At(index))
                .toUTF8String(formatters->digits[static_cast<std::size_t>(digit)]);
            // A digit may take two UTF-16 units, so the index moves by code point.
            index = description.moveIndex32(index, 1);
        }
    }
    formatters_ = std::move(formatters);
}

VornNumberFormat::~VornNumberFormat() = default;

std::string VornNumberFormat::integer(std::int64_t value) const {
    UErrorCode status = U_ZERO_ERROR;
    auto out = utf8(formatters_->numbers.formatInt(value, status), status);
    // On failure the number still appears, in the language's digits but without grouping.
    return U_SUCCESS(status) ? out : figures(std::to_string(value));
}

std::string VornNumberFormat::decimal(double value, int minimumFraction, int maximumFraction) const {
    UErrorCode status = U_ZERO_ERROR;
    auto out =
        utf8(formatters_->numbers.precision(icu::number::Precision::minMaxFraction(minimumFraction, maximumFraction))
                 .formatDouble(value, status),
             status);
    return U_SUCCESS(status) ? out : std::string();
}

std::string VornNumberFormat::currency(double amount, std::string_view isoCode) const {
    UErrorCode status = U_ZERO_ERROR;
    const icu::CurrencyUnit unit(icu::StringPiece(isoCode.data(), static_cast<int32_t>(isoCode.size())), status);
    if (U_FAILURE(status)) return {};
    const auto formatted = formatters_->numbers.unit(unit).formatDouble(amount, status);
    auto text = formatted.toString(status);
    if (U_FAILURE(status)) return {};
    // From the right, a sign of Latin letters ("US$") would be laid out in two places, its "$" before its letters
    // ("$US"): it is set apart as one.
    icu::ConstrainedFieldPosition sign;
    sign.constrainField(UFIELD_CATEGORY_NUMBER, UNUM_CURRENCY_FIELD);
    if (formatters_->rightToLeft && formatted.nextPosition(sign, status) &&
        holdsALetter(text.tempSubStringBetween(sign.getStart(), sign.getLimit()))) {
        // The closing mark goes in first, because inserting at the start would shift the limit.
        // With the sign at 9 to 12, the closer goes in at 12 and then the opener at 9.
        text.insert(sign.getLimit(), popDirectionalIsolate);
        text.insert(sign.getStart(), firstStrongIsolate);
    }
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::string VornNumberFormat::percent(double wholePercent) const {
    UErrorCode status = U_ZERO_ERROR;
    auto out = utf8(formatters_->percents.formatDouble(wholePercent, status), status);
    return U_SUCCESS(status) ? out : std::string();
}

std::string VornNumberFormat::fraction(std::int64_t part, std::int64_t whole) const {
    return integer(part) + "/" + integer(whole);
}

std::string VornNumberFormat::clockTime(int hour, int minute) const {
    return figures(twoDigits(hour) + ":" + twoDigits(minute));
}

std::optional<std::string> VornNumberFormat::badge(std::int64_t count, std::int64_t largest) const {
    if (count < 1) return std::nullopt;
    if (count > largest) return integer(largest) + "+";
    return integer(count);
}

// Digits of any script count, and grouping marks are skipped: "1,234" runs through 1, 12 and 123
// to 1234.
std::optional<std::int64_t> VornNumberFormat::parsedInteger(std::string_view typed) const {
    const auto* bytes = reinterpret_cast<const uint8_t*>(typed.data());
    const auto length = static_cast<int32_t>(typed.size());
    std::int64_t value = 0;
    int digits = 0;
    bool negative = false;
    for (int32_t at = 0; at < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        // Malformed UTF-8 gives a negative c, which is neither a digit nor an accepted mark, so
        // the text is refused.
        if (const int digit = c < 0 ? -1 : u_charDigitValue(c); digit >= 0) {
            // Fifteen digits, leading zeros included, stay far below the int64 limit, so neither
            // the multiplication nor the negation can overflow.
            if (++digits > 15) return std::nullopt;
            value = value * 10 + digit;
        } else if ((c == '-' || c == 0x2212) && digits == 0 && !negative) {
            // At most one minus, and only before the first digit: "-5" passes, "5-" doesn't.
            negative = true;
        } else if (c != ',' && c != '.' && c != 0x066C && c != '\'' && !u_isspace(c)) {
            return std::nullopt;  // a grouping mark or space may sit between the digits, nothing else
        }
    }
    if (digits == 0) return std::nullopt;
    return negative ? -value : value;
}

std::string VornNumberFormat::figures(std::string_view latinFigures) const {
    if (formatters_->digits[0].empty()) return std::string(latinFigures);
    std::string out;
    out.reserve(latinFigures.size() * 2);
    for (const char c : latinFigures) {
        // Bytes of multi-byte characters lie outside this range, so UTF-8 text around the figures
        // is copied intact.
        if (c >= '0' && c <= '9')
            out.append(formatters_->digits[static_cast<std::size_t>(c - '0')]);
        else
            out.push_back(c);
    }
    return out;
}

}  // namespace vorn
