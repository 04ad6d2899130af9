/*
 * Checks how the catalog and the models found on this computer are merged into one sorted list of
 * rows. Three managed rows come first, whatever the sources hold, and the catalog may only fill in
 * their details. Other entries are matched by provider and model without regard to case, and an
 * entry whose key is already taken gets no second row. Each row's sortPriority is the base of its
 * band plus its own position: 10 for uncatalogued local models, 20 for installed catalog models,
 * 100 for cloud models and 200 for local models that are not installed.
 */
#include "kit/Cloud/VornUnifiedCatalogBuilder.hpp"

#include "ModelFixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace vorn {
namespace {

using test::catalogSpec;
using test::discovered;

// Runs the builder on a document made of just these models. The last argument stays fixed at 16,
// so the tests differ only in models, local finds and language.
std::vector<VornUnifiedModelRowItem> build(const std::vector<VornAIModelSpec>& models,
                                           const std::vector<VornAIDiscoveredLocalModel>& local = {},
                                           VornLanguage language = VornLanguage::en) {
    VornAIModelCatalogDocument document;
    document.catalogVersion = "test";
    document.models = models;
    return VornUnifiedCatalogBuilder::buildRows(document, local, language, 16);
}

std::vector<std::string> ids(const std::vector<VornUnifiedModelRowItem>& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows) out.push_back(row.id);
    return out;
}

// Finds a row by id where its position is not the point. The reference points into the given
// vector, so that vector must outlive it; pass a named one, not the direct result of build. A
// missing id throws, which fails the test instead of reading past the end.
const VornUnifiedModelRowItem& rowWithId(const std::vector<VornUnifiedModelRowItem>& rows, const std::string& id) {
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row.id == id; });
    if (found == rows.end()) throw std::runtime_error("no row " + id);
    return *found;
}

TEST(VornUnifiedCatalogBuilderTest, EmptySourcesGiveTheThreeManagedRowsWithTheirFallbacks) {
    const auto rows = build({});
    // Stops the test if the rows are not these three, since the lines below index them directly.
    ASSERT_EQ(ids(rows), (std::vector<std::string>{"quillmere/quillmere-auto", "quillmere/quillmere-agent-pro",
                                                   "quillmere/quillmere-doc-fast"}));
    EXPECT_EQ(rows[0].displayName, "Quillmere Auto (Smart Cost Router)");
    EXPECT_TRUE(rows[0].isManagedAutoRouter);
    EXPECT_FALSE(rows[1].isManagedAutoRouter);
    EXPECT_EQ(rows[0].contextWindow, 200000);
    EXPECT_EQ(rows[1].contextWindow, 200000);
    EXPECT_EQ(rows[2].contextWindow, 128000);
    EXPECT_TRUE(rows[2].supportsVision);
    EXPECT_FALSE(rows[2].supportsReasoning);
    for (const auto& row : rows) {
        EXPECT_TRUE(row.supportsTools);
        EXPECT_FALSE(row.pricing);
        EXPECT_EQ(row.ramFit, VornAIRamFit::cloud);
        EXPECT_EQ(row.vendor, "Quillmere");
    }
    // Only the first name has a translated part, the one in brackets; the product names stay the
    // same, while the summaries are translated.
    const auto turkish = build({}, {}, VornLanguage::tr);
    EXPECT_EQ(turkish[0].displayName, "Quillmere Auto (Akıllı Maliyet Yönlendirici)");
    EXPECT_EQ(turkish[1].displayName, "Quillmere Agent Pro");
    EXPECT_EQ(turkish[2].summaryText,
              "Özetleme, çeviri, e-posta taslakları ve belge iş akışları için çok hızlı ve ekonomik yönetilen model.");
}

TEST(VornUnifiedCatalogBuilderTest, ManagedRowsTakeTheCatalogRecordButTheRouterNeverShowsAPrice) {
    // The provider is spelled with a capital here and without one for the router below, and both
    // must still find their managed rows. The records' ids differ from the rows' ids, so it is not
    // the id that links them.
    VornAIModelSpec docFast = catalogSpec("quillmere/doc-fast", "Quillmere", "quillmere-doc-fast");
    docFast.contextWindow = 32000;
    docFast.capabilities.reasoning = true;
    docFast.capabilities.toolCalling = false;
    docFast.pricing = test::pricing(0.1, 0.4);
    VornAIModelSpec router = catalogSpec("quillmere/auto", "quillmere", "quillmere-auto");
    router.pricing = test::pricing(1, 2);
    const auto rows = build({docFast, router});
    ASSERT_EQ(rows.size(), 3u) << "the catalog's managed models have no rows of their own";
    // The router's record has a price of 1 and 2, yet the row has none, while doc-fast below keeps
    // its own.
    EXPECT_FALSE(rows[0].pricing);
    EXPECT_EQ(rows[2].contextWindow, 32000);
    EXPECT_TRUE(rows[2].supportsReasoning);
    EXPECT_FALSE(rows[2].supportsTools);
    // The fallback for this row has vision. Once a record exists its capabilities replace the
    // fallback's as a whole, and the two are not combined.
    EXPECT_FALSE(rows[2].supportsVision);
    EXPECT_EQ(rows[2].pricing, docFast.pricing);
}

TEST(VornUnifiedCatalogBuilderTest, LocalModelsWithoutCatalogMatchGetOneRowEachInTheirBand) {
    // The second entry repeats the first but for its case and has no size, so the size checked
    // below also shows which of the two was kept.
    const auto rows = build({}, {discovered("ollama", "Qwen3:8B", 5'000'000'000), discovered("ollama", "qwen3:8b"),
                                 discovered("lmstudio", "phi-4")});
    ASSERT_EQ(rows.size(), 5u);
    const auto& ollama = rows[3];
    EXPECT_EQ(ollama.id, "ollama/Qwen3:8B") << "the first of two equal keys wins";
    EXPECT_EQ(ollama.vendor, "Ollama");
    EXPECT_EQ(ollama.ollamaTag, "Qwen3:8B");
    EXPECT_EQ(ollama.localSizeBytes, 5'000'000'000);
    EXPECT_EQ(ollama.sortPriority, 10);
    EXPECT_EQ(ollama.tags, (std::vector<std::string>{"local", "installed", "ollama"}));
    EXPECT_TRUE(ollama.isLocal && ollama.isInstalledLocally && ollama.supportsTools);
    const auto& lmStudio = rows[4];
    EXPECT_EQ(lmStudio.vendor, "LM Studio");
    // Only models found through Ollama get a tag; the LM Studio row is left without one.
    EXPECT_FALSE(lmStudio.ollamaTag);
    EXPECT_EQ(lmStudio.sortPriority, 12) << "the position counts skipped entries too";
    EXPECT_EQ(lmStudio.summaryText, "Installed locally on this computer (lmstudio). 100% offline.");
    EXPECT_EQ(lmStudio.ramFit, VornAIRamFit::comfortable);
}

TEST(VornUnifiedCatalogBuilderTest, InstalledCatalogModelsAreFoundByMatchKeyOrOllamaTag) {
    VornAIModelSpec matched = catalogSpec("ollama/llama3.2", "ollama", "llama3.2", 5);
    matched.deployment = "local";
    // The provider and model here differ from those of the discovered "gemma3:12b", so the Ollama
    // tag is the only thing that can link them. The tag's and the deployment's odd capitals show
    // that both are compared without regard to case.
    VornAIModelSpec tagged = catalogSpec("ollama/gemma", "ollama-catalog", "gemma-3", 7);
    tagged.deployment = "LOCAL";
    tagged.localSpecs = VornAILocalModelSpecs{};
    tagged.localSpecs->ollamaTag = "Gemma3:12b";
    tagged.localSpecs->minRamGb = 12;
    VornAIModelSpec notInstalled = catalogSpec("ollama/mistral", "ollama", "mistral", 3);
    notInstalled.deployment = "Local";
    VornAIDiscoveredLocalModel llama = discovered("ollama", "llama3.2:latest", 2'000'000'000);
    // The match is set by hand, because finding it is not the builder's work in this test. The
    // gemma model passed in below has none.
    llama.catalogMatch = matched;
    const auto rows = build({matched, tagged, notInstalled}, {llama, discovered("ollama", "gemma3:12b", 8)});

    const auto& matchedRow = rowWithId(rows, "ollama/llama3.2");
    EXPECT_TRUE(matchedRow.isInstalledLocally);
    EXPECT_EQ(matchedRow.localSizeBytes, 2'000'000'000);
    // Band 20 for an installed catalog model plus its sort order of 5. The tagged row gets 20 + 7
    // = 27 in the same way.
    EXPECT_EQ(matchedRow.sortPriority, 25);
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r.apiModelId == "llama3.2:latest"; }),
              0)
        << "a discovered model with a catalog match shows only as its catalog row";

    const auto& taggedRow = rowWithId(rows, "ollama/gemma");
    EXPECT_TRUE(taggedRow.isInstalledLocally);
    EXPECT_TRUE(taggedRow.isLocal);
    EXPECT_EQ(taggedRow.minRamGb, 12);
    EXPECT_EQ(taggedRow.sortPriority, 27);
    // The tag marks the catalog row as installed but does not absorb the discovered model, so both
    // rows are listed, unlike llama above.
    EXPECT_NO_THROW(rowWithId(rows, "ollama/gemma3:12b")) << "the discovered model keeps its own local row";

    const auto& missing = rowWithId(rows, "ollama/mistral");
    EXPECT_TRUE(missing.isLocal);
    EXPECT_FALSE(missing.isInstalledLocally);
    // Band 200 plus its sort order of 3: a local model that is not installed comes after the cloud
    // models, although its own order is lower than those of the other two.
    EXPECT_EQ(missing.sortPriority, 203);
}

TEST(VornUnifiedCatalogBuilderTest, AnUncataloguedLocalModelHidesTheCatalogModelOfTheSameKey) {
    // The keys differ only in case, and the discovered model carries no catalog match. Its row is
    // added first and takes the key, so the catalog's entry is skipped: three managed rows and one
    // more make four.
    const auto rows = build({catalogSpec("lmstudio/phi-4", "LMStudio", "PHI-4")}, {discovered("lmstudio", "phi-4")});
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3].id, "lmstudio/phi-4");
    // Both candidates have the same id, so the vendor is checked as well.
    EXPECT_EQ(rows[3].vendor, "LM Studio");
}

TEST(VornUnifiedCatalogBuilderTest, CatalogRowsCarryTheirFiguresAndSortByBandThenName) {
    VornAIModelSpec bravo = catalogSpec("openai/bravo", "openai", "bravo", 4);
    bravo.displayName = "Bravo";
    bravo.tags = {"chat", "fast"};
    bravo.capabilities.vision = true;
    VornAIModelSpec alpha = catalogSpec("google/alpha", "google", "alpha", 4);
    // A small initial on purpose: by plain character codes "Bravo" would come before "alpha", so
    // the expected order holds only if names are compared without regard to case.
    alpha.displayName = "alpha";
    VornAIModelSpec first = catalogSpec("x/first", "x", "first", 1);
    // The same key as the entry before it, in capitals, and a lower sort order. It is still
    // dropped, because duplicates are settled by place in the catalog before anything is sorted.
    VornAIModelSpec duplicate = catalogSpec("x/first-again", "X", "FIRST", 0);
    const auto rows = build({bravo, alpha, first, duplicate});
    ASSERT_EQ(ids(rows),
              (std::vector<std::string>{"quillmere/quillmere-auto", "quillmere/quillmere-agent-pro",
                                        "quillmere/quillmere-doc-fast", "x/first", "google/alpha", "openai/bravo"}));
    const auto& bravoRow = rows[5];
    // The family comes first, ahead of the model's own tags in their given order.
    EXPECT_EQ(bravoRow.tags, (std::vector<std::string>{"family-bravo", "chat", "fast"}));
    EXPECT_EQ(bravoRow.sortPriority, 104);
    EXPECT_TRUE(bravoRow.supportsVision);
    EXPECT_EQ(bravoRow.summaryText, "Summary");
    EXPECT_EQ(bravoRow.ramFit, VornAIRamFit::cloud);
    // Equal to Bravo's 100 + 4, so it was the name that decided between the two.
    EXPECT_EQ(rows[4].sortPriority, 104);
}

TEST(VornUnifiedCatalogBuilderTest, AHugeSortOrderStaysLastInsteadOfWrappingAround) {
    // Adding the cloud band's 100 to the largest 64-bit value would overflow, which is undefined
    // for signed integers and in practice tends to give a negative number that sorts first. The
    // sum is held at the maximum instead.
    const auto rows = build({catalogSpec("x/huge", "x", "huge", std::numeric_limits<std::int64_t>::max()),
                             catalogSpec("x/small", "x", "small", 1)});
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows.back().id, "x/huge");
    EXPECT_EQ(rows.back().sortPriority, std::numeric_limits<std::int64_t>::max());
}

}  // namespace
}  // namespace vorn
