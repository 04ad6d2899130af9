#pragma once

#include <string_view>

namespace Gtk {
class Window;
}

namespace vorn {

// For the start-up benchmark: when VORN_BENCH_FIRST_FRAME is set, remembers when each phase of
// start-up ended (wall clock and the process's CPU time), prints them at the main window's first
// frame with the number of shared libraries loaded by then, and quits. Otherwise does nothing.
struct KavoStartupTimeline {
    static bool enabled();
    // `phase` is a literal: it is kept until the report.
    static void mark(std::string_view phase);
    // Prints the phases and "first-frame <wall-clock microseconds>" at `window`'s first frame, then
    // ends the process at once.
    static void reportAtFirstFrame(Gtk::Window& window);
};

}  // namespace vorn
