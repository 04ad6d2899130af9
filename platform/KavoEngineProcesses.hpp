#pragma once

#include <sys/types.h>
#include <unistd.h>

namespace vorn {

// The web engine's processes under this program, found through each thread's children in /proc
// (the sandbox puts helpers in between).
class KavoEngineProcesses {
public:
    explicit KavoEngineProcesses(pid_t host = getpid()) : host_(host) {}

    // Gives every thread of every web process under the host the weakest niceness. At quit the
    // engine ends only the web processes it has finished starting; one still starting goes on, and
    // the work of starting it and of taking the others down would take the share of the processor
    // that the host's own shut-down needs: the processes of a program share its share under the
    // scheduler's groups, so on a busy machine the host waited for its own children. The network
    // process keeps its priority: once the host is gone it writes the sessions' data, then ends.
    void yieldWebProcesses() const;

private:
    pid_t host_;
};

}  // namespace vorn
