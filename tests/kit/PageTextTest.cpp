/*
 * Text crosses between native code and a page as JSON, and these tests pin both directions.
 * jsonStringLiteral turns arbitrary bytes into a quoted literal that can stand inside a script
 * element, and PageJsonReader parses what comes back, repairing broken surrogates but giving
 * nothing for malformed JSON.
 */
#include "kit/Utilities/JsonStringLiteral.hpp"
#include "kit/Utilities/PageJsonReader.hpp"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(JsonStringLiteral, NoCallerTextCanEndTheLiteralEarly) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"two\nlines\r", "\"two\\nlines\\r\""},
        {"a\xE2\x80\xA8"
         "b\xE2\x80\xA9"
         "c",
         "\"a\\u2028b\\u2029c\""},
        {"</script><!--", "\"\\u003c/script>\\u003c!--\""},
        {"", "\"\""},
        {"bad \xFF byte", "\"bad \xEF\xBF\xBD byte\""},
    };
    for (const auto& c : cases) EXPECT_EQ(jsonStringLiteral(c.in), c.out) << c.in;
}

TEST(JsonStringLiteral, ReadsBackAsTheSameTextThroughJson) {
    const std::string text = "q\" b\\ n\n t\t \xE2\x80\xA8 </style> \xF0\x9F\x98\x80 \x01";
    EXPECT_EQ(nlohmann::json::parse(jsonStringLiteral(text)).get<std::string>(), text);
}

TEST(PageJsonReader, ReplacesBrokenSurrogateHalvesInsteadOfFailing) {
    struct Case {
        std::string in;
        std::string title;
    };
    const Case cases[] = {
        {R"({"title":"ab\ud83d"})", "ab\xEF\xBF\xBD"},
        {R"({"title":"\ude00x"})", "\xEF\xBF\xBDx"},
        {R"({"title":"\ud83d\ude00"})", "\xF0\x9F\x98\x80"},
        {R"({"title":"\ud83d\u0041"})",
         "\xEF\xBF\xBD"
         "A"},
        {R"({"title":"\\ud83d"})", "\\ud83d"},
        {"{\"title\":\"raw \xED\xA0\xBD half\"}", "raw \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD half"},
    };
    for (const auto& c : cases) {
        const auto json = PageJsonReader::parse(c.in);
        ASSERT_TRUE(json) << c.in;
        EXPECT_EQ(json->at("title"), c.title) << c.in;
    }
}

TEST(PageJsonReader, GivesNothingForTextThatIsNotJson) {
    EXPECT_FALSE(PageJsonReader::parse("{\"a\":"));
    EXPECT_FALSE(PageJsonReader::parse(""));
    EXPECT_TRUE(PageJsonReader::parse("[1]"));
}

}  // namespace
}  // namespace vorn
