#include "kit/Cloud/VornAIModelSpec.hpp"

#include "kit/Cloud/VornAICatalogRecordIO.hpp"
#include "kit/Utilities/UnicodeText.hpp"

#include <concepts>

namespace vorn {

template <typename Self, typename Visit>
requires std::same_as<std::remove_const_t<Self>, VornAIModelModalities>
void catalogMembers(Self& m, Visit&& visit) {
    visit("input", m.input);
    visit("output", m.output);
}

template <typename Self, typename Visit>
requires std::same_as<std::remove_const_t<Self>, VornAIModelCapabilities>
void catalogMembers(Self& c, Visit&& visit) {
    visit("toolCalling", c.toolCalling);
    visit("parallelToolCalling", c.parallelToolCalling);
    visit("vision", c.vision);
    visit("reasoning", c.reasoning);
    visit("structuredOutputs", c.structuredOutputs);
    visit("jsonMode", c.jsonMode);
    visit("streaming", c.streaming);
    visit("systemPrompt", c.systemPrompt);
    visit("promptCaching", c.promptCaching);
    visit("webSearch", c.webSearch);
    visit("computerUse", c.computerUse);
    visit("codeExecution", c.codeExecution);
    visit("pdfInput", c.pdfInput);
    visit("audioInput", c.audioInput);
    visit("audioOutput", c.audioOutput);
}

template <typename Self, typename Visit>
requires std::same_as<std::remove_const_t<Self>, VornAIModelPricing>
void catalogMembers(Self& p, Visit&& visit) {
    visit("currency", p.currency);
    visit("inputPer1M", p.inputPer1M);
    visit("outputPer1M", p.outputPer1M);
    visit("cachedInputPer1M", p.cachedInputPer1M);
    visit("cacheWritePer1M", p.cacheWritePer1M);
    visit("batchInputPer1M", p.batchInputPer1M);
    visit("batchOutputPer1M", p.batchOutputPer1M);
    visit("freeTierAvailable", p.freeTierAvailable);
}

template <typename Self, typename Visit>
requires std::same_as<std::remove_const_t<Self>, VornAIModelPerformance>
void catalogMembers(Self& p, Visit&& visit) {
    visit("speedTier", p.speedTier);
    visit("tokensPerSecEstimate", p.tokensPerSecEstimate);
    visit("ttftMsEstimate", p.ttftMsEstimate);
    visit("qualityScore", p.qualityScore);
    visit("codingScore", p.codingScore);
    visit("agenticScore", p.agenticScore);
    visit("visionScore", p.visionScore);
    visit("reasoningScore", p.reasoningScore);
}

template <typename Self, typename Visit>
requires std::same_as<std::remove_const_t<Self>, VornAILocalModelSpecs>
void catalogMembers(Self& s, Visit&& visit) {
    visit("parameterSizeB", s.parameterSizeB);
    visit("activeParametersB", s.activeParametersB);
    visit("architecture", s.architecture);
    visit("quantizationDefault", s.quantizationDefault);
    visit("quantizations", s.quantizations);
    visit("minRamGb", s.minRamGb);
    visit("recommendedRamGb", s.recommendedRamGb);
    visit("diskSizeGb", s.diskSizeGb);
    visit("kvCacheMbPer4k", s.kvCacheMbPer4k);
    visit("appleSiliconOptimized", s.appleSiliconOptimized);
    visit("ollamaTag", s.ollamaTag);
    visit("lmStudioId", s.lmStudioId);
    visit("mlxRepo", s.mlxRepo);
    visit("huggingFaceRepo", s.huggingFaceRepo);
}

template <typename Self, typename Visit>
requires std::same_as<std::remove_const_t<Self>, VornAIModelSpec>
void catalogMembers(Self& m, Visit&& visit) {
    visit("id", m.id);
    visit("providerId", m.providerId);
    visit("apiModelId", m.apiModelId);
    visit("aliases", m.aliases);
    visit("displayName", m.displayName);
    visit("family", m.family);
    visit("vendor", m.vendor);
    visit("tier", m.tier);
    visit("deployment", m.deployment);
    visit("status", m.status);
    visit("releaseDate", m.releaseDate);
    visit("knowledgeCutoff", m.knowledgeCutoff);
    visit("license", m.license);
    visit("contextWindow", m.contextWindow);
    visit("maxOutputTokens", m.maxOutputTokens);
    visit("defaultMaxOutputTokens", m.defaultMaxOutputTokens);
    visit("defaultTemperature", m.defaultTemperature);
    visit("supportsTemperature", m.supportsTemperature);
    visit("usesMaxCompletionTokens", m.usesMaxCompletionTokens);
    visit("modalities", m.modalities);
    visit("capabilities", m.capabilities);
    visit("reasoningEffortLevels", m.reasoningEffortLevels);
    visit("pricing", m.pricing);
    visit("performance", m.performance);
    visit("localSpecs", m.localSpecs);
    visit("recommendedFor", m.recommendedFor);
    visit("tags", m.tags);
    visit("sortOrder", m.sortOrder);
    visit("summary", m.summary);
    visit("strengths", m.strengths);
    visit("limitations", m.limitations);
}

JsonResult<VornAIModelModalities> VornAIModelModalities::fromJSON(const nlohmann::json& object,
                                                                  const std::string& where) {
    return readCatalogRecord<VornAIModelModalities>(object, where);
}
nlohmann::json VornAIModelModalities::toJSON() const { return writeCatalogRecord(*this); }

JsonResult<VornAIModelCapabilities> VornAIModelCapabilities::fromJSON(const nlohmann::json& object,
                                                                      const std::string& where) {
    return readCatalogRecord<VornAIModelCapabilities>(object, where);
}
nlohmann::json VornAIModelCapabilities::toJSON() const { return writeCatalogRecord(*this); }

bool VornAIModelPricing::isFree() const { return inputPer1M.value_or(0) == 0 && outputPer1M.value_or(0) == 0; }

JsonResult<VornAIModelPricing> VornAIModelPricing::fromJSON(const nlohmann::json& object, const std::string& where) {
    return readCatalogRecord<VornAIModelPricing>(object, where);
}
nlohmann::json VornAIModelPricing::toJSON() const { return writeCatalogRecord(*this); }

JsonResult<VornAIModelPerformance> VornAIModelPerformance::fromJSON(const nlohmann::json& object,
                                                                    const std::string& where) {
    return readCatalogRecord<VornAIModelPerformance>(object, where);
}
nlohmann::json VornAIModelPerformance::toJSON() const { return writeCatalogRecord(*this); }

JsonResult<VornAILocalModelSpecs> VornAILocalModelSpecs::fromJSON(const nlohmann::json& object,
                                                                  const std::string& where) {
    return readCatalogRecord<VornAILocalModelSpecs>(object, where);
}
nlohmann::json VornAILocalModelSpecs::toJSON() const { return writeCatalogRecord(*this); }

bool VornAIModelSpec::isLocal() const { return UnicodeText::lowercased(deployment) == "local"; }

VornAIRamFit VornAIModelSpec::ramFit(double hostRamGB) const {
    if (!isLocal() || !localSpecs) return VornAIRamFit::cloud;
    const double minimum = localSpecs->minRamGb.value_or(8);
    const double recommended = localSpecs->recommendedRamGb.value_or(minimum * 1.5);
    if (hostRamGB >= recommended) return VornAIRamFit::comfortable;
    if (hostRamGB >= minimum) return VornAIRamFit::tight;
    return VornAIRamFit::exceeds;
}

JsonResult<VornAIModelSpec> VornAIModelSpec::fromJSON(const nlohmann::json& object, const std::string& where) {
    return readCatalogRecord<VornAIModelSpec>(object, where);
}
nlohmann::json VornAIModelSpec::toJSON() const { return writeCatalogRecord(*this); }

}  // namespace vorn
