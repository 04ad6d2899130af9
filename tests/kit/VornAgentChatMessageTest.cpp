/*
 * The stored form of an agent's chat messages and of the steps inside them is tested here. A
 * message is written with all its members, even the empty ones, because reading demands each of
 * them and refuses the whole message if one is missing or malformed. Most cases start from the
 * valid JSON below and spoil one member of a copy.
 */
#include "kit/Cloud/VornAgentChatMessage.hpp"

#include <gtest/gtest.h>

using nlohmann::json;
using vorn::VornAgentChatMessage;
using vorn::VornAgentStepRecord;
using namespace std::chrono;

namespace {

const json stepJson = {{"id", "6F9619FF-8B86-D011-B42D-00C04FC964FF"},
                       {"toolName", "snapshot"},
                       {"summary", "Read the page"},
                       {"ok", true},
                       {"timestamp", "2026-01-01T10:00:00Z"}};

// A fresh object is returned for each call, so a test may alter it freely. The braces around
// stepJson make a list with one step.
json messageJson() {
    return {{"id", "3F2504E0-4F89-11D3-9A0C-0305E82C3301"},
            {"role", "assistant"},
            {"text", "Done"},
            {"steps", json{stepJson}},
            {"isError", false},
            {"timestamp", "2026-01-01T10:00:01Z"}};
}

TEST(VornAgentChatMessage, EncodesEveryMemberAndReadsBack) {
    VornAgentChatMessage m;
    m.id = vorn::VornUUID::random();
    m.text = "hello";
    // Times are stored in whole seconds, so the clock's fraction is dropped first or the round
    // trip could not compare equal.
    m.timestamp = floor<seconds>(system_clock::now());
    auto j = m.toJSON();
    // An empty list is written out and not omitted, since reading fails without the member.
    EXPECT_EQ(j["steps"], json::array());
    EXPECT_EQ(j["isError"], false);
    EXPECT_EQ(j["role"], "user");
    EXPECT_EQ(VornAgentChatMessage::fromJSON(j), m);

    auto fractional = m;
    fractional.timestamp += milliseconds(250);
    EXPECT_NE(VornAgentChatMessage::fromJSON(fractional.toJSON()), fractional);  // whole seconds on disk

    auto read = VornAgentChatMessage::fromJSON(messageJson());
    ASSERT_TRUE(read) << read.error().message;
    ASSERT_EQ(read->steps.size(), 1u);
    EXPECT_EQ(read->steps[0].summary, "Read the page");
}

TEST(VornAgentChatMessage, DecodingNeedsEveryMemberAndAKnownRole) {
    struct Case {
        const char* key;
        json value;  // discarded: the member is removed
        bool reads;
    } cases[] = {
        {"isError", json(json::value_t::discarded), false},
        {"steps", json(json::value_t::discarded), false},
        {"steps", nullptr, false},
        {"role", "system", false},
        {"role", "tool", false},
        {"role", "User", false},
        {"role", "user", true},
        {"model", "gpt", true},
        {"timestamp", "2026-01-01 10:00:01", false},
    };
    // A null list is refused just like a missing one, roles must match exactly, and the unknown
    // member "model" does no harm. The timestamp fails because it lacks the T and Z of the ISO
    // form.
    for (const auto& c : cases) {
        auto j = messageJson();
        // A discarded value marks removal, which keeps it apart from null, itself a value under
        // test.
        if (c.value.is_discarded())
            j.erase(c.key);
        else
            j[c.key] = c.value;
        EXPECT_EQ(bool(VornAgentChatMessage::fromJSON(j)), c.reads) << c.key << " " << c.value.dump();
    }
    // One unreadable step makes the whole message unreadable; it is not dropped from the list.
    auto withoutSummary = messageJson();
    withoutSummary["steps"][0].erase("summary");
    EXPECT_FALSE(VornAgentChatMessage::fromJSON(withoutSummary));
    EXPECT_FALSE(VornAgentStepRecord::fromJSON(withoutSummary["steps"][0]));
}

TEST(VornAgentStepRecord, EqualityIncludesTheIdentifier) {
    auto a = VornAgentStepRecord::fromJSON(stepJson);
    ASSERT_TRUE(a);
    auto b = *a;
    EXPECT_EQ(*a, b);
    // All other members are still equal, so the identifier alone must make the difference.
    b.id = vorn::VornUUID::random();
    EXPECT_NE(*a, b);
}

}  // namespace
