#include "WorkspaceFixture.hpp"

#include <limits>

namespace vorn::test::workspace {
namespace {

class KavoWorkspacePageEventsTest : public WorkspaceFixture {
protected:
    void SetUp() override {
        chat = service("Chat", 0);
        other = service("Other", 1);
        saveServices({chat, other});
        KavoSettings s;
        s.lastSelectedServiceID = other.id;  // reports below are for a service the user is not looking at
        saveSettings(s);
        make();
    }
    KavoServiceInstance chat, other;
};

// One step of a page's life and the indicator it must leave behind.
struct Step {
    enum Kind { titleReport, badgeReport, unreadNotification } kind;
    std::string title;
    int badgeCount = 0;
    bool badgeFlag = false;
    std::int64_t count;
    bool dot;
};

TEST_F(KavoWorkspacePageEventsTest, BadgeBeatsTitleBeatsNotificationCount) {
    const std::vector<std::vector<Step>> stories = {
        // A title count stands and forgets the made-up count; a plain title then clears it.
        {{Step::unreadNotification, "", 0, false, 1, false},
         {Step::titleReport, "(3) Inbox", 0, false, 3, false},
         {Step::titleReport, "Inbox", 0, false, 0, false}},
        // A badge of 5 beats the title's 2; clearing the badge re-reads the stored title at once.
        {{Step::badgeReport, "", 5, false, 5, false},
         {Step::titleReport, "(2) Chat", 0, false, 5, false},
         {Step::badgeReport, "", 0, false, 2, false}},
        // A flag-only badge adds a dot and keeps the title's count.
        {{Step::titleReport, "(4) Chat", 0, false, 4, false},
         {Step::badgeReport, "", 0, true, 4, true},
         {Step::titleReport, "Chat", 0, false, 0, true}},
        // Any badge report forgets the made-up count, even a clearing one.
        {{Step::unreadNotification, "", 0, false, 1, false},
         {Step::unreadNotification, "", 0, false, 2, false},
         {Step::badgeReport, "", 0, false, 0, false}},
        // Notifications count while the title has none; a title count replaces and forgets them.
        {{Step::titleReport, "Chat", 0, false, 0, false},
         {Step::unreadNotification, "", 0, false, 1, false},
         {Step::unreadNotification, "", 0, false, 2, false},
         {Step::titleReport, "(7) Chat", 0, false, 7, false},
         {Step::titleReport, "Chat", 0, false, 0, false}},
        // A page that counts by badge and then notifies, message after message: the count never
        // falls below the badge, and a title without a count keeps the badge's.
        {{Step::badgeReport, "", 1, false, 1, false},
         {Step::unreadNotification, "", 0, false, 1, false},
         {Step::badgeReport, "", 2, false, 2, false},
         {Step::unreadNotification, "", 0, false, 2, false},
         {Step::badgeReport, "", 3, false, 3, false},
         {Step::unreadNotification, "", 0, false, 3, false},
         {Step::titleReport, "Chat", 0, false, 3, false}},
        // Notifications beyond the badge raise the count past it; the next badge report sets it again.
        {{Step::badgeReport, "", 2, false, 2, false},
         {Step::unreadNotification, "", 0, false, 2, false},
         {Step::unreadNotification, "", 0, false, 2, false},
         {Step::unreadNotification, "", 0, false, 3, false},
         {Step::badgeReport, "", 2, false, 2, false}},
        // Notifications before the page's first badge count as before; the badge then takes over.
        {{Step::unreadNotification, "", 0, false, 1, false},
         {Step::unreadNotification, "", 0, false, 2, false},
         {Step::badgeReport, "", 1, false, 1, false},
         {Step::unreadNotification, "", 0, false, 1, false},
         {Step::badgeReport, "", 0, false, 0, false}},
        // A title that carries a count stops notifications from counting, badge or not.
        {{Step::badgeReport, "", 4, false, 4, false},
         {Step::titleReport, "(6) Chat", 0, false, 4, false},
         {Step::unreadNotification, "", 0, false, 4, false},
         {Step::badgeReport, "", 0, false, 6, false}},
        // A flag-only badge carries no count to keep: notifications count from 1.
        {{Step::badgeReport, "", 0, true, 0, true},
         {Step::unreadNotification, "", 0, false, 1, true},
         {Step::unreadNotification, "", 0, false, 2, true}},
        // A leading dot in the title is an activity dot without a count.
        {{Step::titleReport, "• Chat", 0, false, 0, true}},
    };
    for (size_t n = 0; n < stories.size(); ++n) {
        make();  // a fresh view model and fresh sources for each story
        for (size_t i = 0; i < stories[n].size(); ++i) {
            const auto& step = stories[n][i];
            if (step.kind == Step::titleReport) title(chat.id, step.title);
            if (step.kind == Step::badgeReport) badge(chat.id, step.badgeCount, step.badgeFlag);
            if (step.kind == Step::unreadNotification) notify(chat.id, "ping");
            EXPECT_EQ(state(chat.id).unreadCount, step.count) << "story " << n << " step " << i;
            EXPECT_EQ(state(chat.id).hasActivityDot, step.dot) << "story " << n << " step " << i;
        }
    }
}

TEST_F(KavoWorkspacePageEventsTest, BadgesAreSynchronisedOnlyWhenTheCountOrDotChanges) {
    scheduler.runPending();
    const auto drawn = dock->applied.size();
    // Each report in a main-loop turn of its own.
    title(chat.id, "(2) Inbox");
    scheduler.runPending();
    title(chat.id, "(2) Inbox — Alice");  // same count: no sync
    scheduler.runPending();
    badge(chat.id, 2, false);  // same count again
    scheduler.runPending();
    title(other.id, "Other");
    scheduler.runPending();
    badge(chat.id, 6, false);
    scheduler.runPending();
    std::vector<std::int64_t> totals;
    for (auto plan = dock->applied.begin() + static_cast<std::ptrdiff_t>(drawn); plan != dock->applied.end(); ++plan)
        totals.push_back(plan->totalUnreadCount);
    EXPECT_EQ(totals, (std::vector<std::int64_t>{2, 6}));
    EXPECT_EQ(state(chat.id).pageTitle, "(2) Inbox — Alice");
}

TEST_F(KavoWorkspacePageEventsTest, TitlesMoveLoadingToAwakeAndKeepTheAddressWhenNoneComes) {
    vm->serviceSleep().wakeService(chat);
    ASSERT_EQ(state(chat.id).lifecycle, KavoServiceLifecycle::loading);
    title(chat.id, "Chat", "https://chat.example/a");
    EXPECT_EQ(state(chat.id).lifecycle, KavoServiceLifecycle::awake);
    EXPECT_EQ(state(chat.id).currentURL, "https://chat.example/a");
    title(chat.id, "", "");
    EXPECT_EQ(state(chat.id).pageTitle, "");
    EXPECT_EQ(state(chat.id).currentURL, "https://chat.example/a");

    vm->serviceSleep().sleepService(chat.id);
    title(chat.id, "Chat");
    EXPECT_EQ(state(chat.id).lifecycle, KavoServiceLifecycle::sleeping);
}

TEST_F(KavoWorkspacePageEventsTest, NavigationStateDrivesLoadingAndHistoryFlags) {
    const auto unknown = VornUUID::random();
    pool->reports.pages->navigationReported(unknown, {true, false, true, "https://x.example/"});
    EXPECT_EQ(state(unknown).lifecycle, KavoServiceLifecycle::loading);
    EXPECT_TRUE(state(unknown).canGoBack);
    pool->reports.pages->navigationReported(unknown, {false, true, false, ""});
    EXPECT_EQ(state(unknown).lifecycle, KavoServiceLifecycle::awake);
    EXPECT_EQ(state(unknown).currentURL, "https://x.example/");
    EXPECT_TRUE(state(unknown).canGoForward);
    EXPECT_FALSE(state(unknown).isLoading);
    // A service that is not configured counts nowhere.
    EXPECT_EQ(vm->serviceSleep().residentServiceCount(), 0);
}

TEST_F(KavoWorkspacePageEventsTest, AudioAndErrorsTouchOnlyTheirField) {
    scheduler.runPending();
    const auto drawn = dock->applied.size();
    const auto unknown = VornUUID::random();
    pool->reports.pages->audioReported(unknown, false);
    EXPECT_FALSE(hasState(unknown));  // nothing to change, nothing stored
    pool->reports.pages->audioReported(unknown, true);
    EXPECT_TRUE(state(unknown).isPlayingAudio);

    pool->reports.pages->errorReported(chat.id, KavoLoadFailure::timedOut);
    EXPECT_EQ(state(chat.id).loadFailure, KavoLoadFailure::timedOut);
    pool->reports.pages->errorReported(chat.id, std::nullopt);
    EXPECT_EQ(state(chat.id).loadFailure, std::nullopt);
    scheduler.runPending();
    EXPECT_EQ(dock->applied.size(), drawn);
}

TEST_F(KavoWorkspacePageEventsTest, HugeBadgesAddUpWithoutOverflowing) {
    badge(chat.id, std::numeric_limits<int>::max(), false);
    badge(other.id, std::numeric_limits<int>::max(), false);
    const std::int64_t sum = 2 * static_cast<std::int64_t>(std::numeric_limits<int>::max());
    EXPECT_EQ(vm->badgeSummaries().totalUnreadCount(), sum);
    scheduler.runPending();
    EXPECT_EQ(dock->applied.back().totalUnreadCount, sum);
}

TEST_F(KavoWorkspacePageEventsTest, DownloadsShowWhileInFlightAndReportTheirEndByToast) {
    const std::vector<KavoDownloadProgress> inFlight{{"report.pdf", 4096, 8192}, {"x.zip", 10, 0}};
    pool->reports.downloadProgress->showDownloads(inFlight);
    EXPECT_EQ(vm->presentation().downloads().get(), inFlight);
    pool->reports.downloadProgress->showDownloads({});
    EXPECT_TRUE(vm->presentation().downloads().get().empty());

    pool->reports.downloadEnds->downloadCompleted("/home/u/Downloads/report.pdf", "report.pdf");
    ASSERT_TRUE(vm->presentation().toast().get());
    EXPECT_EQ(vm->presentation().toast().get()->text, "Saved report.pdf to Downloads");
    EXPECT_EQ(vm->presentation().toast().get()->actionTitle, "Show in Folder");
    EXPECT_EQ(vm->presentation().toast().get()->revealFileURL, std::filesystem::path("/home/u/Downloads/report.pdf"));
    EXPECT_FALSE(vm->presentation().toast().get()->isWarning);

    pool->reports.downloadEnds->downloadFailed("x.zip", {KavoDownloadFailure::Kind::diskFull, ""});
    EXPECT_EQ(vm->presentation().toast().get()->text, "Could not download x.zip: the disk is full.");
    EXPECT_TRUE(vm->presentation().toast().get()->isWarning);
    EXPECT_EQ(vm->presentation().toast().get()->symbolName, "exclamationmark.triangle.fill");
    EXPECT_FALSE(vm->presentation().toast().get()->actionTitle);
}

TEST_F(KavoWorkspacePageEventsTest, TotalsWalkTheConfiguredServicesOnly) {
    title(chat.id, "(3) Chat");
    title(other.id, "• Other");
    title(VornUUID::random(), "(50) Gone");
    EXPECT_EQ(vm->badgeSummaries().totalUnreadCount(), 3);
    scheduler.runPending();
    ASSERT_FALSE(dock->applied.empty());
    EXPECT_TRUE(dock->applied.back().hasAnyActivityDot);
}

}  // namespace
}  // namespace vorn::test::workspace
