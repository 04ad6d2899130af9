/*
 * Reads the first line of /proc/self/comm; a failed open gives "".
 */
#include "kit/System/VornProcessName.hpp"

#include <fstream>

namespace vorn {

std::string currentProcessName() {
    std::ifstream comm("/proc/self/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

}  // namespace vorn
