#pragma once

#include <functional>

#include "kit/System/VornLazyLibraries.hpp"

namespace vorn {

// What a call into a lazily bound library that cannot be used comes to (VornLazyLibraries): it cannot go on, so
// the reason goes to standard error, the user is told on the main thread, whichever thread made the call, and the
// program ends with VornLazyLibraries::exitStatus, as a missing library at start would end it. Apart from the
// binding, since it needs the main loop and the workers' cancellation.
class VornUnusableLibraryTelling {
public:
    using Unusable = VornLazyLibraries::Unusable;
    // Tells the user, on the main thread, and calls `closed` once they have seen it.
    using Teller = std::function<void(const Unusable& library, std::function<void()> closed)>;

    // Main thread. From here on `teller` tells of an unusable library; a call on another thread waits meanwhile,
    // and a worker that is stopped while it waits (the main thread is waiting for it) ends the program itself.
    // Without a teller (null removes it) the program ends at once.
    static void tellThrough(Teller teller);
    // Any thread, once the loader's reason is on standard error: tells the user as above and ends the program.
    [[noreturn]] static void cannotGoOn(const Unusable& library);
};

}  // namespace vorn
