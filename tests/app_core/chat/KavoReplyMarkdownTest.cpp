#include "app/ViewState/KavoReplyMarkdown.hpp"

#include <gtest/gtest.h>

namespace vorn::test {
namespace {

using Span = KavoInlineMarkdown::Span;

Span plain(std::string text) { return {std::move(text)}; }
Span strong(std::string text) { return {std::move(text), true}; }
Span code(std::string text) { return {std::move(text), false, false, true}; }
Span link(std::string address) { return {address, false, false, false, address}; }
Span marker(std::string text) {
    Span span{std::move(text)};
    span.listMarker = true;
    return span;
}

const std::string bullet(KavoReplyMarkdown::bullet);

TEST(KavoReplyMarkdown, ShowsListItemsWithTheirMarkersAndTheirTextAsInlineMarkdown) {
    struct Case {
        std::string text;
        std::vector<Span> spans;
    };
    const std::vector<Case> cases{
        {"Two steps:\n- one\n* **two** at https://help.example/a.\nDone.",
         {plain("Two steps:\n"), marker(bullet), plain(" one\n"), marker(bullet), plain(" "), strong("two"),
          plain(" at "), link("https://help.example/a"), plain(".\nDone.")}},
        // Numbers stay as written; an item's leading spaces stay, so a nested item shows its depth.
        {"1. Open `Settings`\n  - Privacy\n10. Close",
         {marker("1."), plain(" Open "), code("Settings"), plain("\n  "), marker(bullet), plain(" Privacy\n"),
          marker("10."), plain(" Close")}},
        // Emphasis does not reach from one item into the next, nor into the text around the list.
        {"*a\n- b*\n- c", {plain("*a\n"), marker(bullet), plain(" b*\n"), marker(bullet), plain(" c")}},
        // Not list items: no space after the marker, a number without its point, emphasis, a rule, an empty item.
        {"-one\n*two*\n3 apples\n4.5 kg\n---\n- ",
         {plain("-one\n"), {"two", false, true}, plain("\n3 apples\n4.5 kg\n---\n- ")}},
        // A marker or address of the reply's text is never markup.
        {"- <b>x</b> &amp; <i", {marker(bullet), plain(" <b>x</b> &amp; <i")}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(KavoReplyMarkdown::parse(c.text), c.spans) << c.text;
}

}  // namespace
}  // namespace vorn::test
