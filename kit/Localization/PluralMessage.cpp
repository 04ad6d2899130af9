/*
 * Formats ICU plural messages in which the caller decides how numbers look. compile rewrites the
 * pattern so that the number itself chooses a form while a separate text argument is displayed,
 * then parses it for the locale. format supplies both under different names: argument 0 is the
 * count and v0 its text. Without that split ICU would write the digits itself, and the caller's
 * isolates and number format would be lost.
 */
#include "kit/Localization/PluralMessage.hpp"

#include <unicode/messagepattern.h>
#include <unicode/msgfmt.h>

#include <algorithm>
#include <regex>

namespace vorn {
namespace {

icu::UnicodeString unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

icu::UnicodeString shownName(int32_t argument) { return unicode("v" + std::to_string(argument)); }

// The pattern with each "#" of a plural and each plain {i} replaced by the argument {v<i>}, which the
// caller fills with its own text; the plural arguments keep their numbers and only choose forms.
struct Rewritten {
    icu::UnicodeString pattern;
    int32_t arguments = 0;  // one past the highest argument number
};

// Walks ICU's parsed parts and copies the source between replacements. "{0, plural, one {# file}
// other {# files}}" becomes "{0, plural, one {{v0} file} other {{v0} files}}", with `arguments` at
// 1. Gives nothing for a pattern ICU cannot parse.
std::optional<Rewritten> rewritten(const icu::UnicodeString& source) {
    UParseError where;
    UErrorCode status = U_ZERO_ERROR;
    const icu::MessagePattern parsed(source, &where, status);
    if (U_FAILURE(status)) return std::nullopt;
    Rewritten out;
    int32_t copied = 0;
    // Copies the source from the last replacement up to `begin`, so calls must come in ascending
    // source order.
    const auto replace = [&](int32_t begin, int32_t end, int32_t argument) {
        out.pattern.append(source, copied, begin - copied).append(u"{").append(shownName(argument)).append(u"}");
        copied = end;
    };
    struct OpenPlural {
        int32_t limitPart;
        int32_t argument;
    };
    // Plurals can nest, and a "#" stands for the number of the innermost one.
    std::vector<OpenPlural> plurals;  // innermost last
    for (int32_t i = 0; i < parsed.countParts(); ++i) {
        const auto& part = parsed.getPart(i);
        const auto type = part.getType();
        if (type == UMSGPAT_PART_TYPE_ARG_START) {
            const auto& id = parsed.getPart(i + 1);
            // Named arguments are refused, because counts are passed by position only.
            if (id.getType() != UMSGPAT_PART_TYPE_ARG_NUMBER) return std::nullopt;
            const int32_t argument = id.getValue();
            out.arguments = std::max(out.arguments, argument + 1);
            const int32_t limit = parsed.getLimitPartIndex(i);
            if (part.getArgType() == UMSGPAT_ARG_TYPE_NONE) {
                replace(part.getIndex(), parsed.getPart(limit).getLimit(), argument);
                // Jumps past the parts of the plain argument, which has been replaced whole.
                i = limit;
            } else if (part.getArgType() == UMSGPAT_ARG_TYPE_PLURAL) {
                // With an offset, "#" would mean the count minus that offset, but the caller's
                // text shows the full count.
                if (parsed.getPluralOffset(i + 2) != 0) return std::nullopt;  // the style's first part
                plurals.push_back({limit, argument});
            }
        } else if (type == UMSGPAT_PART_TYPE_ARG_LIMIT && !plurals.empty() && plurals.back().limitPart == i) {
            // From here on a "#" belongs to the enclosing plural again, if there is one.
            plurals.pop_back();
        } else if (type == UMSGPAT_PART_TYPE_REPLACE_NUMBER && !plurals.empty()) {
            replace(part.getIndex(), part.getLimit(), plurals.back().argument);
        }
    }
    out.pattern.append(source, copied, source.length() - copied);
    return out;
}

}  // namespace

// Formatting is not thread-safe in ICU, so each call formats with a copy of the parsed message.
struct PluralMessage::Prototype {
    std::unique_ptr<icu::MessageFormat> message;
    int32_t arguments;
};

// Recognises a numbered plural argument such as "{0, plural,". It only tells plural patterns from
// plain ones; whether the pattern is valid is found out in compile.
bool PluralMessage::isPluralPattern(std::string_view pattern) {
    static const std::regex pluralArgument(R"(\{\s*\d+\s*,\s*plural\s*,)");
    return std::regex_search(pattern.begin(), pattern.end(), pluralArgument);
}

std::optional<PluralMessage> PluralMessage::compile(std::string_view pattern, const std::string& localeID) {
    const auto rewrite = rewritten(unicode(pattern));
    if (!rewrite) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // The verbatim format has an empty locale ID, and its plurals follow the English rules.
    auto locale = icu::Locale::forLanguageTag(localeID.empty() ? "en" : localeID, status);
    if (U_FAILURE(status)) return std::nullopt;
    auto message = std::make_unique<icu::MessageFormat>(rewrite->pattern, locale, status);
    if (U_FAILURE(status)) return std::nullopt;
    return PluralMessage(std::make_shared<const Prototype>(Prototype{std::move(message), rewrite->arguments}));
}

std::optional<std::string> PluralMessage::format(const std::vector<std::int64_t>& counts,
                                                 const std::vector<std::string>& shown) const {
    // The pattern may use fewer arguments than there are counts, but never more; a pattern whose
    // highest argument is {1} needs two counts.
    if (counts.size() != shown.size() || static_cast<std::size_t>(prototype_->arguments) > counts.size())
        return std::nullopt;
    std::vector<icu::UnicodeString> names;
    std::vector<icu::Formattable> values;
    // Adds two entries per count, keeping names and values in step. A count of 3 shown as "3"
    // gives "0" the number 3 and "v0" the text "3", so the English example picks "other" and reads
    // "3 files".
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const auto argument = static_cast<int32_t>(i);
        names.push_back(unicode(std::to_string(argument)));
        values.emplace_back(static_cast<int64_t>(counts[i]));
        names.push_back(shownName(argument));
        values.emplace_back(unicode(shown[i]));
    }
    // The prototype is shared between copies of this object and stays untouched; only the clone is
    // used for formatting.
    const std::unique_ptr<icu::MessageFormat> message(prototype_->message->clone());
    icu::UnicodeString result;
    UErrorCode status = U_ZERO_ERROR;
    message->format(names.data(), values.data(), static_cast<int32_t>(values.size()), result, status);
    if (U_FAILURE(status)) return std::nullopt;
    std::string out;
    return result.toUTF8String(out);
}

}  // namespace vorn
