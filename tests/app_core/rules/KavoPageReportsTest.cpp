/*
 * Calls the page report handlers directly, with the fixture's pool as sender, and checks where
 * every report ends up: in the service's runtime state, the dock's list of applied plans, the
 * notification feed, or the downloads and toast of the banners. The fixture is built in SetUp with
 * the services A, B and C. The first test runs its table against one fixture, so its rows depend
 * on their order; dock work is read after the scheduler has run.
 */
#include "app_core/rules/RulePartsFixture.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn::test::rules {
namespace {

class KavoPageReportsTest : public RulePartsFixture {
protected:
    void SetUp() override { makeWithABC(); }
    KavoPageReports& reportsOf() { return parts->pageReports; }
};

TEST_F(KavoPageReportsTest, OnlyAChangedUnreadIndicatorDrawsTheBadgesAgain) {
    using Report = std::function<void(KavoPageReports&, KavoWebViewPoolInterface&, const VornUUID&)>;
    struct Case {
        const char* name;
        Report report;
        std::int64_t unread;
        bool drawn;
    };
    // The rows are steps of one sequence, not independent cases: each starts from the state the
    // row before it left. The title "(3) Inbox" gives 3, the badge 9 replaces it, the plain title
    // "Inbox" leaves 9 standing, and clearing the badge gives 0 because the latest title holds no
    // count. Reordering rows changes the expected numbers.
    const std::vector<Case> cases{
        {"a title with a count", [](auto& r, auto& p, auto& id) { r.webPoolDidUpdateTitle(p, "(3) Inbox", "", id); }, 3,
         true},
        {"the same count again", [](auto& r, auto& p, auto& id) { r.webPoolDidUpdateTitle(p, "(3) Mail", "", id); }, 3,
         false},
        {"the page's badge outranks the title",
         [](auto& r, auto& p, auto& id) { r.webPoolDidReceiveAppBadge(p, 9, false, id); }, 9, true},
        {"a title without a count under the badge",
         [](auto& r, auto& p, auto& id) { r.webPoolDidUpdateTitle(p, "Inbox", "", id); }, 9, false},
        {"the app badge cleared", [](auto& r, auto& p, auto& id) { r.webPoolDidReceiveAppBadge(p, 0, false, id); }, 0,
         true},
        {"audio", [](auto& r, auto& p, auto& id) { r.webPoolDidUpdateAudioPlaying(p, true, id); }, 0, false},
        {"an error", [](auto& r, auto& p, auto& id) { r.webPoolDidEncounterError(p, KavoLoadFailure::offline, id); }, 0,
         false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const auto plansBefore = dock->applied.size();
        k.report(reportsOf(), *pool, b.id);
        EXPECT_EQ(state(b.id).unreadCount, k.unread);
        // Drains the scheduler before the plans are counted, so that a redraw queued by this
        // report is charged to this row and not to the next.
        scheduler.runPending();
        EXPECT_EQ(dock->applied.size(), plansBefore + (k.drawn ? 1 : 0));
    }
    EXPECT_EQ(state(b.id).pageTitle, "Inbox");
    EXPECT_TRUE(state(b.id).isPlayingAudio);
    EXPECT_EQ(state(b.id).loadFailure, KavoLoadFailure::offline);
    // All the reports above named B, so A must still equal a default-constructed state.
    EXPECT_EQ(state(a.id), KavoServiceRuntimeState{}) << "reports reach only their own service";
}

TEST_F(KavoPageReportsTest, APagesNotificationGoesToTheFeedAndDownloadsToTheBanners) {
    activation->active = false;
    reportsOf().webPoolDidReceiveWebNotification(*pool, "Alice", "hi", std::nullopt, false, c.id);
    // Fatal on purpose: front() on an empty feed would be undefined behaviour.
    ASSERT_EQ(parts->feed.notificationFeed.get().size(), 1u);
    EXPECT_EQ(parts->feed.notificationFeed.get().front().serviceID, c.id);
    EXPECT_EQ(state(c.id).unreadCount, 1);

    reportsOf().webPoolDidUpdateDownloads(*pool, {KavoDownloadProgress{}});
    EXPECT_EQ(parts->banners.downloads.get().size(), 1u);
    // The reason by its kind, in the language shown; the engine's words only where no kind fits.
    using Kind = KavoDownloadFailure::Kind;
    const std::vector<std::tuple<KavoDownloadFailure, std::string, std::string>> failures{
        {{Kind::network, ""},
         "Could not download a.zip: the network connection failed.",
         "a.zip konnte nicht heruntergeladen werden: Die Netzwerkverbindung ist fehlgeschlagen."},
        {{Kind::diskFull, ""},
         "Could not download a.zip: the disk is full.",
         "a.zip konnte nicht heruntergeladen werden: Der Datenträger ist voll."},
        {{Kind::other, "Unknown protocol"},
         "Could not download a.zip: Unknown protocol",
         "a.zip konnte nicht heruntergeladen werden: Unknown protocol"},
    };
    for (const auto& [failure, english, german] : failures) {
        reportsOf().webPoolDidFailDownload(*pool, "a.zip", failure);
        EXPECT_EQ(toastText(), english);
        EXPECT_TRUE(parts->banners.toast.get()->isWarning);
        // The toast stays up while the language changes, so the same toast must be reworded; its
        // text is not fixed when it is raised. English is restored afterwards because the next row
        // reads its English text first.
        parts->settingsCommands.setLanguage(VornLanguage::de);
        EXPECT_EQ(toastText(), german);
        parts->settingsCommands.setLanguage(VornLanguage::en);
    }
    reportsOf().webPoolDidCompleteDownload(*pool, directory / "b.pdf", "b.pdf");
    EXPECT_EQ(toastText(), "Saved b.pdf to Downloads");
    EXPECT_EQ(parts->banners.toast.get()->revealFileURL, directory / "b.pdf");
}

}  // namespace
}  // namespace vorn::test::rules
