/*
 * Checks how a sibling app's command-line tool is named, found, run and summed up. The tools are
 * small shell scripts written into a temporary world with its own home folder, so the search never
 * reaches real ones. A run finishes through a completion callback on the main loop, and its result
 * carries the exit code, both output texts, the transport used and a one-line summary. Failures
 * such as a missing tool or a time-out arrive in the same result type, with a summary in the
 * requested language.
 */
#include "kit/System/VornSuiteCLIBridge.hpp"

#include <gtest/gtest.h>

#include "kit/System/VornProcessError.hpp"
#include "support/unit/SuiteWorld.hpp"

using namespace vorn;
using vorn::test::SuiteWorld;

namespace {

// Turns a callback-style call into a blocking one: it starts the work, then iterates the main
// context until the completion has stored a result. If none arrives, the test is marked as failed
// and an empty result is returned, so callers can go on reading its fields.
VornSuiteCommandResult awaited(const std::function<void(VornSuiteCLIBridge::Completion)>& start) {
    std::optional<VornSuiteCommandResult> result;
    start([&](VornSuiteCommandResult r) { result = std::move(r); });
    EXPECT_TRUE(test::iterateMainContextUntil([&] { return result.has_value(); }));
    return result.value_or(VornSuiteCommandResult{});
}

TEST(VornSuiteCLIBridge, ToolNames) {
    using Names = std::vector<std::string>;
    // The order of the names is the order of preference. It differs between apps: most of these
    // try the -cli name first, stibb its plain name, and fennick a tool with a different name
    // altogether.
    EXPECT_EQ(VornSuiteCLIBridge::cliBinaryNames(VornSuiteApp::brevik), (Names{"brevik-cli", "brevik"}));
    EXPECT_EQ(VornSuiteCLIBridge::cliBinaryNames(VornSuiteApp::vornKavo), (Names{"vornkavo-cli", "vornkavo"}));
    EXPECT_EQ(VornSuiteCLIBridge::cliBinaryNames(VornSuiteApp::stibb), (Names{"stibb", "stibb-cli"}));
    EXPECT_EQ(VornSuiteCLIBridge::cliBinaryNames(VornSuiteApp::fennick), (Names{"dulvex", "fennick-cli", "fennick"}));
}

TEST(VornSuiteCLIBridge, FindsTheToolInExtraFoldersThenBesideTheInstalledAppThenInLocalBin) {
    SuiteWorld world;
    const auto extra = world.path("extra"), installed = world.path("opt/brevik"), local = world.home() / ".local/bin";
    EXPECT_FALSE(VornSuiteCLIBridge::isCLIAvailable(VornSuiteApp::brevik));

    // The last place searched is filled first, so each tool added later has to win over one that
    // is already there.
    SuiteWorld::writeTool(local / "brevik", "true");
    EXPECT_EQ(VornSuiteCLIBridge::cliExecutableURL(VornSuiteApp::brevik, {}), local / "brevik");
    // Beside the installed program: only once the app is installed.
    SuiteWorld::writeTool(installed / "brevik-cli", "true");
    EXPECT_EQ(VornSuiteCLIBridge::cliExecutableURL(VornSuiteApp::brevik, {}), local / "brevik");
    // The desktop entry names a program in the same folder as the tool; this is what makes that
    // folder part of the search.
    world.install(VornSuiteApp::brevik, SuiteWorld::writeTool(installed / "brevik-app", "true").string());
    EXPECT_EQ(VornSuiteCLIBridge::cliExecutableURL(VornSuiteApp::brevik, {}), installed / "brevik-cli");

    SuiteWorld::writeTool(extra / "brevik-cli", "true", false);  // not executable: passed over
    SuiteWorld::writeTool(extra / "brevik", "true");
    // The folder outranks the name: the second-choice name in the extra folder wins over
    // brevik-cli beside the installed app.
    EXPECT_EQ(VornSuiteCLIBridge::cliExecutableURL(VornSuiteApp::brevik, {extra.string()}), extra / "brevik");
    EXPECT_TRUE(VornSuiteCLIBridge::isCLIAvailable(VornSuiteApp::brevik));
}

TEST(VornSuiteCLIBridge, SummaryOfWhatAToolSaid) {
    struct Case {
        std::string out, err;
        std::int32_t code;
        std::string summary;
    };
    // In a JSON object a non-blank summary is taken as it stands, outer spaces included; an empty
    // one gives way to the message, and an error also serves. An object with none of these is
    // shown as its text, and an array as its item count. For plain text the first non-blank line
    // is trimmed and used, from the error output after a failure and from the standard output
    // after success. With no text at all, the exit code decides the wording.
    const Case cases[] = {
        {R"({"summary": "", "message": "Offloaded 2 GB"})", "", 0, "Offloaded 2 GB"},
        {R"({"summary": "  Froze Safari  "})", "", 0, "  Froze Safari  "},
        {R"({"error": "denied"})", "", 1, "denied"},
        {R"({"count": 3})", "", 0, "{\"count\": 3}"},
        {"[1, 2, 3]", "", 0, "brevik-cli: 3 item(s)"},
        {"\n  \n\t\n", "", 3, "brevik-cli exited with code 3."},
        {"", "", 0, "brevik-cli completed."},
        {"all fine", "\n  first problem \r\nsecond", 1, "first problem"},
        {"\u2028  line after a separator  \u2029next", "", 0, "line after a separator"},
        {"output wins", "warning only", 0, "output wins"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VornSuiteCLIBridge::extractSummary(c.out, c.err, "brevik-cli", c.code), c.summary) << c.out;
}

TEST(VornSuiteCLIBridge, RunsTheToolAndReportsWhatItDid) {
    SuiteWorld world;
    const auto tools = world.path("tools");
    // The script echoes its arguments inside a JSON summary and writes a note to the error output,
    // so a single run shows argument passing and both streams.
    SuiteWorld::writeTool(tools / "brevik-cli", R"(printf '{"summary": "args: %s"}\n' "$*"; printf 'note\n' >&2)");
    SuiteWorld::writeTool(tools / "skarn-cli", "echo 'cannot kill' >&2; exit 4");

    auto ok = awaited([&](auto done) {
        VornSuiteCLIBridge::runRawCLI(VornSuiteApp::brevik, {"thaw", "--all"}, {tools.string()}, 45, VornLanguage::en,
                                      done);
    });
    // Both scripts' line ends are gone from the expected texts, so the output is trimmed before it
    // is stored.
    EXPECT_EQ(ok, (VornSuiteCommandResult{true, 0, R"({"summary": "args: thaw --all"})", "note",
                                          VornSuiteCommandTransport::cli("brevik-cli"), "args: thaw --all"}));

    auto failed = awaited([&](auto done) {
        VornSuiteCLIBridge::runRawCLI(VornSuiteApp::skarn, {}, {tools.string()}, 45, VornLanguage::en, done);
    });
    // Any finished run yields a result; the tool's own exit code 4 is passed on, and its error
    // line becomes the summary.
    EXPECT_FALSE(failed.succeeded);
    EXPECT_EQ(failed.exitCode, 4);
    EXPECT_EQ(failed.summary, "cannot kill");

    auto missing = awaited(
        [&](auto done) { VornSuiteCLIBridge::runRawCLI(VornSuiteApp::tandro, {}, {}, 45, VornLanguage::tr, done); });
    // 127 is the shell's code for a command that was not found. The error text stays in English
    // while the summary is translated.
    EXPECT_EQ(missing.exitCode, 127);
    EXPECT_EQ(missing.summary, "Tandro CLI aracı kurulu değil.") << "the summary is in the language asked for";
    EXPECT_EQ(missing.transport, VornSuiteCommandTransport::unavailable());
    EXPECT_EQ(missing.stderrText, "Tandro CLI binary not found.");
}

TEST(VornSuiteCLIBridge, AToolThatOverrunsItsTimeOutIsStopped) {
    SuiteWorld world;
    // 0.2 s counts as a whole second; the tool would need far longer.
    const auto tool = SuiteWorld::writeTool(world.path("tools/kumbro-cli"), "echo started; exec sleep 60");
    const auto started = std::chrono::steady_clock::now();
    auto result = awaited([&](auto done) { VornSuiteCLIBridge::runExecutable(tool, {}, 0.2, VornLanguage::tr, done); });
    // The lower bound proves the rounding up: with a limit of 0.2 s the run would end well before
    // one second.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_EQ(result.exitCode, -1);
    // The tool did print a line before it was stopped, but a cancelled run reports no partial
    // output.
    EXPECT_EQ(result.stdoutText, "");
    EXPECT_EQ(result.summary, VornProcessError::cancelled().describe(VornLanguage::tr));
    EXPECT_EQ(result.transport, VornSuiteCommandTransport::cli("kumbro-cli"));
}

TEST(VornSuiteCLIBridge, ACommandRunsTheToolOfItsKind) {
    SuiteWorld world;
    const auto tools = world.path("tools");
    SuiteWorld::writeTool(tools / "brevik-cli", R"(echo "$*")");
    // The envelope is addressed to zubrik, yet the brevik tool must run: the tool is chosen by the
    // kind of command, not by the target.
    const auto thaw = VornSuiteCommandEnvelope::make(VornSuiteCommandKind::brevikThawAll, VornSuiteApp::vornKavo,
                                                     VornSuiteApp::zubrik, std::nullopt, std::nullopt, std::nullopt);
    // Two levels are needed: the outer one tells whether the completion has been called, the inner
    // one whether the command could be run as a tool at all.
    std::optional<std::optional<VornSuiteCommandResult>> outcome;
    VornSuiteCLIBridge::runCLI(thaw, {tools.string()}, 45, VornLanguage::en, [&](auto r) { outcome = r; });
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return outcome.has_value(); }));
    ASSERT_TRUE(*outcome);
    // The script prints its arguments, which shows the command line built from the kind, with
    // --json added at the end.
    EXPECT_EQ((*outcome)->stdoutText, "thaw --all --json");

    auto noForm = thaw;
    noForm.kind = VornSuiteCommandKind::ostrikNextTrack;
    // This kind has no command-line form, so the completion is still called, but with no result.
    // The outcome is reset first, or the wait would end at once on the old one.
    outcome.reset();
    VornSuiteCLIBridge::runCLI(noForm, {tools.string()}, 45, VornLanguage::en, [&](auto r) { outcome = r; });
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return outcome.has_value(); }));
    EXPECT_FALSE(*outcome);
}

}  // namespace
