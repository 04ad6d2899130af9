#include "kit/Localization/CompiledTemplate.hpp"

#include <algorithm>

#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

std::string placeholder(std::size_t n) { return "{" + std::to_string(n) + "}"; }

// Byte offsets that start a user-perceived character, for texts with non-ASCII bytes.
class CharacterEdges {
public:
    explicit CharacterEdges(std::string_view text) {
        if (std::any_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) >= 0x80 || c == '\r'; }))
            boundaries_ = UnicodeText::graphemeBoundaries(text);
    }
    bool isEdge(std::size_t offset) const {
        return boundaries_.empty() || std::binary_search(boundaries_.begin(), boundaries_.end(), offset);
    }

private:
    std::vector<std::size_t> boundaries_;
};

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

std::optional<CompiledTemplate> CompiledTemplate::compile(std::string_view rawSource, std::string_view target) {
    const std::string source = UnicodeText::nfc(rawSource);
    std::vector<std::string> literals;
    std::size_t position = 0;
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
    if (weight < 2) return std::nullopt;
    return CompiledTemplate(std::move(literals), UnicodeText::nfc(target), weight);
}

std::optional<std::string> CompiledTemplate::apply(std::string_view text) const {
    if (UnicodeText::graphemeCount(text) < literalWeight_) return std::nullopt;
    const std::string& first = sourceLiterals_.front();
    const std::string& last = sourceLiterals_.back();
    const CharacterEdges edges(text);
    if (!text.starts_with(first) || !edges.isEdge(first.size())) return std::nullopt;
    if (!text.ends_with(last) || !edges.isEdge(text.size() - last.size())) return std::nullopt;
    if (text.size() - last.size() < first.size()) return std::nullopt;  // the two literals overlap
    const std::size_t end = text.size() - last.size();

    std::vector<std::string_view> captures;
    std::size_t position = first.size();
    for (std::size_t i = 1; i + 1 < sourceLiterals_.size(); ++i) {
        const std::string& middle = sourceLiterals_[i];
        if (middle.empty()) return std::nullopt;  // adjacent placeholders never match
        std::size_t found = text.find(middle, position);
        while (found != std::string_view::npos && found + middle.size() <= end &&
               !(edges.isEdge(found) && edges.isEdge(found + middle.size())))
            found = text.find(middle, found + 1);
        if (found == std::string_view::npos || found + middle.size() > end || found == position) return std::nullopt;
        captures.push_back(text.substr(position, found - position));
        position = found + middle.size();
    }
    if (position >= end) return std::nullopt;
    captures.push_back(text.substr(position, end - position));

    std::string result = targetTemplate_;
    for (std::size_t i = 0; i < captures.size(); ++i) replaceAll(result, placeholder(i), captures[i]);
    return result;
}

}  // namespace vorn
