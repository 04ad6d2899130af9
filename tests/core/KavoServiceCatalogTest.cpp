/*
 * Checks the built-in list of service templates and the queries that run on it: lookup by id, text
 * search and the popular ids. Each real template is also passed through the URL policy and turned
 * into a service, so a bad address or domain list shows up here and not at navigation time. The
 * last test swaps the list for another source and checks that the queries follow it, then return
 * to the built-in list.
 */
#include "core/Models/KavoServiceInstance.hpp"
#include "core/Services/KavoServiceCatalog.hpp"
#include "core/Services/KavoURLPolicy.hpp"

#include <gtest/gtest.h>

#include <set>

using vorn::KavoServiceCatalog;
using vorn::KavoServiceCategory;

namespace {

// Keeps the order of the templates, so comparing two id lists also checks the order in which
// results come back.
std::vector<std::string> ids(const std::vector<vorn::KavoServiceTemplate>& templates) {
    std::vector<std::string> out;
    for (const auto& t : templates) out.push_back(t.id);
    return out;
}

TEST(KavoServiceCatalog, HoldsTwentyOneWellFormedTemplates) {
    const auto& all = KavoServiceCatalog::allTemplates();
    ASSERT_EQ(all.size(), 21u);
    EXPECT_EQ(all.front().id, "whatsapp");
    EXPECT_EQ(all.back().id, "custom");
    // A repeated id collapses in the set, so a final size below 21 means that two templates share
    // one.
    std::set<std::string> unique;
    for (const auto& t : all) {
        SCOPED_TRACE(t.id);
        unique.insert(t.id);
        EXPECT_LE(t.accentHex, 0xFFFFFFu);
        EXPECT_FALSE(t.summaryEN.empty() || t.summaryTR.empty());
        if (t.id == "custom") continue;
        auto url = vorn::KavoURLPolicy::sanitizeServiceURL(t.defaultURL);
        ASSERT_TRUE(url);
        EXPECT_EQ(url->scheme(), "https");
        EXPECT_FALSE(t.allowedDomains.empty());
        // A new service stays inside its own domains on its start page.
        auto service = vorn::KavoServiceInstance::fromTemplate(t, {}, {}, {}, 0);
        // The last argument marks a link the user followed. Such a link leaves the service when
        // its host is outside the allowed domains, so allowInService shows that the domains cover
        // the start page, which a navigation without that mark would not show.
        EXPECT_EQ(vorn::KavoURLPolicy::classifyNavigation(t.defaultURL, service, false, true),
                  vorn::KavoNavigationDecision::allowInService);
    }
    EXPECT_EQ(unique.size(), 21u);
    for (const auto& id : KavoServiceCatalog::popularTemplateIDs()) EXPECT_TRUE(KavoServiceCatalog::templateFor(id));
    EXPECT_EQ(KavoServiceCatalog::popularTemplateIDs().size(), 8u);
}

TEST(KavoServiceCatalog, SearchCases) {
    // The query is trimmed and matched without regard to case, and a category narrows the result
    // further: "dm" within teamWork gives only discord, although x-dm exists under socialDM. An
    // empty query with a category lists that whole category.
    struct Case {
        std::string query;
        std::optional<KavoServiceCategory> category;
        std::vector<std::string> expected;
    } cases[] = {
        {"  SLACK ", std::nullopt, {"slack"}},
        {"electron", std::nullopt, {"slack", "discord", "notion"}},
        {"ELECTRON", std::nullopt, {"slack", "discord", "notion"}},
        {"edit url", std::nullopt, {"mattermost", "rocketchat"}},
        {"", KavoServiceCategory::socialDM, {"instagram", "x-dm", "linkedin", "reddit-chat", "twitch"}},
        {"dm", KavoServiceCategory::teamWork, {"discord"}},
        {"no such service", std::nullopt, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ids(KavoServiceCatalog::search(c.query, c.category)), c.expected) << c.query;

    // A query of blanks alone counts as empty and gives the full list.
    EXPECT_EQ(KavoServiceCatalog::search(" \n").size(), 21u);
    EXPECT_EQ(ids(KavoServiceCatalog::search("")), ids(KavoServiceCatalog::allTemplates()));

    // Every template with a hit in its texts, not only the obvious one.
    for (const char* query : {"x", "mesaj"}) {
        auto found = ids(KavoServiceCatalog::search(query));
        std::vector<std::string> expected;
        // Builds the expected result without the search code, by a plain scan in catalog order.
        // The "|" between the texts prevents a match that starts in one field and ends in the
        // next. Only A to Z are lowered, so 'X' (88) becomes 88 - 65 + 97 = 120, 'x', and the
        // bytes of Turkish letters stay as they are.
        for (const auto& t : KavoServiceCatalog::allTemplates()) {
            std::string texts = t.displayName + "|" + t.id + "|" + t.shortCode + "|" + t.summaryEN + "|" + t.summaryTR;
            std::string lower;
            for (char ch : texts) lower += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
            if (lower.find(query) != std::string::npos) expected.push_back(t.id);
        }
        EXPECT_EQ(found, expected) << query;
        // Two empty lists would also be equal, so the query must really find several templates.
        EXPECT_GT(found.size(), 1u) << query;
    }
}

TEST(KavoServiceCatalog, LookupIgnoresCaseButNotBlanks) {
    ASSERT_TRUE(KavoServiceCatalog::templateFor("WhatsApp"));
    EXPECT_EQ(KavoServiceCatalog::templateFor("WhatsApp")->displayName, "WhatsApp");
    // Unlike search, which trims its query, lookup takes the id as given, so the trailing blank
    // makes it unknown.
    EXPECT_EQ(KavoServiceCatalog::templateFor("whatsapp "), nullptr);
    ASSERT_TRUE(KavoServiceCatalog::templateFor("custom"));
    // The result points into the catalog's own list and is not a copy.
    EXPECT_EQ(KavoServiceCatalog::templateFor("custom"), &KavoServiceCatalog::allTemplates().back());

    const auto& whatsapp = *KavoServiceCatalog::templateFor("whatsapp");
    EXPECT_TRUE(vorn::KavoServiceInstance::fromTemplate(whatsapp, {}, {}, {}, 0).keepAwake);
    EXPECT_FALSE(vorn::KavoServiceInstance::fromTemplate(*KavoServiceCatalog::templateFor("messenger"), {}, {}, {}, 0)
                     .keepAwake);
    auto custom = vorn::KavoServiceInstance::fromTemplate(*KavoServiceCatalog::templateFor("custom"), {}, {}, {}, 0);
    // The custom template starts with a bare scheme. It has no host, so it does not pass as a
    // service address until one is filled in.
    EXPECT_EQ(custom.urlString, "https://");
    EXPECT_FALSE(vorn::KavoURLPolicy::sanitizeServiceURL(custom.urlString));
}

// A replacing source is what every query reads while it lives; afterwards the built-in templates are back.
TEST(KavoServiceCatalog, AReplacingSourceIsReadUntilItEnds) {
    // Declared outside the block below so that it outlives the replacement that reads from it.
    // Both overrides return references, so the lists have to be members and not locals.
    struct OneTemplate : vorn::KavoServiceTemplateSource {
        std::vector<vorn::KavoServiceTemplate> list{{.id = "desk", .displayName = "Desk", .shortCode = "DK"}};
        std::vector<std::string> popular{"desk"};
        const std::vector<vorn::KavoServiceTemplate>& templates() const override { return list; }
        const std::vector<std::string>& popularTemplateIDs() const override { return popular; }
    } source;
    {
        const KavoServiceCatalog::SourceReplacement replacement(source);
        EXPECT_EQ(ids(KavoServiceCatalog::allTemplates()), std::vector<std::string>{"desk"});
        EXPECT_EQ(KavoServiceCatalog::popularTemplateIDs(), source.popular);
        // The same address shows that the lookup reads the source's own list, still without regard
        // to case.
        EXPECT_EQ(KavoServiceCatalog::templateFor("DESK"), &source.list.front());
        EXPECT_EQ(KavoServiceCatalog::templateFor("whatsapp"), nullptr);
        EXPECT_EQ(ids(KavoServiceCatalog::search("dk")), std::vector<std::string>{"desk"});
    }
    EXPECT_EQ(KavoServiceCatalog::allTemplates().size(), 21u);
    EXPECT_EQ(KavoServiceCatalog::templateFor("desk"), nullptr);
}

}  // namespace
