#pragma once

#include <functional>

namespace vorn {

// The GLib default main context is the program's main thread: every hop back from a worker
// goes through here.
class MainThread {
public:
    // Queues `fn` to run on a later iteration of the default main context; safe from any thread.
    static void post(std::function<void()> fn);
    // True on the thread that owns the default main context.
    static bool isCurrent();
};

}  // namespace vorn
