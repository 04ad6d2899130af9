// What the sidebar rail costs when one service's page title changes, with 50 services: the pool's
// title report, the rail's update and the frame that draws it, in main-thread CPU time (waiting
// for the frame clock is not counted). The second case puts a changing unread count in the
// title, so the row's look changes too.
// Needs a display: xvfb-run -a build/bin/bench_rail_title_update
#include <benchmark/benchmark.h>

#include <glib.h>
#include <gtk/gtk.h>
#include <gtkmm/init.h>
#include <gtkmm/window.h>
#include <time.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ViewModels/KavoWorkspaceViewModel.hpp"
#include "app/Views/KavoSidebarRailView.hpp"
#include "app_core/InertWebViewPool.hpp"
#include "app_core/SilentDockBadgeRenderer.hpp"
#include "kit/System/GLibScheduler.hpp"

namespace {

constexpr int serviceCount = 50;

void drainMainLoop() {
    while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

double mainThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Runs what is pending, then the main loop until the window's next frame has been painted: the
// frame that shows what the pending work changed, or an empty one when it changed nothing.
void runUntilDrawn(Gtk::Window& window) {
    drainMainLoop();
    auto* clock = gtk_widget_get_frame_clock(GTK_WIDGET(window.gobj()));
    bool painted = false;
    const gulong handler =
        g_signal_connect_swapped(clock, "after-paint", G_CALLBACK(+[](bool* done) { *done = true; }), &painted);
    gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_AFTER_PAINT);
    while (!painted) g_main_context_iteration(nullptr, TRUE);
    g_signal_handler_disconnect(clock, handler);
}

struct Workspace {
    std::filesystem::path folder;
    vorn::SystemClock clock;
    vorn::GLibScheduler scheduler;
    std::unique_ptr<vorn::VornAppLogger> logger;
    vorn::test::InertWebViewPool* pool = nullptr;
    std::unique_ptr<vorn::KavoWorkspaceViewModel> viewModel;
    std::vector<vorn::VornUUID> ids;

    Workspace() {
        char pattern[] = "/tmp/vorn-rail-bench-XXXXXX";
        folder = g_mkdtemp(pattern);
        logger = std::make_unique<vorn::VornAppLogger>("VornKavo", folder / "logs");
        auto store = std::make_shared<vorn::KavoPersistenceStore>(folder / "store");
        std::vector<vorn::KavoServiceInstance> services;
        for (int i = 0; i < serviceCount; ++i) {
            vorn::KavoServiceInstance service;
            service.name = "Service " + std::to_string(i + 1);
            service.orderIndex = i;
            services.push_back(service);
            ids.push_back(service.id);
        }
        store->saveServices(services);
        auto ownedPool = std::make_unique<vorn::test::InertWebViewPool>();
        pool = ownedPool.get();
        vorn::KavoWorkspaceViewModel::Dependencies dependencies;
        dependencies.store = store;
        dependencies.webPool = std::move(ownedPool);
        dependencies.dockBadgeRenderer = std::make_unique<vorn::test::SilentDockBadgeRenderer>();
        dependencies.clock = &clock;
        dependencies.scheduler = &scheduler;
        dependencies.logger = logger.get();
        viewModel = std::make_unique<vorn::KavoWorkspaceViewModel>(std::move(dependencies));
        // Every service awake, as after a start without lazy loading.
        for (const auto& service : viewModel->currentServices()) viewModel->wakeService(service);
    }
    ~Workspace() {
        viewModel.reset();
        std::filesystem::remove_all(folder);
    }
};

void BM_RailUpdateForOneTitleChange(benchmark::State& state, bool withUnreadCount) {
    Workspace workspace;
    Gtk::Window window;
    auto rail = std::make_unique<vorn::KavoSidebarRailView>(*workspace.viewModel);
    window.set_child(*rail);
    window.set_default_size(240, 900);
    window.present();
    runUntilDrawn(window);
    const auto& changing = workspace.ids[serviceCount / 2];
    long long turn = 0;
    for (auto _ : state) {
        const std::string thread = "Thread " + std::to_string(++turn);
        const std::string title = withUnreadCount ? "(" + std::to_string(turn % 9 + 1) + ") " + thread : thread;
        const double start = mainThreadSeconds();
        workspace.viewModel->webPoolDidUpdateTitle(*workspace.pool, title, "", changing);
        runUntilDrawn(window);
        state.SetIterationTime(mainThreadSeconds() - start);
    }
    window.unset_child();
    rail.reset();
    window.hide();
    drainMainLoop();
}
BENCHMARK_CAPTURE(BM_RailUpdateForOneTitleChange, titleOnly, false)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RailUpdateForOneTitleChange, unreadCountInTitle, true)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    gtk_init();
    Gtk::init_gtkmm_internals();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
