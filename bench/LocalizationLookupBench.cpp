// Text lookup through a language catalog of 2,000 keys beside a plain hash-map lookup of the
// same keys. Run after scripts/build: build/bin/bench_LocalizationLookupBench
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/Localization/LoadedLanguageCatalog.hpp"
#include "kit/Localization/VornLocalizationStore.hpp"
#include "kit/Utilities/AtomicFile.hpp"

namespace {

// Measures exact and template lookups in a language catalog, a plain hash-map lookup as the
// baseline, and a resolve through the localization store. The benchmarks share one read-only
// fixture and cycle through its texts, so that successive iterations ask for different keys.
constexpr int keyCount = 2000;

// `strings` and `plain` hold the same pairs, which keeps the catalog and baseline timings
// comparable.
struct Fixture {
    std::vector<std::string> keys;
    vorn::StringMap strings;
    std::map<std::string, std::string> templates;
    std::unordered_map<std::string, std::string> plain;
    std::unique_ptr<vorn::LoadedLanguageCatalog> catalog;

    Fixture() {
        for (int i = 0; i < keyCount; ++i) {
            keys.push_back(fmt::format("Menu item number {} of the settings sheet", i));
            strings.emplace(keys.back(), fmt::format("Menüeintrag Nummer {} der Einstellungen", i));
            plain.emplace(keys.back(), strings.at(keys.back()));
        }
        // Doubled braces are fmt's escape for literal ones: for i = 3 the key is `{0} new messages
        // in folder 3`.
        for (int i = 0; i < 50; ++i)
            templates.emplace(fmt::format("{{0}} new messages in folder {}", i),
                              fmt::format("{{0}} neue Nachrichten in Ordner {}", i));
        catalog = std::make_unique<vorn::LoadedLanguageCatalog>(strings, templates);
    }
};

// Built on the first call and then shared, so its set-up stays outside the timed loops as long as
// it is fetched before them.
const Fixture& fixture() {
    static const Fixture f;
    return f;
}

void catalogExactLookup(benchmark::State& state) {
    const auto& f = fixture();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.catalog->lookup(std::nullopt, f.keys[i]));
        // Wraps to the first key after the last: 1999 is followed by 0.
        i = (i + 1) % f.keys.size();
    }
}
BENCHMARK(catalogExactLookup);

void plainHashMapLookup(benchmark::State& state) {
    const auto& f = fixture();
    std::size_t i = 0;
    for (auto _ : state) {
        const auto it = f.plain.find(f.keys[i]);
        // Both branches produce a string by value, so the baseline includes copying the
        // translation as well as finding it.
        benchmark::DoNotOptimize(it == f.plain.end() ? std::string() : it->second);
        i = (i + 1) % f.keys.size();
    }
}
BENCHMARK(plainHashMapLookup);

void catalogTemplateLookup(benchmark::State& state) {
    const auto& f = fixture();
    std::vector<std::string> texts;
    // Each text fits one template of the fixture: i = 3 gives `21 new messages in folder 3`. They
    // are formatted ahead of the loop to keep that cost out of the timing.
    for (int i = 0; i < 50; ++i) texts.push_back(fmt::format("{} new messages in folder {}", i * 7, i));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.catalog->lookup(std::nullopt, texts[i]));
        i = (i + 1) % texts.size();
    }
}
BENCHMARK(catalogTemplateLookup);

// The whole road of a visible text: the store's lock, the cached catalog, the lookup.
void storeResolve(benchmark::State& state) {
    const auto& f = fixture();
    // The process id keeps benchmark processes running at the same time out of each other's
    // directory.
    const auto dir = std::filesystem::temp_directory_path() / fmt::format("vorn-bench-{}", ::getpid());
    std::filesystem::create_directories(dir);
    nlohmann::json pack{
        {"strings", nlohmann::json(std::map<std::string, std::string>(f.strings.begin(), f.strings.end()))},
        {"templates", f.templates}};
    (void)vorn::writeFileAtomically(dir / "de.json", pack.dump());
    vorn::VornLocalizationStore store({dir});
    // Requested before the loop so that reading the pack is not meant to fall into the first timed
    // resolve.
    store.preloadIfNeeded(vorn::VornLanguage::de);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.resolve(std::nullopt, f.keys[i], "", vorn::VornLanguage::de));
        i = (i + 1) % f.keys.size();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(storeResolve);

}  // namespace

BENCHMARK_MAIN();
