// The all-models browser with 1,000 models while a query is typed: each keystroke goes through the
// search field, the card's state and the list's filter model, then the main loop runs until
// nothing is pending. Rows are made later, during layout, only for the few models in view. The
// query's first letters keep every model and the next ones none: the list's largest changes.
// Needs a display: xvfb-run -a build/bin/bench_model_browser_keystroke
#include <benchmark/benchmark.h>

#include <fmt/format.h>
#include <glib.h>
#include <gtk/gtk.h>
#include <gtkmm/init.h>
#include <gtkmm/window.h>

#include <string>
#include <string_view>
#include <vector>

#include "kit/Cloud/VornAIUnifiedSettingsUIState.hpp"
#include "kit/Design/VornGlassTokens.hpp"
#include "kit/UI/VornAllModelsBrowser.hpp"

namespace {

constexpr int modelCount = 1000;

void drainMainLoop() {
    while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

std::vector<vorn::VornUnifiedModelRowItem> thousandRows() {
    const std::vector<std::string_view> vendors = {"OpenAI", "Anthropic", "Google", "Meta", "Mistral", "Qwen"};
    std::vector<vorn::VornUnifiedModelRowItem> rows;
    for (int i = 0; i < modelCount; ++i) {
        vorn::VornUnifiedModelRowItem row;
        row.vendor = std::string(vendors[static_cast<std::size_t>(i) % vendors.size()]);
        row.apiModelId = fmt::format("{}-model-{}", row.vendor, i);
        row.id = "provider/" + row.apiModelId;
        row.providerId = "provider";
        row.displayName = fmt::format("{} Model {} Turbo", row.vendor, i);
        row.summaryText = fmt::format("General model number {} for summaries, translation and coding.", i);
        row.tags = {"chat", fmt::format("tier-{}", i % 5)};
        row.supportsReasoning = i % 3 == 0;
        rows.push_back(std::move(row));
    }
    return rows;
}

void BM_TypeIntoTheBrowser(benchmark::State& state) {
    vorn::VornAIUnifiedSettingsUIState uiState;
    Gtk::Window window;
    auto* browser = Gtk::make_managed<vorn::VornAllModelsBrowser>(uiState, vorn::VornGlassTokens::accentViolet,
                                                                  vorn::VornLanguage::en, [](const auto&) {});
    browser->setRows(thousandRows());
    window.set_child(*browser);
    window.set_default_size(600, 500);
    window.present();
    drainMainLoop();
    const std::string query = "claude sonnet";
    std::size_t keystrokes = 0;
    for (auto _ : state) {
        // One character at a time at the end of the field, as typing does; then the field is emptied.
        int position = 0;
        for (const char character : query) {
            browser->searchField().insert_text(std::string(1, character), 1, position);
            drainMainLoop();
        }
        browser->searchField().delete_text(0, -1);
        drainMainLoop();
        keystrokes += query.size() + 1;
    }
    state.counters["per_keystroke"] =
        benchmark::Counter(static_cast<double>(keystrokes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    window.unset_child();
    window.hide();
    drainMainLoop();
}
BENCHMARK(BM_TypeIntoTheBrowser)->Unit(benchmark::kMillisecond);

}  // namespace

// GTK starts before the benchmarks run.
[[maybe_unused]] const bool gtkStarted = [] {
    gtk_init();
    Gtk::init_gtkmm_internals();
    return true;
}();

BENCHMARK_MAIN();
