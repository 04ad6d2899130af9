/*
 * Runs ICU regular expressions over UTF-8 by converting text to ICU's UTF-16 strings and results
 * back. `compile` is the only way for callers to get an expression, and each search then makes its
 * own matcher from the stored pattern. ICU errors are folded into ordinary results (an empty or
 * shortened list, no value, false, or the original text), so a caller cannot tell them from a
 * search without a match. A moved-from object holds no pattern and must not be searched.
 */
#include "kit/Utilities/UnicodeRegex.hpp"

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace vorn {
namespace {

icu::UnicodeString toUnicode(std::string_view text) {
    // ICU puts U+FFFD in place of ill-formed bytes, so matching runs on the repaired text.
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace

// The pattern is immutable and shared; every call makes its own matcher, so one compiled
// expression may be used from several threads.
struct UnicodeRegex::Compiled {
    std::unique_ptr<icu::RegexPattern> pattern;
};

UnicodeRegex::UnicodeRegex(std::unique_ptr<Compiled> compiled) : compiled_(std::move(compiled)) {}
// The moves and the destructor are defined here because `unique_ptr` needs the complete `Compiled`
// to delete it, and the header only declares that type.
UnicodeRegex::UnicodeRegex(UnicodeRegex&&) noexcept = default;
UnicodeRegex& UnicodeRegex::operator=(UnicodeRegex&&) noexcept = default;
UnicodeRegex::~UnicodeRegex() = default;

std::optional<UnicodeRegex> UnicodeRegex::compile(std::string_view pattern) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    // The flags are 0, so options such as case-insensitivity come only from inline flags in the
    // pattern.
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(toUnicode(pattern), 0, parseError, status));
    if (U_FAILURE(status) || !compiled) return std::nullopt;
    return UnicodeRegex(std::make_unique<Compiled>(Compiled{std::move(compiled)}));
}

namespace {

// The matcher must be standing on a successful match, as it is right after `find` returns true.
UnicodeRegex::Match currentMatch(icu::RegexMatcher& matcher, UErrorCode& status) {
    UnicodeRegex::Match match;
    match.text = toUtf8(matcher.group(status));
    for (int32_t g = 1; g <= matcher.groupCount(); ++g) {
        // ICU reports start -1 for a group that took no part, which keeps it apart from a group
        // that matched empty text. For (a)|(b) on "b", the groups are no value and "b".
        if (matcher.start(g, status) < 0) {
            match.groups.emplace_back(std::nullopt);
        } else {
            match.groups.emplace_back(toUtf8(matcher.group(g, status)));
        }
    }
    return match;
}

}  // namespace

std::vector<UnicodeRegex::Match> UnicodeRegex::findAll(std::string_view text) const {
    std::vector<Match> out;
    // Named rather than passed as a temporary: the matcher refers to this string without copying
    // it, so it must live as long as the matcher.
    const icu::UnicodeString input = toUnicode(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled_->pattern->matcher(input, status));
    if (U_FAILURE(status)) return out;
    while (matcher->find(status) && U_SUCCESS(status)) out.push_back(currentMatch(*matcher, status));
    return out;
}

std::optional<UnicodeRegex::Match> UnicodeRegex::findFirst(std::string_view text) const {
    const icu::UnicodeString input = toUnicode(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled_->pattern->matcher(input, status));
    // The status is tested before the matcher is used, and again after `find`, which can itself
    // fail partway through a search.
    if (U_FAILURE(status) || !matcher->find(status) || U_FAILURE(status)) return std::nullopt;
    return currentMatch(*matcher, status);
}

bool UnicodeRegex::matches(std::string_view text) const {
    const icu::UnicodeString input = toUnicode(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled_->pattern->matcher(input, status));
    // Needs the match to cover the input from end to end: the pattern "a" accepts "a" but not
    // "ab", while `contains` accepts both.
    return U_SUCCESS(status) && matcher->matches(status) && U_SUCCESS(status);
}

bool UnicodeRegex::contains(std::string_view text) const {
    const icu::UnicodeString input = toUnicode(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled_->pattern->matcher(input, status));
    return U_SUCCESS(status) && matcher->find(status) && U_SUCCESS(status);
}

std::string UnicodeRegex::replaceAll(std::string_view text, std::string_view replacementTemplate) const {
    const icu::UnicodeString input = toUnicode(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled_->pattern->matcher(input, status));
    if (U_FAILURE(status)) return std::string(text);
    // A template naming a group the pattern lacks sets a failing status, and the original text is
    // returned. On success the result has been through UTF-16, so ill-formed bytes come back as
    // U+FFFD even where nothing matched.
    const icu::UnicodeString result = matcher->replaceAll(toUnicode(replacementTemplate), status);
    return U_SUCCESS(status) ? toUtf8(result) : std::string(text);
}

}  // namespace vorn
