// What the sidebar rail costs when one service's page title changes, with 50 services: the pool's
// title report, then the main loop run until nothing is pending, so the rail's update is done.
// The second case puts a changing unread count in the title, so the row's look changes too.
// Needs a display: xvfb-run -a build/bin/bench_rail_title_update
#include <benchmark/benchmark.h>

#include <glib.h>
#include <gtk/gtk.h>
#include <gtkmm/init.h>
#include <gtkmm/window.h>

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
    drainMainLoop();
    const auto& changing = workspace.ids[serviceCount / 2];
    long long turn = 0;
    for (auto _ : state) {
        const std::string thread = "Thread " + std::to_string(++turn);
        const std::string title = withUnreadCount ? "(" + std::to_string(turn % 9 + 1) + ") " + thread : thread;
        workspace.viewModel->webPoolDidUpdateTitle(*workspace.pool, title, "", changing);
        drainMainLoop();
    }
    window.unset_child();
    rail.reset();
    window.hide();
    drainMainLoop();
}
BENCHMARK_CAPTURE(BM_RailUpdateForOneTitleChange, titleOnly, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RailUpdateForOneTitleChange, unreadCountInTitle, true)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    gtk_init();
    Gtk::init_gtkmm_internals();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
