// The real Control API server and agent driver on the real workspace with three services, whose pages answer
// every script at once, for measuring the listener from outside. Prints "port=<n> token=<t>" and serves until SIGTERM.
#include "app/Agent/KavoAgentActionDriver.hpp"
#include "app/AgentBrowser/KavoSprandelHealthProbe.hpp"
#include "app/ControlAPI/KavoControlAPIServer.hpp"
#include "app/ViewModels/Workspace/KavoWorkspaceViewModel.hpp"
#include "app_core/ScriptedWebViewPool.hpp"
#include "app_core/SilentDockBadgeRenderer.hpp"
#include "app_core/agent/AgentFakes.hpp"
#include "kit/System/GLibScheduler.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "kit/Utilities/VornAppLogger.hpp"

#include <glib-unix.h>
#include <glib.h>

#include <cstdio>
#include <filesystem>

// Builds its objects on the stack from the bottom up: three services are written to the given
// folder, a workspace is made over that store, and the agent driver and server are set on the
// workspace. The GLib main loop then runs until a signal ends it. A missing argument exits with 2,
// a failed flush or a server that isn't running with 1.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <store-dir>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path store = argv[1];
    vorn::GLibScheduler scheduler;
    vorn::SystemClock clock;
    vorn::VornAppLogger logger("VornKavo", store / "logs");
    auto persistence = std::make_shared<vorn::KavoPersistenceStore>(store, clock, logger);
    std::vector<vorn::KavoServiceInstance> services;
    for (const char* name : {"Slack", "Mail", "Telegram"}) {
        vorn::KavoServiceInstance service;
        service.id = vorn::VornUUID::random();
        service.name = name;
        service.templateID = "custom";
        service.urlString = "https://custom.example/";
        services.push_back(service);
    }
    persistence->saveServices(services);
    // Checked before the workspace is built, so a failed write ends the run before any port is
    // printed.
    if (!persistence->flush()) return 1;
    vorn::test::ScriptedWebViewPool pool;
    pool.answersOn = &scheduler;
    vorn::KavoWorkspaceDependencies dependencies;
    dependencies.store = persistence;
    // The pool, clock, scheduler and logger are passed as plain pointers, so they must stay
    // declared before the workspace, which is destroyed first.
    dependencies.webPool = &pool;
    dependencies.dockBadgeRenderer = std::make_unique<vorn::test::SilentDockBadgeRenderer>();
    dependencies.clock = &clock;
    dependencies.scheduler = &scheduler;
    dependencies.logger = &logger;
    vorn::KavoWorkspaceViewModel workspace(std::move(dependencies));
    vorn::test::TaggedAgentScripts scripts;
    vorn::KavoAgentActionDriver driver(workspace.agentWorkspace(), scripts, scheduler);
    vorn::KavoSprandelHealthProbe browser;
    vorn::KavoControlAPIServer server(workspace.controlAPIWorkspace(), driver, browser, clock, logger);
    // Port 0 lets the system pick a free one, so the number to print comes from boundPort().
    server.start(0);
    if (!server.isRunning()) return 1;
    const auto token = vorn::readWholeFile(store / "token");
    // The format has no newline: a missing token file prints "token=" and the fallback's line end.
    std::printf("port=%d token=%s", server.boundPort(), token ? token->c_str() : "\n");
    // A piped stdout is block-buffered, so a waiting reader would see nothing while the loop runs.
    std::fflush(stdout);

    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    // GLib calls this from the main loop, not in signal context, so quitting here lets the
    // shutdown below run.
    g_unix_signal_add(
        SIGTERM,
        [](gpointer l) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(l));
            return G_SOURCE_REMOVE;
        },
        loop);
    g_main_loop_run(loop);
    server.stop();
    g_main_loop_unref(loop);
    return 0;
}
