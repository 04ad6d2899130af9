#pragma once

#include <string>
#include <vector>

namespace vorn {

// The shared libraries the programs bind lazily (cmake/lazy): they are not loaded at start, only
// at their first call, or ahead of it through loadAll(). A first call into a library that cannot be
// loaded ends the program with a message naming it, as a missing library at start would.
class VornLazyLibraries {
public:
    // The sonames of the libraries this program binds lazily; none when it links them as usual.
    static std::vector<std::string> sonames();
    // Those of them the dynamic loader would not find (VornLibraryLocator), in their order. It loads none,
    // so it costs the program's start next to nothing; a library found whose own dependencies are missing
    // still fails when it loads.
    static std::vector<std::string> unfindable();
    // Loads each of them that is not loaded yet, so that no first call waits for it, and lets
    // other threads load again. Answers those that could not be loaded (found, but one of their own
    // libraries is missing, say), whose reasons go to standard error; a first call into one of them
    // ends the program.
    [[nodiscard]] static std::vector<std::string> loadAll();
    // Until letOtherThreadsLoad() or loadAll(), a first call from another thread that would load a
    // library waits instead. Loading holds the dynamic loader's lock for tens of milliseconds, and
    // this thread's own use of the loader (a module, a symbol, a thread's storage) would wait for it.
    static void holdLoadingForThisThread();
    static void letOtherThreadsLoad();
};

}  // namespace vorn
