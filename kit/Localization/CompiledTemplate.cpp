/*
 * Turns an English text with numbered placeholders and its translation into a matcher that
 * recognises filled-in English and answers in the other language. compile cuts the source into the
 * literal pieces around its placeholders, always one more piece than placeholders. apply takes
 * finished English, lets captures read the values back out from between those pieces, and puts
 * them into the target. applyCounts skips the matching because its caller hands over the numbers,
 * and it is the only way to a plural translation. Both pass their result through the value
 * format's finished step.
 */
#include "kit/Localization/CompiledTemplate.hpp"

#include <algorithm>
#include <charconv>

#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

// Yields the literal text to search for, so placeholder(1) is "{1}".
std::string placeholder(std::size_t n) { return "{" + std::to_string(n) + "}"; }

// Byte offsets that start a user-perceived character, for texts with non-ASCII bytes.
class CharacterEdges {
public:
    // Computing boundaries is skipped for plain ASCII, where each byte is a character of its own.
    // A carriage return is the exception, because CR followed by LF forms a single character.
    explicit CharacterEdges(std::string_view text) {
        if (std::any_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) >= 0x80 || c == '\r'; }))
            boundaries_ = UnicodeText::graphemeBoundaries(text);
    }
    // No stored boundaries means plain ASCII, so any offset counts as an edge. Otherwise the
    // binary search relies on the boundaries being in ascending order.
    bool isEdge(std::size_t offset) const {
        return boundaries_.empty() || std::binary_search(boundaries_.begin(), boundaries_.end(), offset);
    }

private:
    std::vector<std::size_t> boundaries_;
};

}  // namespace

std::optional<CompiledTemplate> CompiledTemplate::compile(std::string_view rawSource, std::string_view rawTarget,
                                                          std::shared_ptr<const LanguageValueFormat> format) {
    // Matching later compares bytes, so the literals must be in the same composed form as the text
    // given to apply.
    const std::string source = UnicodeText::nfc(rawSource);
    std::vector<std::string> literals;
    std::size_t position = 0;
    // Looks for {0}, then {1} after it, and stops at the first number not found. "Copied {0} of
    // {1} files" gives "Copied ", " of " and " files"; a later {3} without a {2} would stay
    // literal text.
    for (std::size_t n = 0;; ++n) {
        const auto match = source.find(placeholder(n), position);
        if (match == std::string::npos) break;
        literals.push_back(source.substr(position, match - position));
        position = match + placeholder(n).size();
    }
    if (literals.empty()) return std::nullopt;
    literals.push_back(source.substr(position));
    std::size_t weight = 0;
    for (const auto& literal : literals) weight += UnicodeText::graphemeCount(literal);
    // A source such as "{0}%" has a weight of 1 and is refused, since so little literal text would
    // fit almost anything.
    if (weight < 2) return std::nullopt;
    std::string target = UnicodeText::nfc(rawTarget);
    std::optional<PluralMessage> plural;
    if (PluralMessage::isPluralPattern(target)) {
        plural = PluralMessage::compile(target, format->localeID());
        if (!plural) return std::nullopt;
    }
    return CompiledTemplate(std::move(literals), std::move(target), weight, std::move(format), std::move(plural));
}

std::optional<std::string> CompiledTemplate::apply(std::string_view text) const {
    if (plural_) return std::nullopt;
    const auto found = captures(text);
    if (!found) return std::nullopt;
    std::vector<std::string> values;
    values.reserve(found->size());
    // The captures are views into the caller's text, so they are turned into owned strings here.
    for (const auto capture : *found) values.push_back(format_->inserted(capture));
    return format_->finished(filledIn(targetTemplate_, values));
}

std::optional<std::string> CompiledTemplate::applyCounts(const std::vector<std::int64_t>& counts) const {
    if (counts.size() != static_cast<std::size_t>(placeholderCount())) return std::nullopt;
    std::vector<std::string> shown;
    shown.reserve(counts.size());
    for (const auto count : counts) shown.push_back(format_->insertedCount(count));
    if (!plural_) return format_->finished(filledIn(targetTemplate_, shown));
    // The raw counts choose the plural forms, while the shown strings are what appears in the
    // text.
    auto formatted = plural_->format(counts, shown);
    if (!formatted) return std::nullopt;
    return format_->finished(std::move(*formatted));
}

std::string CompiledTemplate::filledIn(std::string text, const std::vector<std::string>& values) {
    // One pass, so that a value holding "{1}" stays as it is.
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    // Braces that don't hold a valid index, as in "{x}" or "{7}" with two values, are passed over
    // without moving `copied`, so they reach the output unchanged with the next stretch of text.
    for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        if (close == std::string::npos) break;
        std::size_t index = 0;
        const auto [end, error] = std::from_chars(text.data() + open + 1, text.data() + close, index);
        if (error != std::errc() || end != text.data() + close || close == open + 1 || index >= values.size()) continue;
        out.append(text, copied, open - copied).append(values[index]);
        copied = close + 1;
        open = close;
    }
    return out.append(text, copied);
}

// Returns one non-empty piece of text per placeholder, or nothing. With the literals "Copied ", "
// of " and " files", the text "Copied 3 of 10 files" has position 7 and end 14; " of " is found at
// 8, which yields "3", and the rest from 12 to 14 yields "10".
std::optional<std::vector<std::string_view>> CompiledTemplate::captures(std::string_view text) const {
    if (UnicodeText::graphemeCount(text) < literalWeight_) return std::nullopt;
    const std::string& first = sourceLiterals_.front();
    const std::string& last = sourceLiterals_.back();
    const CharacterEdges edges(text);
    // A literal may not end in the middle of a character, for instance just before a combining
    // mark that belongs to its last letter.
    if (!text.starts_with(first) || !edges.isEdge(first.size())) return std::nullopt;
    if (!text.ends_with(last) || !edges.isEdge(text.size() - last.size())) return std::nullopt;
    if (text.size() - last.size() < first.size()) return std::nullopt;  // the two literals overlap
    const std::size_t end = text.size() - last.size();

    std::vector<std::string_view> out;
    std::size_t position = first.size();
    for (std::size_t i = 1; i + 1 < sourceLiterals_.size(); ++i) {
        const std::string& middle = sourceLiterals_[i];
        if (middle.empty()) return std::nullopt;  // adjacent placeholders never match
        // The leftmost fitting occurrence is taken and never reconsidered, so an earlier
        // placeholder gets the shortest value and the last one gets whatever remains.
        std::size_t found = text.find(middle, position);
        while (found != std::string_view::npos && found + middle.size() <= end &&
               !(edges.isEdge(found) && edges.isEdge(found + middle.size())))
            found = text.find(middle, found + 1);
        if (found == std::string_view::npos || found + middle.size() > end || found == position) return std::nullopt;
        out.push_back(text.substr(position, found - position));
        position = found + middle.size();
    }
    if (position >= end) return std::nullopt;
    out.push_back(text.substr(position, end - position));
    return out;
}

}  // namespace vorn
