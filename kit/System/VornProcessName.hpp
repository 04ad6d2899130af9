#pragma once

#include <string>

namespace vorn {

// The kernel's name of this process (what `ps` shows), for when the application names itself nowhere.
std::string currentProcessName();

}  // namespace vorn
