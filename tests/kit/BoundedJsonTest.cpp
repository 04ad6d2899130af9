/*
 * Checks that BoundedJson measures nesting without being misled by strings, and reports the right
 * failure for each kind of refused text.
 */
#include "kit/Utilities/BoundedJson.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn {
namespace {

using Failure = BoundedJson::Failure;

TEST(BoundedJson, NestingIsCountedOutsideStringsOnly) {
    struct Case {
        std::string text;
        std::size_t depth;
    };
    // In the fifth text the escaped backslash ends before the quote, so the string closes and
    // three brackets count; in the last, unmatched closers must not push the depth below zero.
    const std::vector<Case> cases{
        {"1", 0},
        {R"({"a":[1,{"b":[]}]})", 4},
        {R"({"a":"[[[[{{{{"})", 1},
        {R"({"a":"quote \" then [[[ inside"})", 1},
        {R"(["\\", [[]]])", 3},
        {"]]]][", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(BoundedJson::nestingDepth(c.text), c.depth) << c.text;
}

TEST(BoundedJson, RefusesTooLargeTooDeepAndMalformedTexts) {
    // The text is exactly 7 bytes, so the size limit is inclusive.
    EXPECT_EQ(BoundedJson::parse(R"({"a":1})", 7).value(), (nlohmann::json{{"a", 1}}));
    EXPECT_EQ(BoundedJson::parse(R"({"a":1})", 6).error(), Failure::tooLarge);
    EXPECT_EQ(BoundedJson::parse(std::string(65, '[') + std::string(65, ']')).error(), Failure::tooDeep);
    EXPECT_TRUE(BoundedJson::parse(std::string(64, '[') + std::string(64, ']')));
    // Unclosed as well, yet depth is the failure reported.
    EXPECT_EQ(BoundedJson::parse(std::string(1000000, '[')).error(), Failure::tooDeep);
    EXPECT_EQ(BoundedJson::parse("{\"a\":").error(), Failure::malformed);
    // The byte 0xff never occurs in valid UTF-8.
    EXPECT_EQ(BoundedJson::parse("\"\xff\"").error(), Failure::malformed);
    EXPECT_TRUE(BoundedJson::parseObject("[1]").is_null());
    EXPECT_TRUE(BoundedJson::parseObject("{}").is_object());
}

}  // namespace
}  // namespace vorn
