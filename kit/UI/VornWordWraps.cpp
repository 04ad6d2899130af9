#include "kit/UI/VornWordWraps.hpp"

#include <pango/pango.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>

#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

// Thai words that neither ICU's dictionary nor Pango's holds whole, so both would part them: loanwords, between
// syllables ("โท / เค็น"), and the compound of "privacy" ("ความ / เป็น / ส่วนตัว").
constexpr std::array<std::string_view, 4> wordsNoDictionaryHolds{"เอเจนต์", "เทเลเมทรี", "โทเค็น", "ความเป็นส่วนตัว"};

// For each byte of `text`, whether Pango would break a line before it.
std::vector<bool> pangoLineBreaks(std::string_view text) {
    const auto characters = static_cast<int>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size())));
    std::vector<PangoLogAttr> attributes(static_cast<std::size_t>(characters) + 1);
    pango_get_log_attrs(text.data(), static_cast<int>(text.size()), -1, pango_language_get_default(), attributes.data(),
                        characters + 1);
    std::vector<bool> breaks(text.size() + 1, false);
    std::size_t at = 0;
    for (int index = 0; index <= characters; ++index) {
        breaks[at] = attributes[static_cast<std::size_t>(index)].is_line_break;
        if (at < text.size()) at = static_cast<std::size_t>(g_utf8_next_char(text.data() + at) - text.data());
    }
    return breaks;
}

void addOccurrences(std::string_view text, std::string_view whole, std::vector<VornWordWraps::Range>& ranges) {
    if (whole.empty()) return;
    for (auto at = text.find(whole); at != std::string_view::npos; at = text.find(whole, at + 1))
        ranges.emplace_back(at, at + whole.size());
}

// The ranges sorted, those that overlap made one; two that only touch stay apart, a line may break between them.
std::vector<VornWordWraps::Range> merged(std::vector<VornWordWraps::Range> ranges) {
    std::sort(ranges.begin(), ranges.end());
    std::vector<VornWordWraps::Range> out;
    for (const auto& range : ranges) {
        if (!out.empty() && range.first < out.back().second)
            out.back().second = std::max(out.back().second, range.second);
        else
            out.push_back(range);
    }
    return out;
}

int lineBreakClass(std::string_view text, std::size_t at, std::size_t end) {
    UChar32 c = 0;
    auto index = static_cast<int32_t>(at);
    U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), index, static_cast<int32_t>(end), c);
    return c < 0 ? -1 : u_getIntPropertyValue(c, UCHAR_LINE_BREAK);
}

// The word with the opening brackets right before it and the closing ones right after: a line never ends on "("
// nor starts with ")".
VornWordWraps::Range withBrackets(std::string_view text, VornWordWraps::Range word) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    while (word.first > 0) {
        auto before = static_cast<int32_t>(word.first);
        U8_BACK_1(bytes, 0, before);
        if (lineBreakClass(text, static_cast<std::size_t>(before), word.first) != U_LB_OPEN_PUNCTUATION) break;
        word.first = static_cast<std::size_t>(before);
    }
    while (word.second < text.size()) {
        auto after = static_cast<int32_t>(word.second);
        U8_FWD_1(bytes, after, static_cast<int32_t>(text.size()));
        const auto kind = lineBreakClass(text, word.second, static_cast<std::size_t>(after));
        if (kind != U_LB_CLOSE_PUNCTUATION && kind != U_LB_CLOSE_PARENTHESIS) break;
        word.second = static_cast<std::size_t>(after);
    }
    return word;
}

}  // namespace

std::vector<VornWordWraps::Range> VornWordWraps::unbrokenRanges(std::string_view text,
                                                                const std::vector<std::string>& keptWhole) {
    if (!UnicodeText::isValidUtf8(text)) return {};
    const auto breaks = pangoLineBreaks(text);
    std::vector<Range> ranges;
    for (const auto& word : UnicodeText::wordRanges(text)) {
        // A word joins the one before when no line may break between them: Pango breaks nowhere from the end of
        // the one to the start of the other.
        if (!ranges.empty()) {
            const auto from = ranges.back().second;
            if (std::none_of(breaks.begin() + static_cast<std::ptrdiff_t>(from),
                             breaks.begin() + static_cast<std::ptrdiff_t>(word.first) + 1,
                             [](bool allowed) { return allowed; })) {
                ranges.back().second = word.second;
                continue;
            }
        }
        ranges.push_back(word);
    }
    for (auto& range : ranges) range = withBrackets(text, range);
    for (const auto word : wordsNoDictionaryHolds) addOccurrences(text, word, ranges);
    for (const auto& whole : keptWhole) addOccurrences(text, whole, ranges);
    return merged(std::move(ranges));
}

Pango::AttrList VornWordWraps::attributes(std::string_view text, const std::vector<std::string>& keptWhole) {
    Pango::AttrList attributes;
    for (const auto& [begin, end] : unbrokenRanges(text, keptWhole)) {
        Pango::Attribute word(pango_attr_word_new(), false);
        word.set_start_index(static_cast<unsigned>(begin));
        word.set_end_index(static_cast<unsigned>(end));
        attributes.insert(word);
    }
    return attributes;
}

}  // namespace vorn
