// A new tooltip text on each of a row of shown buttons, as a window being built or a refresh gives
// them: through GTK's setter, which asks the display where the pointer is for each shown widget whose
// text changes, and through VornTooltip, which gives the text only when the tooltip shows. Each
// figure is the main thread's time for the whole row, the main loop run until nothing is pending.
// Needs a display: xvfb-run -a build/bin/bench_tooltip_text
#include <benchmark/benchmark.h>
#include <glib.h>
#include <gtk/gtk.h>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/init.h>
#include <gtkmm/window.h>

#include <string>
#include <vector>

#include "kit/Design/VornTooltip.hpp"

namespace {

constexpr int buttonCount = 50;

void drainMainLoop() {
    while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

template <typename SetText>
void setTextsOnShownButtons(benchmark::State& state, SetText setText) {
    Gtk::Window window;
    Gtk::Box row(Gtk::Orientation::VERTICAL);
    std::vector<Gtk::Button*> buttons;
    for (int i = 0; i < buttonCount; ++i) {
        buttons.push_back(Gtk::make_managed<Gtk::Button>("Service " + std::to_string(i)));
        row.append(*buttons.back());
    }
    window.set_child(row);
    window.present();
    drainMainLoop();
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (std::size_t i = 0; i < buttons.size(); ++i)
            setText(*buttons[i], "Service " + std::to_string(i) + ": " + std::to_string(round) + " unread");
        drainMainLoop();
    }
    window.unset_child();
    window.set_visible(false);
    drainMainLoop();
}

void BM_GtkSetter(benchmark::State& state) {
    setTextsOnShownButtons(state, [](Gtk::Button& button, const std::string& text) { button.set_tooltip_text(text); });
}
BENCHMARK(BM_GtkSetter)->Unit(benchmark::kMicrosecond);

void BM_VornTooltip(benchmark::State& state) {
    setTextsOnShownButtons(state,
                           [](Gtk::Button& button, const std::string& text) { vorn::VornTooltip::set(button, text); });
}
BENCHMARK(BM_VornTooltip)->Unit(benchmark::kMicrosecond);

}  // namespace

// GTK starts before the benchmarks run.
[[maybe_unused]] const bool gtkStarted = [] {
    gtk_init();
    Gtk::init_gtkmm_internals();
    return true;
}();

BENCHMARK_MAIN();
