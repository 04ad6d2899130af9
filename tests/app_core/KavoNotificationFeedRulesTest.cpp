/*
 * Checks the rules that keep the notification feed, a plain vector ordered from newest to oldest:
 * finding the item that a repeat replaces, inserting with a size limit, filtering, and counting
 * unread items. The functions work on the vector they are given, and the time is an argument too,
 * so the limits can be tested to the millisecond without waiting.
 */
#include "app/ViewModels/Models/KavoNotificationFeedRules.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using vorn::KavoNotificationFeedRules;
using vorn::KavoNotificationItem;
using vorn::VornUUID;

// Every item carries the service name "Team Chat", whichever id it has, so a search for that name
// matches all of them. The timestamp defaults to the epoch for tests in which time plays no part.
KavoNotificationItem item(const VornUUID& service, std::string title, std::string body, bool read = false,
                          std::optional<std::string> tag = std::nullopt,
                          std::chrono::system_clock::time_point at = {}) {
    KavoNotificationItem i;
    i.id = VornUUID::random();
    i.serviceID = service;
    i.serviceName = "Team Chat";
    i.title = std::move(title);
    i.body = std::move(body);
    i.isRead = read;
    i.tag = std::move(tag);
    i.timestamp = at;
    return i;
}

TEST(KavoNotificationFeedRulesTest, RepeatsReplaceTheNewestSameTagItemOfTheServiceWithinThreeSeconds) {
    const auto a = VornUUID::random(), b = VornUUID::random();
    // A fixed moment, so the ages below come out the same on every run.
    const auto t0 = std::chrono::system_clock::time_point(1'800'000'000s);
    // Newest first: the older m1 item of `a` must not be looked at.
    const std::vector<KavoNotificationItem> feed{
        item(b, "x", "", false, "m1", t0), item(a, "y", "", false, "m1", t0 - 10s), item(a, "z", "", false, "m1", t0)};
    const std::optional<VornUUID> none;
    // Only the first a/m1 item in feed order counts, and it is 11 s old.
    EXPECT_EQ(KavoNotificationFeedRules::repeatedItem(feed, a, "m1", t0 + 1s), none);
    // One second after feed[1] was stamped at t0 - 10 s, so that item is replaced.
    EXPECT_EQ(KavoNotificationFeedRules::repeatedItem(feed, a, "m1", t0 - 9s), feed[1].id);
    // The window is open at its end: 2999 ms after the stamp still counts as a repeat, exactly 3 s
    // does not.
    EXPECT_EQ(KavoNotificationFeedRules::repeatedItem(feed, b, "m1", t0 + 2999ms), feed[0].id);
    EXPECT_EQ(KavoNotificationFeedRules::repeatedItem(feed, b, "m1", t0 + 3s), none);
    EXPECT_EQ(KavoNotificationFeedRules::repeatedItem(feed, b, "m2", t0), none);
    // The clock was set back an hour: an item stamped in the future is never replaced.
    EXPECT_EQ(KavoNotificationFeedRules::repeatedItem(feed, b, "m1", t0 - 1h), none);
}

TEST(KavoNotificationFeedRulesTest, InsertPutsNewestOnTopAndDropsTheOldest) {
    const auto s = VornUUID::random();
    std::vector<KavoNotificationItem> feed;
    // Fills the feed up to its limit, leaving "19" on top and "0" at the bottom.
    for (int i = 0; i < 20; ++i) KavoNotificationFeedRules::insertNewest(feed, item(s, std::to_string(i), ""), 20);
    ASSERT_EQ(feed.size(), 20u);
    // The 21st item goes on top and pushes out the one at the other end.
    KavoNotificationFeedRules::insertNewest(feed, item(s, "new", ""), 20);
    ASSERT_EQ(feed.size(), 20u);
    EXPECT_EQ(feed.front().title, "new");
    EXPECT_EQ(feed.back().title, "1");  // "0" fell away

    // An item with the id of one in the feed takes its place on top.
    auto newer = feed[5];
    // A copy keeps its id, and that makes it a replacement. The number is the position: the item
    // at index 5 is titled "15" at this point.
    newer.title = "5 again";
    KavoNotificationFeedRules::insertNewest(feed, newer, 20);
    ASSERT_EQ(feed.size(), 20u);
    EXPECT_EQ(feed.front().title, "5 again");
    EXPECT_EQ(std::count_if(feed.begin(), feed.end(), [&](const auto& i) { return i.id == newer.id; }), 1);
    // The old entry leaves before the limit is applied. Had both copies counted, the feed would
    // have reached 21 and "1" would have been dropped.
    EXPECT_EQ(feed.back().title, "1");
}

TEST(KavoNotificationFeedRulesTest, FilterCombinesUnreadServiceAndCaseInsensitiveSearch) {
    const auto a = VornUUID::random(), b = VornUUID::random();
    // Just one item is unread, one belongs to b, and the search words are spread over titles,
    // bodies and the service name, so each condition can be told apart.
    const std::vector<KavoNotificationItem> feed{item(a, "Build", "alice pushed", false),
                                                 item(b, "İstanbul", "meeting", true),
                                                 item(a, "Lunch", "with bob", true)};
    auto titles = [](const std::vector<KavoNotificationItem>& items) {
        std::vector<std::string> out;
        for (const auto& i : items) out.push_back(i.title);
        return out;
    };
    using V = std::vector<std::string>;
    // A query of nothing but white space is treated as no query.
    EXPECT_EQ(titles(KavoNotificationFeedRules::filtered(feed, " \n ", false, std::nullopt)),
              (V{"Build", "İstanbul", "Lunch"}));
    EXPECT_EQ(titles(KavoNotificationFeedRules::filtered(feed, "ALICE", false, std::nullopt)), V{"Build"});
    // The service name matches all three items, and the service id then narrows them to one: the
    // conditions must hold together.
    EXPECT_EQ(titles(KavoNotificationFeedRules::filtered(feed, "team CHAT", false, b)), V{"İstanbul"});
    EXPECT_EQ(titles(KavoNotificationFeedRules::filtered(feed, "", true, std::nullopt)), V{"Build"});
    EXPECT_EQ(titles(KavoNotificationFeedRules::filtered(feed, "", false, a)), (V{"Build", "Lunch"}));
    EXPECT_EQ(KavoNotificationFeedRules::unreadCount(feed), 1);
}

}  // namespace
