/*
 * Writes PAM service files into a temporary folder, and sets the environment that makes newly
 * started programs load pam_wrapper and look there. A service file holds a single required line,
 * so the module it names decides the outcome alone, and writing a service again replaces its
 * earlier stack.
 */
#include "support/unit/PamWrapperStack.hpp"

#include "support/unit/PreloadList.hpp"

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

namespace vorn::test {
namespace {

std::string currentUser() { return getpwuid(getuid())->pw_name; }

}  // namespace

PamWrapperStack::Use::Use(const std::filesystem::path& services)
    : preload_("LD_PRELOAD", preloadListWith(VORN_PAM_WRAPPER_LIBRARY)),
      wrapper_("PAM_WRAPPER", "1"),
      serviceFolder_("PAM_WRAPPER_SERVICE_DIR", services.string()) {}

PamWrapperStack::PamWrapperStack() { clear(); }

// A missing folder is no error for remove_all, so the constructor makes the first one this way
// too. Password files lie outside the folder and stay.
void PamWrapperStack::clear() {
    std::filesystem::remove_all(services());
    std::filesystem::create_directory(services());
}

std::string PamWrapperStack::matrixModule() { return VORN_PAM_MODULE_DIR "/pam_matrix.so"; }

void PamWrapperStack::acceptOwnerPassword(const std::string& service, const std::string& password) {
    const auto passdb = directory_ / ("passdb-" + service);
    std::ofstream(passdb) << currentUser() << ":" << password << ":" << service << "\n";
    useModule(service, matrixModule() + " passdb=" + passdb.string());
}

void PamWrapperStack::useModule(const std::string& service, const std::string& moduleLine) {
    std::ofstream(services() / service) << "auth required " << moduleLine << "\n";
}

void PamWrapperStack::blockWithoutAsking(const std::string& service) {
    const auto program = directory_ / "block.sh";
    // The ids are written under another name and then moved, so a reader that finds the file finds
    // both ids in it. The exec keeps the shell's process id, so the first id remains that of the
    // sleeping process.
    std::ofstream(program) << "#!/bin/sh\necho \"$$ $PPID\" > " << blockedPids().string() << ".new\nmv "
                           << blockedPids().string() << ".new " << blockedPids().string() << "\nexec sleep 3600\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    useModule(service, std::string(VORN_PAM_EXEC_MODULE) + " " + program.string());
}

bool processEnded(int pid) {
    // Signal 0 delivers nothing and only checks for the process; a refusal such as EPERM means
    // that it still exists.
    if (::kill(pid, 0) != 0) return errno == ESRCH;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    // pid, (name), state: a name holds no space here (sh, sleep, the owner check program). A process
    // reaped since the signal found it has no status left to read.
    if (!(stat >> field >> field >> field)) return true;
    return field == "Z";
}

}  // namespace vorn::test
