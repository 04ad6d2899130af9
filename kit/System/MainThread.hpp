#pragma once

#include <chrono>
#include <functional>

namespace vorn {

// The GLib default main context is the program's main thread: every hop back from a worker
// goes through here.
class MainThread {
public:
    // Queues `fn` to run on a later iteration of the default main context; safe from any thread.
    static void post(std::function<void()> fn);
    // Queues `fn` to run once after `delay`; it cannot be called off.
    static void postAfter(std::chrono::milliseconds delay, std::function<void()> fn);
    // True on the thread that owns the default main context.
    static bool isCurrent();
};

}  // namespace vorn
