#include "kit/Utilities/PlainTextExcerpt.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vorn {
namespace {

// A proxy's error page as servers send them: a title, a style sheet, a script and a comment around a line of text.
constexpr const char* proxyPage =
    "<!DOCTYPE html>\n<html><head><title>502 Bad Gateway</title>\n"
    "<style type=\"text/css\">body { color: #c00; }</style>\n"
    "<SCRIPT>window.location = '/retry';</SCRIPT></head>\n"
    "<body><!-- upstream: 10.0.0.7 -->\n<center><h1>502 Bad Gateway</h1></center>\n<hr><center>nginx/1.22.1</center>\n"
    "</body></html>\n";

TEST(PlainTextExcerptTest, KeepsTheTextOfAnAnswerWithoutMarkupOrControlCharacters) {
    const struct {
        std::string body;
        std::string expected;
    } cases[] = {
        {"Service temporarily unavailable", "Service temporarily unavailable"},
        {proxyPage, "502 Bad Gateway 502 Bad Gateway nginx/1.22.1"},
        {R"({"error":"server_error","message":"The gateway is resting"})",
         R"({"error":"server_error","message":"The gateway is resting"})"},
        {"  busy\r\n\t\x1b[31mtry\x07 again\u0085later  ", "busy [31mtry again later"},
        {"Fish &amp; chips &lt;3 &quot;today&quot;&nbsp;only", "Fish & chips <3 \"today\" only"},
        // Every name of HTML 4, and numbers in decimal and hexadecimal.
        {"Upstream down &mdash; retry &hellip; &copy;&nbsp;Caf&eacute; &euro;5", "Upstream down — retry … © Café €5"},
        {"&#8212;&#x2014;&#X2014;&#39;&apos;", "———''"},
        // Not references: left as written.
        {"&bogus; &amp &#0; &#xD800; &#x110000; &#; &#xZZ; AT&T",
         "&bogus; &amp &#0; &#xD800; &#x110000; &#; &#xZZ; AT&T"},
        {"a < b and c > d", "a < b and c > d"},  // no tag: a bracket before a space
        {"before<div class=\"never closed", "before"},
        {"<style>p{}</style>", ""},
        {"", ""},
        {std::string("\xff\xfe", 2), ""},  // not UTF-8
    };
    for (const auto& c : cases) EXPECT_EQ(PlainTextExcerpt::of(c.body), c.expected) << c.body;
}

TEST(PlainTextExcerptTest, CutsALongAnswerBetweenCharactersAndSaysSo) {
    EXPECT_EQ(PlainTextExcerpt::of(std::string(500, 'x')), std::string(199, 'x') + "…");
    EXPECT_EQ(PlainTextExcerpt::of(std::string(200, 'x')), std::string(200, 'x'));
    // A letter with its accent is one character, never cut in two; the space before a cut goes.
    EXPECT_EQ(PlainTextExcerpt::of("ab e\u0301e\u0301e\u0301", 5), "ab e\u0301…");
    EXPECT_EQ(PlainTextExcerpt::of("ab cd", 4), "ab…");
}

}  // namespace
}  // namespace vorn
