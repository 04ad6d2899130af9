/*
 * Returns the source and build folders given as compile-time macros.
 */
#include "support/unit/TestPaths.hpp"

namespace vorn::test {

std::filesystem::path sourceDirectory() { return VORN_SOURCE_DIR; }

std::filesystem::path binaryDirectory() { return VORN_BINARY_DIR; }

}  // namespace vorn::test
