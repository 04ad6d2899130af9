// The main thread's time per user-visible event on the real workspace view model and its real
// store in a temporary folder: selecting a service, and a page notification arriving with a full
// feed. Whatever the store does on the caller's thread counts; the writes its worker thread makes
// do not.
#include "InertWorkspace.hpp"
#include "core/Services/KavoPersistenceStore.hpp"
#include "support/unit/ManualClock.hpp"
#include "support/unit/ManualScheduler.hpp"
#include "support/unit/TemporaryDirectory.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace vorn;

namespace {

constexpr int serviceCount = 12;

// A store holding `serviceCount` services and a feed at its default limit, all read, and the
// view model built on it, as after a while of ordinary use.
class Workspace {
public:
    Workspace() {
        std::vector<KavoServiceInstance> list;
        for (int i = 0; i < serviceCount; ++i) {
            KavoServiceInstance s;
            s.id = VornUUID::random();
            s.sessionID = VornUUID::random();
            s.name = "Service " + std::to_string(i);
            s.templateID = "custom";
            s.urlString = "https://web" + std::to_string(i) + ".example.com/";
            s.orderIndex = i;
            list.push_back(s);
            ids.push_back(s.id);
        }
        const KavoSettings settings;
        std::vector<KavoNotificationItem> feed;
        for (int i = 0; i < settings.maxFeedItems; ++i) {
            KavoNotificationItem item;
            item.id = VornUUID::random();
            item.serviceID = ids[static_cast<std::size_t>(i % serviceCount)];
            item.serviceName = "Service " + std::to_string(i % serviceCount);
            item.title = "Sender " + std::to_string(i);
            item.body = "A message body of ordinary length, with a link https://example.com/x/" + std::to_string(i);
            item.timestamp = clock.now();
            item.isRead = true;
            feed.push_back(std::move(item));
        }
        (void)store->saveServices(list);
        (void)store->saveSettings(settings);
        (void)store->saveNotificationFeed(feed);

        auto workspace = bench::makeInertWorkspace(store, clock, scheduler, logger);
        pool = std::move(workspace.pool);
        vm = std::move(workspace.viewModel);
    }

    test::TemporaryDirectory directory{"vorn-bench-workspace"};
    test::ManualClock clock;
    test::ManualScheduler scheduler{clock};
    VornAppLogger logger{"VornKavo", directory / "logs"};
    std::shared_ptr<KavoPersistenceStore> store =
        std::make_shared<KavoPersistenceStore>(directory / "store", clock, logger);
    std::vector<VornUUID> ids;
    std::unique_ptr<test::InertWebViewPool> pool;
    std::unique_ptr<KavoWorkspaceViewModel> vm;
};

// A click on another service in the sidebar: the selection and its settings change.
void SelectService(benchmark::State& state) {
    Workspace w;
    std::size_t next = 1;
    for (auto _ : state) {
        w.vm->serviceListing().choosing.selectService(w.ids[next], true);
        w.scheduler.runPending();
        next = (next + 1) % w.ids.size();
    }
}

// A page notification from a service in the background: the feed gains an item and drops its oldest.
void ReceivePageNotification(benchmark::State& state) {
    Workspace w;
    const auto& background = w.ids.back();
    for (auto _ : state) {
        w.pool->reports.notifications->receive("Sender", "A new message", std::nullopt, false, background);
        w.scheduler.runPending();
    }
}

}  // namespace

BENCHMARK(SelectService)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReceivePageNotification)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
