// The commands that change the store: add, remove and dnd, and what a removal takes with it.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/StoreCommandsFixture.hpp"
#include "core/Services/KavoApplicationStoreLock.hpp"
#include "core/Services/KavoPersistenceStore.hpp"
#include "core/Services/KavoRemovalRecord.hpp"
#include "core/Services/KavoServiceCatalog.hpp"
#include "support/unit/TemporaryDirectory.hpp"

using namespace vorn;
using namespace vorn::test;
using nlohmann::json;

namespace {

TEST_F(StoreCommands, AddFromTemplateUsesItsDefaultsAndTrimsTheLabel) {
    // Expected values come from the catalog, so the test follows a change to the template.
    // Dereferencing requires that the template exists.
    const auto whatsapp = *KavoServiceCatalog::templateFor("whatsapp");
    // The template id is matched without regard to case: "WhatsApp" finds `whatsapp`.
    auto r = cli_.runOnStore({"add", "WhatsApp", "--name", "  Work  "});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Added Work (" + whatsapp.defaultURL + ")\n");
    // Adding the same template twice is allowed and gives a second, separate service with the next
    // order index.
    auto added = runJSON({"add", "whatsapp", "--json"});
    EXPECT_EQ(added["name"], whatsapp.displayName);
    EXPECT_EQ(added["url"], whatsapp.defaultURL);
    EXPECT_EQ(added["summary"], "Added " + whatsapp.displayName + " (" + whatsapp.defaultURL + ")");

    const auto services = store_.loadServices();
    ASSERT_EQ(services.size(), 2u);
    EXPECT_EQ(services[0].templateID, "whatsapp");
    EXPECT_EQ(services[0].name, "Work");
    EXPECT_EQ(services[0].keepAwake, whatsapp.recommendedKeepAwake);
    EXPECT_EQ(services[0].orderIndex, 0);
    EXPECT_EQ(services[1].orderIndex, 1);
    EXPECT_EQ(services[1].id.toString(), added["id"]);
}

TEST_F(StoreCommands, AddFromAddressBuildsACustomService) {
    // The order indexes 3 and 7 leave gaps, so the expected 8 shows that a new service gets the
    // highest index plus one, not the number of services, which would be 2.
    store_.services({StoreFixture::service("A", "slack", 3), StoreFixture::service("B", "gmail", 7)});
    auto r = cli_.runOnStore({"add", "chat.example.org/inbox"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Added chat.example.org (https://chat.example.org/inbox)\n");

    const auto s = store_.loadServices().back();
    EXPECT_EQ(s.templateID, "custom");
    EXPECT_EQ(s.name, "chat.example.org");
    EXPECT_EQ(s.urlString, "https://chat.example.org/inbox");
    EXPECT_EQ(s.shortCode, "CH");
    EXPECT_EQ(s.accentHex, 0x38E8FFu);
    EXPECT_EQ(s.symbolName, "globe");
    EXPECT_EQ(s.category, KavoServiceCategory::custom);
    EXPECT_EQ(s.userAgentMode, KavoUserAgentMode::safariDesktop);
    EXPECT_FALSE(s.keepAwake);
    EXPECT_TRUE(s.notificationsEnabled && s.isEnabled);
    EXPECT_EQ(s.orderIndex, 8);
    // The service and its session have separate ids, which is what lets two services share one
    // session.
    EXPECT_NE(s.id, s.sessionID);
}

TEST_F(StoreCommands, AddTargetsLabelsAndKeepAwakeFlags) {
    struct Case {
        std::vector<std::string> args;
        std::string name, url, shortCode;
        bool keepAwake;
    } cases[] = {
        {{"add", "custom"}, "custom", "https://custom", "CU", false},
        {{"add", "http://example.org", "--name", "  Mine  "}, "  Mine  ", "http://example.org", "  ", false},
        {{"add", "x.org", "--keep-awake", "--auto-sleep"}, "x.org", "https://x.org", "X.", false},
        {{"add", "--auto-sleep", "--keep-awake", "y.org", "z.org"}, "y.org", "https://y.org", "Y.", true},
        {{"add", "ğüz.example", "--name", "çay"}, "çay", "https://ğüz.example", "ÇA", false},
        {{"add", "w.org", "--name", ""}, "", "https://w.org", "WB", false},
    };
    for (const auto& c : cases) {
        auto r = cli_.runOnStore(c.args);
        ASSERT_EQ(r.exitCode, 0) << c.args[1] << ": " << r.err;
        // The cases share one store that grows with each `add`, so the newest service is the last
        // one.
        const auto s = store_.loadServices().back();
        EXPECT_EQ(s.name, c.name) << c.args[1];
        EXPECT_EQ(s.shortCode, c.shortCode) << c.args[1];
        EXPECT_EQ(s.keepAwake, c.keepAwake) << c.args[1];
        // The URL of the host with non-ASCII letters is not compared; its name and short code
        // still are.
        if (c.args[1] != "ğüz.example") {
            EXPECT_EQ(s.urlString, c.url) << c.args[1];
        }
    }
}

// Exit code 2 marks a call with a missing or empty target or option value and prints the usage; 1
// marks a well-formed call that could not be carried out.
TEST_F(StoreCommands, AddAndRemoveErrorsWithExitCodes) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    } cases[] = {
        {{"add"}, 2, "Usage: vornkavo add <template-id|url> [--name <label>] [--keep-awake]\n"},
        {{"add", "--keep-awake"}, 2, "Usage: vornkavo add <template-id|url> [--name <label>] [--keep-awake]\n"},
        {{"add", "--name"}, 2, "Usage: vornkavo add <template-id|url> [--name <label>] [--keep-awake]\n"},
        // An empty target is the target: a later word does not take its place.
        {{"add", "", "whatsapp"}, 2, "Usage: vornkavo add <template-id|url> [--name <label>] [--keep-awake]\n"},
        {{"add", "not a url"},
         1,
         "Invalid template ID or URL: 'not a url'. Run 'vornkavo catalog' to inspect built-in templates.\n"},
        {{"add", "ftp://files.example.org"},
         1,
         "Invalid template ID or URL: 'ftp://files.example.org'. Run 'vornkavo catalog' to inspect built-in "
         "templates.\n"},
        {{"remove"}, 2, "Usage: vornkavo remove <uuid|name>\n"},
        {{"rm", ""}, 2, "Usage: vornkavo remove <uuid|name>\n"},
        {{"rm", "nothing-here"}, 1, "Service 'nothing-here' not found.\n"},
    };
    for (const auto& c : cases) {
        auto r = cli_.runOnStore(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.back();
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
    // The store began without this file, so none of the failed commands may have created it, not
    // even the `rm` that had to look for a service.
    EXPECT_FALSE(std::filesystem::exists(cli_.storeDir() / "services.json"));
}

TEST_F(StoreCommands, SaveFailuresAreReportedAndExitOne) {
    // A regular file stands where a parent folder is needed, so the store folder cannot be created
    // and saving fails without any change of permissions.
    const auto blocked = cli_.storeDir().parent_path() / "blocked";
    ASSERT_TRUE(writeFileAtomically(blocked, "a file where the store's folder should be"));
    const auto store = (blocked / "store").string();

    auto add = cli_.run({"--store-dir", store, "add", "x.org"});
    EXPECT_EQ(add.exitCode, 1);
    EXPECT_TRUE(add.err.starts_with("Failed to save service: ")) << add.err;
    EXPECT_EQ(add.out, "");

    // Even with `--json` a failure goes to the error output as plain text, and the standard output
    // stays empty.
    auto dnd = cli_.run({"--store-dir", store, "dnd", "on", "--json"});
    EXPECT_EQ(dnd.exitCode, 1);
    EXPECT_TRUE(dnd.err.starts_with("Failed to update settings: ")) << dnd.err;
    EXPECT_EQ(dnd.out, "");
}

TEST_F(StoreCommands, RemoveMatchesIdNameOrTemplateFirstInStoredOrder) {
    auto first = StoreFixture::service("Team", "slack", 2);
    auto second = StoreFixture::service("slack", "custom", 0);
    auto other = StoreFixture::service("Mail", "gmail", 1);
    store_.services({first, second, other});

    // Both of the first two services match: "Team" by its template and the other by its name. The
    // one stored first goes, even though the other has the lower order index.
    auto r = cli_.runOnStore({"rm", "SLACK"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "Removed Team\n");
    auto left = store_.loadServices();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].id, second.id);

    std::string lowerID = other.id.toString();
    // The cast to `unsigned char` is needed because `std::tolower` is undefined for negative
    // values, which a plain `char` can hold.
    for (auto& ch : lowerID) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(runJSON({"remove", lowerID, "--json"}),
              (json{{"summary", "Removed Mail"}, {"removedID", other.id.toString()}}));
    // With "Team" gone, the same word now finds the service by its name.
    EXPECT_EQ(runJSON({"rm", "Slack", "--json"})["removedID"], second.id.toString());
    EXPECT_TRUE(store_.loadServices().empty());
}

TEST_F(StoreCommands, RemoveTakesTheServicesWebsiteDataCacheAndFeedItemsAndNothingElse) {
    test::TemporaryDirectory cacheHome{"vorn-cli-cache"};
    // Points the program's cache at a temporary folder, so the test can inspect it and leaves the
    // real cache of whoever runs it alone.
    cli_.setEnv("XDG_CACHE_HOME", cacheHome.path().string());
    const auto cache = cacheHome.path() / "Quillmere" / "VornKavo";
    const auto home = cli_.defaultStoreDir();
    const StoreFixture homeStore{home};
    auto mail = StoreFixture::service("Mail", "gmail", 0), chat = StoreFixture::service("Chat", "slack", 1);
    auto work = StoreFixture::service("Work", "teams", 2), team = StoreFixture::service("Team", "teams", 3);
    team.sessionID = work.sessionID;  // two accounts of one session
    homeStore.services({mail, chat, work, team});
    const auto chatItem = itemOf(chat), mailItem = itemOf(mail), teamItem = itemOf(team);
    homeStore.feed({chatItem, mailItem, teamItem});
    // "Team" is left out because it uses the session folder of "Work".
    for (const auto* service : {&mail, &chat, &work}) {
        sessionFolder(home / "WebsiteData", *service);
        sessionFolder(cache, *service);
    }
    // Session folders are named after the session id, not the service id, so the expected names
    // are built from `sessionID`.
    const auto sessions = [](std::initializer_list<const KavoServiceInstance*> services) {
        std::set<std::string> names;
        for (const auto* service : services) names.insert(service->sessionID.toString());
        return names;
    };
    // Reads the feed from disk at each call, so every check sees what the latest command wrote.
    const auto feed = [&] { return KavoPersistenceStore(home).loadNotificationFeed(); };

    auto r = cli_.run({"rm", "Chat"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Removed Chat\n");
    EXPECT_EQ(namesIn(home / "WebsiteData"), sessions({&mail, &work}));
    EXPECT_EQ(namesIn(cache), sessions({&mail, &work}));
    EXPECT_EQ(feed(), (std::vector{mailItem, teamItem}));

    // The shared folder must outlive the first of its two services; removing "Work" afterwards
    // leaves no user of the session, and then the folder goes.
    EXPECT_EQ(cli_.run({"rm", "Team"}).exitCode, 0);
    EXPECT_EQ(namesIn(home / "WebsiteData"), sessions({&mail, &work})) << "Work still signs in with it";
    EXPECT_EQ(cli_.run({"rm", "Work"}).exitCode, 0);
    EXPECT_EQ(namesIn(home / "WebsiteData"), sessions({&mail}));
    EXPECT_EQ(namesIn(cache), sessions({&mail}));
    // The Team item is gone as well: feed items belong to a service, so they do not wait for the
    // shared session to end.
    EXPECT_EQ(feed(), std::vector{mailItem});

    // A store named on the command line, a copy of the user's: its own website data goes, the user's cache stays.
    store_.services({mail});
    sessionFolder(cli_.storeDir() / "WebsiteData", mail);
    EXPECT_EQ(cli_.runOnStore({"rm", "Mail"}).exitCode, 0);
    EXPECT_EQ(namesIn(cli_.storeDir() / "WebsiteData"), std::set<std::string>{});
    EXPECT_EQ(namesIn(cache), sessions({&mail}));
    EXPECT_EQ(namesIn(home / "WebsiteData"), sessions({&mail}));

    // While the application holds the store, what the service leaves is the application's to take: the
    // program records the removal for it first, or removes nothing.
    const KavoApplicationStoreLock application(home);
    ASSERT_TRUE(application.held());
    const auto recordFolder = home / KavoRemovalRecord::folderName;
    // A file in the place of the folder makes recording the removal fail, and the service must
    // then still be in the store.
    ASSERT_TRUE(writeFileAtomically(recordFolder, "a file where the record's folder belongs"));
    auto unrecorded = cli_.run({"rm", "Mail"});
    EXPECT_EQ(unrecorded.exitCode, 1);
    EXPECT_TRUE(unrecorded.err.starts_with("Failed to remove service: ")) << unrecorded.err;
    EXPECT_EQ(homeStore.loadServices(), std::vector{mail});
    std::filesystem::remove(recordFolder);

    EXPECT_EQ(cli_.run({"rm", "Mail"}).exitCode, 0);
    EXPECT_TRUE(homeStore.loadServices().empty());
    // The record carries the session id as well as the service id, since the session's folders are
    // named by it and the service is no longer in the store to look it up.
    const std::vector<KavoRemovalRecord::Removal> recorded{{mail.id, mail.sessionID, mail.name, true}};
    EXPECT_EQ(KavoRemovalRecord(home).read().removals, recorded);
    // The command succeeded and the service is gone, yet its website data, cache and feed item are
    // still there, left to the application that holds the store.
    EXPECT_EQ(namesIn(home / "WebsiteData"), sessions({&mail}));
    EXPECT_EQ(namesIn(cache), sessions({&mail}));
    EXPECT_EQ(feed(), std::vector{mailItem});
}

TEST_F(StoreCommands, AServicesFileWithASessionIdThatIsAPathLosesNothingToARemoval) {
    const auto chat = StoreFixture::service("Chat", "slack", 0);
    // The service is edited as JSON, so that the file can hold a session id that is not an id at
    // all.
    auto pathSession = chat.toJSON();
    pathSession["sessionID"] = "../victim";
    // Lies next to `WebsiteData`, so joining that folder with "../victim" would lead exactly here.
    std::filesystem::create_directories(cli_.storeDir() / "victim");
    ASSERT_TRUE(writeFileAtomically(cli_.storeDir() / "services.json", json::array({pathSession}).dump()));
    sessionFolder(cli_.storeDir() / "WebsiteData", chat);
    ASSERT_TRUE(writeFileAtomically(cli_.storeDir() / "victim" / "keep", "mine"));
    store_.feed({itemOf(chat)});
    const auto before = store_.snapshot();

    // The whole file is refused as unreadable; the entry is not skipped, and nothing is removed by
    // its name.
    expectCannotRead(cli_.runOnStore({"rm", "Chat"}), cli_.storeDir() / "services.json");
    EXPECT_EQ(store_.snapshot(), before);
}

TEST_F(StoreCommands, DndWords) {
    struct Case {
        bool before;
        std::vector<std::string> words;
        bool after;
    } cases[] = {
        {false, {"on"}, true},   {true, {"OFF"}, false},   {false, {"1"}, true},        {true, {"0"}, false},
        {false, {"True"}, true}, {true, {"false"}, false}, {false, {"yes"}, true},      {true, {"toggle"}, false},
        {true, {}, false},       {false, {}, true},        {true, {"on", "off"}, true},
    };
    for (const auto& c : cases) {
        KavoSettings settings;
        settings.doNotDisturb = c.before;
        // An arbitrary value that must survive the command, which shows that writing the setting
        // keeps the rest of the settings.
        settings.maxFeedItems = 321;
        store_.settings(settings);
        std::vector<std::string> args{"dnd"};
        args.insert(args.end(), c.words.begin(), c.words.end());
        auto r = cli_.runOnStore(args);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, std::string("VornKavo Do Not Disturb is now ") + (c.after ? "ON" : "OFF") + "\n");
        const auto stored = store_.loadSettings();
        EXPECT_EQ(stored.doNotDisturb, c.after) << (c.words.empty() ? "(none)" : c.words[0]);
        EXPECT_EQ(stored.maxFeedItems, 321);
    }
}

}  // namespace
