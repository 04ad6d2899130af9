#pragma once

namespace vorn {

// gtkmm catches what a slot throws (a widget's signal, an idle or timeout slot, an action) and
// hands it to its exception handlers; with none, it aborts the process on any std::exception.
// The handler installed here logs through the exception barrier instead, and the loop goes on.
class KavoSlotExceptionLogging {
public:
    // Once per process, on the main thread: gtkmm keeps its handlers per thread.
    static void install();
};

}  // namespace vorn
