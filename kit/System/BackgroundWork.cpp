#include "kit/System/BackgroundWork.hpp"

#include "kit/System/ExceptionBarrier.hpp"
#include "kit/System/MainThread.hpp"

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace vorn {
namespace {

struct Worker {
    std::shared_ptr<Cancellation> cancellation;
    // Raised only by stopAll, which leaves the worker no time for grace periods.
    std::shared_ptr<Cancellation> stop = std::make_shared<Cancellation>();
    std::shared_ptr<std::atomic<bool>> finished = std::make_shared<std::atomic<bool>>(false);
    std::thread thread;
};

// Counts the stops; a worker or a result from an earlier count belongs to stopped work.
std::atomic<std::uint64_t> stops{0};
thread_local std::optional<std::uint64_t> workerStop;

struct Registry {
    std::mutex mutex;
    std::list<Worker> workers;

    // Joins the workers that have ended; under the lock.
    void reapFinished() {
        for (auto it = workers.begin(); it != workers.end();) {
            if (!it->finished->load()) {
                ++it;
                continue;
            }
            it->thread.join();
            it = workers.erase(it);
        }
    }

    void stopAll() {
        ++stops;
        // A worker may start another before it sees its cancellation; that one goes in the next round.
        for (;;) {
            std::list<Worker> stopping;
            {
                const std::lock_guard lock(mutex);
                stopping.swap(workers);
            }
            if (stopping.empty()) break;
            for (auto& worker : stopping) {
                worker.cancellation->cancel();
                worker.stop->cancel();
            }
            for (auto& worker : stopping) worker.thread.join();
        }
        dropDeliveries();
    }

    // The results handed over and not yet run. Only the main loop's callback holds a weak
    // reference, so that stopAll destroys them, and what they keep alive, while the parts they
    // refer to are still there.
    std::mutex deliveriesMutex;
    std::list<std::shared_ptr<std::function<void()>>> deliveries;

    std::weak_ptr<std::function<void()>> keepDelivery(std::function<void()> fn) {
        auto kept = std::make_shared<std::function<void()>>(std::move(fn));
        const std::lock_guard lock(deliveriesMutex);
        deliveries.push_back(kept);
        return kept;
    }

    // Main thread: the delivery leaves the list before it runs.
    std::shared_ptr<std::function<void()>> takeDelivery(const std::weak_ptr<std::function<void()>>& weak) {
        const std::lock_guard lock(deliveriesMutex);
        auto kept = weak.lock();
        if (kept) deliveries.remove(kept);
        return kept;
    }

    void dropDeliveries() {
        std::list<std::shared_ptr<std::function<void()>>> dropped;
        {
            const std::lock_guard lock(deliveriesMutex);
            dropped.swap(deliveries);
        }
    }

    // The workers still running when the program exits are stopped before the libraries under
    // them are torn down.
    ~Registry() { stopAll(); }
};

Registry& registry() {
    static Registry shared;
    return shared;
}

void runAsWorker(const std::function<void()>& work, const Cancellation& cancellation, const Cancellation& stopped,
                 std::uint64_t stop) {
    const Cancellation::WorkerScope scope(cancellation, stopped);
    const auto outer = std::exchange(workerStop, stop);
    ExceptionBarrier::run("background-work", work);
    workerStop = outer;
}

}  // namespace

void BackgroundWork::start(std::function<void()> work, std::shared_ptr<Cancellation> cancellation) {
    const auto stop = stops.load();
    if (workerStop && *workerStop != stop) return;
    if (!cancellation) cancellation = std::make_shared<Cancellation>();
    auto shared = std::make_shared<std::function<void()>>(std::move(work));
    {
        auto& workers = registry();
        const std::lock_guard lock(workers.mutex);
        workers.reapFinished();
        Worker worker;
        worker.cancellation = cancellation;
        try {
            worker.thread =
                std::thread([shared, cancellation, stopped = worker.stop, stop, finished = worker.finished] {
                    pthread_setname_np(pthread_self(), "vorn-worker");
                    runAsWorker(*shared, *cancellation, *stopped, stop);
                    finished->store(true);
                });
            workers.workers.push_back(std::move(worker));
            return;
        } catch (const std::system_error&) {
        }
    }
    const Cancellation neverStopped;
    runAsWorker(*shared, *cancellation, neverStopped, stop);
}

void BackgroundWork::deliver(std::function<void()> fn) {
    const auto stop = workerStop.value_or(stops.load());
    if (stops.load() != stop) return;
    MainThread::post([stop, weak = registry().keepDelivery(std::move(fn))] {
        const auto kept = registry().takeDelivery(weak);
        if (kept && stops.load() == stop) (*kept)();
    });
}

void BackgroundWork::stopAll() { registry().stopAll(); }

std::size_t BackgroundWork::unjoined() {
    auto& shared = registry();
    const std::lock_guard lock(shared.mutex);
    return shared.workers.size();
}

}  // namespace vorn
