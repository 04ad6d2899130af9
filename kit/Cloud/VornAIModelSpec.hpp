/*
 * Declares the records that make up one model of the catalog, from its identity and limits to its
 * prices, scores and figures for local use. The model holds the smaller records by value, and each
 * record compares by its fields and converts to and from JSON. The hashes at the end are built on
 * that JSON form, so equality, conversion and hashing have to cover the same fields.
 */
#pragma once

#include "kit/Cloud/VornAILocalizedText.hpp"
#include "kit/Utilities/JsonFields.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// Both lists are required in the catalog.
struct VornAIModelModalities {
    std::vector<std::string> input;
    std::vector<std::string> output;

    // Compares the lists element by element, so the same entries in a different order make the
    // records unequal.
    bool operator==(const VornAIModelModalities&) const = default;
    static JsonResult<VornAIModelModalities> fromJSON(const nlohmann::json& object, const std::string& where);
    nlohmann::json toJSON() const;
};

// Every flag is required in the catalog: a missing one is not read as false.
struct VornAIModelCapabilities {
    // The false values here and below are only the starting state of a record that has not been
    // read yet.
    bool toolCalling = false;
    bool parallelToolCalling = false;
    bool vision = false;
    bool reasoning = false;
    bool structuredOutputs = false;
    bool jsonMode = false;
    bool streaming = false;
    bool systemPrompt = false;
    bool promptCaching = false;
    bool webSearch = false;
    bool computerUse = false;
    bool codeExecution = false;
    bool pdfInput = false;
    bool audioInput = false;
    bool audioOutput = false;

    bool operator==(const VornAIModelCapabilities&) const = default;
    static JsonResult<VornAIModelCapabilities> fromJSON(const nlohmann::json& object, const std::string& where);
    nlohmann::json toJSON() const;
};

// Prices in `currency` per one million tokens.
struct VornAIModelPricing {
    std::string currency;
    // A missing price and a price of 0 are different values for equality and in the JSON, even
    // though isFree treats them alike.
    std::optional<double> inputPer1M;
    std::optional<double> outputPer1M;
    std::optional<double> cachedInputPer1M;
    std::optional<double> cacheWritePer1M;
    std::optional<double> batchInputPer1M;
    std::optional<double> batchOutputPer1M;
    // Independent of isFree: a model with paid tokens can still carry this flag.
    bool freeTierAvailable = false;

    bool operator==(const VornAIModelPricing&) const = default;
    // Free when neither input nor output costs anything (a missing price costs nothing).
    bool isFree() const;
    static JsonResult<VornAIModelPricing> fromJSON(const nlohmann::json& object, const std::string& where);
    nlohmann::json toJSON() const;
};

// The estimates and scores are whole numbers and optional, so a missing score can be told from a
// score of 0.
struct VornAIModelPerformance {
    std::string speedTier;
    std::optional<std::int64_t> tokensPerSecEstimate;
    std::optional<std::int64_t> ttftMsEstimate;
    std::optional<std::int64_t> qualityScore;
    std::optional<std::int64_t> codingScore;
    std::optional<std::int64_t> agenticScore;
    std::optional<std::int64_t> visionScore;
    std::optional<std::int64_t> reasoningScore;

    bool operator==(const VornAIModelPerformance&) const = default;
    static JsonResult<VornAIModelPerformance> fromJSON(const nlohmann::json& object, const std::string& where);
    nlohmann::json toJSON() const;
};

// Figures for running a model on this computer; every one may be missing.
struct VornAILocalModelSpecs {
    std::optional<double> parameterSizeB;
    std::optional<double> activeParametersB;
    std::optional<std::string> architecture;
    std::optional<std::string> quantizationDefault;
    std::optional<std::vector<std::string>> quantizations;
    // This and the recommended figure are the only local figures that ramFit reads.
    std::optional<double> minRamGb;
    std::optional<double> recommendedRamGb;
    std::optional<double> diskSizeGb;
    std::optional<std::int64_t> kvCacheMbPer4k;
    std::optional<bool> appleSiliconOptimized;
    std::optional<std::string> ollamaTag;
    std::optional<std::string> lmStudioId;
    std::optional<std::string> mlxRepo;
    std::optional<std::string> huggingFaceRepo;

    bool operator==(const VornAILocalModelSpecs&) const = default;
    static JsonResult<VornAILocalModelSpecs> fromJSON(const nlohmann::json& object, const std::string& where);
    nlohmann::json toJSON() const;
};

// How a model fits the host's memory; not part of the catalog file.
enum class VornAIRamFit { comfortable, tight, exceeds, cloud };

template <>
struct EnumRawValues<VornAIRamFit> {
    // The texts stand in the order of the enumerators, "exceeds" at index 2 like
    // VornAIRamFit::exceeds; a new enumerator needs its text at the same place and a larger array.
    static constexpr std::array<std::string_view, 4> names = {"comfortable", "tight", "exceeds", "cloud"};
};

// One model of the catalog.
struct VornAIModelSpec {
    std::string id;
    std::string providerId;
    std::string apiModelId;
    std::vector<std::string> aliases;
    std::string displayName;
    std::string family;
    std::string vendor;
    std::string tier;
    // Kept as free text instead of an enum, so a value unknown to this code can still be held;
    // isLocal treats everything but "local" as not local.
    std::string deployment;
    std::string status;
    std::optional<std::string> releaseDate;
    std::optional<std::string> knowledgeCutoff;
    std::optional<std::string> license;
    // The zeros and false values from here on are starting values, not defaults for the catalog:
    // these keys are required when a model is read.
    std::int64_t contextWindow = 0;
    std::int64_t maxOutputTokens = 0;
    std::int64_t defaultMaxOutputTokens = 0;
    double defaultTemperature = 0;
    bool supportsTemperature = false;
    bool usesMaxCompletionTokens = false;
    VornAIModelModalities modalities;
    VornAIModelCapabilities capabilities;
    std::vector<std::string> reasoningEffortLevels;
    // No price block means the prices are unknown, which is not the same as free; test it before
    // asking isFree.
    std::optional<VornAIModelPricing> pricing;
    std::optional<VornAIModelPerformance> performance;
    // Without this block ramFit answers `cloud` even for a model whose deployment is local.
    std::optional<VornAILocalModelSpecs> localSpecs;
    std::vector<std::string> recommendedFor;
    std::vector<std::string> tags;
    std::int64_t sortOrder = 0;
    VornAILocalizedText summary;
    VornAILocalizedList strengths;
    VornAILocalizedList limitations;

    bool operator==(const VornAIModelSpec&) const = default;

    // "local" in any letter case runs on this computer.
    bool isLocal() const;
    // Cloud models and local ones without figures are `cloud`; else the host's memory against the
    // recommended (minimum × 1.5 when missing) and the minimum (8 GB when missing).
    VornAIRamFit ramFit(double hostRamGB) const;

    static JsonResult<VornAIModelSpec> fromJSON(const nlohmann::json& object, const std::string& where);
    nlohmann::json toJSON() const;
};

// Equal records hash equally: the hash is that of the record's JSON form.
template <typename Record>
struct VornAICatalogRecordHash {
    // Each call builds the record's whole JSON text, so the cost grows with the record, and
    // hashing a full model often is expensive. Different records may still share a hash; equality
    // has the last word.
    std::size_t operator()(const Record& record) const noexcept {
        return std::hash<std::string>()(record.toJSON().dump());
    }
};

}  // namespace vorn

// These specializations let the records be keys in the standard unordered containers. They stand
// outside the vorn namespace because a std template cannot be specialized from within it, and each
// one inherits its call operator from the shared hash above.
template <>
struct std::hash<vorn::VornAILocalizedText> : vorn::VornAICatalogRecordHash<vorn::VornAILocalizedText> {};
template <>
struct std::hash<vorn::VornAILocalizedList> : vorn::VornAICatalogRecordHash<vorn::VornAILocalizedList> {};
template <>
struct std::hash<vorn::VornAIModelModalities> : vorn::VornAICatalogRecordHash<vorn::VornAIModelModalities> {};
template <>
struct std::hash<vorn::VornAIModelCapabilities> : vorn::VornAICatalogRecordHash<vorn::VornAIModelCapabilities> {};
template <>
struct std::hash<vorn::VornAIModelPricing> : vorn::VornAICatalogRecordHash<vorn::VornAIModelPricing> {};
template <>
struct std::hash<vorn::VornAIModelPerformance> : vorn::VornAICatalogRecordHash<vorn::VornAIModelPerformance> {};
template <>
struct std::hash<vorn::VornAILocalModelSpecs> : vorn::VornAICatalogRecordHash<vorn::VornAILocalModelSpecs> {};
// The nested records enter this hash through the model's own JSON, not through their
// specializations above.
template <>
struct std::hash<vorn::VornAIModelSpec> : vorn::VornAICatalogRecordHash<vorn::VornAIModelSpec> {};
