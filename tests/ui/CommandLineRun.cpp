#include "ui/CommandLineRun.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include "support/unit/TestPaths.hpp"
#include "ui/ScriptedApplicationRun.hpp"

namespace vorn::test {

std::optional<int> CommandLineRun::exitStatus() {
    if (!started_) start();
    return *exited_;
}

void CommandLineRun::start() {
    started_ = true;
    GSubprocessLauncher* launcher = g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_NONE);
    g_subprocess_launcher_setenv(launcher, "XDG_DATA_HOME", dataHome_.c_str(), TRUE);
    const auto program = builtProgram("vornkavo");
    std::vector<const char*> argv{program.c_str()};
    for (const auto& argument : arguments_) argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    GError* error = nullptr;
    GSubprocess* process = g_subprocess_launcher_spawnv(launcher, argv.data(), &error);
    g_object_unref(launcher);
    if (!process) {
        ADD_FAILURE() << error->message;
        g_error_free(error);
        *exited_ = -1;
        return;
    }
    noteExitStatus(process, exited_);
}

}  // namespace vorn::test
