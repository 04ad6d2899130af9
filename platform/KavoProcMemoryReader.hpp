#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>

#include "app/Interfaces/KavoProcessMemorySource.hpp"

namespace vorn {

// Reads the figures from /proc: the host's VmRSS from its status file, and the proportional set
// size (Pss of smaps_rollup) of every descendant process whose name starts with "WebKit", so pages
// that the web processes share among themselves are counted once. The root and the host's process
// id can point elsewhere (tests use a folder of their own).
class KavoProcMemoryReader final : public KavoProcessMemorySource {
public:
    explicit KavoProcMemoryReader(std::filesystem::path procRoot = "/proc", pid_t hostPID = getpid());

    std::uint64_t hostResidentBytes() const override;
    std::uint64_t webProcessesBytes() const override;

private:
    std::filesystem::path root_;
    pid_t host_;
};

}  // namespace vorn
