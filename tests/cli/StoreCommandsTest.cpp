#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/CliRunner.hpp"
#include "cli/StoreFixture.hpp"
#include "core/Services/KavoApplicationStoreLock.hpp"
#include "core/Services/KavoPersistenceStore.hpp"
#include "core/Services/KavoRemovalRecord.hpp"
#include "core/Services/KavoServiceCatalog.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "support/unit/FileOpenWatch.hpp"
#include "support/unit/TemporaryDirectory.hpp"

#include <set>
#include <thread>

using namespace vorn;
using nlohmann::json;
using vorn::test::CliResult;
using vorn::test::CliRunner;
using vorn::test::StoreFixture;

namespace {

class StoreCommands : public ::testing::Test {
protected:
    std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        std::size_t start = 0;
        while (start < text.size()) {
            auto end = text.find('\n', start);
            out.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return out;
    }
    json runJSON(const std::vector<std::string>& args) {
        auto r = cli_.runOnStore(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return json::parse(r.out);
    }

    CliRunner cli_;
    StoreFixture store_{cli_.storeDir()};
};

TEST_F(StoreCommands, EmptyStoreReportsZerosAndEmptyLists) {
    auto status = cli_.runOnStore({"status"});
    EXPECT_EQ(status.exitCode, 0);
    EXPECT_EQ(status.out,
              "VornKavo: 0 services (0 keep-awake), 0 unread feed items, DND OFF\n"
              "  Auto-hibernate : 15 min\n"
              "  Lazy startup   : Enabled\n"
              "  Store path     : " +
                  cli_.storeDir().string() + "\n");
    EXPECT_EQ(cli_.runOnStore({"list"}).out, "No services configured yet. Add one with: vornkavo add whatsapp\n");
    EXPECT_EQ(cli_.runOnStore({"feed"}).out, "Unified notification feed is empty.\n");
    EXPECT_EQ(runJSON({"list", "--json"}), (json{{"summary", "0 configured services"}, {"services", json::array()}}));
    EXPECT_EQ(runJSON({"feed", "--json"}), (json{{"summary", "0 notification items"}, {"items", json::array()}}));
    // Reading created nothing.
    EXPECT_FALSE(std::filesystem::exists(cli_.storeDir()));
}

TEST_F(StoreCommands, StatusCountsAndSettingsLines) {
    store_.services({StoreFixture::service("WhatsApp", "whatsapp", 0, true), StoreFixture::service("Slack", "slack", 1),
                     StoreFixture::service("Mail", "gmail", 2)});
    store_.feed({StoreFixture::item("WhatsApp", "a", "b", false), StoreFixture::item("Slack", "c", "d", true),
                 StoreFixture::item("Slack", "e", "f", false)});
    KavoSettings settings;
    settings.doNotDisturb = true;
    settings.autoHibernateMinutes = 0;
    settings.lazyLoadOnLaunch = false;
    store_.settings(settings);

    auto status = lines(cli_.runOnStore({"status"}).out);
    ASSERT_EQ(status.size(), 4u);
    EXPECT_EQ(status[0], "VornKavo: 3 services (1 keep-awake), 2 unread feed items, DND ON");
    EXPECT_EQ(status[1], "  Auto-hibernate : Off");
    EXPECT_EQ(status[2], "  Lazy startup   : Disabled");

    EXPECT_EQ(runJSON({"status", "--json"}), (json{{"summary", status[0]},
                                                   {"serviceCount", 3},
                                                   {"keepAwakeCount", 1},
                                                   {"unreadFeedCount", 2},
                                                   {"doNotDisturb", true},
                                                   {"autoHibernateMinutes", 0},
                                                   {"lazyLoadOnLaunch", false}}));
}

// Each summary writes its counts in English's forms: one alone takes the singular, never "(s)".
TEST_F(StoreCommands, SummariesWriteEachCountInItsEnglishForm) {
    struct Case {
        int services;
        int unread;
        const char* status;
        const char* list;
        const char* feed;
    } cases[] = {
        {1, 1, "VornKavo: 1 service (1 keep-awake), 1 unread feed item, DND OFF", "1 configured service",
         "1 notification item"},
        {2, 2, "VornKavo: 2 services (1 keep-awake), 2 unread feed items, DND OFF", "2 configured services",
         "2 notification items"},
        {2, 0, "VornKavo: 2 services (1 keep-awake), 0 unread feed items, DND OFF", "2 configured services",
         "0 notification items"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        std::vector<KavoServiceInstance> services;
        for (int i = 0; i < c.services; ++i)
            services.push_back(StoreFixture::service("S" + std::to_string(i), "slack", i, i == 0));
        store_.services(services);
        std::vector<KavoNotificationItem> feed;
        for (int i = 0; i < c.unread; ++i) feed.push_back(StoreFixture::item("S0", "t", "b", false));
        store_.feed(feed);
        EXPECT_EQ(lines(cli_.runOnStore({"status"}).out).at(0), c.status);
        EXPECT_EQ(runJSON({"status", "--json"})["summary"], c.status);
        EXPECT_EQ(runJSON({"list", "--json"})["summary"], c.list);
        EXPECT_EQ(runJSON({"feed", "--json", "--unread"})["summary"], c.feed);
    }
}

TEST_F(StoreCommands, JsonOutputIsPrettyWithSortedKeys) {
    auto r = cli_.runOnStore({"dnd", "on", "--json"});
    EXPECT_EQ(r.out, "{\n  \"doNotDisturb\" : true,\n  \"summary\" : \"VornKavo Do Not Disturb is now ON\"\n}\n");
}

TEST_F(StoreCommands, ListIsOrderedByOrderIndexKeepingStoredOrderOnTies) {
    auto b = StoreFixture::service("Beta", "slack", 5, false, true);
    auto a = StoreFixture::service("Alpha", "whatsapp", 1, true);
    auto c = StoreFixture::service("Gamma", "telegram", 5);
    store_.services({b, a, c});

    EXPECT_EQ(cli_.runOnStore({"list"}).out,
              "[1] Alpha (whatsapp) \u2014 https://whatsapp.example.com/ [keep-awake, audio-on]\n"
              "[2] Beta (slack) \u2014 https://slack.example.com/ [auto-sleep, muted]\n"
              "[3] Gamma (telegram) \u2014 https://telegram.example.com/ [auto-sleep, audio-on]\n");
    auto listed = runJSON({"ls", "--json"});
    EXPECT_EQ(listed["summary"], "3 configured services");
    ASSERT_EQ(listed["services"].size(), 3u);
    EXPECT_EQ(listed["services"][0], (json{{"id", a.id.toString()},
                                           {"templateID", "whatsapp"},
                                           {"name", "Alpha"},
                                           {"url", "https://whatsapp.example.com/"},
                                           {"keepAwake", true},
                                           {"isMuted", false},
                                           {"notificationsEnabled", true}}));
    EXPECT_EQ(listed["services"][1]["name"], "Beta");
}

TEST_F(StoreCommands, CatalogListsTemplatesOfACategoryByItsExactName) {
    auto expectedLines = [](std::optional<KavoServiceCategory> category) {
        std::string out;
        for (const auto& t : KavoServiceCatalog::search("", category)) {
            std::string id = t.id.substr(0, 18);
            id.resize(18, ' ');
            out += "  " + id + " " + t.displayName + " \u2014 " + t.defaultURL + "\n";
        }
        return out;
    };
    const auto teamWork = cli_.run({"catalog", "--category", "teamWork"}).out;
    EXPECT_EQ(teamWork, expectedLines(KavoServiceCategory::teamWork));
    EXPECT_NE(teamWork.find("slack"), std::string::npos);
    EXPECT_EQ(teamWork.find("whatsapp"), std::string::npos);
    EXPECT_EQ(cli_.run({"catalog", "--category", "TeamWork"}).out, expectedLines(std::nullopt));
    EXPECT_EQ(cli_.run({"catalog", "--category"}).out, expectedLines(std::nullopt));
    EXPECT_EQ(cli_.run({"catalog", "--category", "x", "--category", "socialDM"}).out,
              expectedLines(KavoServiceCategory::socialDM));

    auto all = runJSON({"catalog", "--json"});
    const auto templates = KavoServiceCatalog::search("", std::nullopt);
    EXPECT_EQ(all["summary"], std::to_string(templates.size()) + " catalog templates");
    ASSERT_EQ(all["templates"].size(), templates.size());
    EXPECT_EQ(all["templates"][0], (json{{"id", templates[0].id},
                                         {"name", templates[0].displayName},
                                         {"category", rawValue(templates[0].category)},
                                         {"url", templates[0].defaultURL}}));
}

TEST_F(StoreCommands, AddFromTemplateUsesItsDefaultsAndTrimsTheLabel) {
    const auto whatsapp = *KavoServiceCatalog::templateFor("whatsapp");
    auto r = cli_.runOnStore({"add", "WhatsApp", "--name", "  Work  "});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Added Work (" + whatsapp.defaultURL + ")\n");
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
        const auto s = store_.loadServices().back();
        EXPECT_EQ(s.name, c.name) << c.args[1];
        EXPECT_EQ(s.shortCode, c.shortCode) << c.args[1];
        EXPECT_EQ(s.keepAwake, c.keepAwake) << c.args[1];
        if (c.args[1] != "ğüz.example") {
            EXPECT_EQ(s.urlString, c.url) << c.args[1];
        }
    }
}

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
    EXPECT_FALSE(std::filesystem::exists(cli_.storeDir() / "services.json"));
}

TEST_F(StoreCommands, SaveFailuresAreReportedAndExitOne) {
    const auto blocked = cli_.storeDir().parent_path() / "blocked";
    ASSERT_TRUE(writeFileAtomically(blocked, "a file where the store's folder should be"));
    const auto store = (blocked / "store").string();

    auto add = cli_.run({"--store-dir", store, "add", "x.org"});
    EXPECT_EQ(add.exitCode, 1);
    EXPECT_TRUE(add.err.starts_with("Failed to save service: ")) << add.err;
    EXPECT_EQ(add.out, "");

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

    auto r = cli_.runOnStore({"rm", "SLACK"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "Removed Team\n");
    auto left = store_.loadServices();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].id, second.id);

    std::string lowerID = other.id.toString();
    for (auto& ch : lowerID) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(runJSON({"remove", lowerID, "--json"}),
              (json{{"summary", "Removed Mail"}, {"removedID", other.id.toString()}}));
    EXPECT_EQ(runJSON({"rm", "Slack", "--json"})["removedID"], second.id.toString());
    EXPECT_TRUE(store_.loadServices().empty());
}

// The names in `folder`: the sessions whose website data or cache is kept there.
std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) names.insert(entry.path().filename());
    return names;
}

// A folder of the session under `root` with a file in it, as the web engine leaves one.
void sessionFolder(const std::filesystem::path& root, const KavoServiceInstance& service) {
    const auto folder = root / service.sessionID.toString();
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(writeFileAtomically(folder / "cookies.sqlite", "signed in"));
}

KavoNotificationItem itemOf(const KavoServiceInstance& service) {
    auto item = StoreFixture::item(service.name, "title", "body", false);
    item.serviceID = service.id;
    return item;
}

TEST_F(StoreCommands, RemoveTakesTheServicesWebsiteDataCacheAndFeedItemsAndNothingElse) {
    test::TemporaryDirectory cacheHome{"vorn-cli-cache"};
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
    for (const auto* service : {&mail, &chat, &work}) {
        sessionFolder(home / "WebsiteData", *service);
        sessionFolder(cache, *service);
    }
    const auto sessions = [](std::initializer_list<const KavoServiceInstance*> services) {
        std::set<std::string> names;
        for (const auto* service : services) names.insert(service->sessionID.toString());
        return names;
    };
    const auto feed = [&] { return KavoPersistenceStore(home).loadNotificationFeed(); };

    auto r = cli_.run({"rm", "Chat"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Removed Chat\n");
    EXPECT_EQ(namesIn(home / "WebsiteData"), sessions({&mail, &work}));
    EXPECT_EQ(namesIn(cache), sessions({&mail, &work}));
    EXPECT_EQ(feed(), (std::vector{mailItem, teamItem}));

    EXPECT_EQ(cli_.run({"rm", "Team"}).exitCode, 0);
    EXPECT_EQ(namesIn(home / "WebsiteData"), sessions({&mail, &work})) << "Work still signs in with it";
    EXPECT_EQ(cli_.run({"rm", "Work"}).exitCode, 0);
    EXPECT_EQ(namesIn(home / "WebsiteData"), sessions({&mail}));
    EXPECT_EQ(namesIn(cache), sessions({&mail}));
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
    ASSERT_TRUE(writeFileAtomically(recordFolder, "a file where the record's folder belongs"));
    auto unrecorded = cli_.run({"rm", "Mail"});
    EXPECT_EQ(unrecorded.exitCode, 1);
    EXPECT_TRUE(unrecorded.err.starts_with("Failed to remove service: ")) << unrecorded.err;
    EXPECT_EQ(homeStore.loadServices(), std::vector{mail});
    std::filesystem::remove(recordFolder);

    EXPECT_EQ(cli_.run({"rm", "Mail"}).exitCode, 0);
    EXPECT_TRUE(homeStore.loadServices().empty());
    const std::vector<KavoRemovalRecord::Removal> recorded{{mail.id, mail.sessionID, mail.name, true}};
    EXPECT_EQ(KavoRemovalRecord(home).read().removals, recorded);
    EXPECT_EQ(namesIn(home / "WebsiteData"), sessions({&mail}));
    EXPECT_EQ(namesIn(cache), sessions({&mail}));
    EXPECT_EQ(feed(), std::vector{mailItem});
}

// What the program says of a file it cannot read: which one and why, and that it changed nothing.
void expectCannotRead(const CliResult& r, const std::filesystem::path& file) {
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with("Cannot read " + file.string() + " (")) << r.err;
    EXPECT_TRUE(r.err.ends_with("); nothing was changed.\n")) << r.err;
}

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

TEST_F(StoreCommands, AServicesFileWithASessionIdThatIsAPathLosesNothingToARemoval) {
    const auto chat = StoreFixture::service("Chat", "slack", 0);
    auto pathSession = chat.toJSON();
    pathSession["sessionID"] = "../victim";
    std::filesystem::create_directories(cli_.storeDir() / "victim");
    ASSERT_TRUE(writeFileAtomically(cli_.storeDir() / "services.json", json::array({pathSession}).dump()));
    sessionFolder(cli_.storeDir() / "WebsiteData", chat);
    ASSERT_TRUE(writeFileAtomically(cli_.storeDir() / "victim" / "keep", "mine"));
    store_.feed({itemOf(chat)});
    const auto before = store_.snapshot();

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

TEST_F(StoreCommands, FeedLinesLimitsAndUnreadFilter) {
    store_.feed({StoreFixture::item("WhatsApp", "Ayşe", "Merhaba", false),
                 StoreFixture::item("Slack", "Build", "green", true, "2026-03-01T08:00:00Z")});
    EXPECT_EQ(cli_.runOnStore({"feed"}).out, "\u2022 [WhatsApp] Ayşe: Merhaba\n  [Slack] Build: green\n");
    EXPECT_EQ(cli_.runOnStore({"feed", "--unread"}).out, "\u2022 [WhatsApp] Ayşe: Merhaba\n");

    auto items = runJSON({"feed", "--json", "--limit", "1"});
    EXPECT_EQ(items["summary"], "1 notification item");
    ASSERT_EQ(items["items"].size(), 1u);
    const auto& first = items["items"][0];
    EXPECT_EQ(first["service"], "WhatsApp");
    EXPECT_EQ(first["title"], "Ayşe");
    EXPECT_EQ(first["body"], "Merhaba");
    EXPECT_EQ(first["isRead"], false);
    EXPECT_EQ(first["timestamp"], "2026-03-01T09:30:00Z");
    EXPECT_EQ(first["id"].get<std::string>().size(), 36u);

    std::vector<KavoNotificationItem> many;
    for (int i = 0; i < 250; ++i) many.push_back(StoreFixture::item("S", "t" + std::to_string(i), "b", false));
    store_.feed(many);
    struct Case {
        std::vector<std::string> flags;
        std::size_t count;
    } cases[] = {
        {{}, 20},
        {{"--limit", "0"}, 1},
        {{"--limit", "-5"}, 1},
        {{"--limit", "+3"}, 3},
        {{"--limit", "500"}, 200},
        {{"--limit", "abc"}, 20},
        {{"--limit"}, 20},
        {{"--limit", "99999999999999999999"}, 20},
        {{"--limit", "7", "--limit", "9"}, 7},
        {{"--limit", "+-4"}, 20},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"feed", "--json"};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        EXPECT_EQ(runJSON(args)["items"].size(), c.count) << (c.flags.size() > 1 ? c.flags[1] : "");
    }
}

}  // namespace
