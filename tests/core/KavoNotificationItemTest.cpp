/*
 * Checks the JSON form of a notification item and the flags derived from a service's runtime
 * state. One stored item serves as the base: it is read, written and read again, then copied and
 * changed one key at a time to see which changes still read. The state tests go through the
 * lifecycles and through count and dot combinations.
 */
#include "core/Models/KavoNotificationItem.hpp"
#include "core/Models/KavoServiceRuntimeState.hpp"

#include <gtest/gtest.h>

using nlohmann::json;
using vorn::KavoNotificationItem;
using vorn::KavoServiceLifecycle;
using vorn::KavoServiceRuntimeState;
using namespace std::chrono;

namespace {

// Has no "tag", the one optional key, and spells serviceID in lower case so that the test can see
// it normalised to upper case.
const json storedItem = json::parse(R"({
  "id" : "6F9619FF-8B86-D011-B42D-00C04FC964FF",
  "serviceID" : "3f2504e0-4f89-11d3-9a0c-0305e82c3301",
  "serviceName" : "Chat",
  "serviceAccentHex" : 2450278,
  "serviceSymbolName" : "message.fill",
  "title" : "Ada",
  "body" : "Lunch?",
  "timestamp" : "2026-03-01T12:30:05Z",
  "isRead" : false
})");

TEST(KavoNotificationItem, ReadsStrictlyAndRoundTrips) {
    auto item = KavoNotificationItem::fromJSON(storedItem);
    ASSERT_TRUE(item) << item.error().message;
    EXPECT_EQ(item->serviceID.toString(), "3F2504E0-4F89-11D3-9A0C-0305E82C3301");
    EXPECT_EQ(item->tag, std::nullopt);
    // The trailing Z marks UTC, so the expected value is built from sys_days without a time zone.
    EXPECT_EQ(item->timestamp, sys_days(year(2026) / 3 / 1) + hours(12) + minutes(30) + seconds(5));
    auto written = item->toJSON();
    // A missing tag is left out when writing, not written as null, although null is accepted when
    // reading.
    EXPECT_FALSE(written.contains("tag"));
    EXPECT_EQ(KavoNotificationItem::fromJSON(written), item);

    struct Case {
        const char* key;
        // null is itself a value under test, for "title" and "tag", so removal needs a different
        // marker.
        json value;  // discarded json: remove the key
        bool reads;
    } cases[] = {
        {"isRead", json(json::value_t::discarded), false},
        {"title", nullptr, false},
        {"tag", nullptr, true},
        {"tag", "t1", true},
        {"tag", 1, false},
        {"serviceAccentHex", 1.5, false},
        {"timestamp", "2026-03-01", false},
        {"id", "", false},
        {"extra", "ignored", true},
    };
    for (const auto& c : cases) {
        // A fresh copy for each row, so the changes do not add up.
        auto j = storedItem;
        if (c.value.is_discarded())
            j.erase(c.key);
        else
            j[c.key] = c.value;
        EXPECT_EQ(bool(KavoNotificationItem::fromJSON(j)), c.reads) << c.key;
    }
}

TEST(KavoServiceRuntimeState, DerivedFlags) {
    for (auto [lifecycle, resident] : {std::pair{KavoServiceLifecycle::notLoaded, false},
                                       {KavoServiceLifecycle::loading, true},
                                       {KavoServiceLifecycle::awake, true},
                                       {KavoServiceLifecycle::sleeping, false}}) {
        KavoServiceRuntimeState s;
        s.lifecycle = lifecycle;
        EXPECT_EQ(s.isResidentInMemory(), resident);
    }
    // Either a positive count or a dot is enough. A count of -1 is not unread, so the check is for
    // more than zero and not for any nonzero value.
    struct Case {
        std::int64_t count;
        bool dot;
        bool indicator;
    } cases[] = {{0, true, true}, {3, false, true}, {-1, false, false}, {0, false, false}};
    for (const auto& c : cases) {
        KavoServiceRuntimeState s;
        s.unreadCount = c.count;
        s.hasActivityDot = c.dot;
        EXPECT_EQ(s.hasUnreadIndicator(), c.indicator) << c.count;
    }
    KavoServiceRuntimeState a, b;
    // Changes a single field, so the states differ only if loadFailure takes part in the
    // comparison.
    b.loadFailure = vorn::KavoLoadFailure::other;
    EXPECT_NE(a, b);
}

}  // namespace
