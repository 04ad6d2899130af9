#include "app/ViewState/KavoInlineMarkdown.hpp"

#include <gtest/gtest.h>

namespace vorn::test {
namespace {

using Span = KavoInlineMarkdown::Span;

Span plain(std::string text) { return {std::move(text)}; }
Span strong(std::string text) { return {std::move(text), true}; }
Span emphasis(std::string text) { return {std::move(text), false, true}; }
Span code(std::string text) { return {std::move(text), false, false, true}; }
Span link(std::string text, std::string to) { return {std::move(text), false, false, false, std::move(to)}; }

TEST(KavoInlineMarkdown, StylesInlineSyntaxAndLeavesEverythingElseLiteral) {
    struct Case {
        std::string text;
        std::vector<Span> spans;
    };
    const std::vector<Case> cases{
        {"Reply **on my way** to [Ada](https://chat.example/ada)",
         {plain("Reply "), strong("on my way"), plain(" to "), link("Ada", "https://chat.example/ada")}},
        {"*soon* and _later_ and ***both***",
         {emphasis("soon"), plain(" and "), emphasis("later"), plain(" and "), {"both", true, true}}},
        {"Run `a **b** <i>` now", {plain("Run "), code("a **b** <i>"), plain(" now")}},
        // Block syntax, unmatched markers, markup and escapes stay as written, white space included.
        {"# Title\n- item  *\n2 * 3 = 6", {plain("# Title\n- item  *\n2 * 3 = 6")}},
        {"<b>bold</b> &amp; snake_case_name", {plain("<b>bold</b> &amp; snake_case_name")}},
        // Autolinks show their address as written; an e-mail address links to its mailto: URI.
        {"Write <mailto:help@example.com>, <ada@chat.example> or see <https://help.example/a?b=1>.",
         {plain("Write "), link("mailto:help@example.com", "mailto:help@example.com"), plain(", "),
          link("ada@chat.example", "mailto:ada@chat.example"), plain(" or see "),
          link("https://help.example/a?b=1", "https://help.example/a?b=1"), plain(".")}},
        {"a <x:y> <not a link> <1ab:c> <@host> <ada@-bad.example> <a@b..c> `<https://x.example>`",
         {plain("a <x:y> <not a link> <1ab:c> <@host> <ada@-bad.example> <a@b..c> "), code("<https://x.example>")}},
        {"\\*not\\* [x] [y](has space) `open", {plain("*not* [x] [y](has space) `open")}},
        // A bare web address links as written, without the sentence's closing punctuation or a parenthesis it
        // did not open; other schemes, an address inside a word and one without a host stay text.
        {"See https://help.example/a?b=1&c=<d>, (HTTP://x.example/wiki/A_(b)) or http://127.0.0.1:8080/x.",
         {plain("See "), link("https://help.example/a?b=1&c=", "https://help.example/a?b=1&c="), plain("<d>, ("),
          link("HTTP://x.example/wiki/A_(b)", "HTTP://x.example/wiki/A_(b)"), plain(") or "),
          link("http://127.0.0.1:8080/x", "http://127.0.0.1:8080/x"), plain(".")}},
        {"ftp://x.example xhttps://x.example https:// https://-x `https://x.example` *https://x.example*",
         {plain("ftp://x.example xhttps://x.example https:// https://-x "),
          code("https://x.example"),
          plain(" "),
          {"https://x.example", false, true, false, "https://x.example"}}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(KavoInlineMarkdown::parse(c.text), c.spans) << c.text;
}

}  // namespace
}  // namespace vorn::test
