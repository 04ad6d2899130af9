// The all-models browser's filter over 1,000 models, one pass per keystroke while a query is typed,
// the merge that builds those rows and the lower-cased search texts the browser keeps for them. The target is well
// under 16 ms per keystroke (one frame). Run after scripts/build: build/bin/bench_ModelFilterBench
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

#include "kit/Cloud/VornModelRowSearchText.hpp"
#include "kit/Cloud/VornUnifiedCatalogBuilder.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace {

using vorn::VornAIModelFilterCategory;

constexpr int modelCount = 1000;

// A catalog of the usual vendors' models, with Turkish summaries so that the search lower-cases
// text beyond ASCII as it does for Turkish readers.
vorn::VornAIModelCatalogDocument thousandModels() {
    const std::vector<std::string_view> vendors = {"OpenAI", "Anthropic", "Google", "Meta", "Mistral", "Qwen"};
    vorn::VornAIModelCatalogDocument document;
    document.catalogVersion = "bench";
    for (int i = 0; i < modelCount; ++i) {
        const std::string_view vendor = vendors[static_cast<std::size_t>(i) % vendors.size()];
        vorn::VornAIModelSpec model;
        model.providerId = fmt::format("provider-{}", i % 17);
        model.apiModelId = fmt::format("{}-model-{}", vendor, i);
        model.id = model.providerId + "/" + model.apiModelId;
        model.displayName = fmt::format("{} Model {} Turbo", vendor, i);
        model.family = fmt::format("family-{}", i % 40);
        model.vendor = std::string(vendor);
        model.deployment = i % 9 == 0 ? "local" : "cloud";
        model.capabilities.reasoning = i % 3 == 0;
        model.capabilities.vision = i % 4 == 0;
        model.tags = {"chat", fmt::format("tier-{}", i % 5), "çok-yönlü"};
        model.sortOrder = i;
        model.summary = {fmt::format("Özetleme, çeviri ve kodlama için {} numaralı genel model.", i),
                         fmt::format("General model number {} for summaries, translation and coding.", i)};
        document.models.push_back(std::move(model));
    }
    return document;
}

const std::vector<vorn::VornUnifiedModelRowItem>& rows(vorn::VornLanguage language) {
    static const auto english =
        vorn::VornUnifiedCatalogBuilder::buildRows(thousandModels(), {}, vorn::VornLanguage::en);
    static const auto turkish =
        vorn::VornUnifiedCatalogBuilder::buildRows(thousandModels(), {}, vorn::VornLanguage::tr);
    return language == vorn::VornLanguage::tr ? turkish : english;
}

std::vector<vorn::VornModelRowSearchText> searchTexts(const std::vector<vorn::VornUnifiedModelRowItem>& rows) {
    std::vector<vorn::VornModelRowSearchText> texts;
    texts.reserve(rows.size());
    for (const auto& row : rows) texts.emplace_back(row);
    return texts;
}

// One keystroke: the filter pass the browser runs over every row, with the query lower-cased once
// and each row's texts lower-cased when the rows were listed.
void typeQuery(benchmark::State& state, std::string_view query, VornAIModelFilterCategory category,
               vorn::VornLanguage language) {
    const auto& all = rows(language);
    const auto texts = searchTexts(all);
    std::size_t keystrokes = 0;
    for (auto _ : state) {
        for (std::size_t length = 1; length <= query.size(); ++length) {
            const std::string lowered =
                vorn::UnicodeText::lowercased(vorn::UnicodeText::trimmed(query.substr(0, length)));
            std::size_t kept = 0;
            for (std::size_t i = 0; i < all.size(); ++i)
                kept += all[i].passes(category) && (lowered.empty() || texts[i].contains(lowered)) ? 1 : 0;
            benchmark::DoNotOptimize(kept);
        }
        keystrokes += query.size();
    }
    state.counters["rows"] = static_cast<double>(all.size());
    state.counters["per_keystroke"] =
        benchmark::Counter(static_cast<double>(keystrokes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TypeQueryEnglish(benchmark::State& state) {
    typeQuery(state, "claude sonnet", VornAIModelFilterCategory::all, vorn::VornLanguage::en);
}
void BM_TypeQueryTurkish(benchmark::State& state) {
    typeQuery(state, "çeviri kodlama", VornAIModelFilterCategory::all, vorn::VornLanguage::tr);
}
void BM_TypeQueryNoMatch(benchmark::State& state) {
    typeQuery(state, "zzzz-none", VornAIModelFilterCategory::cloud, vorn::VornLanguage::en);
}

void BM_BuildRows(benchmark::State& state) {
    const auto document = thousandModels();
    for (auto _ : state)
        benchmark::DoNotOptimize(vorn::VornUnifiedCatalogBuilder::buildRows(document, {}, vorn::VornLanguage::en));
}

// Once per catalog change: the browser lower-cases the texts of every listed row.
void BM_ListRowsTurkish(benchmark::State& state) {
    const auto& all = rows(vorn::VornLanguage::tr);
    for (auto _ : state) benchmark::DoNotOptimize(searchTexts(all));
}

}  // namespace

BENCHMARK(BM_TypeQueryEnglish)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeQueryTurkish)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeQueryNoMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListRowsTurkish)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
