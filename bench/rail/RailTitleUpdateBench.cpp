// What the sidebar rail costs when one service's page title changes, with 50 services: the pool's
// title report, the rail's update and the frame that draws it, in main-thread CPU time (waiting
// for the frame clock is not counted). The second case puts a changing unread count in the
// title, so the row's look changes too.
// Needs a display: xvfb-run -a build/bin/bench_rail_title_update
#include <benchmark/benchmark.h>

#include <string>

#include "ServicesOnDisplay.hpp"
#include "app/Views/KavoSidebarRailView.hpp"

namespace {

constexpr int serviceCount = 50;

void BM_RailUpdateForOneTitleChange(benchmark::State& state, bool withUnreadCount) {
    vorn::bench::ServicesOnDisplay workspace(serviceCount);
    // Every service awake, as after a start without lazy loading.
    for (const auto& service : workspace.viewModel->serviceListing().serviceList.services.get())
        workspace.viewModel->serviceSleep().wakeService(service);
    vorn::KavoSidebarRailView rail(*workspace.viewModel);
    const auto& changing = workspace.ids[serviceCount / 2];
    long long turn = 0;
    vorn::bench::timeChangesDrawn(state, rail, 240, 900, [&] {
        const std::string thread = "Thread " + std::to_string(++turn);
        const std::string title = withUnreadCount ? "(" + std::to_string(turn % 9 + 1) + ") " + thread : thread;
        workspace.pool->reports.pages->titleReported(changing, title, "");
    });
}
BENCHMARK_CAPTURE(BM_RailUpdateForOneTitleChange, titleOnly, false)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RailUpdateForOneTitleChange, unreadCountInTitle, true)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return vorn::bench::runBenchmarksOnDisplay(argc, argv); }
