/*
 * Walks a reply line by line and splits it into list items and the stretches of text between them.
 * Lines that are no item stay pending and are parsed together, so inline Markdown sees them as one
 * text with its line breaks. An item first flushes what is pending, which keeps the spans in the
 * order of the text.
 */
#include "app/ViewState/KavoReplyMarkdown.hpp"

#include <optional>
#include <string>

namespace vorn {
namespace {

using Span = KavoInlineMarkdown::Span;

// `indent` and `content` are views into the reply, so an item must not outlive that text.
struct ListItem {
    std::string_view indent;
    std::string marker;  // as shown, without the space after it
    std::string_view content;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<ListItem> listItem(std::string_view line) {
    const auto start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::nullopt;
    const auto rest = line.substr(start);
    // The size check asks for at least one character after the space, so "- " alone stays ordinary
    // text. "**bold**" is no item either, as its second character is no space.
    if (rest.size() > 2 && (rest[0] == '-' || rest[0] == '*') && rest[1] == ' ')
        return ListItem{line.substr(0, start), std::string(KavoReplyMarkdown::bullet), rest.substr(2)};
    std::size_t digits = 0;
    while (digits < rest.size() && digits < 9 && isDigit(rest[digits])) ++digits;
    // For "12. Tea" `digits` is 2, the marker "12." and the content "Tea". A number of ten digits
    // is refused, because the count stops at nine and a digit then stands where the dot should be.
    if (digits > 0 && digits + 2 < rest.size() && rest[digits] == '.' && rest[digits + 1] == ' ')
        return ListItem{line.substr(0, start), std::string(rest.substr(0, digits + 1)), rest.substr(digits + 2)};
    return std::nullopt;
}

void append(std::vector<Span>& out, Span span) {
    if (span.text.empty()) return;
    if (!out.empty() && out.back().sameStyle(span)) {
        out.back().text += span.text;
        return;
    }
    out.push_back(std::move(span));
}

void appendInline(std::vector<Span>& out, std::string_view text) {
    for (auto& span : KavoInlineMarkdown::parse(text)) append(out, std::move(span));
}

}  // namespace

std::vector<Span> KavoReplyMarkdown::parse(std::string_view text) {
    std::vector<Span> spans;
    std::size_t paragraph = 0;  // where the lines not yet read as inline Markdown start
    std::size_t at = 0;
    while (at < text.size()) {
        const auto newline = text.find('\n', at);
        const auto end = newline == std::string_view::npos ? text.size() : newline;
        if (const auto item = listItem(text.substr(at, end - at))) {
            appendInline(spans, text.substr(paragraph, at - paragraph));
            append(spans, {std::string(item->indent)});
            Span marker{item->marker};
            marker.listMarker = true;
            append(spans, std::move(marker));
            append(spans, {" "});
            appendInline(spans, item->content);
            // Pending text resumes at the item's line break, not after it, so the break is still
            // emitted: after the item in "- a\nb" the pending text is "\nb".
            paragraph = end;
        }
        at = end == text.size() ? end : end + 1;
    }
    appendInline(spans, text.substr(paragraph));
    return spans;
}

}  // namespace vorn
