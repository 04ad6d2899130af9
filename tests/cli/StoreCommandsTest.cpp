// The commands that read the store: status, list, catalog and feed.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/StoreCommandsFixture.hpp"
#include "core/Services/KavoServiceCatalog.hpp"

using namespace vorn;
using namespace vorn::test;
using nlohmann::json;

namespace {

// The fixture saves nothing here, so the status figures are what the program falls back on without
// any file: do-not-disturb off, 15 minutes, lazy startup on.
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
    // With nothing to show, the text form prints a sentence for a person, while JSON keeps its
    // usual shape with an empty array, so a reader of it needs no special case.
    EXPECT_EQ(runJSON({"list", "--json"}), (json{{"summary", "0 configured services"}, {"services", json::array()}}));
    EXPECT_EQ(runJSON({"feed", "--json"}), (json{{"summary", "0 notification items"}, {"items", json::array()}}));
    // Reading created nothing.
    EXPECT_FALSE(std::filesystem::exists(cli_.storeDir()));
}

// Three services with one kept awake, and three feed items of which the Slack "c" is already read,
// so the first line must say 3, 1 and 2. Each setting differs from what an empty store reports,
// which proves the values were read from the file.
TEST_F(StoreCommands, StatusCountsAndSettingsLines) {
    store_.services({StoreFixture::service("WhatsApp", "whatsapp", 0, true), StoreFixture::service("Slack", "slack", 1),
                     StoreFixture::service("Mail", "gmail", 2)});
    store_.feed({StoreFixture::item("WhatsApp", "a", "b", false), StoreFixture::item("Slack", "c", "d", true),
                 StoreFixture::item("Slack", "e", "f", false)});
    KavoSettings settings;
    settings.doNotDisturb = true;
    // Zero minutes means the feature is off: the text says "Off", while the JSON below still
    // carries the number 0.
    settings.autoHibernateMinutes = 0;
    settings.lazyLoadOnLaunch = false;
    store_.settings(settings);

    auto status = lines(cli_.runOnStore({"status"}).out);
    // Stops the test before the indexing below could run past a short output. The fourth line is
    // the store's path, which the empty-store test compares.
    ASSERT_EQ(status.size(), 4u);
    EXPECT_EQ(status[0], "VornKavo: 3 services (1 keep-awake), 2 unread feed items, DND ON");
    EXPECT_EQ(status[1], "  Auto-hibernate : Off");
    EXPECT_EQ(status[2], "  Lazy startup   : Disabled");

    // The whole object is compared, so a key that is added, dropped or renamed fails here as well
    // as a wrong value. The JSON summary is the same sentence as the first text line.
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
        // Only S0 is keep-awake, so "(1 keep-awake)" holds for one service and for two, and the
        // wording varies with the other counts alone.
        for (int i = 0; i < c.services; ++i)
            services.push_back(StoreFixture::service("S" + std::to_string(i), "slack", i, i == 0));
        store_.services(services);
        std::vector<KavoNotificationItem> feed;
        for (int i = 0; i < c.unread; ++i) feed.push_back(StoreFixture::item("S0", "t", "b", false));
        // Saved even when empty: the store lives through the whole loop, and without this the
        // third case would still find the two items of the second and report 2 unread instead of
        // 0.
        store_.feed(feed);
        EXPECT_EQ(lines(cli_.runOnStore({"status"}).out).at(0), c.status);
        EXPECT_EQ(runJSON({"status", "--json"})["summary"], c.status);
        EXPECT_EQ(runJSON({"list", "--json"})["summary"], c.list);
        // Every item was made unread, so the filter removes none and the summary's count equals
        // the case's `unread`.
        EXPECT_EQ(runJSON({"feed", "--json", "--unread"})["summary"], c.feed);
    }
}

// Compares the raw text, since parsing it as runJSON does would hide the layout: two-space indent,
// a space before each colon, keys in alphabetical order and one newline at the end.
TEST_F(StoreCommands, JsonOutputIsPrettyWithSortedKeys) {
    auto r = cli_.runOnStore({"dnd", "on", "--json"});
    EXPECT_EQ(r.out, "{\n  \"doNotDisturb\" : true,\n  \"summary\" : \"VornKavo Do Not Disturb is now ON\"\n}\n");
}

// Stored as Beta (5), Alpha (1), Gamma (5), the list must come out as Alpha, Beta, Gamma. Beta and
// Gamma tie, so a sort that is not stable could swap them.
TEST_F(StoreCommands, ListIsOrderedByOrderIndexKeepingStoredOrderOnTies) {
    auto b = StoreFixture::service("Beta", "slack", 5, false, true);
    auto a = StoreFixture::service("Alpha", "whatsapp", 1, true);
    auto c = StoreFixture::service("Gamma", "telegram", 5);
    store_.services({b, a, c});

    // The number in brackets is the place in the printed list, counted from 1, and not the order
    // index: Beta has index 5 but prints as [2].
    EXPECT_EQ(cli_.runOnStore({"list"}).out,
              "[1] Alpha (whatsapp) \u2014 https://whatsapp.example.com/ [keep-awake, audio-on]\n"
              "[2] Beta (slack) \u2014 https://slack.example.com/ [auto-sleep, muted]\n"
              "[3] Gamma (telegram) \u2014 https://telegram.example.com/ [auto-sleep, audio-on]\n");
    auto listed = runJSON({"ls", "--json"});
    EXPECT_EQ(listed["summary"], "3 configured services");
    ASSERT_EQ(listed["services"].size(), 3u);
    // Being an exact comparison, this also pins what an entry leaves out, such as the session's ID
    // and the order index.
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
    // Builds the expected text from the catalog itself, so adding or renaming a template does not
    // break the test.
    auto expectedLines = [](std::optional<KavoServiceCategory> category) {
        std::string out;
        for (const auto& t : KavoServiceCatalog::search("", category)) {
            // The ID fills a column of exactly 18 characters: a longer one is cut, and "slack"
            // gets 13 spaces after it.
            std::string id = t.id.substr(0, 18);
            id.resize(18, ' ');
            out += "  " + id + " " + t.displayName + " \u2014 " + t.defaultURL + "\n";
        }
        return out;
    };
    const auto teamWork = cli_.run({"catalog", "--category", "teamWork"}).out;
    EXPECT_EQ(teamWork, expectedLines(KavoServiceCategory::teamWork));
    // The expected text comes from the same catalog search, so a filter that let everything
    // through could go unnoticed there. These two fixed names catch it: one belongs to the
    // category, the other does not.
    EXPECT_NE(teamWork.find("slack"), std::string::npos);
    EXPECT_EQ(teamWork.find("whatsapp"), std::string::npos);
    // A category in the wrong letter case, or the flag with no value after it, is no error: the
    // command lists the whole catalog as if unfiltered.
    EXPECT_EQ(cli_.run({"catalog", "--category", "TeamWork"}).out, expectedLines(std::nullopt));
    EXPECT_EQ(cli_.run({"catalog", "--category"}).out, expectedLines(std::nullopt));
    // With the flag given twice, the unknown "x" does not cancel the valid category that follows
    // it.
    EXPECT_EQ(cli_.run({"catalog", "--category", "x", "--category", "socialDM"}).out,
              expectedLines(KavoServiceCategory::socialDM));

    auto all = runJSON({"catalog", "--json"});
    const auto templates = KavoServiceCatalog::search("", std::nullopt);
    EXPECT_EQ(all["summary"], std::to_string(templates.size()) + " catalog templates");
    ASSERT_EQ(all["templates"].size(), templates.size());
    // The first entry is compared with the first search result, so the JSON must keep the
    // catalog's order at its head.
    EXPECT_EQ(all["templates"][0], (json{{"id", templates[0].id},
                                         {"name", templates[0].displayName},
                                         {"category", rawValue(templates[0].category)},
                                         {"url", templates[0].defaultURL}}));
}

TEST_F(StoreCommands, FeedLinesLimitsAndUnreadFilter) {
    store_.feed({StoreFixture::item("WhatsApp", "Ayşe", "Merhaba", false),
                 StoreFixture::item("Slack", "Build", "green", true, "2026-03-01T08:00:00Z")});
    // An unread item starts with a bullet and a read one with two spaces, so the service names
    // stay in line. The non-ASCII title must come through unchanged.
    EXPECT_EQ(cli_.runOnStore({"feed"}).out, "\u2022 [WhatsApp] Ayşe: Merhaba\n  [Slack] Build: green\n");
    EXPECT_EQ(cli_.runOnStore({"feed", "--unread"}).out, "\u2022 [WhatsApp] Ayşe: Merhaba\n");

    auto items = runJSON({"feed", "--json", "--limit", "1"});
    // The summary counts the items returned after the limit, one here, and not the two in the
    // store.
    EXPECT_EQ(items["summary"], "1 notification item");
    ASSERT_EQ(items["items"].size(), 1u);
    const auto& first = items["items"][0];
    EXPECT_EQ(first["service"], "WhatsApp");
    EXPECT_EQ(first["title"], "Ayşe");
    EXPECT_EQ(first["body"], "Merhaba");
    EXPECT_EQ(first["isRead"], false);
    EXPECT_EQ(first["timestamp"], "2026-03-01T09:30:00Z");
    // The ID is random, so only its length is checked: 36 characters is a UUID written with its
    // hyphens.
    EXPECT_EQ(first["id"].get<std::string>().size(), 36u);

    std::vector<KavoNotificationItem> many;
    // 250 items are more than the largest limit the command grants, so the case asking for 500
    // shows the cap at 200 and not just the end of the feed.
    for (int i = 0; i < 250; ++i) many.push_back(StoreFixture::item("S", "t" + std::to_string(i), "b", false));
    store_.feed(many);
    // A limit that reads as a number is held between 1 and 200: 0 and -5 give 1, and 500 gives
    // 200. One that does not gives the default of 20, and so does a number too large for 64 bits,
    // which is not capped at 200. A single plus sign is accepted, "+-4" is not, and of two limits
    // the first counts.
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
        // Names the limit that failed. The size check keeps the cases without a value from reading
        // past the end of their flags.
        EXPECT_EQ(runJSON(args)["items"].size(), c.count) << (c.flags.size() > 1 ? c.flags[1] : "");
    }
}

}  // namespace
