// The real program's start: what the whole process shares is set while it is the process's only thread.

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/unit/PreloadList.hpp"
#include "support/unit/PrivateSessionBus.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/unit/TestPaths.hpp"
#include "ui/ProgramRun.hpp"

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
    FirstFrameRun run{runProgram({builtProgram("vornkavo-app").string()}, environment).output, {}};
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
