/*
 * Converts the catalog's model records to and from JSON and answers two questions about them:
 * whether a model is free and how it fits the host's memory. Each record type has one field list,
 * and its fromJSON and toJSON pass that same list to the shared read and write helpers, so the two
 * directions use the same keys. The model's list names the smaller records as fields, which brings
 * in their own conversions.
 */
#include "kit/Cloud/VornAIModelSpec.hpp"

#include "kit/Utilities/JsonRecordFields.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

// The list is generic in the record because it serves both directions: reading fills a fresh
// record, while writing passes a const one, since toJSON is const. The lists below work in the
// same way.
constexpr auto modelModalitiesFields = [](auto& m, auto& fields) {
    fields.required("input", m.input);
    fields.required("output", m.output);
};

// A flag added to the struct must be added here too. Otherwise it is neither read nor written, and
// the record's hash, which is taken from the JSON form, does not see it although equality does.
constexpr auto modelCapabilitiesFields = [](auto& c, auto& fields) {
    fields.required("toolCalling", c.toolCalling);
    fields.required("parallelToolCalling", c.parallelToolCalling);
    fields.required("vision", c.vision);
    fields.required("reasoning", c.reasoning);
    fields.required("structuredOutputs", c.structuredOutputs);
    fields.required("jsonMode", c.jsonMode);
    fields.required("streaming", c.streaming);
    fields.required("systemPrompt", c.systemPrompt);
    fields.required("promptCaching", c.promptCaching);
    fields.required("webSearch", c.webSearch);
    fields.required("computerUse", c.computerUse);
    fields.required("codeExecution", c.codeExecution);
    fields.required("pdfInput", c.pdfInput);
    fields.required("audioInput", c.audioInput);
    fields.required("audioOutput", c.audioOutput);
};

// The price block as a whole is optional in a model, but once it is there it must name its
// currency and say whether there is a free tier; the prices themselves may be missing.
constexpr auto modelPricingFields = [](auto& p, auto& fields) {
    fields.required("currency", p.currency);
    fields.optional("inputPer1M", p.inputPer1M);
    fields.optional("outputPer1M", p.outputPer1M);
    fields.optional("cachedInputPer1M", p.cachedInputPer1M);
    fields.optional("cacheWritePer1M", p.cacheWritePer1M);
    fields.optional("batchInputPer1M", p.batchInputPer1M);
    fields.optional("batchOutputPer1M", p.batchOutputPer1M);
    fields.required("freeTierAvailable", p.freeTierAvailable);
};

// Only the speed tier is required, so a model can be listed before it has any estimates or scores.
constexpr auto modelPerformanceFields = [](auto& p, auto& fields) {
    fields.required("speedTier", p.speedTier);
    fields.optional("tokensPerSecEstimate", p.tokensPerSecEstimate);
    fields.optional("ttftMsEstimate", p.ttftMsEstimate);
    fields.optional("qualityScore", p.qualityScore);
    fields.optional("codingScore", p.codingScore);
    fields.optional("agenticScore", p.agenticScore);
    fields.optional("visionScore", p.visionScore);
    fields.optional("reasoningScore", p.reasoningScore);
};

// With every key optional, a block may come without memory figures; ramFit then works from its own
// defaults.
constexpr auto localModelSpecsFields = [](auto& s, auto& fields) {
    fields.optional("parameterSizeB", s.parameterSizeB);
    fields.optional("activeParametersB", s.activeParametersB);
    fields.optional("architecture", s.architecture);
    fields.optional("quantizationDefault", s.quantizationDefault);
    fields.optional("quantizations", s.quantizations);
    fields.optional("minRamGb", s.minRamGb);
    fields.optional("recommendedRamGb", s.recommendedRamGb);
    fields.optional("diskSizeGb", s.diskSizeGb);
    fields.optional("kvCacheMbPer4k", s.kvCacheMbPer4k);
    fields.optional("appleSiliconOptimized", s.appleSiliconOptimized);
    fields.optional("ollamaTag", s.ollamaTag);
    fields.optional("lmStudioId", s.lmStudioId);
    fields.optional("mlxRepo", s.mlxRepo);
    fields.optional("huggingFaceRepo", s.huggingFaceRepo);
};

// Making a key required here also makes it a condition for catalogs already stored or shipped: one
// whose models lack it no longer decodes. A key that older catalogs may not have belongs among the
// optional ones.
constexpr auto modelSpecFields = [](auto& m, auto& fields) {
    fields.required("id", m.id);
    fields.required("providerId", m.providerId);
    fields.required("apiModelId", m.apiModelId);
    fields.required("aliases", m.aliases);
    fields.required("displayName", m.displayName);
    fields.required("family", m.family);
    fields.required("vendor", m.vendor);
    fields.required("tier", m.tier);
    fields.required("deployment", m.deployment);
    fields.required("status", m.status);
    fields.optional("releaseDate", m.releaseDate);
    fields.optional("knowledgeCutoff", m.knowledgeCutoff);
    fields.optional("license", m.license);
    fields.required("contextWindow", m.contextWindow);
    fields.required("maxOutputTokens", m.maxOutputTokens);
    fields.required("defaultMaxOutputTokens", m.defaultMaxOutputTokens);
    fields.required("defaultTemperature", m.defaultTemperature);
    fields.required("supportsTemperature", m.supportsTemperature);
    fields.required("usesMaxCompletionTokens", m.usesMaxCompletionTokens);
    fields.required("modalities", m.modalities);
    fields.required("capabilities", m.capabilities);
    fields.required("reasoningEffortLevels", m.reasoningEffortLevels);
    // These three blocks may be left out whole; their own required keys matter only when the block
    // is present.
    fields.optional("pricing", m.pricing);
    fields.optional("performance", m.performance);
    fields.optional("localSpecs", m.localSpecs);
    fields.required("recommendedFor", m.recommendedFor);
    fields.required("tags", m.tags);
    fields.required("sortOrder", m.sortOrder);
    fields.required("summary", m.summary);
    fields.required("strengths", m.strengths);
    fields.required("limitations", m.limitations);
};

}  // namespace

JsonResult<VornAIModelModalities> VornAIModelModalities::fromJSON(const nlohmann::json& object,
                                                                  const std::string& where) {
    return readJsonFields(object, where, VornAIModelModalities{}, modelModalitiesFields);
}
nlohmann::json VornAIModelModalities::toJSON() const { return writeJsonFields(*this, modelModalitiesFields); }

JsonResult<VornAIModelCapabilities> VornAIModelCapabilities::fromJSON(const nlohmann::json& object,
                                                                      const std::string& where) {
    return readJsonFields(object, where, VornAIModelCapabilities{}, modelCapabilitiesFields);
}
nlohmann::json VornAIModelCapabilities::toJSON() const { return writeJsonFields(*this, modelCapabilitiesFields); }

// Only the plain input and output prices count; cached and batch prices and the free-tier flag are
// not looked at. Input 0 with output 0.6 is not free, while input 0 with no output price is.
bool VornAIModelPricing::isFree() const { return inputPer1M.value_or(0) == 0 && outputPer1M.value_or(0) == 0; }

JsonResult<VornAIModelPricing> VornAIModelPricing::fromJSON(const nlohmann::json& object, const std::string& where) {
    return readJsonFields(object, where, VornAIModelPricing{}, modelPricingFields);
}
nlohmann::json VornAIModelPricing::toJSON() const { return writeJsonFields(*this, modelPricingFields); }

JsonResult<VornAIModelPerformance> VornAIModelPerformance::fromJSON(const nlohmann::json& object,
                                                                    const std::string& where) {
    return readJsonFields(object, where, VornAIModelPerformance{}, modelPerformanceFields);
}
nlohmann::json VornAIModelPerformance::toJSON() const { return writeJsonFields(*this, modelPerformanceFields); }

JsonResult<VornAILocalModelSpecs> VornAILocalModelSpecs::fromJSON(const nlohmann::json& object,
                                                                  const std::string& where) {
    return readJsonFields(object, where, VornAILocalModelSpecs{}, localModelSpecsFields);
}
nlohmann::json VornAILocalModelSpecs::toJSON() const { return writeJsonFields(*this, localModelSpecsFields); }

bool VornAIModelSpec::isLocal() const { return UnicodeText::lowercased(deployment) == "local"; }

VornAIRamFit VornAIModelSpec::ramFit(double hostRamGB) const {
    // This check must stay first, because the lines below read localSpecs without testing it
    // again.
    if (!isLocal() || !localSpecs) return VornAIRamFit::cloud;
    const double minimum = localSpecs->minRamGb.value_or(8);
    // The default follows from the minimum already settled above. With no figures the limits are 8
    // and 12 GB, so a host with 16 GB is comfortable, one with 10 is tight and one with 6 exceeds.
    // A minimum of 16 alone gives a recommended 24.
    const double recommended = localSpecs->recommendedRamGb.value_or(minimum * 1.5);
    // The recommended figure is tested first and both limits are inclusive, so a host with exactly
    // 12 GB against the default limits is comfortable and one with exactly 8 is tight.
    if (hostRamGB >= recommended) return VornAIRamFit::comfortable;
    if (hostRamGB >= minimum) return VornAIRamFit::tight;
    return VornAIRamFit::exceeds;
}

JsonResult<VornAIModelSpec> VornAIModelSpec::fromJSON(const nlohmann::json& object, const std::string& where) {
    return readJsonFields(object, where, VornAIModelSpec{}, modelSpecFields);
}
nlohmann::json VornAIModelSpec::toJSON() const { return writeJsonFields(*this, modelSpecFields); }

}  // namespace vorn
