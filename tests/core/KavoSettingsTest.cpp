/*
 * Checks how the settings record is read from JSON, brought into range and written back. Absent
 * keys take the defaults and numbers out of range are clamped, but a present value of the wrong
 * kind fails the whole record and not just its own field. The round trip at the end ties writer
 * and reader together.
 */
#include "core/Models/KavoSettings.hpp"

#include <gtest/gtest.h>

using nlohmann::json;
using vorn::KavoSettings;

namespace {

TEST(KavoSettings, AnEmptyObjectReadsAsTheDefaultRecord) {
    auto s = KavoSettings::fromJSON(json::object());
    ASSERT_TRUE(s);
    EXPECT_EQ(*s, KavoSettings{});
    // The comparison above would still hold if a default changed, so the values are also spelled
    // out one by one.
    EXPECT_EQ(s->autoHibernateMinutes, 15);
    EXPECT_EQ(s->aiAgentControlAPIPort, 47892);
    EXPECT_EQ(s->maxFeedItems, 200);
    EXPECT_EQ(s->rightPanelMode, vorn::KavoRightPanelMode::feed);
    EXPECT_EQ(s->aiPermissionMode, vorn::KavoAIPermissionMode::draftOnly);
    EXPECT_EQ(s->closeBehavior, vorn::KavoWindowCloseBehavior::ask);
    EXPECT_EQ(s->aiConfig.provider, vorn::VornAIProvider::quillmereCredits);
    EXPECT_EQ(s->aiConfig.model, "quillmere-auto");
    EXPECT_FALSE(s->lastSelectedServiceID);
}

TEST(KavoSettings, NumbersAreClampedOnReading) {
    // The port is kept within 1024 to 65535 and the feed within 20 to 1000, so 80 reads as 1024
    // and 5000 as 1000. The minutes have a floor of 0, and 100000 passes unchanged. Null gives the
    // default and not a bound. The member pointer lets one table serve all three fields.
    struct Case {
        const char* key;
        json stored;
        std::int64_t read;
        std::int64_t KavoSettings::*field;
    } cases[] = {
        {"autoHibernateMinutes", -5, 0, &KavoSettings::autoHibernateMinutes},
        {"autoHibernateMinutes", 100000, 100000, &KavoSettings::autoHibernateMinutes},
        {"aiAgentControlAPIPort", 80, 1024, &KavoSettings::aiAgentControlAPIPort},
        {"aiAgentControlAPIPort", 70000, 65535, &KavoSettings::aiAgentControlAPIPort},
        {"aiAgentControlAPIPort", nullptr, 47892, &KavoSettings::aiAgentControlAPIPort},
        {"maxFeedItems", 5, 20, &KavoSettings::maxFeedItems},
        {"maxFeedItems", 5000, 1000, &KavoSettings::maxFeedItems},
        {"maxFeedItems", 0, 20, &KavoSettings::maxFeedItems},
    };
    for (const auto& c : cases) {
        auto s = KavoSettings::fromJSON(json{{c.key, c.stored}});
        ASSERT_TRUE(s) << c.key;
        EXPECT_EQ((*s).*c.field, c.read) << c.key << " = " << c.stored;
    }
    // Fields set in code do not pass through fromJSON; clamped() applies the same lower bounds to
    // them.
    KavoSettings given;
    given.aiAgentControlAPIPort = 0;
    given.maxFeedItems = 1;
    EXPECT_EQ(given.clamped().aiAgentControlAPIPort, 1024);
    EXPECT_EQ(given.clamped().maxFeedItems, 20);
}

TEST(KavoSettings, AnyUnreadablePresentValueFailsTheWholeRecord) {
    // Names are matched with their exact case, and 20.5 is not rounded. An aiConfig that is
    // present has to be complete: one with only a provider fails, though leaving out the whole
    // object is fine.
    const json bad[] = {
        {{"closeBehavior", "Ask"}},
        {{"doNotDisturb", "yes"}},
        {{"maxFeedItems", 20.5}},
        {{"aiConfig", {{"provider", "openAI"}}}},
        {{"aiConfig", {{"provider", "OpenAI"}, {"endpointURL", ""}, {"model", ""}}}},
        {{"aiConfig", "openAI"}},
        {{"lastSelectedServiceID", "12"}},
    };
    for (const auto& j : bad) EXPECT_FALSE(KavoSettings::fromJSON(j)) << j.dump();
}

TEST(KavoSettings, WritesAllKeysAndReadsBackEqual) {
    KavoSettings s;
    auto j = s.toJSON();
    EXPECT_EQ(j.size(), 21u);
    EXPECT_FALSE(j.contains("lastSelectedServiceID"));
    EXPECT_EQ(j["aiConfig"].size(), 3u);

    // The id, the close behaviour and the provider are moved off their defaults, because a key the
    // reader ignored would otherwise still compare equal.
    s.lastSelectedServiceID = vorn::VornUUID::random();
    s.closeBehavior = vorn::KavoWindowCloseBehavior::hideToMenuBar;
    s.aiConfig = vorn::VornAIConfig::make(vorn::VornAIProvider::openAI, "", "");
    s.doNotDisturb = true;
    j = s.toJSON();
    EXPECT_EQ(j["lastSelectedServiceID"], s.lastSelectedServiceID->toString());
    EXPECT_EQ(j["closeBehavior"], "hideToMenuBar");
    EXPECT_EQ(KavoSettings::fromJSON(j), s);
}

}  // namespace
