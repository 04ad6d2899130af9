#pragma once

#include <sys/types.h>

#include <vector>

namespace vorn {

// The threads of a process, as /proc lists them: one that starts or ends meanwhile may be left out.
class KavoProcessThreads {
public:
    static std::vector<pid_t> of(pid_t process);
};

}  // namespace vorn
