// Hosts one service per page address in the web view pool for pool-memory.py, which measures it.
// Prints "ready" once every page loaded, then obeys "keep K" (every service after the first K
// goes to sleep; answers "kept") and "quit" on standard input. The first argument names the
// engine tuning: "application" (what the application uses: the engine's defaults), or the engine's
// defaults with one lever: "cache", "pressure", "pressure-tight", "hidden", "arenas", "heap-growth".
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "PoolEngineLevers.hpp"
#include "app/Interfaces/KavoWebViewPoolReports.hpp"
#include "app/Web/KavoWebViewPool.hpp"
#include "kit/System/GLibScheduler.hpp"
#include "kit/Utilities/VornAppLogger.hpp"

namespace {

using namespace vorn;

// Counts the loaded pages; the benchmark has no other use for the reports.
class CountingDelegate final : public KavoServiceFinder, public KavoPageStateReports {
public:
    std::map<VornUUID, KavoServiceInstance> services;
    std::set<VornUUID> loaded;

    const KavoServiceInstance* find(const VornUUID& id) const override {
        auto it = services.find(id);
        return it == services.end() ? nullptr : &it->second;
    }
    void navigationReported(const VornUUID& id, const KavoNavigationState& state) override {
        if (!state.isLoading && !state.currentURL.empty()) loaded.insert(id);
    }
    void titleReported(const VornUUID&, const std::string&, const std::string&) override {}
    void badgeReported(const VornUUID&, int, bool) override {}
    void audioReported(const VornUUID&, bool) override {}
    void errorReported(const VornUUID&, std::optional<KavoLoadFailure>) override {}
    void pageShown(const VornUUID&) override {}
};

}  // namespace

int main(int argc, char** argv) {
    const auto levers = argc >= 4 ? bench::PoolEngineLevers::named(argv[1]) : std::nullopt;
    if (!levers) {
        std::fprintf(stderr,
                     "usage: %s application|cache|pressure|pressure-tight|hidden|arenas|heap-growth <work folder> "
                     "<page url>...\n",
                     argv[0]);
        return 2;
    }
    levers->setWebProcessEnvironment();
    if (!gtk_init_check()) return 1;
    std::filesystem::path work = argv[2];

    GLibScheduler scheduler;
    SystemClock clock;
    VornAppLogger logger("VornKavo", work / "logs");
    CountingDelegate delegate;
    KavoWebViewPool pool({{work / "WebsiteData", work / "cache"}, work / "Downloads"}, scheduler, clock, logger,
                         levers->hooks());
    pool.lend({.services = delegate});
    pool.reportTo({.pages = delegate});

    std::vector<VornUUID> ids;
    for (int i = 0; i + 3 < argc; ++i) {
        KavoServiceInstance service;
        service.id = VornUUID::random();
        service.sessionID = VornUUID::random();
        service.name = "Bench " + std::to_string(i + 1);
        service.urlString = argv[i + 3];
        delegate.services[service.id] = service;
        ids.push_back(service.id);
        pool.ensureWebView(service);
    }
    while (delegate.loaded.size() < ids.size()) g_main_context_iteration(nullptr, TRUE);
    std::cout << "ready" << std::endl;

    GIOChannel* input = g_io_channel_unix_new(STDIN_FILENO);
    bool quit = false;
    struct Context {
        KavoWebViewPool* pool;
        std::vector<VornUUID>* ids;
        bool* quit;
    } context{&pool, &ids, &quit};
    g_io_add_watch(
        input, GIOCondition(G_IO_IN | G_IO_HUP),
        [](GIOChannel* channel, GIOCondition, gpointer data) -> gboolean {
            auto* c = static_cast<Context*>(data);
            gchar* line = nullptr;
            if (g_io_channel_read_line(channel, &line, nullptr, nullptr, nullptr) != G_IO_STATUS_NORMAL) {
                *c->quit = true;
                return G_SOURCE_REMOVE;
            }
            std::string command = line ? g_strstrip(line) : "";
            g_free(line);
            if (command.rfind("keep ", 0) == 0) {
                const auto kept = static_cast<std::size_t>(std::atoi(command.c_str() + 5));
                for (std::size_t i = kept; i < c->ids->size(); ++i) c->pool->hibernate((*c->ids)[i]);
                std::cout << "kept" << std::endl;
            } else if (command == "quit") {
                *c->quit = true;
            }
            return G_SOURCE_CONTINUE;
        },
        &context);
    while (!quit) g_main_context_iteration(nullptr, TRUE);
    g_io_channel_unref(input);
    return 0;
}
