// What the open notification feed costs when a background service's page sends a notification,
// with 50 services: the workspace's handling, the drawer's new card and the frame that draws it, in
// main-thread CPU time (waiting for the frame clock is not counted). The page's own loop, the
// desktop notifier and the rest of the window are left out, so the card's share shows on its own.
// Needs a display: xvfb-run -a build/bin/bench_feed_notification
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>

#include "ServicesOnDisplay.hpp"
#include "app/Views/KavoUnifiedFeedDrawerView.hpp"

namespace {

constexpr int serviceCount = 50;

// Notifications go to the services other than the first in turn, as from pages in the background.
void BM_FeedCardForOneNotification(benchmark::State& state) {
    // Each service with an accent of its own, as each card's colours then are.
    vorn::bench::ServicesOnDisplay workspace(serviceCount, [](vorn::KavoServiceInstance& service, int index) {
        service.accentHex = 0x204060 + 0x030507 * static_cast<std::uint32_t>(index);
    });
    vorn::KavoUnifiedFeedDrawerView drawer(*workspace.viewModel);
    long long sent = 0;
    // After a full page of cards, as in a feed that has been open a while.
    vorn::bench::timeChangesDrawn(
        state, drawer, 320, 860,
        [&] {
            const auto& service = workspace.ids[1 + sent % (serviceCount - 1)];
            const auto n = std::to_string(++sent);
            workspace.pool->reports.notifications->receive("Person " + n, "Message " + n + ": see you at lunch",
                                                           std::nullopt, false, service);
        },
        vorn::KavoUnifiedFeedDrawerView::cardsKeptAtTheTop);
}
BENCHMARK(BM_FeedCardForOneNotification)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace

int main(int argc, char** argv) { return vorn::bench::runBenchmarksOnDisplay(argc, argv); }
