/*
 * Checks which model rows a filter chip and a search text leave in the list. A row passes matches
 * only if it belongs to the category and also contains the query, so the two conditions narrow
 * each other. The first test pins the categories' order, raw values and titles; the others build
 * rows by hand, setting just the flags and fields under test.
 */
#include "kit/Cloud/VornAIModelFilterCategory.hpp"
#include "kit/Cloud/VornUnifiedModelRowItem.hpp"

#include "ModelFixtures.hpp"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using Category = VornAIModelFilterCategory;

TEST(VornModelFilterTest, CategoriesKeepChipOrderRawValuesAndTitles) {
    std::vector<std::string> raw;
    // The raw values are gathered in the order of allCases, so the comparison below fails on a
    // reordering as well as on a renamed value. Each one must also lead back to its own category.
    for (const Category category : VornAIModelFilterCategories::allCases) {
        raw.emplace_back(VornAIModelFilterCategories::rawValue(category));
        EXPECT_EQ(VornAIModelFilterCategories::fromRawValue(raw.back()), category);
    }
    EXPECT_EQ(raw,
              (std::vector<std::string>{"all", "quillmere", "cloud", "local", "installed", "reasoning", "vision"}));
    // Reading a raw value is exact: neither case nor surrounding spaces are forgiven, and an
    // unknown text gives no category rather than falling back to "all".
    EXPECT_FALSE(VornAIModelFilterCategories::fromRawValue("All"));
    EXPECT_FALSE(VornAIModelFilterCategories::fromRawValue(" all"));
    EXPECT_FALSE(VornAIModelFilterCategories::fromRawValue(""));

    EXPECT_EQ(VornAIModelFilterCategories::title(Category::reasoning, VornLanguage::en), "Reasoning");
    EXPECT_EQ(VornAIModelFilterCategories::title(Category::reasoning, VornLanguage::tr), "Akıl Yürütme");
    EXPECT_EQ(VornAIModelFilterCategories::title(Category::vision, VornLanguage::tr), "Görsel");
    // The name is a brand, so it must stay untranslated in each supported language.
    for (const VornLanguage language : VornLanguage::allCases())
        EXPECT_EQ(VornAIModelFilterCategories::title(Category::quillmere, language), "Quillmere");
}

// One row per kind, each flag set alone, so that every category names exactly its rows.
std::vector<VornUnifiedModelRowItem> flagRows() {
    auto managed = test::modelRow("quillmere/auto");
    managed.isQuillmereManaged = true;
    auto local = test::modelRow("ollama/llama3.2", "llama3.2", "ollama");
    local.isLocal = true;
    // Installed but not marked local, a mix that shows the two flags are read separately: the row
    // belongs to both the installed and the cloud categories.
    auto installedCloud = test::modelRow("odd/installed");
    installedCloud.isInstalledLocally = true;
    auto thinker = test::modelRow("openai/o3");
    thinker.supportsReasoning = true;
    auto seer = test::modelRow("google/gemini-2.5-pro");
    seer.supportsVision = true;
    return {managed, local, installedCloud, thinker, seer};
}

TEST(VornModelFilterTest, EachCategoryKeepsItsRowsAndCloudAndLocalSplitTheList) {
    const auto rows = flagRows();
    struct Case {
        Category category;
        std::vector<std::string> expected;
    };
    for (const Case& c :
         {Case{Category::all,
               {"quillmere/auto", "ollama/llama3.2", "odd/installed", "openai/o3", "google/gemini-2.5-pro"}},
          Case{Category::quillmere, {"quillmere/auto"}},
          Case{Category::cloud, {"quillmere/auto", "odd/installed", "openai/o3", "google/gemini-2.5-pro"}},
          Case{Category::local, {"ollama/llama3.2"}}, Case{Category::installed, {"odd/installed"}},
          Case{Category::reasoning, {"openai/o3"}}, Case{Category::vision, {"google/gemini-2.5-pro"}}}) {
        std::vector<std::string> kept;
        for (const auto& row : rows) {
            // A query of nothing but white space trims to empty and lets each row through, so the
            // category alone decides here.
            if (row.matches(c.category, " \t\n")) kept.push_back(row.id);
        }
        EXPECT_EQ(kept, c.expected) << VornAIModelFilterCategories::rawValue(c.category);
    }
}

TEST(VornModelFilterTest, QueryIsOneTrimmedCaseFreeSubstringOfTheSearchedFields) {
    auto row = test::modelRow("anthropic/claude-sonnet-4-5", "claude-sonnet-4-5", "anthropic");
    row.displayName = "Claude Sonnet 4.5";
    row.vendor = "Anthropic";
    row.summaryText = "Güçlü kodlama modeli";
    row.tags = {"coding", "ÇOK-YÖNLÜ"};
    row.ollamaTag = "sonnet-tag";
    row.pricing = test::pricing(3, 15);
    struct Case {
        const char* query;
        bool matches;
    };
    // The trimmed query is sought as one piece, not word by word: "sonnet 4-5" fails though both
    // halves occur, and inner double spaces are not collapsed. Case folding reaches beyond ASCII,
    // so "çok-yönlü" finds the tag "ÇOK-YÖNLÜ". The Ollama tag is not a searched field, and "USD"
    // finds nothing although the row has a price.
    for (const Case& c :
         {Case{"  SONNET 4.5\n", true}, Case{"sonnet-4-5", true}, Case{"anthropic", true}, Case{"KODLAMA", true},
          Case{"çok-yönlü", true}, Case{"coding", true}, Case{"sonnet 4-5", false}, Case{"claude/", false},
          Case{"sonnet-tag", false}, Case{"USD", false}, Case{"claude sonnet  4.5", false}}) {
        EXPECT_EQ(row.matches(Category::all, c.query), c.matches) << '"' << c.query << '"';
    }
    // A row that fails its category is out whatever its name says.
    EXPECT_FALSE(row.matches(Category::local, "claude"));
    // The same query passes here, which shows that the category alone caused the refusal above.
    EXPECT_TRUE(row.matches(Category::cloud, "claude"));
}

}  // namespace
}  // namespace vorn
