// The commands that write the store beside other programs: a write of another program that comes between a
// command's read and its save is kept and the command's change lands on it; a store folder another program keeps
// locked ends the command within seconds, naming the holder, with nothing changed; and a missing file the running
// application cannot write back is told as such, at once.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include <fmt/format.h>

#include "cli/FakeApplication.hpp"
#include "cli/KavoStoreReading.hpp"
#include "cli/StoreCommandsFixture.hpp"
#include "core/Services/KavoApplicationStoreLock.hpp"
#include "kit/Utilities/FolderWriteLock.hpp"
#include "support/unit/FileOpenWatch.hpp"
#include "support/unit/TemporaryDirectory.hpp"

#include <unistd.h>

using namespace vorn;
using namespace vorn::test;
using nlohmann::json;

namespace {

// A command that writes the store, run the way its user runs it: on the command line, or as a tool of the MCP
// server.
struct WritingCommand {
    std::vector<std::string> arguments;
    json tool = nullptr;  // the MCP tool's call, when the command is `mcp`
};

// Whether it did what it was asked, and what it said of it.
struct Outcome {
    bool done = false;
    std::string said;
};

class StoreCommandsBesideOtherPrograms : public StoreCommands {
protected:
    void SetUp() override { application_.serve(cli_.storeDir(), std::string(48, 'e')); }

    Outcome run(const WritingCommand& command) const {
        if (command.tool.is_null()) {
            const auto r = cli_.runOnStore(command.arguments);
            return {r.exitCode == 0, r.err};
        }
        const auto call = json{{"jsonrpc", "2.0"}, {"id", 1}, {"method", "tools/call"}, {"params", command.tool}};
        const auto r = cli_.runOnStore(command.arguments, call.dump() + "\n");
        const auto result = json::parse(r.out).at("result");
        return {!result.at("isError").get<bool>(), result.at("content").at(0).at("text").get<std::string>() + "\n"};
    }

    // `write` makes the store's files in a folder of another program's; the file `name` it made lands in the store
    // as that program writes it, under the store folder's lock, which it holds.
    void writeAsAnotherProgram(const std::string& name, const std::function<void(const StoreFixture&)>& write) const {
        TemporaryDirectory elsewhere{"vorn-other-program"};
        write(StoreFixture(elsewhere.path()));
        ASSERT_TRUE(writeFileAtomically(cli_.storeDir() / name, *readWholeFile(elsewhere.path() / name)));
    }

    // The settings the application was served with, do-not-disturb off and the feed's limit as `maxFeedItems`.
    KavoSettings settingsWith(int maxFeedItems) const {
        auto settings = store_.loadSettings();
        settings.doNotDisturb = false;
        settings.maxFeedItems = maxFeedItems;
        return settings;
    }

    std::vector<std::string> storedNames() const {
        std::vector<std::string> names;
        for (const auto& service : store_.loadServices()) names.push_back(service.name);
        return names;
    }

    static const WritingCommand& mcpDoNotDisturb() {
        static const WritingCommand command{{"mcp"}, {{"name", "vornkavo_dnd"}, {"arguments", {{"enabled", true}}}}};
        return command;
    }

    FakeApplication application_{{200, R"({"ok":true,"doNotDisturb":true})"}};
    const KavoServiceInstance chat = StoreFixture::service("Chat", "slack", 0);
    const KavoServiceInstance work = StoreFixture::service("Work", "teams", 1);
    const KavoServiceInstance mail = StoreFixture::service("Mail", "gmail", 2);
};

std::string thisProcess() {
    std::ifstream comm("/proc/self/comm");
    std::string name;
    std::getline(comm, name);
    return fmt::format("{} (process {})", name, ::getpid());
}

// Another program writes the file after the command read it and before the command could save: the command's
// save finds that program's file, reads it again and lands its change on it, so both are kept.
TEST_F(StoreCommandsBesideOtherPrograms, AWriteOfAnotherProgramBetweenTheReadAndTheSaveIsKeptAndTheChangeLandsOnIt) {
    const auto settingsWithFeedLimit = [this](const StoreFixture& files) { files.settings(settingsWith(321)); };
    const auto doNotDisturbKeptBeside = [this] {
        const auto settings = store_.loadSettings();
        return settings.doNotDisturb && settings.maxFeedItems == 321;
    };
    const struct {
        WritingCommand command;
        const char* file;
        std::function<void(const StoreFixture&)> otherWrite;
        std::function<bool()> bothKept;
    } cases[] = {
        {{{"add", "whatsapp"}},
         "services.json",
         [&](const StoreFixture& files) {
             files.services({chat, work, mail});
         },
         [&] {
             return storedNames() == std::vector<std::string>{"Chat", "Work", "Mail", "WhatsApp"};
         }},
        {{{"rm", "Chat"}},
         "services.json",
         [&](const StoreFixture& files) {
             files.services({chat, work, mail});
         },
         [&] {
             return storedNames() == std::vector<std::string>{"Work", "Mail"};
         }},
        {{{"dnd", "on"}}, "settings.json", settingsWithFeedLimit, doNotDisturbKeptBeside},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.arguments.front());
        store_.services({chat, work});
        store_.settings(settingsWith(KavoSettings{}.maxFeedItems));
        auto held = FolderWriteLock::take(cli_.storeDir(), std::chrono::seconds(1));
        ASSERT_TRUE(held);
        FileOpenWatch read(cli_.storeDir() / c.file);
        Outcome outcome;
        std::thread command([&] { outcome = run(c.command); });
        // Once the command has opened the file it reads the bytes it opened, whatever is renamed over them.
        const bool opened = read.waitForOpening(std::chrono::seconds(30));
        writeAsAnotherProgram(c.file, c.otherWrite);
        { auto released = std::move(*held); }
        command.join();
        ASSERT_TRUE(opened);
        EXPECT_TRUE(outcome.done) << outcome.said;
        EXPECT_TRUE(c.bothKept());
    }
}

// However long another program keeps the store's folder locked (a command stopped halfway through its write, a
// debugger, a sync tool), each writing command ends within seconds, says who holds it, and changes nothing.
TEST_F(StoreCommandsBesideOtherPrograms, ACommandThatCannotTakeTheStoresLockEndsWithinSecondsNamingItsHolder) {
    store_.services({chat, work});
    const auto held = FolderWriteLock::take(cli_.storeDir(), std::chrono::seconds(1));
    ASSERT_TRUE(held);
    const auto before = store_.snapshot();
    const auto said = fmt::format("The VornKavo store ({}) is locked by {}; nothing was changed.\n",
                                  cli_.storeDir().string(), thisProcess());
    for (const auto& command : {WritingCommand{{"add", "whatsapp"}}, WritingCommand{{"rm", "Chat"}},
                                WritingCommand{{"dnd", "on"}}, mcpDoNotDisturb()}) {
        SCOPED_TRACE(command.arguments.front());
        const auto start = std::chrono::steady_clock::now();
        const auto outcome = run(command);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(outcome.said, said);
        EXPECT_EQ(store_.snapshot(), before);
    }
    EXPECT_TRUE(application_.requests().empty()) << "the application was told of a change that was not made";
}

// A missing file the running application cannot write back, since nobody may write the store's folder (a
// read-only mount), is told as such at once: waiting for the application's copy would change nothing.
TEST_F(StoreCommandsBesideOtherPrograms, AMissingFileInAStoreNobodyMayWriteIsToldAtOnce) {
    store_.services({chat});
    const KavoApplicationStoreLock application(cli_.storeDir());
    ASSERT_TRUE(application.held());
    std::filesystem::remove(cli_.storeDir() / "services.json");
    const auto start = std::chrono::steady_clock::now();
    // The store is mounted read-only in a mount namespace of the program's own.
    const auto r = cli_.runBinary(
        "/usr/bin/unshare",
        {"--mount", "sh", "-c", R"(mount --bind -o ro "$0" "$0" && exec "$1" --store-dir "$0" add whatsapp)",
         cli_.storeDir().string(), CliRunner::binary().string()});
    if (r.err.starts_with("unshare:") || r.err.starts_with("mount:")) GTEST_SKIP() << "no mount namespace: " << r.err;
    EXPECT_LT(std::chrono::steady_clock::now() - start, KavoStoreReading::applicationCopyWait);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Cannot read " + (cli_.storeDir() / "services.json").string() +
                         " (it is missing, and the store's folder cannot be written: Read-only file system); nothing "
                         "was changed.\n");
}

}  // namespace
