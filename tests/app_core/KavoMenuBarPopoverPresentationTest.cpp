/*
 * Checks the functions that turn feed items, service states and settings into what the menu bar
 * popover shows: the alert list, a service row, the do-not-disturb label, the awake counter and an
 * alert's texts. Each one gets its input as arguments and returns a value to compare, so no
 * workspace is needed. The counter test alone prepares surroundings: it redirects the user's data
 * directory and reloads the shared localization store before asking for texts.
 */
#include <gtest/gtest.h>

#include "app/ViewState/KavoMenuBarPopoverPresentation.hpp"
#include "kit/Localization/VornLocalizationStore.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"

using namespace vorn;
using P = KavoMenuBarPopoverPresentation;

namespace {

// The service name is fixed because headlines put it before the title. The default empty body
// stands for an alert that has no text to preview.
KavoNotificationItem alert(const std::string& title, const std::string& body = "") {
    KavoNotificationItem item;
    item.id = VornUUID::random();
    item.serviceName = "Slack";
    item.title = title;
    item.body = body;
    return item;
}

}  // namespace

TEST(KavoMenuBarPopoverPresentation, OnlyTheFourNewestAlertsShowInFeedOrder) {
    std::vector<KavoNotificationItem> feed;
    // A feed runs from newest to oldest, so "#0" is the newest and the four shown end at "#3".
    for (int i = 0; i < 10; ++i) feed.push_back(alert("#" + std::to_string(i)));
    const auto shown = P::recentAlerts(feed, {});
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown.front().title, "#0");
    EXPECT_EQ(shown.back().title, "#3");
    // A feed shorter than the limit comes back whole, with nothing added to fill it up.
    EXPECT_EQ(P::recentAlerts({feed.begin(), feed.begin() + 3}, {}).size(), 3u);
    EXPECT_TRUE(P::recentAlerts({}, {}).empty());
}

TEST(KavoMenuBarPopoverPresentation, RowsShowTheCountElseTheMoonWhileAsleepAndDimWhatIsNotResident) {
    using L = KavoServiceLifecycle;
    KavoServiceInstance service;
    service.id = VornUUID::random();
    // White, so a coloured pill needs dark text; the last check of this test turns the accent to
    // black for the opposite.
    service.accentHex = 0xFFFFFF;
    // An expected row holds dimming, count, pill style and moon, in this order. Sleeping with 5
    // unread is dimmed and shows "5" without a moon, since the count takes its place; loading
    // counts as resident and is not dimmed. Without colour the pill style is {false, false} even
    // on the white accent.
    const struct {
        std::optional<L> lifecycle;  // none: no runtime state yet
        std::int64_t unread;
        bool colored;
        P::ServiceRow expected;
    } cases[] = {
        {L::sleeping, 5, true, {true, "5", {true, true}, false}},
        {L::awake, 0, true, {false, std::nullopt, {true, true}, false}},
        {L::loading, 0, false, {false, std::nullopt, {false, false}, false}},
        {std::nullopt, 0, false, {true, std::nullopt, {false, false}, true}},
        {L::notLoaded, 99, false, {true, "99", {false, false}, false}},
        {L::awake, 100, false, {false, "99+", {false, false}, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unread << " colored " << c.colored);
        std::map<VornUUID, KavoServiceRuntimeState> states;
        // Without a lifecycle the map stays empty, so the row has to treat a missing entry as
        // asleep with nothing unread.
        if (c.lifecycle) {
            states[service.id].lifecycle = *c.lifecycle;
            states[service.id].unreadCount = c.unread;
        }
        EXPECT_EQ(P::serviceRow(service, states, c.colored, VornLanguage::en), c.expected);
    }
    service.accentHex = 0x000000;  // white text on a dark accent
    EXPECT_FALSE(P::serviceRow(service, {{service.id, {}}}, true, VornLanguage::en).pillStyle.darkText);
}

TEST(KavoMenuBarPopoverPresentation, TheSnoozeEndShowsOnlyWhileDoNotDisturbIsOn) {
    EXPECT_EQ(P::doNotDisturbLabel(true, std::nullopt), (P::DoNotDisturbLabel{"bell.slash.fill", true, std::nullopt}));
    EXPECT_EQ(P::doNotDisturbLabel(true, "15:05"), (P::DoNotDisturbLabel{"bell.slash.fill", true, "15:05"}));
    // An end time handed in while do-not-disturb is off is dropped, not shown beside the plain
    // bell.
    EXPECT_EQ(P::doNotDisturbLabel(false, "15:05"), (P::DoNotDisturbLabel{"bell.fill", false, std::nullopt}));
}

// Through the shipped catalogs: both counts are numbers, so the plural forms choose by the awake count
// instead of falling back to English, and a right-to-left language reads "3 of 5" from the right.
TEST(KavoMenuBarPopoverPresentation, TheCounterReadsInEachLanguageThroughTheShippedCatalogs) {
    vorn::test::TemporaryDirectory temp;
    // Has to be set before the reload, so that catalogs in the user's own data directory take no
    // part. The directory is declared first and therefore outlives the variable that points to it.
    vorn::test::ScopedEnvironment data("XDG_DATA_HOME", temp.path().string());
    VornLocalizationStore::shared().reloadCatalogs();
    const struct {
        VornLanguage language;
        int awake;
        const char* expected;
    } cases[] = {
        {VornLanguage::fr, 1, "1/5 actif"},
        {VornLanguage::fr, 3, "3/5 actifs"},
        {VornLanguage::es, 3, "3/5 activos"},
        {VornLanguage::ptPT, 1, "1/5 ativo"},
        {VornLanguage::de, 3, "3/5 wach"},
        // Each figure keeps to the word after it with a no-break space.
        {VornLanguage::ar, 3, "مستيقظة: \u20683\u2069\u00A0من \u20685\u2069"},
        {VornLanguage::fa, 3, "\u2068۳\u2069\u00A0از \u2068۵\u2069\u00A0بیدار"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(P::counterText(c.awake, 5, c.language), c.expected) << c.language.rawValue() << " " << c.awake;
}

TEST(KavoMenuBarPopoverPresentation, TextsInBothLanguagesAndHiddenPreviewsKeepTheHeadline) {
    EXPECT_EQ(P::counterText(1, 3, VornLanguage::en), "1/3 awake");
    EXPECT_EQ(P::counterText(2, 5, VornLanguage::tr), "2/5 aktif");

    const auto withBody = alert("Alice", "lunch?"), empty = alert("Bob");
    EXPECT_EQ(P::alertHeadline(withBody, VornLanguage::en), "Slack \u00B7 Alice");
    EXPECT_EQ(P::alertPreview(withBody, false, VornLanguage::en), "lunch?");
    EXPECT_EQ(P::alertPreview(withBody, true, VornLanguage::en), "Preview hidden");
    EXPECT_EQ(P::alertPreview(withBody, true, VornLanguage::tr), "\u00D6nizleme gizli");
    // An alert without a body has no preview line even when previews are hidden; "Preview hidden"
    // would otherwise hint at a text that does not exist.
    for (bool hidden : {false, true}) EXPECT_EQ(P::alertPreview(empty, hidden, VornLanguage::en), std::nullopt);
}
