// The web engine, libsoup, libcurl and libsecret are bound at first use: neither program, nor this test
// program, lists them as needed, and the application's first frame comes before the engine is loaded.

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/App/KavoWindowController.hpp"
#include "app/App/VornKavoAppDelegate.hpp"
#include "app/ViewModels/Workspace/KavoWorkspaceViewModel.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/unit/TestPaths.hpp"
#include "support/webkit/FixtureServer.hpp"
#include "ui/ScriptedApplicationRun.hpp"

using namespace vorn;
using namespace vorn::test;

namespace {

// The names stop at ".so", so that they match whatever version number follows, as in
// "libcurl.so.4".
constexpr const char* lazilyBound[] = {"libwebkitgtk-6.0.so", "libjavascriptcoregtk-6.0.so", "libsoup-3.0.so",
                                       "libcurl.so", "libsecret-1.so"};

// Gives an empty string when readelf cannot be started or exits with an error, so a caller has to
// check that there is text before it looks for what is absent. The path is split like a shell
// command and must have no spaces.
std::string dynamicSection(const std::string& program) {
    gchar* out = nullptr;
    gint status = 0;
    const std::string command = "readelf --dynamic " + program;
    if (!g_spawn_command_line_sync(command.c_str(), &out, nullptr, &status, nullptr)) return {};
    std::string text = out ? out : "";
    g_free(out);
    return g_spawn_check_wait_status(status, nullptr) ? text : std::string{};
}

// The application runs inside the test's own process, so this process's memory map tells what it
// has loaded. The slash ties the match to the start of a file name.
bool mapped(const std::string& library) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("/" + library) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(VornKavoApplication, NoProgramListsTheLazilyBoundLibrariesAsNeeded) {
#ifndef VORN_LAZY_BINDING
    GTEST_SKIP() << "built with the libraries linked as usual";
#endif
    for (const std::string program :
         {builtProgram("vornkavo-app"), builtProgram("vornkavo"), std::filesystem::path("/proc/self/exe")}) {
        const auto section = dynamicSection(program);
        // Without this, an empty section from a failed readelf would pass the checks below, which
        // only look for names that must be missing.
        ASSERT_NE(section.find("(NEEDED)"), std::string::npos) << program;
        // readelf prints each needed library in square brackets, so the opening bracket makes the
        // match begin at the library's name.
        for (const std::string library : lazilyBound)
            EXPECT_EQ(section.find("[" + library), std::string::npos) << program << " needs " << library;
    }
}

TEST(VornKavoApplication, TheFirstFrameComesBeforeTheWebEngineIsLoadedAndThePageAfterIt) {
#ifndef VORN_LAZY_BINDING
    GTEST_SKIP() << "built with the libraries linked as usual";
#endif
    TemporaryDirectory temp;
    FixtureServer server;
    server.addPage("/inbox", "<html><head><title>Fixture Inbox</title></head><body>Inbox</body></html>");
    const auto storeDirectory = temp.path() / "store";
    const auto mail = fixtureService("Fixture Mail", server.url("/inbox"), 0);
    writeStore(storeDirectory, {mail});

    // Stays empty until the first frame, and an empty optional does not equal false, so the check
    // at the end also fails when no frame came.
    std::optional<bool> engineAtFirstFrame;
    const auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        // Launching ends before the first frame: the next tick is that frame's.
        window->add_tick_callback([&engineAtFirstFrame](const Glib::RefPtr<Gdk::FrameClock>&) {
            engineAtFirstFrame = mapped("libwebkitgtk-6.0.so");
            // Returning false removes the callback, so that a later frame cannot overwrite the
            // first answer.
            return false;
        });
        return Script::Steps{
            {"the first frame", [&engineAtFirstFrame] { return engineAtFirstFrame.has_value(); }},
            {"the page loads after it",
             [&vm, id = mail.id] {
                 // Looked up with find, because the service may have no runtime state yet while
                 // the application starts.
                 const auto& states = vm.serviceListing().runtime.runtimeStates.get();
                 const auto state = states.find(id);
                 return state != states.end() && state->second.pageTitle == "Fixture Inbox";
             }},
        };
    });
    EXPECT_EQ(run.failedStep, "");
    EXPECT_EQ(engineAtFirstFrame, false) << "the web engine was loaded before the window's first frame";
    // Shows that the name searched for is the one the engine is loaded under, so the false at the
    // first frame means something. A loaded library may stay mapped, so no earlier test in this
    // process should have loaded the engine.
    EXPECT_TRUE(mapped("libwebkitgtk-6.0.so"));
}
