#include "platform/KavoEngineProcesses.hpp"

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/KavoProcessThreads.hpp"

namespace vorn {
namespace {

constexpr std::string_view webProcessName = "WebKitWebProces";  // the kernel keeps 15 characters
constexpr int weakest = 19;

std::filesystem::path folderOf(pid_t process) { return std::filesystem::path("/proc") / std::to_string(process); }

std::vector<pid_t> childrenOf(pid_t process) {
    std::vector<pid_t> children;
    for (const auto thread : KavoProcessThreads::of(process)) {
        std::ifstream list(folderOf(process) / "task" / std::to_string(thread) / "children");
        pid_t child = 0;
        while (list >> child) children.push_back(child);
    }
    return children;
}

std::string nameOf(pid_t process) {
    std::ifstream in(folderOf(process) / "comm");
    std::string name;
    std::getline(in, name);
    return name;
}

void yield(pid_t webProcess) {
    // Ending a process the engine has not finished starting is not an option: the engine aborts
    // when a process it still waits for goes away.
    // The weakest niceness rather than the idle policy: once the host is gone a web process still
    // starting has the group's share to itself and ends soon, where one under the idle policy gave way
    // to every other program and stayed for tens of seconds on a busy machine.
    for (const auto thread : KavoProcessThreads::of(webProcess))
        (void)setpriority(PRIO_PROCESS, static_cast<id_t>(thread), weakest);
}

}  // namespace

void KavoEngineProcesses::yieldWebProcesses() const {
    // A web or network process starts nothing the quit has to look for: only the others are searched.
    std::vector<pid_t> frontier{host_};
    while (!frontier.empty()) {
        const pid_t parent = frontier.back();
        frontier.pop_back();
        for (const auto child : childrenOf(parent)) {
            const auto name = nameOf(child);
            if (name == webProcessName)
                yield(child);
            else if (!name.starts_with("WebKit"))
                frontier.push_back(child);
        }
    }
}

}  // namespace vorn
