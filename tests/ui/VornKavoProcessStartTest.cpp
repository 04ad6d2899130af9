// The real program's start: what the whole process shares is set while it is the process's only thread.

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/unit/MainLoopWait.hpp"
#include "support/unit/PreloadList.hpp"
#include "support/unit/PrivateSessionBus.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/unit/TestPaths.hpp"

namespace vorn::test {
namespace {

// The program's output and the changes of its environment and locale it logged, started to its first frame with
// `environment` added to the test's own.
struct FirstFrameRun {
    std::string output;
    std::vector<std::string> writes;
};

FirstFrameRun runToFirstFrame(const TemporaryDirectory& home,
                              const std::vector<std::pair<std::string, std::string>>& environment) {
    GSubprocessLauncher* launcher = g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_STDOUT_PIPE);
    for (const auto& [name, value] : environment)
        g_subprocess_launcher_setenv(launcher, name.c_str(), value.c_str(), TRUE);
    GError* error = nullptr;
    GSubprocess* program = g_subprocess_launcher_spawn(launcher, &error, builtProgram("vornkavo-app").c_str(), nullptr);
    g_object_unref(launcher);
    FirstFrameRun run;
    if (!program) {
        ADD_FAILURE() << error->message;
        g_error_free(error);
        return run;
    }
    std::optional<std::string> output;
    g_subprocess_communicate_utf8_async(
        program, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            gchar* text = nullptr;
            g_subprocess_communicate_utf8_finish(G_SUBPROCESS(source), result, &text, nullptr, nullptr);
            *static_cast<std::optional<std::string>*>(data) = text ? text : "";
            g_free(text);
        },
        &output);
    EXPECT_TRUE(iterateMainContextUntil([&] { return output.has_value(); }, std::chrono::seconds(90)));
    g_subprocess_force_exit(program);
    g_object_unref(program);
    run.output = output.value_or("");
    std::ifstream log(home / "writes");
    for (std::string line; std::getline(log, line);) run.writes.push_back(line);
    return run;
}

// glibc's setenv and setlocale are not safe beside a thread that reads the environment or the locale, and the
// toolkit's bus and font threads start early: the program, on a desktop that writes German and English under the
// plain C locale, sets its locale, GTK's language (German, the desktop's first) and the theme the toolkit starts
// on while it is its only thread, and changes neither later on the way to its first frame.
TEST(VornKavoProcessStart, TheLocaleAndTheEnvironmentAreSetBeforeAnyOtherThreadRuns) {
    const TemporaryDirectory home;
    const PrivateSessionBus bus;
    ASSERT_TRUE(bus.ok());
    const auto run = runToFirstFrame(home, {{"LD_PRELOAD", preloadListWith(builtLibrary("vorn-environment-writes.so"))},
                                            {"ASAN_OPTIONS", "verify_asan_link_order=0"},
                                            {"VORN_ENVIRONMENT_WRITES", (home / "writes").string()},
                                            {"VORN_BENCH_FIRST_FRAME", "1"},
                                            {"XDG_CONFIG_HOME", (home / "config").string()},
                                            {"XDG_DATA_HOME", (home / "data").string()},
                                            {"XDG_CACHE_HOME", (home / "cache").string()},
                                            {"LANGUAGE", "de:en"},
                                            {"LANG", "C"},
                                            {"LC_ALL", ""},
                                            {"LC_MESSAGES", ""}});
    EXPECT_NE(run.output.find("first-frame"), std::string::npos) << run.output;
    for (const auto& expected :
         std::vector<std::string>{"setenv LANGUAGE=de threads 1", "setenv GTK_THEME=Adwaita-empty threads 1",
                                  "setlocale " + std::to_string(LC_MESSAGES) + "=C.UTF-8 threads 1"})
        EXPECT_NE(std::ranges::find(run.writes, expected), run.writes.end()) << expected;
    for (const auto& write : run.writes) EXPECT_TRUE(write.ends_with(" threads 1")) << write;
}

}  // namespace
}  // namespace vorn::test
