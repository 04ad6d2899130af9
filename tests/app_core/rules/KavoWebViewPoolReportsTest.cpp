/*
 * Plays reports into the takers the parts handed to the pool and checks where they arrive: a
 * service's runtime state, the dock badges, the feed, the download banners or the toast. The first
 * test sends its reports to one service in a row without making the parts anew, so each case
 * builds on the state the earlier ones left. Dock plans are counted after the scheduler has run
 * its pending work.
 */
#include "app_core/rules/RulePartsFixture.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn::test::rules {
namespace {

class KavoWebViewPoolReportsTest : public RulePartsFixture {
protected:
    void SetUp() override { makeWithABC(); }
    // The takers the parts gave the pool.
    const KavoWebViewPoolReports& poolReports() { return pool->reports; }
};

TEST_F(KavoWebViewPoolReportsTest, OnlyAChangedUnreadIndicatorDrawsTheBadgesAgain) {
    using Report = std::function<void(const KavoWebViewPoolReports&, const VornUUID&)>;
    struct Case {
        const char* name;
        Report report;
        std::int64_t unread;
        bool drawn;
    };
    // The order matters, as the count carries over. The title gives 3, and a second title with 3
    // draws nothing. The badge raises it to 9, and the title "Inbox" cannot lower it. Clearing the
    // badge then ends at 0, the latest title having no count either. The last two reports leave
    // the count, and so the badges, alone.
    const std::vector<Case> cases{
        {"a title with a count", [](auto& r, auto& id) { r.pages->titleReported(id, "(3) Inbox", ""); }, 3, true},
        {"the same count again", [](auto& r, auto& id) { r.pages->titleReported(id, "(3) Mail", ""); }, 3, false},
        {"the page's badge outranks the title", [](auto& r, auto& id) { r.pages->badgeReported(id, 9, false); }, 9,
         true},
        {"a title without a count under the badge", [](auto& r, auto& id) { r.pages->titleReported(id, "Inbox", ""); },
         9, false},
        {"the app badge cleared", [](auto& r, auto& id) { r.pages->badgeReported(id, 0, false); }, 0, true},
        {"audio", [](auto& r, auto& id) { r.pages->audioReported(id, true); }, 0, false},
        {"an error", [](auto& r, auto& id) { r.pages->errorReported(id, KavoLoadFailure::offline); }, 0, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Taken anew for each report, so drawn stands for exactly one more plan from that report
        // alone.
        const auto plansBefore = dock->applied.size();
        k.report(poolReports(), b.id);
        EXPECT_EQ(state(b.id).unreadCount, k.unread);
        scheduler.runPending();
        EXPECT_EQ(dock->applied.size(), plansBefore + (k.drawn ? 1 : 0));
    }
    // These hold together only if each report changes its own part of the state: the title from
    // the fourth case has to outlast the badge, audio and error reports after it.
    EXPECT_EQ(state(b.id).pageTitle, "Inbox");
    EXPECT_TRUE(state(b.id).isPlayingAudio);
    EXPECT_EQ(state(b.id).loadFailure, KavoLoadFailure::offline);
    EXPECT_EQ(state(a.id), KavoServiceRuntimeState{}) << "reports reach only their own service";
}

TEST_F(KavoWebViewPoolReportsTest, APagesNotificationGoesToTheFeedAndDownloadsToTheBanners) {
    activation->active = false;
    poolReports().notifications->receive("Alice", "hi", std::nullopt, false, c.id);
    // Stops the test if the feed is empty, because the next line calls front().
    ASSERT_EQ(parts->feed.notificationFeed.get().size(), 1u);
    EXPECT_EQ(parts->feed.notificationFeed.get().front().serviceID, c.id);
    EXPECT_EQ(state(c.id).unreadCount, 1);

    poolReports().downloadProgress->showDownloads({KavoDownloadProgress{}});
    EXPECT_EQ(parts->banners.downloads.get().size(), 1u);
    // The reason by its kind, in the language shown; the engine's words only where no kind fits.
    using Kind = KavoDownloadFailure::Kind;
    // Each row holds the failure, then the toast expected in English and in German. In the last
    // row the engine's words stay untranslated inside the German sentence.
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
        poolReports().downloadEnds->downloadFailed("a.zip", failure);
        EXPECT_EQ(toastText(), english);
        EXPECT_TRUE(parts->banners.toast.get()->isWarning);
        // No new failure is reported here, so the toast already on show has to be worded again
        // when the language changes.
        parts->settingsCommands.setLanguage(VornLanguage::de);
        EXPECT_EQ(toastText(), german);
        // Back to English, because the next row and the completed download below expect English
        // text first.
        parts->settingsCommands.setLanguage(VornLanguage::en);
    }
    poolReports().downloadEnds->downloadCompleted(directory / "b.pdf", "b.pdf");
    EXPECT_EQ(toastText(), "Saved b.pdf to Downloads");
    // The toast names the file only, while the address to reveal keeps the full path.
    EXPECT_EQ(parts->banners.toast.get()->revealFileURL, directory / "b.pdf");
}

}  // namespace
}  // namespace vorn::test::rules
