/*
 * Tests how the program reads its command line: help, unknown commands, case and flag order, the
 * choice of store and the version output. The plain tests run the built binary and compare what it
 * prints. The CliVersion tests run a copy in a temporary folder tree instead, because the VERSION
 * files found around the program decide what is printed.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "VornBuildInfo.hpp"
#include "cli/CliRunner.hpp"
#include "kit/Utilities/AtomicFile.hpp"

using vorn::test::CliRunner;

namespace {

// Compared in full, so a change to the help text must be made here as well.
const std::string helpText =
    "VornKavo CLI \u2014 Native Linux Messaging Hub (by Quillmere)\n"
    "\n"
    "USAGE:\n"
    "  vornkavo status [--json]\n"
    "  vornkavo list [--json]\n"
    "  vornkavo catalog [--category <messaging|teamWork|socialDM|mailProductivity|custom>] [--json]\n"
    "  vornkavo add <template-id|url> [--name <label>] [--keep-awake|--auto-sleep] [--json]\n"
    "  vornkavo remove <uuid|name> [--json]\n"
    "  vornkavo dnd <on|off|toggle> [--json]\n"
    "  vornkavo feed [--unread] [--limit <n>] [--json]\n"
    "  vornkavo snapshot [--service <name>] [--diff]\n"
    "  vornkavo extract [--service <name>]\n"
    "  vornkavo screenshot [--service <name>]\n"
    "  vornkavo api-health\n"
    "  vornkavo mcp                              (JSON-RPC 2.0 MCP stdio server)\n"
    "  vornkavo --version [--json]\n";

TEST(CliDispatch, HelpForEveryWayOfAskingAndNothingElse) {
    CliRunner cli;
    // No command at all means help, even with a flag; the last row shows that --store-dir and its
    // value are taken out before the command is looked for.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"--json"}, {"help"}, {"-h"}, {"--help"}, {"HELP", "--json"}, {"--store-dir", "x", "help"}}) {
        auto r = cli.run(args);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, helpText);
        EXPECT_EQ(r.err, "");
    }
}

TEST(CliDispatch, UnknownCommandsAreUsageErrorsReportedLowerCased) {
    CliRunner cli;
    // A --store-dir with nothing after it has no value to take, so it is read as the command
    // itself. The last row shows that lower-casing covers letters outside ASCII.
    struct Case {
        std::vector<std::string> args;
        std::string word;
    } cases[] = {
        {{"frobnicate"}, "frobnicate"},
        {{"FROBNICATE", "--json"}, "frobnicate"},
        {{"--store-dir"}, "--store-dir"},
        {{"ÇAY"}, "çay"},
    };
    for (const auto& c : cases) {
        auto r = cli.run(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "Unknown command '" + c.word + "'. Run 'vornkavo --help' for usage.\n");
    }
}

TEST(CliDispatch, CommandWordsIgnoreCaseAndFlagsGoAnywhere) {
    CliRunner cli;
    auto status = cli.runOnStore({"status"});
    EXPECT_EQ(status.exitCode, 0);
    EXPECT_EQ(cli.runOnStore({"STATUS"}).out, status.out);
    EXPECT_EQ(cli.runOnStore({"Status"}).out, status.out);

    auto json = cli.runOnStore({"status", "--json"});
    EXPECT_EQ(cli.runOnStore({"--json", "status"}).out, json.out);
    EXPECT_TRUE(nlohmann::json::parse(json.out).is_object());
    EXPECT_EQ(cli.runOnStore({"Ls"}).out, cli.runOnStore({"list"}).out);
}

TEST(CliDispatch, LastStoreDirWinsAndARelativeOneIsResolved) {
    CliRunner cli;
    // The runner's working directory is the parent of storeDir(), so ./second// resolves to the
    // folder second beside the store, with the dot and extra slashes gone.
    auto r = cli.run({"--store-dir", "first", "--store-dir", "./second//", "status"});
    EXPECT_EQ(r.exitCode, 0);
    // Canonical form, since a temporary folder may be reached through a symbolic link.
    const auto expected = std::filesystem::weakly_canonical(cli.storeDir().parent_path()) / "second";
    EXPECT_NE(r.out.find("  Store path     : " + expected.string() + "\n"), std::string::npos) << r.out;
}

// The program copied into a folder of its own, so each case controls the VERSION files around it.
class CliVersion : public ::testing::Test {
protected:
    // Builds bin, share/vornkavo and work side by side, with the program in bin; no VERSION file
    // is there until a test writes one.
    void SetUp() override {
        std::filesystem::create_directories(root_ / "bin");
        std::filesystem::create_directories(root_ / "share/vornkavo");
        std::filesystem::create_directories(root_ / "work");
        std::filesystem::copy_file(CliRunner::binary(), program());
    }
    std::filesystem::path program() const { return root_.path() / "bin" / "vornkavo"; }
    void installed(const std::string& text) {
        ASSERT_TRUE(vorn::writeFileAtomically(root_ / "share/vornkavo/VERSION", text));
    }
    std::string versionLine() {
        CliRunner cli;
        cli.setWorkingDirectory(root_ / "work");
        return runProgram(cli, {"--version"}).out;
    }
    vorn::test::CliResult runProgram(CliRunner& cli, const std::vector<std::string>& args) {
        return cli.runBinary(program(), args);
    }
    vorn::test::TemporaryDirectory root_{"vorn-cli-version"};
};

TEST_F(CliVersion, VersionFileLinesAndDefaults) {
    EXPECT_EQ(versionLine(), "vornkavo 1.0.0 (build 100)\n");

    // Each key falls back on its own. An indented or lower-case key is not recognised, spaces and
    // a carriage return around the value are cut, the last of two equal keys wins, and an empty
    // value is kept: BUILD= prints an empty build, not 100.
    struct Case {
        std::string file;
        std::string line;
    } cases[] = {
        {"VERSION=2.3.4\n", "vornkavo 2.3.4 (build 100)\n"},
        {"VERSION=2.3.4\n  BUILD=7\n", "vornkavo 2.3.4 (build 100)\n"},
        {"BUILD=57  \nVERSION= 3.0 \n", "vornkavo 3.0 (build 57)\n"},
        {"VERSION=1\nVERSION=2\nBUILD=\n", "vornkavo 2 (build )\n"},
        {"\n\nversion=9\n", "vornkavo 1.0.0 (build 100)\n"},
        {"VERSION=4.5\r\nBUILD=6\r\n", "vornkavo 4.5 (build 6)\n"},
    };
    for (const auto& c : cases) {
        installed(c.file);
        EXPECT_EQ(versionLine(), c.line) << c.file;
    }
}

TEST_F(CliVersion, WorkingDirectoryFileIsTheLastResort) {
    ASSERT_TRUE(vorn::writeFileAtomically(root_ / "work/VERSION", "VERSION=7.7.7\nBUILD=77\n"));
    EXPECT_EQ(versionLine(), "vornkavo 7.7.7 (build 77)\n");
    installed("VERSION=8.0.0\n");
    // The installed file wins as a whole: its missing BUILD becomes the default 100, not the 77 of
    // the working directory.
    EXPECT_EQ(versionLine(), "vornkavo 8.0.0 (build 100)\n");
}

TEST_F(CliVersion, JsonFormForEveryAlias) {
    installed("VERSION=2.0.1\nBUILD=42\n");
    CliRunner cli;
    for (const char* alias : {"version", "--version", "-v", "VERSION"}) {
        auto r = runProgram(cli, {alias, "--json"});
        EXPECT_EQ(r.exitCode, 0);
        // Parsed before comparing, so key order and spacing don't matter; the build number stays a
        // string.
        EXPECT_EQ(nlohmann::json::parse(r.out), (nlohmann::json{{"app", "VornKavo"},
                                                                {"build", "42"},
                                                                {"summary", "VornKavo v2.0.1 (build 42)"},
                                                                {"version", "2.0.1"}}));
    }
}

TEST(CliDispatch, BuildTreeProgramReadsTheVersionTheBuildWrote) {
    CliRunner cli;
    // Uses the binary where the build left it, so its version must equal the one compiled into
    // this test.
    auto r = cli.run({"version"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, std::string("vornkavo ") + vorn::buildinfo::version + " (build " + vorn::buildinfo::build + ")\n");
}

}  // namespace
