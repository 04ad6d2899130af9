#pragma once

#include <cstdlib>
#include <string>

namespace vorn::test {

// The LD_PRELOAD list for a child that preloads `library` first and keeps what this process was given: the
// network guard every test runs under (tests/support/network) stays in the child.
inline std::string preloadListWith(const std::string& library) {
    const char* inherited = std::getenv("LD_PRELOAD");
    return inherited && *inherited ? library + " " + inherited : library;
}

}  // namespace vorn::test
