#pragma once

#include <sys/types.h>

#include <vector>

namespace vorn {

class KavoRealtimeKit;

// The threads of this process that run below its main thread's priority: a weaker niceness, or the
// batch or idle policy. Libraries start such threads for work nobody waits on (Mesa's shader-cache
// writer runs at niceness 19 under the batch policy), and on a busy machine each of them holds up
// the process's end: under the scheduler's groups a thread that weak waits hundreds of milliseconds
// for its turn to exit, and when it is the last to go it frees the whole address space at that pace.
class KavoLoweredThreads {
public:
    static std::vector<pid_t> inThisProcess();
    // Gives each the main thread's policy and niceness where this process may raise them (the
    // capability, or a limit on niceness that allows it), and asks `realtimeKit`, when there is one,
    // for the others. The threads left lowered here are returned.
    static std::vector<pid_t> restore(const KavoRealtimeKit* realtimeKit);
};

}  // namespace vorn
