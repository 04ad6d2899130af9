/*
 * Tests how a stored model name finds its row in a list, how choosing a row yields the provider,
 * endpoint and model to store, and which rows become the quick picks. The code under test is
 * called through static functions on hand-built rows, so the tests share no state. A routing
 * result depends on three inputs together: the row, the configuration in force before the choice,
 * and the catalog's provider entries.
 */
#include "kit/Cloud/VornAIModelSelection.hpp"
#include "kit/Cloud/VornAIProvider.hpp"
#include "kit/Cloud/VornAIQuickPicks.hpp"

#include "ModelFixtures.hpp"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::modelRow;

// Builds a row that is both local and installed. The tag is passed apart from the model id so that
// a test can make the two differ and see which one is used.
VornUnifiedModelRowItem ollamaRow(const std::string& apiModelId, std::optional<std::string> tag) {
    auto row = modelRow("ollama/" + apiModelId, apiModelId, "ollama");
    row.isLocal = true;
    row.isInstalledLocally = true;
    row.ollamaTag = std::move(tag);
    return row;
}

VornAIProviderSpec providerSpec(const std::string& id, const std::string& format, const std::string& base,
                                const std::string& path) {
    VornAIProviderSpec provider;
    provider.id = id;
    provider.apiFormat = format;
    provider.defaultBaseUrl = base;
    provider.chatPath = path;
    return provider;
}

TEST(VornAIModelSelectionTest, ARowIsSelectedByItsModelIdIdOrOllamaTag) {
    // The tag differs from the model id, so the three matches below each hit another field: row
    // id, model id, then tag.
    const auto row = ollamaRow("qwen3:8b-q4", "qwen3:8b");
    // Surrounding whitespace and letter case do not count in the comparison.
    EXPECT_TRUE(VornAIModelSelection::isRowSelected(row, "  OLLAMA/QWEN3:8B-Q4\n"));
    EXPECT_TRUE(VornAIModelSelection::isRowSelected(row, "qwen3:8b-q4"));
    EXPECT_TRUE(VornAIModelSelection::isRowSelected(row, "Qwen3:8B"));
    // A shared beginning is not enough: the name must match one of the three values whole.
    EXPECT_FALSE(VornAIModelSelection::isRowSelected(row, "qwen3"));
    EXPECT_FALSE(VornAIModelSelection::isRowSelected(row, ""));
}

TEST(VornAIModelSelectionTest, ApplyingARowRoutesItByKindAndTheConfiguredProvider) {
    const std::string gateway = defaultEndpoint(VornAIProvider::quillmereCredits);
    VornAIModelCatalogDocument document;
    // The entries vary on purpose. "LMStudio" must be found from a row that says "lmstudio", and
    // slashes at the end of a base must not double up: "/openai/v1//" with "/chat" has to give
    // "/openai/v1/chat".
    document.providers = {
        providerSpec("LMStudio", "openai-compatible", "http://127.0.0.1:4321/v1/", "/chat/completions"),
        providerSpec("groq", "openai-compatible", "https://api.groq.example/openai/v1//", "/chat"),
        providerSpec("anthropic", "anthropic-messages", "https://api.anthropic.example", "/v1/messages")};
    const VornAIConfig onGateway{VornAIProvider::quillmereCredits, gateway, "quillmere-auto"};
    const VornAIConfig onOwnKey{VornAIProvider::openAI, "https://x.example/v1/chat/completions", "gpt-4o-mini"};
    const VornAIConfig onOllama{VornAIProvider::ollamaLocal, "http://127.0.0.1:11434/api/chat", "llama3.2"};

    auto managed = modelRow("quillmere/quillmere-agent-pro", "quillmere-agent-pro", "quillmere");
    managed.isQuillmereManaged = true;
    // The model id carries ":latest" and the tag does not. The expected configuration holds
    // "llama3.2", which shows that the tag is what gets stored.
    auto shoutingOllama = ollamaRow("llama3.2:latest", "llama3.2");
    shoutingOllama.providerId = "OLLAMA";
    auto lmStudio = modelRow("lmstudio/phi-4", "phi-4", "lmstudio");
    lmStudio.isLocal = true;
    // No provider entry exists for "llamafile", so its expected endpoint is the fallback on local
    // port 1234.
    auto unknownLocal = modelRow("llamafile/tiny", "tiny", "llamafile");
    unknownLocal.isLocal = true;
    const auto groq = modelRow("groq/llama-3.3-70b", "llama-3.3-70b", "groq");
    const auto claude = modelRow("anthropic/claude-sonnet-4-5", "claude-sonnet-4-5", "anthropic");
    const auto orphan = modelRow("nobody/model", "model", "nobody");

    // Here current is the configuration before the row is chosen and expected the one after it.
    // The same groq row appears with three different current values, because a cloud row's route
    // depends on where the user already is.
    struct Case {
        const char* name;
        VornUnifiedModelRowItem row;
        VornAIConfig current;
        VornAIConfig expected;
    };
    // Expected for a cloud row whose provider has no entry or speaks a format other than
    // "openai-compatible". The row's own model id is still kept.
    const std::string openAI = defaultEndpoint(VornAIProvider::openAI);
    for (const Case& c : {
             // On the gateway a cloud row is stored under its full id, "groq/llama-3.3-70b". With
             // an own key, or coming from Ollama, the same row goes to the provider's endpoint as
             // plain "llama-3.3-70b". A managed row moves to the gateway even from an own key.
             Case{"managed", managed, onOwnKey, {VornAIProvider::quillmereCredits, gateway, "quillmere-agent-pro"}},
             Case{"ollama, any case",
                  shoutingOllama,
                  onGateway,
                  {VornAIProvider::ollamaLocal, "http://127.0.0.1:11434/api/chat", "llama3.2"}},
             Case{"other local server",
                  lmStudio,
                  onOllama,
                  {VornAIProvider::openAI, "http://127.0.0.1:4321/v1/chat/completions", "phi-4"}},
             Case{"local server the catalog lacks",
                  unknownLocal,
                  onGateway,
                  {VornAIProvider::openAI, "http://127.0.0.1:1234/v1/chat/completions", "tiny"}},
             Case{"cloud row on the gateway",
                  groq,
                  onGateway,
                  {VornAIProvider::quillmereCredits, gateway, "groq/llama-3.3-70b"}},
             Case{"cloud row with own key",
                  groq,
                  onOwnKey,
                  {VornAIProvider::openAI, "https://api.groq.example/openai/v1/chat", "llama-3.3-70b"}},
             Case{"cloud row while on ollama",
                  groq,
                  onOllama,
                  {VornAIProvider::openAI, "https://api.groq.example/openai/v1/chat", "llama-3.3-70b"}},
             Case{
                 "provider of another format", claude, onOwnKey, {VornAIProvider::openAI, openAI, "claude-sonnet-4-5"}},
             Case{"provider the catalog lacks", orphan, onOwnKey, {VornAIProvider::openAI, openAI, "model"}},
         }) {
        EXPECT_EQ(VornAIModelSelection::applying(c.row, c.current, document), c.expected) << c.name;
    }
}

TEST(VornAIModelSelectionTest, QuickPicksTakeTheEarliestCandidateAndTheFirstInstalledLocalRow) {
    // The flash row stands before the mini row, so the fast pick can only be mini if the order of
    // candidates outranks the order of rows.
    auto flash = modelRow("google/gemini-2.5-flash");
    auto mini = modelRow("openai/gpt-5-mini", "gpt-5-mini");
    auto lmStudio = modelRow("lmstudio/phi-4", "phi-4", "lmstudio");
    // Two installed local rows follow, this one first, so the local pick is settled by row order.
    lmStudio.isLocal = lmStudio.isInstalledLocally = true;
    auto qwen = ollamaRow("qwen3:8b", "qwen3:8b");
    const auto picks = VornAIQuickPicks::pick({flash, mini, lmStudio, qwen});
    EXPECT_EQ(picks.autoRow->id, "openai/gpt-5-mini") << "no managed router: the mini model stands in";
    EXPECT_EQ(picks.fastRow->id, "openai/gpt-5-mini") << "the earlier candidate wins over the earlier row";
    EXPECT_FALSE(picks.capableRow);
    EXPECT_EQ(picks.localRow->id, "lmstudio/phi-4");

    // Local but not installed: it is picked only because no installed row competes with it.
    auto catalogLlama = modelRow("ollama/llama3.2", "llama3.2", "ollama");
    catalogLlama.isLocal = true;
    // The capitals show that candidates match in any case, while the picked row keeps its own
    // spelling.
    const auto fallback = VornAIQuickPicks::pick({catalogLlama, modelRow("OpenAI/GPT-5")});
    // Stops the test here if there is no pick, before the lines below dereference it.
    ASSERT_TRUE(fallback.localRow);
    EXPECT_EQ(fallback.localRow->id, "ollama/llama3.2");
    EXPECT_FALSE(fallback.localRow->isInstalledLocally);
    EXPECT_EQ(fallback.capableRow->id, "OpenAI/GPT-5");

    const auto none = VornAIQuickPicks::pick({});
    EXPECT_FALSE(none.autoRow || none.fastRow || none.capableRow || none.localRow);
}

TEST(VornAIModelSelectionTest, TheActiveNameIsTheSelectedRowsElseTheStoredModelElseAuto) {
    auto router = modelRow("quillmere/quillmere-auto", "quillmere-auto", "quillmere");
    // The expected name for an empty stored model is this one without its part in parentheses.
    router.displayName = "Quillmere Auto (Smart Cost Router)";
    auto mini = modelRow("openai/gpt-5-mini", "gpt-5-mini");
    mini.displayName = "GPT-5 mini";
    const std::vector rows{router, mini};
    EXPECT_EQ(VornAIQuickPicks::activeModelName(rows, " GPT-5-MINI "), "GPT-5 mini");
    EXPECT_EQ(VornAIQuickPicks::activeModelName(rows, ""), "Quillmere Auto");
    // A name that matches no row comes back untouched, spaces included; trimming serves only the
    // comparison.
    EXPECT_EQ(VornAIQuickPicks::activeModelName(rows, " my-model "), " my-model ");
    EXPECT_EQ(VornAIQuickPicks::activeModelName({}, "gpt-5-mini"), "gpt-5-mini");
}

}  // namespace
}  // namespace vorn
