#pragma once

#include <string>

namespace vorn::test {

// A host name that fails to resolve without any resolver being asked: no name query can hold a label
// longer than 63 bytes, so the lookup fails on this machine, in or out of the tests' private network.
inline std::string unresolvableHost() { return std::string(64, 'x') + ".invalid"; }

}  // namespace vorn::test
