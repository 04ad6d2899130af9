/*
 * Finds the threads of this process that run weaker than its main thread and lifts them to its
 * level. Both entry points first read the main thread's niceness and policy from /proc, then
 * compare the other threads with them; if that read fails, they return an empty list.
 */
#include "platform/KavoLoweredThreads.hpp"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/KavoProcessThreads.hpp"
#include "platform/KavoRealtimeKit.hpp"

namespace vorn {
namespace {

struct Priority {
    int niceness = 0;
    int policy = SCHED_OTHER;
};

// From the thread's stat line: after the name in parentheses, the niceness is the 17th field and the
// policy the 39th.
std::optional<Priority> priorityOf(pid_t thread) {
    std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    // The name may itself contain spaces or parentheses, so fields are counted from the last ')',
    // with index 0 the first one after it.
    const auto nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) return std::nullopt;
    std::istringstream fields(line.substr(nameEnd + 1));
    std::string field;
    Priority priority;
    for (int index = 0; index < 39 && fields >> field; ++index) {
        if (index == 16) priority.niceness = std::stoi(field);
        if (index == 38) priority.policy = std::stoi(field);
    }
    // A line that ends before the 39th field leaves the stream failed, so a half-read priority is
    // never returned.
    if (!fields) return std::nullopt;
    return priority;
}

bool weaker(const Priority& thread, const Priority& main) {
    // A batch or idle thread counts as weaker even at equal niceness, unless the main thread runs
    // under that same policy.
    const bool background = thread.policy == SCHED_BATCH || thread.policy == SCHED_IDLE;
    return thread.niceness > main.niceness || (background && thread.policy != main.policy);
}

bool raise(pid_t thread, const Priority& main) {
    // Both calls must succeed: when only the second fails, the new niceness stays but the thread
    // is reported as not raised.
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(thread), main.niceness) != 0) return false;
    sched_param parameters{};
    return sched_setscheduler(thread, main.policy, &parameters) == 0;
}

std::vector<pid_t> loweredBelow(const Priority& main) {
    std::vector<pid_t> lowered;
    for (const auto thread : KavoProcessThreads::of(getpid())) {
        if (thread == getpid()) continue;
        if (const auto priority = priorityOf(thread); priority && weaker(*priority, main)) lowered.push_back(thread);
    }
    return lowered;
}

}  // namespace

std::vector<pid_t> KavoLoweredThreads::inThisProcess() {
    const auto main = priorityOf(getpid());
    return main ? loweredBelow(*main) : std::vector<pid_t>{};
}

std::vector<pid_t> KavoLoweredThreads::restore(const KavoRealtimeKit* realtimeKit) {
    std::vector<pid_t> left;
    const auto main = priorityOf(getpid());
    if (!main) return left;
    for (const auto thread : loweredBelow(*main))
        if (!raise(thread, *main)) left.push_back(thread);
    if (realtimeKit && !left.empty()) realtimeKit->raise(left, main->niceness);
    return left;
}

}  // namespace vorn
