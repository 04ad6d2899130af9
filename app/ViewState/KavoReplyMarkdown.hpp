#pragma once

#include <string_view>
#include <vector>

#include "app/ViewState/KavoInlineMarkdown.hpp"

namespace vorn {

// Reads a model's reply into styled runs of plain text: a line that starts with "- " or "* " is a list item
// shown with a bullet, one that starts with a number and ". " keeps its number, each marker a run of its own
// and the item's leading spaces (its depth) kept; the rest is inline Markdown (`KavoInlineMarkdown`), whose
// emphasis never reaches across a list item's line.
struct KavoReplyMarkdown {
    static constexpr std::string_view bullet = "\u2022";

    static std::vector<KavoInlineMarkdown::Span> parse(std::string_view text);
};

}  // namespace vorn
