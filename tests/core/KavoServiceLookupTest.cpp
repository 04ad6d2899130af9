#include "core/Services/KavoServiceLookup.hpp"

#include <gtest/gtest.h>

#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

KavoServiceInstance service(std::string name, std::string templateID) {
    KavoServiceInstance s;
    s.id = VornUUID::random();
    s.name = std::move(name);
    s.templateID = std::move(templateID);
    return s;
}

// Both rules side by side: they differ only in whether part of a name is enough.
TEST(KavoServiceLookup, MatchingTakesPartOfANameWhileNamedExactlyWantsItAll) {
    const std::vector<KavoServiceInstance> list{service("Team Slack", "custom"), service("Slack", "slack"),
                                                service("Çay Evi", "teams"), service("Mail", "gmail")};
    const std::string mailID = UnicodeText::lowercased(list[3].id.toString());
    struct Case {
        std::string query;
        const char* matching;  // the name found, or "-"
        const char* namedExactly;
    } cases[] = {
        {"slack", "Team Slack", "Slack"},  // an earlier name match wins over a later template match
        {"SLACK", "Team Slack", "Slack"},
        {"team", "Team Slack", "-"},
        {"Team Slack", "Team Slack", "Team Slack"},
        {"TEAMS", "Çay Evi", "Çay Evi"},
        {"ÇAY EVI", "Çay Evi", "Çay Evi"},
        {mailID, "Mail", "Mail"},  // an id written in lower case
        {mailID.substr(0, 8), "-", "-"},
        {"nothing", "-", "-"},
    };
    auto nameOf = [](const KavoServiceInstance* found) { return found ? found->name : std::string("-"); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(nameOf(KavoServiceLookup::matching(list, c.query)), c.matching);
        EXPECT_EQ(nameOf(KavoServiceLookup::namedExactly(list, c.query)), c.namedExactly);
    }
    EXPECT_EQ(KavoServiceLookup::withID(list, list[2].id), &list[2]);
    EXPECT_EQ(KavoServiceLookup::withID(list, VornUUID::random()), nullptr);
    EXPECT_EQ(KavoServiceLookup::matching({}, "slack"), nullptr);
}

}  // namespace
}  // namespace vorn
