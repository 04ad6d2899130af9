/*
 * Checks how the model catalog is read from JSON, written back and queried. Decoding is all or
 * nothing, so most tests start from valid fixture entries, change a few members and look at what
 * decoding or a lookup makes of them. The helpers `decoded` and `model` report a failed decode and
 * go on with a default value. Reading, writing and reading again must give an equal value, which
 * ties fromJSON, toJSON and equality together.
 */
#include "kit/Cloud/VornAIModelCatalogDocument.hpp"

#include "CatalogFixtures.hpp"
#include "kit/Cloud/VornAIModelRegistry.hpp"
#include "support/unit/TestPaths.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vorn::test {
namespace {

using nlohmann::json;

// Uses EXPECT because ASSERT returns without a value and so works only in void functions. The
// error is read only when there is one, as a successful result holds none.
VornAIModelCatalogDocument decoded(const json& document) {
    auto result = VornAIModelCatalogDocument::fromJSON(document);
    EXPECT_TRUE(result) << (result ? "" : result.error().message);
    return result.value_or(VornAIModelCatalogDocument{});
}

VornAIModelSpec model(json entry) {
    auto result = VornAIModelSpec::fromJSON(entry, "model");
    EXPECT_TRUE(result) << (result ? "" : result.error().message);
    return result.value_or(VornAIModelSpec{});
}

TEST(VornAIModelCatalogDocument, TheShippedCatalogDecodesAndSurvivesARoundTrip) {
    const auto shipped = VornAIModelRegistry::loadBundledFallback(
        sourceDirectory() / "resources" / std::string(VornAIModelRegistry::fallbackResourceName));
    // This check and the two below it also guard the loop over the models, which would pass
    // without testing anything if the list were empty.
    EXPECT_NE(shipped.catalogVersion, "fallback");
    EXPECT_FALSE(shipped.models.empty());
    EXPECT_FALSE(shipped.providers.empty());
    // Every model names a provider of the catalog, and the engine's default models are in it.
    for (const auto& m : shipped.models) EXPECT_TRUE(shipped.provider(m.providerId)) << m.id;
    for (const char* name : {"quillmere-auto", "gpt-4o-mini", "llama3.2"}) EXPECT_TRUE(shipped.model(name)) << name;
    EXPECT_EQ(decoded(shipped.toJSON()), shipped);
}

TEST(VornAIModelCatalogDocument, OneBrokenEntryRejectsTheWholeDocument) {
    struct Case {
        std::string what;
        std::function<void(json&)> breakIt;
    };
    // The model edits hit the second of two models while the first stays valid, so a decoder that
    // kept the good entries and skipped the bad one would be caught.
    const std::vector<Case> cases{
        {"a capability missing", [](json& d) { d["models"][1]["capabilities"].erase("audioOutput"); }},
        {"a capability named with a capital",
         [](json& d) {
             // The value is kept under a name that differs only in case, which shows that member
             // names are matched exactly.
             auto& c = d["models"][1]["capabilities"];
             c["ToolCalling"] = c["toolCalling"];
             c.erase("toolCalling");
         }},
        {"null for a required text", [](json& d) { d["models"][1]["tier"] = nullptr; }},
        {"no aliases list", [](json& d) { d["models"][1].erase("aliases"); }},
        {"an alias that is no text", [](json& d) { d["models"][1]["aliases"] = json::array({1}); }},
        {"an empty pricing object", [](json& d) { d["models"][1]["pricing"] = json::object(); }},
        {"a fraction where a whole number belongs", [](json& d) { d["models"][1]["contextWindow"] = 2.5; }},
        {"a provider without its key prefix", [](json& d) { d["providers"][0].erase("apiKeyPrefix"); }},
        {"a provider description without Turkish", [](json& d) { d["providers"][0]["description"].erase("tr"); }},
        {"no models member", [](json& d) { d.erase("models"); }},
        {"a root that is a list", [](json& d) { d = json::array({d}); }},
    };
    const json valid = catalogDocument("v1", {catalogModel("a"), catalogModel("b")}, {catalogProvider("openai")});
    // If the starting document were itself invalid, every row below would be rejected for the
    // wrong reason and the test would still pass.
    ASSERT_TRUE(VornAIModelCatalogDocument::fromJSON(valid));
    for (const auto& c : cases) {
        // Each row edits its own copy, so a rejection can come only from that row's change.
        json broken = valid;
        c.breakIt(broken);
        EXPECT_FALSE(VornAIModelCatalogDocument::fromJSON(broken)) << c.what;
    }
    // `decode` takes raw text where fromJSON takes parsed JSON. The first text breaks off after a
    // colon; the second is 5,242,880 blanks with no value in them.
    EXPECT_FALSE(VornAIModelCatalogDocument::decode("{\"models\":"));
    EXPECT_FALSE(VornAIModelCatalogDocument::decode(std::string(5u << 20, ' ')));
}

TEST(VornAIModelCatalogDocument, OptionalMembersMayBeNullOrMissingAndAreLeftOutWhenWritten) {
    json entry = catalogModel("m");
    // Null here and the erased license below are two ways to say "not given". Both read as
    // nullopt, and neither member is written back.
    entry["pricing"] = nullptr;
    entry.erase("license");
    // An empty object is not the same as a missing one: it reads as specs that are present with
    // nothing filled in, and is written back as an empty object.
    entry["localSpecs"] = json::object();
    entry["unknownMember"] = "ignored";
    const auto read = model(entry);
    EXPECT_EQ(read.pricing, std::nullopt);
    EXPECT_EQ(read.license, std::nullopt);
    ASSERT_TRUE(read.localSpecs);
    EXPECT_EQ(*read.localSpecs, VornAILocalModelSpecs{});
    const json written = read.toJSON();
    EXPECT_FALSE(written.contains("license"));
    EXPECT_FALSE(written.contains("pricing"));
    EXPECT_FALSE(written.contains("unknownMember"));
    EXPECT_EQ(written["localSpecs"], json::object());
    EXPECT_EQ(model(written), read);
    // Equal models must have equal hashes, or a hashed container could hold the same model twice.
    EXPECT_EQ(std::hash<VornAIModelSpec>()(model(written)), std::hash<VornAIModelSpec>()(read));

    json reordered = catalogModel("m");
    reordered["aliases"] = {"x", "y"};
    json swapped = reordered;
    swapped["aliases"] = {"y", "x"};
    // The order of aliases is part of a model's value, so the same names in another order make a
    // different model.
    EXPECT_NE(model(reordered), model(swapped));
}

TEST(VornAIModelCatalogDocument, RamFitMeasuresOnlyLocalModelsWithFigures) {
    // Passing null leaves "localSpecs" out altogether, while an empty object adds it without
    // figures. The table needs both, since they give different results.
    const auto local = [](json specs, std::string deployment = "local") {
        json entry = catalogModel("l");
        entry["deployment"] = deployment;
        if (!specs.is_null()) entry["localSpecs"] = specs;
        return model(entry);
    };
    struct Case {
        VornAIModelSpec model;
        double host;
        VornAIRamFit fit;
    };
    // Without figures a local model is measured against 8 GB: 7.9 exceeds, 8 is tight, 12 is
    // comfortable. With a minimum of 16, 16 is tight and 24 comfortable. A recommendation is
    // looked at before the minimum, so 12 GB is comfortable for a recommended 10 although the
    // minimum says 16. The deployment ignores case but not blanks, so " local" counts as cloud. A
    // cloud model is not measured at all: a 2 GB host is fine despite the minimum of 4.
    const std::vector<Case> cases{
        {local(json::object()), 8, VornAIRamFit::tight},
        {local(json::object()), 12, VornAIRamFit::comfortable},
        {local(json::object()), 7.9, VornAIRamFit::exceeds},
        {local({{"minRamGb", 16}}), 24, VornAIRamFit::comfortable},
        {local({{"minRamGb", 16}}), 16, VornAIRamFit::tight},
        {local({{"minRamGb", 16}}), 15.5, VornAIRamFit::exceeds},
        {local({{"minRamGb", 16}, {"recommendedRamGb", 10}}), 12, VornAIRamFit::comfortable},
        {local({{"minRamGb", 4}}, "Local"), 6, VornAIRamFit::comfortable},
        {local({{"minRamGb", 4}}, " local"), 6, VornAIRamFit::cloud},
        {local({{"minRamGb", 4}}, "cloud"), 2, VornAIRamFit::cloud},
        {local(nullptr), 64, VornAIRamFit::cloud},
    };
    for (const auto& c : cases) EXPECT_EQ(c.model.ramFit(c.host), c.fit) << c.model.deployment << " " << c.host;
    EXPECT_EQ(fromRawValue<VornAIRamFit>("tight"), VornAIRamFit::tight);
    EXPECT_EQ(fromRawValue<VornAIRamFit>("Tight"), std::nullopt);
}

TEST(VornAIModelCatalogDocument, LookupsWalkTheCatalogInOrder) {
    json a = catalogModel("a-model");
    // This alias is also the id of the next model, so the lookup has two candidates and the
    // catalog order decides.
    a["aliases"] = {"shared-name"};
    json b = catalogModel("shared-name");
    json c = catalogModel("c-model", "ollama");
    c["apiModelId"] = "llama3.2:3b";
    c["deployment"] = "local";
    c["capabilities"]["toolCalling"] = true;
    c["recommendedFor"] = {"agent"};
    const auto catalog =
        decoded(catalogDocument("v", {a, b, c}, {catalogProvider("openai"), catalogProvider("ollama")}));

    // Model names are trimmed and compared without regard to case. Provider ids ignore case too
    // but are not trimmed, so " ollama" further down finds nothing.
    EXPECT_EQ(catalog.model(" \tA-MODEL\n")->id, "a-model");
    // Found through apiModelId, which for this model differs from its id.
    EXPECT_EQ(catalog.model("LLAMA3.2:3B")->id, "c-model");
    EXPECT_EQ(catalog.model("shared-name")->id, "a-model");  // an earlier alias wins over a later id
    EXPECT_EQ(catalog.model("   "), std::nullopt);
    EXPECT_EQ(catalog.model("nothing"), std::nullopt);
    EXPECT_EQ(catalog.provider("OLLAMA")->id, "ollama");
    EXPECT_EQ(catalog.provider(" ollama"), std::nullopt);

    // Reduces the models to their ids, so the comparisons below check the order as well as the
    // selection.
    const auto ids = [](const std::vector<VornAIModelSpec>& models) {
        std::vector<std::string> out;
        for (const auto& m : models) out.push_back(m.id);
        return out;
    };
    using Ids = std::vector<std::string>;
    EXPECT_EQ(ids(catalog.filteredModels("", std::nullopt, std::nullopt, false, false)),
              (Ids{"a-model", "shared-name", "c-model"}));
    EXPECT_EQ(ids(catalog.filteredModels("OpenAI", std::nullopt, std::nullopt, false, false)),
              (Ids{"a-model", "shared-name"}));
    // The deployment filter ignores case, but the recommended use does not: "agent" finds the
    // model here and "Agent" on the next line finds none.
    EXPECT_EQ(ids(catalog.filteredModels(std::nullopt, "LOCAL", "agent", true, false)), (Ids{"c-model"}));
    EXPECT_EQ(ids(catalog.filteredModels(std::nullopt, std::nullopt, "Agent", false, false)), Ids{});
    EXPECT_EQ(ids(catalog.filteredModels(std::nullopt, std::nullopt, std::nullopt, false, true)), Ids{});
}

TEST(VornAIModelCatalogDocument, PricesAndBilingualTexts) {
    // Adds the two members that let a pricing object with no prices decode; an entirely empty one
    // is rejected. Because the free tier is on in every row, the paid rows also show that it does
    // not make a model count as free.
    const auto pricing = [](json prices) {
        prices["currency"] = "USD";
        prices["freeTierAvailable"] = true;
        return VornAIModelPricing::fromJSON(prices, "pricing").value();
    };
    EXPECT_TRUE(pricing({{"inputPer1M", 0}}).isFree());
    EXPECT_FALSE(pricing({{"outputPer1M", 0.6}}).isFree());
    // Only the input and output prices decide. A cached input price of 1.0 is ignored, and a
    // missing price counts as zero.
    EXPECT_TRUE(pricing({{"inputPer1M", 0}, {"outputPer1M", 0}, {"cachedInputPer1M", 1.0}}).isFree());
    EXPECT_FALSE(pricing({{"inputPer1M", 0.15}}).isFree());
    EXPECT_TRUE(pricing(json::object()).isFree());
    // 1 and 1.0 are different number types in the JSON but the same price once read.
    EXPECT_EQ(pricing({{"inputPer1M", 1}}), pricing({{"inputPer1M", 1.0}}));

    const VornAILocalizedText text{"", "English"};
    // Turkish is preferred for tr and English for the other languages tried, and the other text
    // steps in when the preferred one is empty. With both filled, ja gets the English one.
    EXPECT_EQ(text.resolved(VornLanguage::tr), "English");
    EXPECT_EQ((VornAILocalizedText{"Türkçe", ""}).resolved(VornLanguage::de), "Türkçe");
    // A single blank counts as text, so there is no fallback here.
    EXPECT_EQ((VornAILocalizedText{" ", "English"}).resolved(VornLanguage::tr), " ");
    EXPECT_EQ((VornAILocalizedText{"Türkçe", "English"}).resolved(VornLanguage::ja), "English");
    // Lists follow the same rule as texts: the English list has no entries, so the Turkish one is
    // used.
    const VornAILocalizedList list{{"bir"}, {}};
    EXPECT_EQ(list.resolved(VornLanguage::en), std::vector<std::string>{"bir"});
}

}  // namespace
}  // namespace vorn::test
