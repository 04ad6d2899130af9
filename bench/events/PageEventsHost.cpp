// The whole application on a prepared store, for page-events.py: once every service's page has
// loaded, it sends the workspace page events as the pool reports them (title changes with a new
// unread count, app badge changes, notifications), to background services in turn, and prints the
// main thread's CPU time per event. The events are spaced so that each one's redraw is done before
// the next; the main thread's CPU time at rest over spans of the same length is taken off.
// The floor is the smallest visible change in the same window: the header's brand label given
// another text and drawn, which is what GTK's frame itself costs here.
// Beside them, what the main loop itself costs: every turn of it visits every source attached to
// it, and the web engine keeps a score of timers attached per page whether they run or not. The
// host counts the sources, times idle turns, and counts the turns each kind of event adds.
// Output: one line per kind and the floor, "<kind> <microseconds per event> <main-loop turns per
// event>", then "sources <count>" and "turn <microseconds per idle turn>".
// usage: bench_page_events_host <store folder> [kind...]   (needs a display and a session bus; all
// kinds without a list, which is handy under a profiler)
#include <glib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtkmm/applicationwindow.h>
#include <gtkmm/label.h>

#include "EventRounds.hpp"
#include "EveryPageLoaded.hpp"
#include "app/App/KavoWindowController.hpp"
#include "app/App/VornKavoAppDelegate.hpp"
#include "app/App/VornKavoMain.hpp"
#include "app/ViewModels/Workspace/KavoWorkspaceViewModel.hpp"
#include "app/Views/KavoHeaderBarView.hpp"
#include "app/Web/KavoWebViewPool.hpp"

namespace {

using namespace vorn;
using namespace vorn::bench;
using namespace std::chrono_literals;

constexpr auto settleAfterLoad = 3s;

// The sources attached to the main loop now: ids are handed out in turn, so every live one is
// below the id of a new one.
std::size_t attachedSources() {
    GSource* probe = g_idle_source_new();
    const guint last = g_source_attach(probe, nullptr);
    g_source_destroy(probe);
    g_source_unref(probe);
    std::size_t count = 0;
    for (guint id = 1; id < last; ++id)
        if (g_main_context_find_source_by_id(nullptr, id)) ++count;
    return count;
}

// Main-thread time of one turn of the main loop when nothing is ready. Run from a dispatch, the
// turns leave that source out, which is one in a thousand here.
double idleTurnSeconds() {
    constexpr int turns = 2000;
    const double start = mainThreadSeconds();
    for (int i = 0; i < turns; ++i) g_main_context_iteration(nullptr, FALSE);
    return (mainThreadSeconds() - start) / turns;
}

template <typename W>
W* findWidget(Gtk::Widget& root, const std::function<bool(W&)>& matches) {
    if (auto* widget = dynamic_cast<W*>(&root); widget && matches(*widget)) return widget;
    for (auto* child = root.get_first_child(); child; child = child->get_next_sibling())
        if (auto* found = findWidget(*child, matches)) return found;
    return nullptr;
}

// The header's brand label in the main window.
Gtk::Label* brandLabel(VornKavoAppDelegate& app) {
    auto* window = app.windowController() ? app.windowController()->window() : nullptr;
    if (!window) return nullptr;
    auto* header = findWidget<KavoHeaderBarView>(*window, [](auto&) { return true; });
    if (!header) return nullptr;
    return findWidget<Gtk::Label>(*header, [](Gtk::Label& label) { return label.get_text() == "VornKavo"; });
}

class PageEventDriver {
public:
    PageEventDriver(VornKavoAppDelegate& app, std::vector<std::string> only, std::function<void()> quit)
        : app_(app), only_(std::move(only)), quit_(std::move(quit)) {}

    void start() {
        g_timeout_add(
            200, [](gpointer self) -> gboolean { return static_cast<PageEventDriver*>(self)->waitForPages(); }, this);
    }

private:
    using Event = std::function<void(const VornUUID&, int)>;
    struct Kind {
        std::string name;
        Event send;
    };

    KavoWorkspaceViewModel& workspace() { return app_.viewModel(); }
    // The page reports as the pool reaches them.
    const KavoWebViewPoolReports& pageReports() { return app_.webPool().reports(); }

    gboolean waitForPages() {
        if (!everyPageLoaded(workspace())) return G_SOURCE_CONTINUE;
        for (const auto& service : workspace().serviceListing().serviceList.services.get())
            if (service.id != workspace().serviceListing().selection.selectedServiceID.get())
                background_.push_back(service.id);
        std::fprintf(stderr, "%zu pages loaded\n", workspace().serviceListing().serviceList.services.get().size());
        g_timeout_add(
            static_cast<guint>(std::chrono::milliseconds(settleAfterLoad).count()),
            [](gpointer self) -> gboolean {
                static_cast<PageEventDriver*>(self)->measureNext();
                return G_SOURCE_REMOVE;
            },
            this);
        return G_SOURCE_REMOVE;
    }

    // Events go to the background services in turn, so the n-th one is a service's round-th, and
    // each round gives every service a count other than its last.
    int nextCount(int n) const { return static_cast<int>(static_cast<std::size_t>(n) / background_.size()) % 9 + 1; }

    std::vector<Kind> kinds() {
        auto* brand = brandLabel(app_);
        if (!brand) std::fprintf(stderr, "no brand label in the header: the floor is not measured\n");
        return {
            {"floor",
             [brand](const VornUUID&, int n) {
                 if (brand) brand->set_text(n % 2 ? "VornKava" : "VornKavo");
             }},
            {"title",
             [this](const VornUUID& id, int n) {
                 pageReports().pages->titleReported(id, "(" + std::to_string(nextCount(n)) + ") Chat", "");
             }},
            {"badge",
             [this](const VornUUID& id, int n) { pageReports().pages->badgeReported(id, nextCount(n), false); }},
            {"notification",
             [this](const VornUUID& id, int n) {
                 pageReports().notifications->receive("Person " + std::to_string(n),
                                                      "Message " + std::to_string(n) + ": see you at lunch",
                                                      std::nullopt, false, id);
             }},
        };
    }

    void measureNext() {
        const auto all = kinds();
        while (kindIndex_ < all.size() && !only_.empty() &&
               std::find(only_.begin(), only_.end(), all[kindIndex_].name) == only_.end())
            ++kindIndex_;
        if (kindIndex_ == all.size()) {
            std::printf("sources %zu\nturn %.1f\n", attachedSources(), idleTurnSeconds() * 1e6);
            std::fflush(stdout);
            quit_();
            return;
        }
        kind_ = all[kindIndex_++];
        rounds_ = std::make_unique<EventRounds>(
            counter_,
            [this] {
                kind_.send(background_[sent_ % background_.size()], static_cast<int>(sent_));
                ++sent_;
            },
            [this](const EventRounds::Result& result) {
                std::fprintf(stderr, "%s: rest %.3f s, events %.3f s of main thread\n", kind_.name.c_str(),
                             result.restSeconds, result.busySeconds);
                std::printf("%s %.1f %.2f\n", kind_.name.c_str(), result.microsecondsPerEvent, result.turnsPerEvent);
                std::fflush(stdout);
                measureNext();
            });
        rounds_->start();
    }

    VornKavoAppDelegate& app_;
    std::vector<std::string> only_;
    std::function<void()> quit_;
    std::vector<VornUUID> background_;
    std::size_t kindIndex_ = 0;
    Kind kind_;
    std::size_t sent_ = 0;
    MainLoopTurnCounter counter_;
    std::unique_ptr<EventRounds> rounds_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <store folder> [kind...]\n", argv[0]);
        return 2;
    }
    const std::vector<std::string> only(argv + 2, argv + argc);
    std::unique_ptr<PageEventDriver> driver;
    VornKavoMain::Options options;
    options.applicationID = "com.quillmere.vornkavo.bench";
    options.storeDirectory = argv[1];
    options.afterLaunch = [&driver, only](VornKavoAppDelegate& app) {
        driver = std::make_unique<PageEventDriver>(app, only, [&app] { app.requestTermination(); });
        driver->start();
    };
    // The store folder is ours to read, not a file for the application to open.
    return VornKavoMain::run(1, argv, std::move(options));
}
