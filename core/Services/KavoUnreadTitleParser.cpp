#include "core/Services/KavoUnreadTitleParser.hpp"

#include "kit/Utilities/UnicodeRegex.hpp"
#include "kit/Utilities/UnicodeText.hpp"

#include <charconv>
#include <optional>
#include <string>

namespace vorn {
namespace {

constexpr std::int64_t maxCount = 9999;

struct Patterns {
    std::optional<UnicodeRegex> parenthesizedPrefix =
        UnicodeRegex::compile(R"(^\s*[\(\[\{]\s*([0-9][0-9,\.\s]{0,6})\+?\s*[\)\]\}])");
    std::optional<UnicodeRegex> unreadWordPattern = UnicodeRegex::compile(
        R"((?i)\b([0-9]{1,4})\s+(?:new\s+messages?|notifications?|unread|yeni\s+mesaj|okunmamış|yeni\s+bildirim|bildirim(?:ler)?)\b)");
    std::optional<UnicodeRegex> parenthesizedAnywhere =
        UnicodeRegex::compile(R"((?:^|\s)[\(\[]\s*([0-9][0-9,\.]{0,5})\+?\s*[\)\]](?:\s|$))");
    std::optional<UnicodeRegex> leadingActivityDot =
        UnicodeRegex::compile("^\\s*([•●\\*🔴🟢🔵🟣🟠]+)\\s+");
};

const Patterns& patterns() {
    static const Patterns compiled;  // thread-safe, once per process
    return compiled;
}

// The number in group 1 of the first match, separators and spaces dropped ("1,234" gives 1234).
std::optional<std::int64_t> firstNumber(const std::optional<UnicodeRegex>& pattern, std::string_view text) {
    if (!pattern) return std::nullopt;
    const auto match = pattern->findFirst(text);
    if (!match || match->groups.empty() || !match->groups.front()) return std::nullopt;
    std::string digits;
    for (const char c : *match->groups.front()) {
        if (c >= '0' && c <= '9') digits += c;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

bool looksLikeYear(std::int64_t value) { return value >= 1900 && value <= 2100; }

}  // namespace

KavoUnreadBadgeResult KavoUnreadTitleParser::parse(std::string_view title) {
    const std::string_view text = UnicodeText::trimmed(title);
    if (text.empty()) return KavoUnreadBadgeResult::zero;
    const auto& p = patterns();
    for (const auto* pattern : {&p.parenthesizedPrefix, &p.unreadWordPattern}) {
        if (const auto value = firstNumber(*pattern, text); value && *value > 0) {
            return {std::min(*value, maxCount), false};
        }
    }
    if (const auto value = firstNumber(p.parenthesizedAnywhere, text); value && *value > 0 && !looksLikeYear(*value)) {
        return {std::min(*value, maxCount), false};
    }
    if (p.leadingActivityDot && p.leadingActivityDot->contains(text)) return {0, true};
    return KavoUnreadBadgeResult::zero;
}

}  // namespace vorn
