#pragma once

#include <string>
#include <vector>

namespace vorn {

// The shared libraries the programs bind lazily (cmake/lazy): they are not loaded at start, only
// at their first call, or ahead of it through loadAll(). A library that cannot be loaded ends the
// program with a message naming it, as a missing library at start would.
class VornLazyLibraries {
public:
    // The sonames of the libraries this program binds lazily; none when it links them as usual.
    static std::vector<std::string> sonames();
    // Loads each of them that is not loaded yet, so that no first call waits for it.
    static void loadAll();
};

}  // namespace vorn
