// The real Control API server and agent driver on a fake workspace with three services, for
// measuring the listener from outside. Prints "port=<n> token=<t>" and serves until SIGTERM.
#include "app/Agent/KavoAgentActionDriver.hpp"
#include "app/AgentBrowser/KavoSprandelHealthProbe.hpp"
#include "app/ControlAPI/KavoControlAPIServer.hpp"
#include "app_core/FakeControlAPIWorkspace.hpp"
#include "app_core/agent/AgentFakes.hpp"
#include "kit/System/GLibScheduler.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "kit/Utilities/VornAppLogger.hpp"

#include <glib-unix.h>
#include <glib.h>

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <store-dir>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path store = argv[1];
    vorn::GLibScheduler scheduler;
    vorn::SystemClock clock;
    vorn::test::TaggedAgentScripts scripts;
    vorn::test::FakeWebViewPool pool(scheduler);
    vorn::test::FakeAgentWorkspace workspace(pool);
    workspace.store = store;
    for (const char* name : {"Slack", "Mail", "Telegram"}) workspace.add(name, "custom");
    vorn::KavoAgentActionDriver driver(workspace, scripts, scheduler);
    vorn::KavoSprandelHealthProbe browser;
    vorn::VornAppLogger logger("VornKavo", store / "logs");
    vorn::test::FakeControlAPIWorkspace controlAPI(store);
    controlAPI.setServices(workspace.services);
    vorn::KavoControlAPIServer server(controlAPI.parts(), driver, browser, clock, logger);
    server.start(0);
    if (!server.isRunning()) return 1;
    const auto token = vorn::readWholeFile(store / "token");
    std::printf("port=%d token=%s", server.boundPort(), token ? token->c_str() : "\n");
    std::fflush(stdout);

    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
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
