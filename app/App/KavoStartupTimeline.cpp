/*
 * Collects phase marks in one process-wide list and prints them from the window's first tick
 * callback, after which the process ends. An environment variable, read once, switches it on.
 */
#include "app/App/KavoStartupTimeline.hpp"

#include <glib.h>
#include <gtkmm/window.h>
#include <link.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace vorn {
namespace {

struct Mark {
    std::string_view phase;
    gint64 wallMicroseconds;
    gint64 cpuMicroseconds;
};

// Created at first use, so a mark may be made before the other statics of the program are set up.
std::vector<Mark>& marks() {
    static std::vector<Mark> recorded;
    return recorded;
}

// CPU time of all the process's threads; 1 s and 250,000,000 ns give 1,250,000.
gint64 processCPUMicroseconds() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<gint64>(time.tv_sec) * 1'000'000 + time.tv_nsec / 1000;
}

// Counts the loader's entries, the program's own among them; returning 0 from the callback keeps
// the walk going.
int loadedLibraryCount() {
    int count = 0;
    dl_iterate_phdr(
        [](dl_phdr_info*, size_t, void* counter) {
            ++*static_cast<int*>(counter);
            return 0;
        },
        &count);
    return count;
}

}  // namespace

bool KavoStartupTimeline::enabled() {
    static const bool asked = std::getenv("VORN_BENCH_FIRST_FRAME") != nullptr;
    return asked;
}

// A phase counts from its first end: a step that runs again later (the window opened once more on
// activation) does not move it.
void KavoStartupTimeline::mark(std::string_view phase) {
    if (!enabled() || std::ranges::any_of(marks(), [&](const Mark& mark) { return mark.phase == phase; })) return;
    marks().push_back({phase, g_get_real_time(), processCPUMicroseconds()});
}

void KavoStartupTimeline::reportAtFirstFrame(Gtk::Window& window) {
    if (!enabled()) return;
    window.add_tick_callback([](const Glib::RefPtr<Gdk::FrameClock>&) {
        // Read before the printing below, so the report's own cost is not in the figure.
        const auto now = g_get_real_time();
        mark("first frame");
        for (const auto& [phase, wall, cpu] : marks())
            std::printf("phase %lld %lld %.*s\n", static_cast<long long>(wall), static_cast<long long>(cpu),
                        static_cast<int>(phase.size()), phase.data());
        std::printf("libraries %d\n", loadedLibraryCount());
        std::printf("first-frame %lld\n", static_cast<long long>(now));
        std::fflush(stdout);
        // Skips exit handlers and static destructors, and need not flush stdio, hence the explicit
        // flush before it.
        std::_Exit(0);
        return false;
    });
}

}  // namespace vorn
