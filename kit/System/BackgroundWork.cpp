#include "kit/System/BackgroundWork.hpp"

#include "kit/System/ExceptionBarrier.hpp"
#include "kit/System/MainThread.hpp"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

namespace vorn {
namespace {

// Counts the stops; a worker or a result from an earlier count belongs to stopped work.
std::atomic<std::uint64_t> stops{0};
thread_local std::optional<std::uint64_t> workerStop;

struct Task {
    std::function<void()> work;
    std::shared_ptr<Cancellation> cancellation;
    // Raised only by stopAll, which leaves the work no time for grace periods.
    std::shared_ptr<Cancellation> stopped;
    std::uint64_t stop = 0;
    const BackgroundWork::Lane* lane = nullptr;
};

struct Worker {
    std::thread thread;
    // The work it was started for, counted in its lane already; taken by the thread when it starts.
    std::optional<Task> first;
    // The cancellation of the task it runs; none between tasks. Under the registry's lock.
    std::shared_ptr<Cancellation> running;
    bool finished = false;
};

struct Registry {
    std::mutex mutex;
    // Under `mutex`: the workers not yet joined, the work not yet taken, the bound, and the
    // cancellation that the next stop raises for all work started before it.
    std::list<Worker> workers;
    std::size_t working = 0;
    std::deque<Task> queue;
    std::unordered_map<const BackgroundWork::Lane*, std::size_t> runningInLane;
    std::size_t bound = BackgroundWork::defaultWorkerBound;
    std::shared_ptr<Cancellation> nextStop = std::make_shared<Cancellation>();

    // Joins the workers that have ended; under the lock.
    void reapFinished() {
        for (auto it = workers.begin(); it != workers.end();) {
            if (!it->finished) {
                ++it;
                continue;
            }
            it->thread.join();
            it = workers.erase(it);
        }
    }

    // Under the lock: whether work of `lane` may run now.
    bool hasRoom(const BackgroundWork::Lane* lane) { return !lane || runningInLane[lane] < lane->limit; }

    // A thread is started only for work that can run at once: the work that waits behind the bound or its lane
    // is taken by a running worker when it is done, so no thread starts only to find nothing it may take.
    tl::expected<void, BackgroundWorkError> start(Task task) {
        std::unique_lock lock(mutex);
        reapFinished();
        if (working > 0 && (working >= bound || !hasRoom(task.lane))) {
            queue.push_back(std::move(task));
            return {};
        }
        auto& worker = workers.emplace_back();
        if (task.lane) ++runningInLane[task.lane];
        worker.running = task.cancellation;
        worker.first = std::move(task);
        try {
            if (working >= bound)
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            worker.thread = std::thread([this, &worker] { serve(worker); });
            ++working;
            return {};
        } catch (const std::system_error& failure) {
            auto refused = std::move(*worker.first);
            workers.pop_back();
            if (refused.lane) --runningInLane[refused.lane];
            // A running worker takes the work later.
            if (working > 0) {
                queue.push_back(std::move(refused));
                return {};
            }
            lock.unlock();
            return tl::unexpected(BackgroundWorkError{failure.what()});
        }
    }

    // Under the lock: the first queued work whose lane has room. Work left behind in a full lane is
    // taken by that lane's workers when they are done.
    std::optional<Task> takeNext() {
        const auto next =
            std::find_if(queue.begin(), queue.end(), [this](const Task& task) { return hasRoom(task.lane); });
        if (next == queue.end()) return std::nullopt;
        auto task = std::move(*next);
        queue.erase(next);
        if (task.lane) ++runningInLane[task.lane];
        return task;
    }

    // A worker's thread: takes queued work until there is none it may take.
    void serve(Worker& self) {
        pthread_setname_np(pthread_self(), "vorn-worker");
        std::optional<Task> task;
        {
            const std::lock_guard lock(mutex);
            task = std::exchange(self.first, std::nullopt);
        }
        for (;;) {
            if (task->stop == stops.load()) runAsWorker(*task);
            const auto* lane = task->lane;
            // What the work holds goes before the lock is taken: its destructors may start work.
            task.reset();
            const std::lock_guard lock(mutex);
            if (lane) --runningInLane[lane];
            self.running.reset();
            task = takeNext();
            if (!task) {
                self.finished = true;
                --working;
                return;
            }
            self.running = task->cancellation;
        }
    }

    static void runAsWorker(const Task& task) {
        const Cancellation::WorkerScope scope(*task.cancellation, *task.stopped);
        const auto outer = std::exchange(workerStop, task.stop);
        ExceptionBarrier::run("background-work", task.work);
        workerStop = outer;
    }

    void stopAll() {
        ++stops;
        // A worker may start another piece before it sees its cancellation; that one goes in the next round.
        for (;;) {
            std::list<Worker> stopping;
            std::deque<Task> dropped;
            {
                const std::lock_guard lock(mutex);
                dropped.swap(queue);
                for (auto& worker : workers)
                    if (worker.running) worker.running->cancel();
                nextStop->cancel();
                nextStop = std::make_shared<Cancellation>();
                stopping.swap(workers);
            }
            if (stopping.empty() && dropped.empty()) break;
            dropped.clear();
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

}  // namespace

tl::expected<void, BackgroundWorkError> BackgroundWork::start(std::function<void()> work,
                                                              std::shared_ptr<Cancellation> cancellation,
                                                              const Lane* lane) {
    const auto stop = stops.load();
    if (workerStop && *workerStop != stop) return {};
    auto& shared = registry();
    Task task{std::move(work), cancellation ? std::move(cancellation) : std::make_shared<Cancellation>(), nullptr, stop,
              lane};
    {
        const std::lock_guard lock(shared.mutex);
        task.stopped = shared.nextStop;
    }
    return shared.start(std::move(task));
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

void BackgroundWork::setWorkerBound(std::size_t bound) {
    auto& shared = registry();
    const std::lock_guard lock(shared.mutex);
    shared.bound = bound;
}

std::size_t BackgroundWork::unjoined() {
    auto& shared = registry();
    const std::lock_guard lock(shared.mutex);
    return shared.workers.size();
}

}  // namespace vorn
