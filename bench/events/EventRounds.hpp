#pragma once

// The measure shared by the page events hosts: the main thread's CPU time per event, and the turns of
// the main loop each event adds, over rounds of rest and of events in turn.
#include <glib.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <utility>

namespace vorn::bench {

inline double mainThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Runs `step` every `spacing` on the main loop, `count` times, then `done`.
inline void repeat(int count, std::chrono::milliseconds spacing, std::function<void(int)> step,
                   std::function<void()> done) {
    struct Run {
        int index = 0;
        int count;
        std::function<void(int)> step;
        std::function<void()> done;
    };
    auto* run = new Run{0, count, std::move(step), std::move(done)};
    g_timeout_add_full(
        G_PRIORITY_DEFAULT, static_cast<guint>(spacing.count()),
        [](gpointer data) -> gboolean {
            auto* r = static_cast<Run*>(data);
            if (r->index < r->count) {
                r->step(r->index++);
                return G_SOURCE_CONTINUE;
            }
            r->done();
            return G_SOURCE_REMOVE;
        },
        run, [](gpointer data) { delete static_cast<Run*>(data); });
}

// Counts the main loop's turns: GLib asks every source to prepare once per turn.
class MainLoopTurnCounter {
public:
    MainLoopTurnCounter() {
        static GSourceFuncs funcs{&MainLoopTurnCounter::prepare, nullptr, nullptr, nullptr, nullptr, nullptr};
        source_ = g_source_new(&funcs, sizeof(Source));
        reinterpret_cast<Source*>(source_)->turns = &turns_;
        g_source_attach(source_, nullptr);
    }
    ~MainLoopTurnCounter() {
        g_source_destroy(source_);
        g_source_unref(source_);
    }
    MainLoopTurnCounter(const MainLoopTurnCounter&) = delete;
    MainLoopTurnCounter& operator=(const MainLoopTurnCounter&) = delete;

    std::uint64_t turns() const { return turns_; }

private:
    struct Source {
        GSource base;
        std::uint64_t* turns;
    };
    static gboolean prepare(GSource* source, gint* timeout) {
        ++*reinterpret_cast<Source*>(source)->turns;
        *timeout = -1;
        return FALSE;
    }

    GSource* source_;
    std::uint64_t turns_ = 0;
};

// A warm-up round, then rounds of rest and of events over spans of the same length, in turn, so that
// whatever else the main thread does in the meantime counts on both sides. The events are spaced so
// that each one's redraw is done before the next.
class EventRounds {
public:
    struct Result {
        double microsecondsPerEvent = 0;
        double turnsPerEvent = 0;
        double restSeconds = 0;
        double busySeconds = 0;
    };
    static constexpr int rounds = 6;
    static constexpr int eventsPerRound = 20;
    static constexpr std::chrono::milliseconds eventSpacing{50};

    // `send` sends one event; `done` gets the figures once every round has run, and may end the rounds.
    EventRounds(const MainLoopTurnCounter& counter, std::function<void()> send, std::function<void(Result)> done)
        : counter_(counter), send_(std::move(send)), done_(std::move(done)) {}

    void start() { runRound(); }

private:
    void runRound() {
        if (round_ == rounds + 1) {
            constexpr int events = rounds * eventsPerRound;
            result_.microsecondsPerEvent = (result_.busySeconds - result_.restSeconds) / events * 1e6;
            result_.turnsPerEvent = (static_cast<double>(busyTurns_) - static_cast<double>(restTurns_)) / events;
            // From copies, and last: `done` may end these rounds.
            const Result result = result_;
            const auto done = std::move(done_);
            done(result);
            return;
        }
        const bool counted = round_++ > 0;
        const double restStart = mainThreadSeconds();
        const auto restStartTurns = counter_.turns();
        repeat(
            eventsPerRound, eventSpacing, [](int) {},
            [this, counted, restStart, restStartTurns] {
                const double eventsStart = mainThreadSeconds();
                const auto eventsStartTurns = counter_.turns();
                if (counted) {
                    result_.restSeconds += eventsStart - restStart;
                    restTurns_ += eventsStartTurns - restStartTurns;
                }
                repeat(
                    eventsPerRound, eventSpacing, [this](int) { send_(); },
                    [this, counted, eventsStart, eventsStartTurns] {
                        if (counted) {
                            result_.busySeconds += mainThreadSeconds() - eventsStart;
                            busyTurns_ += counter_.turns() - eventsStartTurns;
                        }
                        runRound();
                    });
            });
    }

    const MainLoopTurnCounter& counter_;
    std::function<void()> send_;
    std::function<void(Result)> done_;
    int round_ = 0;
    std::uint64_t restTurns_ = 0;
    std::uint64_t busyTurns_ = 0;
    Result result_;
};

}  // namespace vorn::bench
