/*
 * Pins down how a dynamically typed value is read, compared and turned into JSON. Two JSON forms
 * are covered: the plain one, where a value stands as itself, and the keyed one, where a wrapper
 * object names the value's case. Both are taken there and back, and the keyed reader must also
 * refuse malformed input. The last test uses these values as the parameters of a tool definition
 * and the arguments of a tool call.
 */
#include "kit/Cloud/AnySendableValue.hpp"
#include "kit/Cloud/VornAgentToolCall.hpp"
#include "kit/Cloud/VornAgentToolDefinition.hpp"

#include <gtest/gtest.h>

#include <cmath>

using nlohmann::json;
using V = vorn::AnySendableValue;

namespace {

TEST(AnySendableValue, ReadingsOfEachCase) {
    // An empty optional means the value has no such reading, which differs from reading as false
    // or 0: the string "no" is false as a boolean, while a number has no boolean reading at all.
    struct Case {
        V value;
        std::optional<std::string> asString;
        std::optional<bool> asBool;
        std::optional<std::int64_t> asInt;
    } cases[] = {
        {V::number(3.0), "3", std::nullopt, 3},
        {V::number(2.5), "2.5", std::nullopt, 2},
        {V::number(-2.5), "-2.5", std::nullopt, -2},
        {V::number(-0.0), "0", std::nullopt, 0},
        {V::number(-7.0), "-7", std::nullopt, -7},
        {V::number(0.1), "0.1", std::nullopt, 0},
        {V::number(1e20), "1e+20", std::nullopt, std::nullopt},
        {V::number(INFINITY), "inf", std::nullopt, std::nullopt},
        {V::boolean(true), "true", true, std::nullopt},
        {V::string("YES"), "YES", true, std::nullopt},
        {V::string("Yes"), "Yes", true, std::nullopt},
        {V::string("1"), "1", true, 1},
        {V::string("0"), "0", false, 0},
        {V::string("no"), "no", false, std::nullopt},
        {V::string(""), "", false, std::nullopt},
        {V::string(" true"), " true", false, std::nullopt},
        {V::string("42"), "42", false, 42},
        {V::string("+42"), "+42", false, 42},
        {V::string("-7"), "-7", false, -7},
        {V::string("4.0"), "4.0", false, std::nullopt},
        {V::string(" 42"), " 42", false, std::nullopt},
        {V::string("+"), "+", false, std::nullopt},
        {V::string("9223372036854775807"), "9223372036854775807", false, 9223372036854775807},
        {V::string("-9223372036854775808"), "-9223372036854775808", false, std::numeric_limits<std::int64_t>::min()},
        {V::string("9223372036854775808"), "9223372036854775808", false, std::nullopt},
        {V::array({}), std::nullopt, std::nullopt, std::nullopt},
        {V::object({}), std::nullopt, std::nullopt, std::nullopt},
        {V::null(), std::nullopt, std::nullopt, std::nullopt},
    };
    // Numbers lose their fraction towards zero, so -2.5 reads as -2, and 1e20 has no integer
    // reading because it exceeds 64 bits. Strings are stricter: "4.0" and " 42" give no integer.
    // As booleans, strings not accepted as true come out false, even " true" with its leading
    // space.
    for (const auto& c : cases) {
        // The three checks below share this trace, so a failure shows which row it came from.
        SCOPED_TRACE(c.value.toKeyedJSON().dump());
        EXPECT_EQ(c.value.stringValue(), c.asString);
        EXPECT_EQ(c.value.boolValue(), c.asBool);
        EXPECT_EQ(c.value.intValue(), c.asInt);
    }
}

TEST(AnySendableValue, ConvertsPlainJsonKeepingBooleansApartFromNumbers) {
    auto tree = json::parse(R"({"a": true, "b": 3, "c": 2.5, "d": "x", "e": null, "f": [1, "y"], "g": {"h": false}})");
    auto value = V::fromFoundation(tree);
    auto expected = V::object({
        {"a", V::boolean(true)},
        {"b", V::number(3)},
        {"c", V::number(2.5)},
        {"d", V::string("x")},
        {"e", V::null()},
        {"f", V::array({V::number(1), V::string("y")})},
        {"g", V::object({{"h", V::boolean(false)}})},
    });
    EXPECT_EQ(value, expected);
    EXPECT_EQ(V::fromFoundation(json(1)), V::number(1));
    // A JSON 1 must stay a number; were it taken for true, it would lose its integer reading.
    EXPECT_NE(V::fromFoundation(json(1)), V::boolean(true));
    EXPECT_EQ(V::fromFoundation(json(0)).intValue(), 0);
    EXPECT_EQ(V::fromFoundation(value.toFoundation()), value);
    // Compared as text because the JSON library holds 3 and 3.0 equal. The dump shows that
    // integers come back as floating point: 3 went in and 3.0 comes out.
    EXPECT_EQ(value.toFoundation().dump(),
              R"({"a":true,"b":3.0,"c":2.5,"d":"x","e":null,"f":[1.0,"y"],"g":{"h":false}})");
}

TEST(AnySendableValue, EqualityFollowsCaseAndIeeeComparison) {
    EXPECT_EQ(V::number(0.0), V::number(-0.0));
    EXPECT_NE(V::number(NAN), V::number(NAN));
    EXPECT_NE(V::string("1"), V::number(1));
    // A null element still counts towards the length, so an array holding one null is not an empty
    // array.
    EXPECT_NE(V::array({V::null()}), V::array({}));
    EXPECT_NE(V::object({{"a", V::null()}}), V::object({{"b", V::null()}}));
}

TEST(AnySendableValue, KeyedFormRoundTripsAndRejectsAmbiguity) {
    auto value =
        V::object({{"list", V::array({V::number(1.5), V::null(), V::string("s")})}, {"ok", V::boolean(false)}});
    // Arrays and objects wrap their members in the keyed form too, so this nested value takes the
    // round trip through every level.
    EXPECT_EQ(V::fromKeyedJSON(value.toKeyedJSON()), value);
    EXPECT_EQ(V::null().toKeyedJSON(), json::parse(R"({"null": {}})"));
    EXPECT_EQ(V::string("a").toKeyedJSON(), json::parse(R"({"string": {"_0": "a"}})"));

    // Unknown keys beside a known one are ignored, and so is whatever the null case carries. Only
    // two known cases together are ambiguous, as with number and bool below.
    EXPECT_EQ(V::fromKeyedJSON(json::parse(R"({"string": {"_0": "a"}, "extra": 1})")), V::string("a"));
    EXPECT_EQ(V::fromKeyedJSON(json::parse(R"({"null": {"ignored": 1}})")), V::null());
    auto two = V::fromKeyedJSON(json::parse(R"({"number": {"_0": 1}, "bool": {"_0": true}})"));
    ASSERT_FALSE(two);
    EXPECT_EQ(two.error().message, "Invalid number of keys found, expected one.");
    // In order: no case at all, a missing payload, a payload of the wrong type, a payload not
    // wrapped in an object, an unknown case inside an array, and a root that is no object. The
    // fifth shows that one bad element fails the whole array.
    for (const char* bad : {R"({})", R"({"number": {}})", R"({"number": {"_0": "1"}})", R"({"bool": 1})",
                            R"({"array": {"_0": [{"nope": {}}]}})", R"([])"})
        EXPECT_FALSE(V::fromKeyedJSON(json::parse(bad))) << bad;
}

TEST(VornAgentToolDefinition, BuildsTheChatCompletionsToolElement) {
    vorn::VornAgentToolDefinition tool{
        "list_services", "Lists the services", {{"type", V::string("object")}, {"properties", V::object({})}}};
    EXPECT_EQ(tool.toOpenAIDictionary(), json::parse(R"({"type": "function", "function": {"name": "list_services",
        "description": "Lists the services", "parameters": {"type": "object", "properties": {}}}})"));
    // A tool without parameters must still send an empty object here, not null.
    EXPECT_EQ(vorn::VornAgentToolDefinition{}.toOpenAIDictionary()["function"]["parameters"], json::object());

    vorn::VornAgentToolCall a{"call_1", "click", {{"ref", V::string("@e1")}}};
    auto b = a;
    EXPECT_EQ(a, b);
    // Changing the copy must leave the original as it was; if the two shared their arguments, they
    // would still compare equal.
    b.arguments["ref"] = V::string("@e2");
    EXPECT_NE(a, b);
}

}  // namespace
