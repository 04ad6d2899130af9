#include <cstdio>
#include <cstdlib>

#include "kit/System/VornUnusableLibraryTelling.hpp"

namespace vorn {

// As the kit's without anyone to tell: the loader's reason is on standard error already.
void VornUnusableLibraryTelling::cannotGoOn(const Unusable&) {
    std::fflush(nullptr);
    std::_Exit(VornLazyLibraries::exitStatus);
}

}  // namespace vorn
