#pragma once

// What the benchmarks of one view on a display share: a workspace of services on a real store in
// a temporary folder, with an inert page pool, and the main thread's time around the frame that
// draws a change.
#include <benchmark/benchmark.h>
#include <glib.h>
#include <gtk/gtk.h>
#include <gtkmm/init.h>
#include <gtkmm/window.h>
#include <time.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "InertWorkspace.hpp"
#include "kit/System/GLibScheduler.hpp"

namespace vorn::bench {

inline void drainMainLoop() {
    while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

inline double mainThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Runs what is pending, then the main loop until the window's next frame has been painted: the
// frame that shows what the pending work changed, or an empty one when it changed nothing.
inline void runUntilDrawn(Gtk::Window& window) {
    drainMainLoop();
    auto* clock = gtk_widget_get_frame_clock(GTK_WIDGET(window.gobj()));
    bool painted = false;
    const gulong handler =
        g_signal_connect_swapped(clock, "after-paint", G_CALLBACK(+[](bool* done) { *done = true; }), &painted);
    gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_AFTER_PAINT);
    while (!painted) g_main_context_iteration(nullptr, TRUE);
    g_signal_handler_disconnect(clock, handler);
}

// Shows `view` alone in a window of the given size and times `change` with the frame that draws it,
// once per iteration, after `warmUps` untimed ones.
inline void timeChangesDrawn(benchmark::State& state, Gtk::Widget& view, int width, int height,
                             const std::function<void()>& change, int warmUps = 0) {
    Gtk::Window window;
    window.set_child(view);
    window.set_default_size(width, height);
    window.present();
    runUntilDrawn(window);
    for (int i = 0; i < warmUps; ++i) {
        change();
        runUntilDrawn(window);
    }
    for (auto _ : state) {
        const double start = mainThreadSeconds();
        change();
        runUntilDrawn(window);
        state.SetIterationTime(mainThreadSeconds() - start);
    }
    window.unset_child();
    window.hide();
    drainMainLoop();
}

// `count` services named "Service 1" on, each given its last touches by `shape` (with its index).
struct ServicesOnDisplay {
    std::filesystem::path folder;
    SystemClock clock;
    GLibScheduler scheduler;
    std::unique_ptr<VornAppLogger> logger;
    std::unique_ptr<test::InertWebViewPool> pool;
    std::unique_ptr<KavoWorkspaceViewModel> viewModel;
    std::vector<VornUUID> ids;

    explicit ServicesOnDisplay(int count, const std::function<void(KavoServiceInstance&, int)>& shape = {}) {
        char pattern[] = "/tmp/vorn-view-bench-XXXXXX";
        folder = g_mkdtemp(pattern);
        logger = std::make_unique<VornAppLogger>("VornKavo", folder / "logs");
        auto store = std::make_shared<KavoPersistenceStore>(folder / "store");
        std::vector<KavoServiceInstance> services;
        for (int i = 0; i < count; ++i) {
            KavoServiceInstance service;
            service.name = "Service " + std::to_string(i + 1);
            service.orderIndex = i;
            if (shape) shape(service, i);
            services.push_back(service);
            ids.push_back(service.id);
        }
        store->saveServices(services);
        auto workspace = makeInertWorkspace(store, clock, scheduler, *logger);
        pool = std::move(workspace.pool);
        viewModel = std::move(workspace.viewModel);
    }
    ~ServicesOnDisplay() {
        viewModel.reset();
        std::filesystem::remove_all(folder);
    }
    ServicesOnDisplay(const ServicesOnDisplay&) = delete;
    ServicesOnDisplay& operator=(const ServicesOnDisplay&) = delete;
};

// The benchmarks' main: GTK and gtkmm first, as the views need both.
inline int runBenchmarksOnDisplay(int argc, char** argv) {
    gtk_init();
    Gtk::init_gtkmm_internals();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace vorn::bench
