#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorn::test {

// The names of this process's threads as the kernel lists them in /proc/self/task.
std::vector<std::string> threadNames();

// How many of this process's threads carry `name`.
int threadsNamed(std::string_view name);

}  // namespace vorn::test
