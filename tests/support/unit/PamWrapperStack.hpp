#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"

namespace vorn::test {

// PAM stacks of the test's own, in a pam_wrapper service folder. A test that makes one is named in its suite's
// PAM_TESTS (tests/CMakeLists.txt), so no other such test runs beside it.
class PamWrapperStack {
public:
    // While it lives, every program the test starts (the owner check program among them) checks
    // passwords against these stacks, not the system's. pam_wrapper is preloaded only into programs
    // started then, so the test process keeps the real PAM.
    class Use {
    public:
        explicit Use(const std::filesystem::path& services);

    private:
        ScopedEnvironment preload_;
        ScopedEnvironment wrapper_;
        ScopedEnvironment serviceFolder_;
    };

    PamWrapperStack();
    PamWrapperStack(const PamWrapperStack&) = delete;
    PamWrapperStack& operator=(const PamWrapperStack&) = delete;

    // `service` checks against a password file that knows the current user's password as `password`.
    void acceptOwnerPassword(const std::string& service, const std::string& password);
    // `service` runs one module, given by the rest of its stack line (a path, then its arguments).
    void useModule(const std::string& service, const std::string& moduleLine);
    // `service` runs a program through pam_exec and waits for it forever, never asking for the
    // password, as a fingerprint reader waiting for a finger does. The program writes its own
    // process id and its parent's (the PAM caller's) to the file `blockedPids()` names.
    void blockWithoutAsking(const std::string& service);
    std::filesystem::path blockedPids() const { return directory_ / "blocked-pids"; }
    // Removes every service's stack.
    void clear();
    std::unique_ptr<Use> useInNewPrograms() const { return std::make_unique<Use>(services()); }

    // The pam_matrix module's own path, for stacks written by hand.
    static std::string matrixModule();

private:
    std::filesystem::path services() const { return directory_ / "services"; }

    TemporaryDirectory directory_{"vorn-pam"};
};

// Whether the process `pid` has ended (a zombie that nobody reaped yet counts as ended).
bool processEnded(int pid);

}  // namespace vorn::test
