// The store's files a command cannot use: one it cannot read, and one the running application has still to write.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <thread>

#include "cli/StoreCommandsFixture.hpp"
#include "core/Services/KavoApplicationStoreLock.hpp"
#include "support/unit/FileOpenWatch.hpp"

using namespace vorn;
using namespace vorn::test;
using nlohmann::json;

namespace {

// A command that needs a file of the store it cannot read (cut short, as a full disk leaves it) changes
// nothing: the file stays where it is, byte for byte, no list or settings are started over it, and a removal
// takes none of the service's website data.
TEST_F(StoreCommands, ACommandThatNeedsAFileItCannotReadSaysSoAndChangesNothing) {
    const auto chat = StoreFixture::service("Chat", "slack", 0);
    const struct {
        const char* file;
        std::vector<std::vector<std::string>> commands;
    } cases[] = {
        {"services.json", {{"status"}, {"list", "--json"}, {"add", "whatsapp"}, {"rm", "Chat"}}},
        {"settings.json", {{"status", "--json"}, {"dnd", "on"}}},
        {"notification-feed.json", {{"status"}, {"feed"}, {"rm", "Chat"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::filesystem::remove_all(cli_.storeDir());
        store_.services({chat});
        store_.settings({});
        store_.feed({itemOf(chat)});
        sessionFolder(cli_.storeDir() / "WebsiteData", chat);
        const auto file = cli_.storeDir() / c.file;
        const auto whole = *readWholeFile(file);
        ASSERT_TRUE(writeFileAtomically(file, whole.substr(0, whole.size() / 2)));
        const auto before = store_.snapshot();

        for (const auto& command : c.commands) {
            SCOPED_TRACE(command.front());
            expectCannotRead(cli_.runOnStore(command), file);
            EXPECT_EQ(store_.snapshot(), before);
        }
    }
}

// While the application holds the store, it has the services and the settings written and writes either back
// at once when it goes: a missing one is its copy still to come, waited for and worked on, or, when it does not
// come, the command says so and changes nothing. It is never taken for an empty list or the default settings.
TEST_F(StoreCommands, WhileTheApplicationHoldsTheStoreAMissingFileIsWaitedForNeverTakenForAnEmptyOne) {
    const auto chat = StoreFixture::service("Chat", "slack", 0), mail = StoreFixture::service("Mail", "gmail", 1);
    const auto& dir = cli_.storeDir();
    const KavoApplicationStoreLock application(dir);
    ASSERT_TRUE(application.held());
    const struct {
        const char* file;
        std::vector<std::string> command;
    } cases[] = {
        {"services.json", {"add", "whatsapp"}},
        {"settings.json", {"dnd", "on"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        store_.services({chat, mail});
        store_.settings({});
        std::filesystem::remove(dir / c.file);
        const auto before = store_.snapshot();
        const auto r = cli_.runOnStore(c.command);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "Cannot read " + (dir / c.file).string() +
                             " (the running application has not written it yet); nothing was changed.\n");
        EXPECT_EQ(store_.snapshot(), before);
    }

    // The application's copy comes while the program waits for it: the program adds to that list.
    std::filesystem::remove(dir / "services.json");
    test::FileOpenWatch lookedForTheApplication(dir / KavoApplicationStoreLock::fileName);
    CliResult added;
    std::thread program([&] { added = cli_.runOnStore({"add", "whatsapp"}); });
    const bool waited = lookedForTheApplication.waitForOpening(std::chrono::seconds(30));
    store_.services({chat, mail});
    program.join();
    ASSERT_TRUE(waited) << "the program never asked whether the application holds the store";
    EXPECT_EQ(added.exitCode, 0) << added.err;
    const auto listed = store_.loadServices();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0], chat);
    EXPECT_EQ(listed[1], mail);
    EXPECT_EQ(listed[2].templateID, "whatsapp");
}

}  // namespace
