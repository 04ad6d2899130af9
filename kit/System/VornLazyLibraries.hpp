#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vorn {

// The shared libraries the programs bind lazily (cmake/lazy): they are not loaded at start, only
// at their first call, or ahead of it through loadAll(). A library is loaded with every function of it that
// the program calls bound at once, so one that cannot be used fails at its load and never at a later call,
// inside whatever its caller holds. A call into one that cannot be used ends the program, as a missing library at start
// would, once the user has been told (VornUnusableLibraryTelling).
class VornLazyLibraries {
public:
    // What the dynamic loader ends a program with whose needed library is missing; a program ends so
    // too where a lazily bound one cannot be used.
    static constexpr int exitStatus = 127;

    // A library that cannot be used: the one at fault, which may be one that a lazily bound library
    // needs rather than that library itself. `reason` is the dynamic loader's.
    struct Unusable {
        enum class Fault {
            // Not found: a library that a lazily bound one needs.
            missing,
            // Found, but not loaded: it is no library, say, or one it needs in turn is wrong.
            unloadable,
            // Loaded, but without a function the program calls.
            incomplete,
        };
        std::string soname;
        std::string reason;
        Fault fault = Fault::unloadable;
    };
    // The sonames of the libraries this program binds lazily; none when it links them as usual.
    static std::vector<std::string> sonames();
    // Those of them the dynamic loader would not find (VornLibraryLocator), in their order. It loads none,
    // so it costs the program's start next to nothing; a library found whose own dependencies are missing
    // still fails when it loads.
    static std::vector<std::string> unfindable();
    // Main thread: loads each of them that is not loaded yet, so that no first call waits for it, lets other
    // threads load again and runs the work that waited for them here (whenLoadable). One that cannot be used ends the
    // program as a call into it would, here, outside anything a worker or the caller holds; a worker that called first
    // meanwhile still waits for loading, so it never meets the fault itself.
    static void loadAll();
    // Until letOtherThreadsLoad() or loadAll(), a first call from another thread that would load a
    // library waits instead. Loading holds the dynamic loader's lock for tens of milliseconds, and
    // this thread's own use of the loader (a module, a symbol, a thread's storage) would wait for it.
    // Meanwhile this thread loads them only through loadAll(): a first call of its own may come inside a
    // one-time set-up, where one that cannot be used would fail. Where assertions are on, such a call
    // stops the program, naming the function; a call that can wait goes through whenLoadable().
    static void holdLoadingForThisThread();
    // Lets other threads load, and drops the work waiting to run here (whenLoadable), which loadAll() runs.
    static void letOtherThreadsLoad();
    // A call into one of them that can wait, as an asynchronous one can: on the thread that holds loading it
    // runs there once loadAll() has loaded them (or never, where the thread lets go without loading them, at the
    // program's end), in the order given; on any other thread it runs at once.
    static void whenLoadable(std::function<void()> work);
};

}  // namespace vorn
