#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// Reads the inline part of Markdown in a model's reply (emphasis, strong text, code spans, links,
// autolinks, bare web addresses and backslash escapes) into styled runs of plain text. Block syntax (headings,
// list markers) and every unmatched marker stay literal text; white space is kept as written. The result is data for a
// text view's tags, never markup, so nothing in the reply can reach a markup parser.
struct KavoInlineMarkdown {
    struct Span {
        std::string text;
        bool strong = false;
        bool emphasis = false;
        bool code = false;
        std::optional<std::string> link{};  // the destination as written
        bool listMarker = false;            // a list item's bullet or number (`KavoReplyMarkdown`)

        bool operator==(const Span&) const = default;
        bool sameStyle(const Span& other) const {
            return strong == other.strong && emphasis == other.emphasis && code == other.code && link == other.link &&
                   listMarker == other.listMarker;
        }
    };

    // Adjacent runs of one style are joined.
    static std::vector<Span> parse(std::string_view text);
};

}  // namespace vorn
