/*
 * Checks that what this process sets in its own environment stays out of the programs it starts.
 * set() changes the live variable, while desktopValue(), forStartedPrograms() and
 * newLaunchContext() give the value from before it. The environment is shared by the whole
 * process, so each test puts the desktop's values in place with ScopedEnvironment before its first
 * set().
 */
#include "kit/System/VornProcessEnvironment.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "support/unit/MainLoopWait.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"

namespace {

using vorn::VornProcessEnvironment;
using vorn::test::ScopedEnvironment;

// The equals sign is part of the prefix, so a longer name such as LANGUAGE_X is not counted for
// LANGUAGE.
int entriesOf(const std::vector<std::string>& environment, const std::string& name) {
    return static_cast<int>(
        std::ranges::count_if(environment, [&](const std::string& entry) { return entry.starts_with(name + "="); }));
}

// What a program started through a launch context of this process finds in its environment.
std::string launchedProgramSees(const std::filesystem::path& output) {
    GError* error = nullptr;
    // ${GTK_THEME-unset} prints "unset" only if the variable is absent, not if it is empty. The
    // path stands unquoted in the script, so it must hold no spaces or quotes.
    const std::string command =
        "/bin/sh -c 'echo \"$LANGUAGE|${GTK_THEME-unset}|$VORN_ENVIRONMENT_PROBE\" > " + output.string() + "'";
    GAppInfo* program = g_app_info_create_from_commandline(command.c_str(), "probe", G_APP_INFO_CREATE_NONE, &error);
    EXPECT_NE(program, nullptr);
    GAppLaunchContext* context = VornProcessEnvironment::newLaunchContext();
    EXPECT_TRUE(g_app_info_launch(program, nullptr, context, &error)) << (error ? error->message : "");
    g_object_unref(context);
    g_object_unref(program);
    std::string seen;
    // The launch returns without waiting for the program, so the file is opened anew until its
    // line is there.
    EXPECT_TRUE(vorn::test::iterateMainContextUntil([&] {
        std::ifstream file(output);
        std::getline(file, seen);
        return !seen.empty();
    }));
    return seen;
}

TEST(VornProcessEnvironmentTest, StartedProgramsGetTheDesktopsValuesOfWhatThisProcessSetForItself) {
    const ScopedEnvironment language("LANGUAGE", "fr_CA:en_US");
    const ScopedEnvironment theme("GTK_THEME", std::nullopt);
    const ScopedEnvironment probe("VORN_ENVIRONMENT_PROBE", "kept");
    VornProcessEnvironment::set("LANGUAGE", "de");
    VornProcessEnvironment::set("GTK_THEME", "Adwaita-empty");
    // A change replaces the value; the desktop's stays.
    VornProcessEnvironment::set("LANGUAGE", "pt_PT:pt");
    EXPECT_STREQ(std::getenv("LANGUAGE"), "pt_PT:pt");
    EXPECT_STREQ(std::getenv("GTK_THEME"), "Adwaita-empty");
    EXPECT_EQ(VornProcessEnvironment::desktopValue("LANGUAGE"), "fr_CA:en_US");
    EXPECT_EQ(VornProcessEnvironment::desktopValue("GTK_THEME"), std::nullopt);

    const auto started = VornProcessEnvironment::forStartedPrograms();
    EXPECT_EQ(std::ranges::count(started, "LANGUAGE=fr_CA:en_US"), 1);
    // Together with the count above: the desktop's value is there, and no second entry carries
    // this process's own.
    EXPECT_EQ(entriesOf(started, "LANGUAGE"), 1);
    EXPECT_EQ(entriesOf(started, "GTK_THEME"), 0);
    EXPECT_EQ(std::ranges::count(started, "VORN_ENVIRONMENT_PROBE=kept"), 1);

    const vorn::test::TemporaryDirectory folder;
    EXPECT_EQ(launchedProgramSees(folder / "seen"), "fr_CA:en_US|unset|kept");
}

TEST(VornProcessEnvironmentTest, AValueAnotherHandSetSinceIsTheDesktopsOwn) {
    const ScopedEnvironment language("LANGUAGE", "sv_SE");
    VornProcessEnvironment::set("LANGUAGE", "ja");
    setenv("LANGUAGE", "nl", 1);
    // The live "nl" is not the "ja" that set() left, so it counts as the desktop's and replaces
    // "sv_SE"; the next set() keeps it.
    EXPECT_EQ(VornProcessEnvironment::desktopValue("LANGUAGE"), "nl");
    VornProcessEnvironment::set("LANGUAGE", "ko");
    EXPECT_EQ(VornProcessEnvironment::desktopValue("LANGUAGE"), "nl");
    EXPECT_EQ(std::ranges::count(VornProcessEnvironment::forStartedPrograms(), "LANGUAGE=nl"), 1);
}

}  // namespace
