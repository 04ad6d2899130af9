/*
 * Builds catalog JSON for the tests: single provider and model entries, and the document that
 * wraps lists of them. Each call returns a fresh value, so a test can change or erase a member
 * without affecting another. The builders check nothing themselves.
 */
#include "CatalogFixtures.hpp"

namespace vorn::test {

using nlohmann::json;

// The id also feeds the name and the short name, so entries with different ids can be told apart
// in both.
json catalogProvider(const std::string& id) {
    return {{"id", id},
            {"name", "Provider " + id},
            {"shortName", id},
            {"deployment", "cloud"},
            {"apiFormat", "openai-chat"},
            {"defaultBaseUrl", "https://api.example/v1"},
            {"chatPath", "/chat/completions"},
            {"modelsPath", "/models"},
            {"authType", "bearer"},
            {"authHeader", "Authorization"},
            {"requiresApiKey", true},
            {"apiKeyPrefix", ""},
            {"website", "https://example.com"},
            {"apiKeyUrl", "https://example.com/keys"},
            {"docsUrl", "https://example.com/docs"},
            {"status", "active"},
            {"accentColor", "#10A37F"},
            {"sortOrder", 1},
            {"description", {{"tr", "Sağlayıcı"}, {"en", "Provider"}}}};
}

// The provider id is copied in as given; no matching provider entry is created, so a test that
// needs one has to add it to the document.
json catalogModel(const std::string& id, const std::string& providerId) {
    json capabilities = json::object();
    // Every capability is written out as false instead of being left out, so a test can switch one
    // on or erase it to see what a missing flag does.
    for (const char* flag : {"toolCalling", "parallelToolCalling", "vision", "reasoning", "structuredOutputs",
                             "jsonMode", "streaming", "systemPrompt", "promptCaching", "webSearch", "computerUse",
                             "codeExecution", "pdfInput", "audioInput", "audioOutput"})
        capabilities[flag] = false;
    // In these brace lists, pairs that start with a string become an object and other lists become
    // arrays. Empty arrays are spelled json::array() because empty braces would not produce one.
    // The token limits are kept in order: default 4096, maximum 16384, context window 128000.
    return {
        {"id", id},
        {"providerId", providerId},
        {"apiModelId", id},
        {"aliases", json::array()},
        {"displayName", "Model " + id},
        {"family", "family"},
        {"vendor", "Vendor"},
        {"tier", "small"},
        {"deployment", "cloud"},
        {"status", "active"},
        {"license", "MIT"},
        {"contextWindow", 128000},
        {"maxOutputTokens", 16384},
        {"defaultMaxOutputTokens", 4096},
        {"defaultTemperature", 0.7},
        {"supportsTemperature", true},
        {"usesMaxCompletionTokens", false},
        {"modalities", {{"input", {"text"}}, {"output", {"text"}}}},
        {"capabilities", capabilities},
        {"reasoningEffortLevels", json::array()},
        {"pricing", {{"currency", "USD"}, {"inputPer1M", 0.15}, {"outputPer1M", 0.6}, {"freeTierAvailable", false}}},
        {"recommendedFor", {"assistant"}},
        {"tags", json::array()},
        {"sortOrder", 1},
        {"summary", {{"tr", "Özet"}, {"en", "Summary"}}},
        {"strengths", {{"tr", {"Hızlı"}}, {"en", {"Fast"}}}},
        {"limitations", {{"tr", json::array()}, {"en", json::array()}}}};
}

// Both lists are taken by value and moved in, so a caller may pass a temporary or keep its own
// copy. They are stored as given, even when a model names a provider that the list does not hold.
json catalogDocument(const std::string& catalogVersion, json models, json providers) {
    return {{"schemaVersion", 1},
            {"catalogVersion", catalogVersion},
            {"updatedAt", "2025-06-01T00:00:00Z"},
            {"ttlSeconds", 3600},
            {"source", "https://quillmere.com/api/v1/ai/models.json"},
            {"providers", std::move(providers)},
            {"models", std::move(models)}};
}

}  // namespace vorn::test
