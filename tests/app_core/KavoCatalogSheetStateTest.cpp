/*
 * Checks the state behind the sheet for adding a service: how picking a template fills the form,
 * how query and category narrow the results, and what the finished request holds. Most tests take
 * real templates from the catalog by identifier and drive a fresh state through its setters, then
 * read the published values back. The expected names, addresses and texts are therefore tied to
 * the catalog's entries and change with them.
 */
#include "app/ViewState/KavoCatalogSheetState.hpp"
#include "core/Services/KavoServiceCatalog.hpp"

#include <gtest/gtest.h>

namespace vorn {
namespace {

const KavoServiceTemplate& catalogTemplate(const char* id) {
    const auto* found = KavoServiceCatalog::templateFor(id);
    // ASSERT_NE cannot be used in a function that returns a value, so this names a missing
    // identifier without stopping; callers must pass identifiers the catalog has.
    EXPECT_NE(found, nullptr) << id;
    return *found;
}

std::vector<std::string> ids(const std::vector<KavoServiceTemplate>& templates) {
    std::vector<std::string> out;
    for (const auto& t : templates) out.push_back(t.id);
    return out;
}

// The number is the count plus one, and the first account gets the plain name: 0 gives "WhatsApp",
// 1 gives "WhatsApp 2". The function sees a count and no names, so it cannot fill a gap left by a
// removed account. The custom template has no name to suggest at any count.
TEST(KavoCatalogSheetState, SuggestedNameFollowsTheCountNotTheFreeNumbers) {
    const struct {
        const char* templateID;
        std::size_t existing;
        const char* expected;
    } cases[] = {
        {"whatsapp", 0, "WhatsApp"},
        {"whatsapp", 1, "WhatsApp 2"},
        {"whatsapp", 2, "WhatsApp 3"},
        {"teams", 9, "Microsoft Teams 10"},
        {"custom", 0, ""},
        {"custom", 4, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KavoCatalogSheetState::suggestedName(catalogTemplate(c.templateID), c.existing), c.expected)
            << c.templateID << " with " << c.existing;
}

TEST(KavoCatalogSheetState, PickingRefillsTheFormKeepsTheGroupAndFiltersAndClearsTheError) {
    KavoCatalogSheetState state;
    state.setSearchQuery("team");
    state.selectCategory(KavoServiceCategory::teamWork);
    state.setWorkspaceGroup("Work");
    // This first pick sets another browser mode than the next one does, so the later check shows a
    // refill and not a value left from the start.
    state.pick(catalogTemplate("teams"), 0);
    EXPECT_EQ(state.userAgentMode.get(), KavoUserAgentMode::chromeDesktop);

    state.setCustomName("edited");
    state.setCustomURL("nonsense");
    state.refuse("refused");
    state.pick(catalogTemplate("whatsapp"), 1);
    EXPECT_EQ(state.selectedTemplate.get()->id, "whatsapp");
    EXPECT_EQ(state.customName.get(), "WhatsApp 2");
    EXPECT_EQ(state.customURL.get(), "https://web.whatsapp.com");
    EXPECT_TRUE(state.keepAwake.get());
    EXPECT_EQ(state.userAgentMode.get(), KavoUserAgentMode::safariDesktop);
    EXPECT_FALSE(state.validationError.get());
    // Set before the first pick, the group and both filters have now come through two picks.
    EXPECT_EQ(state.workspaceGroup.get(), "Work");
    EXPECT_EQ(state.searchQuery.get(), "team");
    EXPECT_EQ(state.selectedCategory.get(), KavoServiceCategory::teamWork);

    // Picking the same card again still throws the edits and the error away.
    state.setCustomName("edited");
    state.refuse("refused");
    state.pick(catalogTemplate("whatsapp"), 1);
    EXPECT_EQ(state.customName.get(), "WhatsApp 2");
    EXPECT_FALSE(state.validationError.get());

    // The custom template offers a bare scheme to type after, and it switches keepAwake back off
    // after the previous template had it on.
    state.pick(catalogTemplate("custom"), 3);
    EXPECT_EQ(state.customName.get(), "");
    EXPECT_EQ(state.customURL.get(), "https://");
    EXPECT_FALSE(state.keepAwake.get());
}

// The query is matched without its outer spaces and without regard to case. Both filters have to
// agree: "teams" finds nothing under messaging, though the template exists.
TEST(KavoCatalogSheetState, ResultsApplyQueryAndCategoryTogetherInCatalogOrder) {
    const struct {
        const char* query;
        std::optional<KavoServiceCategory> category;
        std::vector<std::string> expected;
    } cases[] = {
        {"  TELEGRAM ", std::nullopt, {"telegram"}},
        {"teams", KavoServiceCategory::messaging, {}},
        {"", KavoServiceCategory::custom, {"custom"}},
        {"no such service", std::nullopt, {}},
    };
    for (const auto& c : cases) {
        // A new state for each case keeps one case's filters out of the next.
        KavoCatalogSheetState state;
        state.setSearchQuery(c.query);
        state.selectCategory(c.category);
        EXPECT_EQ(ids(state.results()), c.expected) << "'" << c.query << "'";
    }
    // With neither filter set, the results are the whole catalog in its own order.
    KavoCatalogSheetState state;
    EXPECT_EQ(ids(state.results()), ids(KavoServiceCatalog::allTemplates()));
}

TEST(KavoCatalogSheetState, SelectionAndCountsMatchTemplateIdentifiersExactly) {
    KavoCatalogSheetState state;
    EXPECT_FALSE(state.isSelected(catalogTemplate("whatsapp")));
    state.pick(catalogTemplate("whatsapp"), 0);
    EXPECT_TRUE(state.isSelected(catalogTemplate("whatsapp")));
    EXPECT_FALSE(state.isSelected(catalogTemplate("telegram")));

    std::vector<KavoServiceInstance> services(4);
    services[0].templateID = "whatsapp";
    services[1].templateID = "whatsapp";
    services[1].isEnabled = false;  // disabled services count too
    // Differs from the identifier in case alone, so it is not counted: two of the four services
    // match.
    services[2].templateID = "WhatsApp";
    services[3].templateID = "telegram";
    EXPECT_EQ(KavoCatalogSheetState::existingCount(services, "whatsapp"), 2u);
    EXPECT_EQ(KavoCatalogSheetState::existingCount(services, "slack"), 0u);

    // An empty line for zero leaves an unused template without a count.
    EXPECT_EQ(KavoCatalogSheetState::countLine(0, VornLanguage::en), "");
    EXPECT_EQ(KavoCatalogSheetState::countLine(2, VornLanguage::en), "2 added · +Account");
    EXPECT_EQ(KavoCatalogSheetState::countLine(12, VornLanguage::tr), "12 eklendi · +Hesap");
}

TEST(KavoCatalogSheetState, SummaryFollowsTheLanguageAndTheRequestIsTheFormAsTyped) {
    const auto& whatsapp = catalogTemplate("whatsapp");
    EXPECT_EQ(KavoCatalogSheetState::summary(whatsapp, VornLanguage::tr), whatsapp.summaryTR);
    EXPECT_EQ(KavoCatalogSheetState::summary(whatsapp, VornLanguage::en), whatsapp.summaryEN);
    EXPECT_EQ(KavoCatalogSheetState::summary(whatsapp, VornLanguage::de),
              "Ende-zu-Ende-verschlüsselte Nachrichten über WhatsApp Web");

    KavoCatalogSheetState state;
    state.pick(catalogTemplate("teams"), 0);
    // The outer spaces must reach the request unchanged; the fields not edited here keep what the
    // pick filled in.
    state.setCustomName("  Work  ");
    state.setWorkspaceGroup(" Office ");
    const auto request = state.request();
    EXPECT_EQ(request.name, "  Work  ");
    EXPECT_EQ(request.urlString, "https://teams.microsoft.com");
    EXPECT_FALSE(request.keepAwake);
    EXPECT_EQ(request.userAgentMode, KavoUserAgentMode::chromeDesktop);
    EXPECT_EQ(request.workspaceGroup, " Office ");
}

}  // namespace
}  // namespace vorn
