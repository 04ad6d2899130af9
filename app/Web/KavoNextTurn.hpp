#pragma once

#include <functional>

namespace vorn {

// Runs a task on a later turn of the default main loop, even when called from the main thread
// (unlike MainThread::post, which runs at once there): completions never run inside the call
// that promised them.
class KavoNextTurn {
public:
    static void post(std::function<void()> task);
};

}  // namespace vorn
