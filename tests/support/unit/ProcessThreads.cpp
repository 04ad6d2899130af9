#include "support/unit/ProcessThreads.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace vorn::test {

std::vector<std::string> threadNames() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        // A thread that ended while the folder was read has no name left to read.
        if (std::getline(comm, name)) names.push_back(name);
    }
    return names;
}

int threadsNamed(std::string_view name) {
    const auto names = threadNames();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

}  // namespace vorn::test
