/*
 * Checks how the MCP command is registered with agents: through an install script run by node, or
 * by copying the command to the clipboard when there is no script. Each test builds its own home,
 * installation and tools folders, and a small shell script plays the part of node and notes its
 * arguments. The outcome arrives through a callback, so the run helper turns the main loop until
 * it is there.
 */
#include "app/ViewModels/Models/KavoMCPAgentRegistration.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/unit/MainLoopWait.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;
using vorn::KavoMCPAgentRegistration;
using Outcome = KavoMCPAgentRegistration::Outcome;

// Keeps each copied text, so a test can tell no copy from one copy or several.
class RecordingClipboard final : public vorn::KavoClipboardWriter {
public:
    std::vector<std::string> copied;
    void copyPlainText(const std::string& text) override { copied.push_back(text); }
};

void writeExecutable(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The stream is a temporary and closes at the end of this statement, so the text is complete
    // on disk before the file is made executable and run.
    std::ofstream(file) << text;
    ::chmod(file.c_str(), 0755);
}

// A home folder and an installation folder of their own, and a search path that holds only a
// folder the test fills (with a `node` of its own, or nothing).
class KavoMCPAgentRegistrationTest : public ::testing::Test {
protected:
    // Builds a new object on each call, but all of them share the fixture's clipboard.
    KavoMCPAgentRegistration registration() const {
        return KavoMCPAgentRegistration(
            {.places = {directory / "home", directory / "install"}, .clipboard = clipboard});
    }
    fs::path script() const { return directory / "home/develop/Quillmere/VornKavo/scripts/install-agents.mjs"; }
    void installScript() { writeExecutable(script(), "// registers the agents\n"); }
    // A node that notes its arguments and ends with `status`.
    void installNode(int status) {
        // For status 3 the file ends with "exit 3". It uses only the shell's own echo and exit, so
        // it works although the search path holds no system folder.
        writeExecutable(directory / "tools/node", "#!/bin/sh\necho \"$@\" > \"" + (directory / "node-args").string() +
                                                      "\"\nexit " + std::to_string(status) + "\n");
    }

    std::pair<Outcome, std::string> run() {
        std::optional<std::pair<Outcome, std::string>> result;
        // The registration object is a temporary that ends with this statement, so a callback that
        // comes later runs after it is gone.
        registration().registerAgents(
            [&](Outcome outcome, const std::string& command) { result.emplace(outcome, command); });
        EXPECT_TRUE(vorn::test::iterateMainContextUntil([&] { return result.has_value(); }));
        // If the wait timed out, the check above has already failed the test; the fallback only
        // avoids reading an empty optional.
        return result.value_or(std::pair{Outcome::commandCopied, std::string()});
    }

    // Declared before the search path, whose value is built from it. Members are initialised in
    // this order.
    vorn::test::TemporaryDirectory directory{"vorn-mcp"};
    vorn::test::ScopedEnvironment path{"PATH", (directory / "tools").string()};
    std::shared_ptr<RecordingClipboard> clipboard = std::make_shared<RecordingClipboard>();
};

TEST_F(KavoMCPAgentRegistrationTest, WithoutTheScriptTheCommandIsCopiedAndNothingRuns) {
    // Node is available here, so it is the missing script alone that prevents a run; the absent
    // node-args file confirms that nothing was started.
    installNode(0);
    const auto [outcome, command] = run();
    const auto expected = (directory / "home/.local/bin/vornkavo").string() + " mcp";
    EXPECT_EQ(outcome, Outcome::commandCopied);
    EXPECT_EQ(command, expected);
    EXPECT_EQ(clipboard->copied, std::vector<std::string>{expected});
    EXPECT_FALSE(fs::exists(directory / "node-args"));
    const auto toast = KavoMCPAgentRegistration::toast(outcome, command, vorn::VornLanguage::tr);
    EXPECT_EQ(toast.text, "MCP komutu kopyalandı: " + expected);
    EXPECT_EQ(toast.symbol, "doc.on.doc.fill");
    EXPECT_FALSE(toast.isWarning);
}

TEST_F(KavoMCPAgentRegistrationTest, TheCopiedCommandNamesTheProgramThatExists) {
    struct Case {
        bool inUserBin;
        bool besideApp;
        const char* program;
    };
    // The copy in the user's bin folder wins over the one beside the app. The latter is named only
    // when it is the only one, and with neither present the bin path is still given.
    const Case cases[] = {
        {false, false, "home/.local/bin/vornkavo"},  // the usual place, for when it is installed later
        {false, true, "install/vornkavo"},
        {true, true, "home/.local/bin/vornkavo"},
        {true, false, "home/.local/bin/vornkavo"},
    };
    for (const auto& c : cases) {
        // Both folders are emptied each round, so a program from an earlier case cannot decide the
        // next one.
        fs::remove_all(directory / "home");
        fs::remove_all(directory / "install");
        if (c.inUserBin) writeExecutable(directory / "home/.local/bin/vornkavo", "#!/bin/sh\n");
        if (c.besideApp) writeExecutable(directory / "install/vornkavo", "#!/bin/sh\n");
        EXPECT_EQ(registration().commandText(), (directory / c.program).string() + " mcp")
            << c.inUserBin << c.besideApp;
    }
}

TEST_F(KavoMCPAgentRegistrationTest, AScriptThatSucceedsRegistersThroughNodeWithTheScriptAsItsArgument) {
    installScript();
    installNode(0);
    const auto [outcome, command] = run();
    EXPECT_EQ(outcome, Outcome::registered);
    EXPECT_TRUE(clipboard->copied.empty());
    std::string arguments;
    std::getline(std::ifstream(directory / "node-args"), arguments);
    // The noted line is the script path and nothing else, so node got exactly one argument.
    EXPECT_EQ(arguments, script().string());
    const auto toast = KavoMCPAgentRegistration::toast(outcome, command, vorn::VornLanguage::en);
    EXPECT_EQ(toast.text, "Registered VornKavo MCP & Skill across AI agents!");
    EXPECT_EQ(toast.symbol, "checkmark.seal.fill");
    EXPECT_FALSE(toast.isWarning);
}

TEST_F(KavoMCPAgentRegistrationTest, AFailingScriptOrNoNodeTellsTheUserWhatToAddWithoutCopying) {
    installScript();
    // First round: node runs and ends with 3. Second round: the tools folder is gone, so no node
    // can be found. Both have to give the same outcome and the same warning.
    for (const bool nodeInstalled : {true, false}) {
        fs::remove_all(directory / "tools");
        if (nodeInstalled) installNode(3);
        const auto [outcome, command] = run();
        EXPECT_EQ(outcome, Outcome::scriptFailed) << nodeInstalled;
        const auto toast = KavoMCPAgentRegistration::toast(outcome, command, vorn::VornLanguage::en);
        EXPECT_EQ(toast.text,
                  "Copy MCP command manually: " + (directory / "home/.local/bin/vornkavo").string() + " mcp");
        EXPECT_EQ(toast.symbol, "exclamationmark.triangle.fill");
        EXPECT_TRUE(toast.isWarning);
    }
    // Checked after both rounds, so neither kind of failure put the command on the clipboard; the
    // user only sees it in the warning.
    EXPECT_TRUE(clipboard->copied.empty());
}

}  // namespace
