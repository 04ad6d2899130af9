/*
 * Checks how JSON members are turned into typed values and how JSON is written as text. A reader
 * is built over an object with a name for its place, reads give a value or the fallback, and the
 * first failure is remembered until ok() or finish() is asked. The writer tests compare exact text
 * and then parse it again to show that the values survive.
 */
#include "kit/Utilities/JsonFields.hpp"
#include "kit/Utilities/PrettyJson.hpp"

#include <gtest/gtest.h>

#include <cstdint>

using nlohmann::json;
using vorn::JsonFields;

namespace {

enum class Color { red, darkBlue };

}  // namespace

// Sits between the two unnamed namespaces because a specialization of a vorn template cannot be
// declared inside them. The names follow the order of the enumerators, so a new color needs its
// name at the same position.
template <>
struct vorn::EnumRawValues<Color> {
    static constexpr std::array<std::string_view, 2> names = {"red", "darkBlue"};
};

namespace {

// What a tolerant read of member "v" gives: the value, the fallback, or a failure.
template <typename T>
std::optional<T> tolerant(const json& v, T fallback) {
    json object = {{"v", v}};
    JsonFields f(object, "x");
    T out = f.value("v", fallback);
    // Asking ok() tells a failed read from a genuine value equal to the fallback: reading 1 as a
    // bool with fallback false yields false, but the result here is empty.
    return f.ok() ? std::optional<T>(out) : std::nullopt;
}

TEST(JsonFields, WholeNumbersAreStrictAboutFractionsAndRange) {
    struct Case {
        json value;
        std::optional<std::int64_t> asInt64;
        std::optional<std::uint32_t> asUInt32;
    } cases[] = {
        {3, 3, 3u},
        {3.0, 3, 3u},
        {2.5, std::nullopt, std::nullopt},
        {-3, -3, std::nullopt},
        {4294967295u, 4294967295, 4294967295u},
        {4294967296u, 4294967296, std::nullopt},
        {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max(), std::nullopt},
        {18446744073709551615u, std::nullopt, std::nullopt},
        {9223372036854775808.0, std::nullopt, std::nullopt},
        {"3", std::nullopt, std::nullopt},
        {true, std::nullopt, std::nullopt},
    };
    // 3.0 counts as whole and 2.5 does not. 4294967295 is the largest 32-bit unsigned value, so
    // one more fits only the 64-bit read. The double 9223372036854775808.0 is one above the
    // largest signed 64-bit value and must fail rather than wrap.
    for (const auto& c : cases) {
        EXPECT_EQ(tolerant<std::int64_t>(c.value, 0), c.asInt64) << c.value.dump();
        EXPECT_EQ(tolerant<std::uint32_t>(c.value, 0), c.asUInt32) << c.value.dump();
    }
}

TEST(JsonFields, ValuesAreNeverCoercedAcrossJsonTypes) {
    EXPECT_EQ(tolerant<bool>(json(1), false), std::nullopt);
    EXPECT_EQ(tolerant<bool>(json("true"), false), std::nullopt);
    EXPECT_EQ(tolerant<std::string>(json(5), ""), std::nullopt);
    // The one widening that is allowed: a whole number may be read as a double.
    EXPECT_EQ(tolerant<double>(json(5), 0.0), 5.0);
    EXPECT_EQ(tolerant<double>(json("5"), 0.0), std::nullopt);
    EXPECT_EQ(tolerant<Color>(json("darkBlue"), Color::red), Color::darkBlue);
    // Enum names are compared with case, unlike the UUID digits below.
    EXPECT_EQ(tolerant<Color>(json("DarkBlue"), Color::red), std::nullopt);
    EXPECT_EQ(tolerant<vorn::VornUUID>(json("3f2504e0-4f89-11d3-9a0c-0305e82c3301"), {})->toString(),
              "3F2504E0-4F89-11D3-9A0C-0305E82C3301");
    EXPECT_EQ(tolerant<vorn::VornUUID>(json("not-a-uuid"), {}), std::nullopt);
    // The shape is right but there is no month 13, so the text fails instead of rolling over into
    // the next year.
    EXPECT_EQ(tolerant<std::chrono::system_clock::time_point>(json("2026-13-01T00:00:00Z"), {}), std::nullopt);
}

TEST(JsonFields, MissingAndNullAreDefaultsWhenTolerantAndFailuresWhenStrict) {
    json object = {{"nothing", nullptr}, {"count", 2}};
    {
        JsonFields f(object, "record");
        EXPECT_EQ(f.value<std::int64_t>("absent", 7), 7);
        EXPECT_EQ(f.value<std::int64_t>("nothing", 7), 7);
        EXPECT_EQ(f.optional<std::string>("nothing"), std::nullopt);
        EXPECT_TRUE(f.ok());
    }
    // Each key needs a fresh reader, because a failure left by the first would hide the second.
    for (const char* key : {"absent", "nothing"}) {
        JsonFields f(object, "record");
        f.required<std::int64_t>(key);
        // The argument is the value handed out if nothing failed; here the missing member turns it
        // into an error.
        auto result = f.finish(0);
        ASSERT_FALSE(result) << key;
        EXPECT_NE(result.error().message.find(std::string("record.") + key), std::string::npos);
    }
}

TEST(JsonFields, TheFirstFailureSticksAndNamesItsMember) {
    json object = {{"a", "text"}, {"b", "more"}, {"c", 4}};
    JsonFields f(object, "services[3]");
    // The text is no bool, so the fallback comes back and the failure is kept.
    EXPECT_EQ(f.value<bool>("a", true), true);
    EXPECT_EQ(f.value<std::int64_t>("c", 0), 0);  // after a failure every read gives its fallback
    auto result = f.finish(1);
    ASSERT_FALSE(result);
    // The message joins the reader's name and the member, and quotes what was found. It concerns
    // only the first failure.
    EXPECT_EQ(result.error().message, "services[3].a: expected true or false, found \"text\"");

    // The failure is there from construction, before any member is read.
    JsonFields notAnObject(json::array(), "settings");
    EXPECT_FALSE(notAnObject.ok());
}

TEST(JsonFields, OneBadElementFailsTheWholeList) {
    auto list = JsonFields::readList<std::string>(json{"a", 1, "c"}, "names", JsonFields::readValue<std::string>);
    ASSERT_FALSE(list);
    // Elements are counted from zero, so the number 1 in second place is names[1].
    EXPECT_EQ(list.error().message, "names[1]: expected a string");
    EXPECT_FALSE(JsonFields::readList<std::string>(json::object(), "names", JsonFields::readValue<std::string>));
    EXPECT_EQ(JsonFields::readList<std::string>(json{"a"}, "names", JsonFields::readValue<std::string>)->size(), 1u);
}

TEST(JsonFields, ParseReportsSyntaxErrorsWithoutThrowing) {
    // Input that is cut off and input that is empty both give an error value; blanks around a
    // document are accepted.
    EXPECT_FALSE(JsonFields::parse("{\"a\": "));
    EXPECT_FALSE(JsonFields::parse(""));
    EXPECT_EQ((*JsonFields::parse(" [1] "))[0], 1);
}

TEST(PrettyJson, WritesTheStoreByteForm) {
    json value = {
        {"zoomLevel", 1.0},
        {"half", 0.5},
        {"url", "https://a.example/p"},
        {"Upper", true},
        {"list", {1, "x", nullptr}},
        {"empty", json::array()},
        {"nested", {{"b", json::object()}, {"a", -2}}},
        {"text", "q\"\\\n\t\x01ü"},
    };
    // Members come out in byte order, so Upper precedes the lower-case names whatever the order
    // above. There is a blank on both sides of the colon, slashes are escaped, empty containers
    // stay on one line, and 1.0 is written as 1. Control characters are escaped while ü is kept as
    // it is.
    EXPECT_EQ(vorn::prettyJSON(value),
              "{\n"
              "  \"Upper\" : true,\n"
              "  \"empty\" : [],\n"
              "  \"half\" : 0.5,\n"
              "  \"list\" : [\n"
              "    1,\n"
              "    \"x\",\n"
              "    null\n"
              "  ],\n"
              "  \"nested\" : {\n"
              "    \"a\" : -2,\n"
              "    \"b\" : {}\n"
              "  },\n"
              "  \"text\" : \"q\\\"\\\\\\n\\t\\u0001ü\",\n"
              "  \"url\" : \"https:\\/\\/a.example\\/p\",\n"
              "  \"zoomLevel\" : 1\n"
              "}");
    // zoomLevel comes back as an integer, yet the comparison holds because the library compares
    // numbers by value.
    EXPECT_EQ(json::parse(vorn::prettyJSON(value)), value);
}

TEST(PrettyJson, NumbersKeepTheirValueAndInvalidTextStillReadsBack) {
    // The last literal is 2^53 + 1, which a double cannot hold; it is already rounded to
    // 9007199254740992 before it is written.
    for (double d : {0.1, 1e-7, 123456.789, 1e300, -0.0, 4294967295.0, 9007199254740993.0})
        EXPECT_EQ(json::parse(vorn::prettyJSON(d)).get<double>(), d) << d;
    // Above the signed range and beyond what a double holds exactly, so it must be written as an
    // unsigned integer.
    EXPECT_EQ(vorn::prettyJSON(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");

    json broken = std::string("ok\xFF\xC3(end\xE2\x82");
    auto text = vorn::prettyJSON(broken);
    // Each byte that cannot be decoded becomes one U+FFFD: one for FF, one for C3, whose following
    // bracket is kept, and two for the cut-off pair at the end.
    EXPECT_EQ(json::parse(text).get<std::string>(), "ok\xEF\xBF\xBD\xEF\xBF\xBD(end\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
