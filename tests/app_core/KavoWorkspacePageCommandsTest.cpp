/*
 * Runs the commands that act on the selected service's page: find in page, reload, history,
 * copying the address, zoom and opening links outside. A fake pool, clipboard and link opener
 * record what each command asks of them. Find requests and link offers are also held there until
 * the test calls their completion, so a test decides when an answer arrives and in which order.
 * Most tests run a command three ways: with a live page, with the service asleep and with nothing
 * selected.
 */
#include "WorkspaceFixture.hpp"

#include "kit/Utilities/UnicodeText.hpp"

namespace vorn::test::workspace {
namespace {

// The recording lists in the pool grow over a whole test, so expected sizes and indexes count from
// its start unless the test clears them.
class KavoWorkspacePageCommandsTest : public WorkspaceFixture {
protected:
    // A, B and C with A selected; A's page is live unless a test puts it to sleep.
    void makeLiveA() {
        // Set before makeWithABC(), which stores the service; this is the address the commands
        // fall back to when there is no page.
        a.urlString = "https://a.example/inbox";
        makeWithABC();
        vm->serviceSleep().wakeService(a);
    }
    // Only an empty list leaves nothing selected.
    void noSelection() {
        for (const auto& service : {a, b, c}) vm->serviceListCommands().removeService(service.id);
        ASSERT_FALSE(vm->serviceListing().selection.selectedServiceID.get());
    }
    // Edits the selected service as its edit sheet would.
    void editSelected(const std::function<void(KavoServiceInstance&)>& edit) {
        // Works on a copy and hands it back through the normal update. Something must be selected,
        // since the result is dereferenced unchecked.
        auto service = *vm->serviceListing().selection.selectedService();
        edit(service);
        vm->serviceListCommands().updateService(service);
    }
    // Answers every search the pool still holds, oldest first.
    void answerFinds(const std::vector<bool>& answers) {
        // Answered searches stay in the list, so the sizes must cover every search made so far,
        // and a second call would answer the old ones again. A mismatch ends only this helper, not
        // the test that called it.
        ASSERT_EQ(pool->finds.size(), answers.size());
        for (std::size_t i = 0; i < answers.size(); ++i) pool->finds[i].completion(answers[i]);
    }
    // Looks in the store, not in the workspace, to prove a zoom was saved. The 0 returned for a
    // missing service lies below the smallest zoom, 0.5, so it can't pass for an expected value.
    double storedZoom(const VornUUID& id) const {
        for (const auto& s : store->loadServices())
            if (s.id == id) return s.zoomLevel;
        ADD_FAILURE() << "service not stored";
        return 0;
    }
};

TEST_F(KavoWorkspacePageCommandsTest, FindBarOpensOnlyWithASelectionAndClosingForgetsTheResultButNotTheQuery) {
    makeLiveA();
    vm->pageCommands().setFindQuery("invoice");
    // A search by command works while the bar is hidden; only typing depends on the bar being
    // shown.
    vm->pageCommands().performFind(false);
    answerFinds({false});
    ASSERT_EQ(vm->pageCommands().findMatchFound().get(), std::optional(false));

    vm->pageCommands().openFindBar();
    EXPECT_TRUE(vm->pageCommands().showFindBar().get());
    EXPECT_EQ(vm->pageCommands().findMatchFound().get(), std::optional(false));  // opening keeps the last result

    vm->pageCommands().closeFindBar();
    EXPECT_FALSE(vm->pageCommands().showFindBar().get());
    EXPECT_FALSE(vm->pageCommands().findMatchFound().get().has_value());
    EXPECT_EQ(pool->clearedFinds, std::vector<VornUUID>{a.id});  // the page's highlight goes too
    vm->pageCommands().openFindBar();
    EXPECT_EQ(vm->pageCommands().findQuery().get(), "invoice");
    EXPECT_FALSE(vm->pageCommands().findMatchFound().get().has_value());

    // The bar is open at this point, so the close that follows has something to hide although no
    // service is left.
    noSelection();
    vm->pageCommands().closeFindBar();  // still hides, with no page to clear
    EXPECT_FALSE(vm->pageCommands().showFindBar().get());
    EXPECT_EQ(pool->clearedFinds.size(), 1u);
    vm->pageCommands().openFindBar();
    EXPECT_FALSE(vm->pageCommands().showFindBar().get());
}

// Typing searches while the bar is shown, one search at a time: the answer to a query changed since is not
// shown, and only the latest query is searched for next.
TEST_F(KavoWorkspacePageCommandsTest, TypingSearchesOneSearchAtATimeForTheLatestQuery) {
    makeLiveA();
    auto& page = vm->pageCommands();
    // Every query sent to the pool so far, in order. A query that was typed but never searched for
    // does not appear.
    const auto queries = [this] {
        std::vector<std::string> sent;
        for (const auto& find : pool->finds) sent.push_back(find.query);
        return sent;
    };
    page.setFindQuery("i");
    EXPECT_TRUE(pool->finds.empty());  // the hidden bar's query searches nothing
    page.openFindBar();
    // Nothing is running, so this is sent at once and stays unanswered while the next three are
    // typed.
    page.setFindQuery("in");
    for (const std::string typed : {"inv", "invo", "inv"}) page.setFindQuery(typed);
    ASSERT_EQ(queries(), std::vector<std::string>{"in"});
    EXPECT_FALSE(pool->finds[0].backwards);
    // The answer does two things: it is discarded because the query has moved on, and it frees the
    // way for the latest text. The "invo" typed in between is never sent.
    pool->finds[0].completion(true);
    EXPECT_FALSE(page.findMatchFound().get().has_value());  // "in" was found, but "inv" is shown
    ASSERT_EQ(queries(), (std::vector<std::string>{"in", "inv"}));
    pool->finds[1].completion(false);
    EXPECT_EQ(page.findMatchFound().get(), std::optional(false));

    // A query typed back to the one running takes its answer: searching again would step past the match.
    page.setFindQuery("invo");
    page.setFindQuery("invoi");
    page.setFindQuery("invo");
    ASSERT_EQ(pool->finds.size(), 3u);
    pool->finds[2].completion(false);
    EXPECT_EQ(queries(), (std::vector<std::string>{"in", "inv", "invo"}));
    EXPECT_EQ(page.findMatchFound().get(), std::optional(false));

    // Enter steps at once, even to the same query; the search it replaces is not answered.
    page.setFindQuery("invoice");
    page.performFind(false);
    page.performFind(true);
    ASSERT_EQ(queries(), (std::vector<std::string>{"in", "inv", "invo", "invoice", "invoice", "invoice"}));
    EXPECT_TRUE(pool->finds[5].backwards);
    // Both late answers say true while the shown result is false, so either one slipping through
    // would be noticed.
    pool->finds[3].completion(true);
    pool->finds[4].completion(true);
    EXPECT_EQ(page.findMatchFound().get(), std::optional(false));  // still the answer to "invo"
    pool->finds[5].completion(true);
    EXPECT_EQ(page.findMatchFound().get(), std::optional(true));

    // Emptying the field clears the page, once the running search has answered.
    page.setFindQuery("x");
    page.setFindQuery("");
    EXPECT_TRUE(pool->clearedFinds.empty());
    ASSERT_EQ(pool->finds.size(), 7u);
    pool->finds[6].completion(true);
    EXPECT_EQ(pool->clearedFinds, std::vector<VornUUID>{a.id});
    EXPECT_FALSE(page.findMatchFound().get().has_value());
    EXPECT_EQ(pool->finds.size(), 7u);
}

// Closing the bar forgets the running search: its answer is not shown, and the same query typed again is
// searched for anew.
TEST_F(KavoWorkspacePageCommandsTest, ClosingTheBarDropsTheRunningSearch) {
    makeLiveA();
    auto& page = vm->pageCommands();
    page.openFindBar();
    page.setFindQuery("invoice");
    // Closed with the search still unanswered. The pool keeps the request, so its completion can
    // still arrive afterwards.
    page.closeFindBar();
    ASSERT_EQ(pool->finds.size(), 1u);
    pool->finds[0].completion(true);
    EXPECT_FALSE(page.findMatchFound().get().has_value());
    page.openFindBar();
    page.setFindQuery("invoice");
    ASSERT_EQ(pool->finds.size(), 2u);  // at once: the dropped search does not hold it back
    EXPECT_EQ(pool->finds[1].query, "invoice");
    pool->finds[1].completion(true);
    EXPECT_EQ(page.findMatchFound().get(), std::optional(true));
}

TEST_F(KavoWorkspacePageCommandsTest, OnlyLineBreaksAreTrimmedFromTheQuery) {
    makeLiveA();
    // Switched on once for the whole test; each search in the loop must carry it.
    vm->pageCommands().toggleFindCaseSensitive();
    struct Case {
        std::string typed;
        std::string searched;
    };
    // Breaks are cut only at the two ends: the first query keeps its spaces, and the one inside
    // "a\nb" stays.
    const std::vector<Case> cases{
        {"\r\n  Hello there \n", "  Hello there "},
        {"   ", "   "},  // spaces alone are searched for
        {"a\nb", "a\nb"},
    };
    for (const auto& c : cases) {
        // The bar is hidden, so setting the query sends nothing and the last search is the one
        // performFind() makes.
        vm->pageCommands().setFindQuery(c.typed);
        vm->pageCommands().performFind(true);
        ASSERT_FALSE(pool->finds.empty());
        EXPECT_EQ(pool->finds.back().query, c.searched) << c.typed;
        EXPECT_TRUE(pool->finds.back().caseSensitive);
        EXPECT_TRUE(pool->finds.back().backwards);
        EXPECT_EQ(pool->finds.back().serviceID, a.id);
    }
    // A query of spaces must not be taken for an empty one, which would have cleared the page
    // instead of searching.
    EXPECT_TRUE(pool->clearedFinds.empty());
}

TEST_F(KavoWorkspacePageCommandsTest, AnEmptyQueryClearsTheResultAndThePageSelectionWithoutSearching) {
    makeLiveA();
    vm->pageCommands().setFindQuery("x");
    vm->pageCommands().performFind(false);
    answerFinds({true});
    EXPECT_EQ(vm->pageCommands().findMatchFound().get(), std::optional(true));

    // Line breaks alone are trimmed to nothing and so act like the empty query. Each of the two
    // rounds clears the page once, hence the two entries below.
    for (const std::string query : {"\n\r\n", ""}) {
        vm->pageCommands().setFindQuery(query);
        vm->pageCommands().performFind(false);
    }
    EXPECT_FALSE(vm->pageCommands().findMatchFound().get().has_value());
    EXPECT_EQ(pool->finds.size(), 1u);
    EXPECT_EQ(pool->clearedFinds, (std::vector<VornUUID>{a.id, a.id}));

    // Without a selected service even a real query goes nowhere, and the count of searches stays
    // at 1.
    noSelection();
    vm->pageCommands().setFindQuery("x");
    vm->pageCommands().performFind(false);
    EXPECT_EQ(pool->finds.size(), 1u);
}

TEST_F(KavoWorkspacePageCommandsTest, SearchingASleepingServiceNeverWakesItAndTheLatestAnswerIsShown) {
    makeWithABC();  // A is selected but was never loaded
    vm->pageCommands().setFindQuery("x");
    // The pool is asked although the service has no page, and the second request replaces the
    // first.
    vm->pageCommands().performFind(false);
    vm->pageCommands().performFind(false);
    EXPECT_TRUE(pool->created.empty());
    EXPECT_FALSE(vm->pageCommands().findMatchFound().get().has_value());  // nothing until the pool answers
    // The first answer is true but belongs to the replaced search, so the false of the second is
    // what shows.
    answerFinds({true, false});
    EXPECT_EQ(vm->pageCommands().findMatchFound().get(), std::optional(false));
}

TEST_F(KavoWorkspacePageCommandsTest, ReloadReloadsALivePageAndWakesAServiceWithout) {
    makeLiveA();
    // The flag is handed to the pool as given, so both values are tried.
    vm->pageCommands().reloadActive(true);
    vm->pageCommands().reloadActive(false);
    EXPECT_EQ(pool->reloads, (std::vector<std::pair<VornUUID, bool>>{{a.id, true}, {a.id, false}}));

    vm->serviceSleep().sleepService(a.id);
    // Forgets the page made by makeLiveA(), so that only one created by the reload counts.
    pool->created.clear();
    vm->pageCommands().reloadActive(true);
    EXPECT_EQ(pool->created, std::vector<VornUUID>{a.id});
    EXPECT_EQ(state(a.id).lifecycle, KavoServiceLifecycle::loading);
    // Waking already loads the page, so no reload is added on top.
    EXPECT_EQ(pool->reloads.size(), 2u);

    noSelection();
    vm->pageCommands().reloadActive(false);
    EXPECT_EQ(pool->reloads.size(), 2u);
}

TEST_F(KavoWorkspacePageCommandsTest, HistoryStepsAndTheSecondPanesReloadReachOnlyTheirOwnPages) {
    makeLiveA();
    // Back is a step of -1 and forward a step of +1, both for the selected service only.
    vm->pageCommands().goBackActive();
    vm->pageCommands().goForwardActive();
    EXPECT_EQ(pool->historySteps, (std::vector<std::pair<VornUUID, int>>{{a.id, -1}, {a.id, +1}}));

    // Must do nothing: the single reload expected below is the one made after the pane was opened.
    vm->splitViewControl().actions.reloadSecondaryPane();  // no second pane yet
    vm->splitViewControl().actions.openInSplitView(b.id);
    vm->splitViewControl().actions.reloadSecondaryPane();
    EXPECT_EQ(pool->reloads, (std::vector<std::pair<VornUUID, bool>>{{b.id, false}}));

    // A sleeping second pane stays asleep.
    vm->serviceSleep().sleepService(b.id);
    // Cleared so that a page created for the sleeping pane would show up below. This differs from
    // reloading the selected service, which wakes it.
    pool->created.clear();
    vm->splitViewControl().actions.reloadSecondaryPane();
    EXPECT_EQ(pool->reloads.size(), 1u);
    EXPECT_TRUE(pool->created.empty());

    noSelection();
    vm->pageCommands().goBackActive();
    EXPECT_EQ(pool->historySteps.size(), 2u);
}

TEST_F(KavoWorkspacePageCommandsTest, CopyingTakesThePagesAddressElseTheConfiguredOneAndSaysSo) {
    makeLiveA();
    // Differs from the configured address, so the test can tell which of the two was copied.
    pool->pageAddresses[a.id] = "https://a.example/chat/42";
    vm->pageCommands().copyActiveURL();
    EXPECT_EQ(clipboard->copied, std::vector<std::string>{"https://a.example/chat/42"});
    ASSERT_TRUE(vm->presentation().toast().get());
    EXPECT_EQ(vm->presentation().toast().get()->text, "Copied A link");
    EXPECT_EQ(vm->presentation().toast().get()->symbolName, "link");
    EXPECT_FALSE(vm->presentation().toast().get()->isWarning);

    vm->serviceSleep().sleepService(a.id);  // no web view: the configured address
    vm->settingsCommands().setLanguage(VornLanguage::tr);
    vm->pageCommands().copyActiveURL();
    EXPECT_EQ(clipboard->copied.back(), "https://a.example/inbox");
    EXPECT_EQ(toastText(), "A bağlantısı kopyalandı");

    noSelection();
    // The last message has to go first, or it would be mistaken for one shown by the copy that
    // must not happen.
    vm->presentation().dismissToast();
    vm->pageCommands().copyActiveURL();
    EXPECT_EQ(clipboard->copied.size(), 2u);
    EXPECT_FALSE(vm->presentation().toast().get());
}

TEST_F(KavoWorkspacePageCommandsTest, ZoomStaysInRangeIsAppliedToThePageAndSavedAtOnce) {
    makeLiveA();
    // A zoom to start from, the command to run and the exact zoom it must leave.
    struct Case {
        double start;
        std::function<void()> command;
        double expected;
    };
    // Zoom is held between 0.5 and 2.0: 0.55 less 0.1 would be 0.45 and stops at 0.5. Adding 0.1
    // to 1.1 in floating point gives slightly more than 1.2, so the result has to be rounded. The
    // step from 1.15 to 1.05 shows that hundredths survive that rounding.
    const std::vector<Case> cases{
        {1.9, [this] { vm->pageCommands().adjustZoomActive(0.1); }, 2.0},
        {2.0, [this] { vm->pageCommands().adjustZoomActive(0.1); }, 2.0},
        {0.55, [this] { vm->pageCommands().adjustZoomActive(-0.1); }, 0.5},
        {1.0, [this] { vm->pageCommands().adjustZoomActive(0.1); }, 1.1},
        {1.1, [this] { vm->pageCommands().adjustZoomActive(0.1); }, 1.2},
        {1.15, [this] { vm->pageCommands().adjustZoomActive(-0.1); }, 1.05},
        {1.7, [this] { vm->pageCommands().resetZoomActive(); }, 1.0},
    };
    for (const auto& c : cases) {
        editSelected([&](KavoServiceInstance& s) { s.zoomLevel = c.start; });
        // Cleared after the edit, so whatever zoom the edit itself applied is not counted for the
        // command.
        pool->zooms.clear();
        c.command();
        // The step itself, not a sum a bit beside it (1.2000000000000002 in the file).
        EXPECT_EQ(vm->serviceListing().selection.selectedService()->zoomLevel, c.expected) << c.start;
        // Read back without a flush() before it, as the zoom is expected in the store as soon as
        // the command returns.
        EXPECT_EQ(storedZoom(a.id), c.expected) << c.start;
        // Exactly one call each time, even for 2.0, where the zoom does not change.
        ASSERT_EQ(pool->zooms.size(), 1u);
        EXPECT_EQ(pool->zooms.front().first, a.id);
        EXPECT_DOUBLE_EQ(pool->zooms.front().second, c.expected);
    }
    EXPECT_FALSE(vm->presentation().toast().get());
}

TEST_F(KavoWorkspacePageCommandsTest, ZoomWithoutASelectedServiceChangesNothing) {
    makeLiveA();
    noSelection();
    vm->pageCommands().adjustZoomActive(0.1);
    vm->pageCommands().resetZoomActive();
    EXPECT_TRUE(pool->zooms.empty());
    // Empty because noSelection() removed all three services; the zoom commands must not write one
    // back.
    EXPECT_TRUE(store->loadServices().empty());
}

TEST_F(KavoWorkspacePageCommandsTest, TheBrowserGetsThePagesAddressElseTheConfiguredOneElseNothing) {
    makeLiveA();
    pool->pageAddresses[a.id] = "https://a.example/chat/7";
    vm->pageCommands().openActiveInExternalBrowser();
    vm->serviceSleep().sleepService(a.id);
    vm->pageCommands().openActiveInExternalBrowser();
    EXPECT_EQ(urlOpener->opened, (std::vector<std::string>{"https://a.example/chat/7", "https://a.example/inbox"}));

    // The service is still asleep, so the configured address is the only candidate. It can't be
    // opened as a link, and nothing is passed on.
    editSelected([](KavoServiceInstance& s) { s.urlString = "not an address"; });
    vm->pageCommands().openActiveInExternalBrowser();
    noSelection();
    vm->pageCommands().openActiveInExternalBrowser();
    EXPECT_EQ(urlOpener->opened.size(), 2u);
}

TEST_F(KavoWorkspacePageCommandsTest, WebLinksGoToTheAgentBrowserWhenAskedAndFallBackWhenItDeclines) {
    KavoSettings settings;
    settings.openExternalLinksInSprandel = true;
    makeWithABC(settings);

    // Only web links are offered to the agent browser. This one goes straight to the system
    // although the setting is on.
    vm->pageCommands().openExternalURL(*KavoURL::parse("mailto:someone@example.com"));
    EXPECT_EQ(urlOpener->opened, std::vector<std::string>{"mailto:someone@example.com"});
    EXPECT_TRUE(agentBrowserLinks->offers.empty());

    // A scheme in capitals still counts as a web link.
    vm->pageCommands().openExternalURL(*KavoURL::parse("HTTPS://Docs.example/a"));
    vm->pageCommands().openExternalURL(*KavoURL::parse("http://plain.example/"));
    ASSERT_EQ(agentBrowserLinks->offers.size(), 2u);
    EXPECT_EQ(urlOpener->opened.size(), 1u);  // nothing opens while the agent browser decides
    const auto& first = agentBrowserLinks->offers[0];
    EXPECT_EQ(first.agentID, "vornkavo-links");
    EXPECT_TRUE(first.bringToFront);
    // Compared without regard to case, so the test does not depend on whether the address is
    // rewritten in lower case.
    EXPECT_TRUE(UnicodeText::startsWithIgnoringCase(first.url, "https://docs.example/a"));

    // Accepted, so this link never reaches the system opener and is missing from the final list.
    agentBrowserLinks->offers[0].completion(true);
    // The second offer is still open when the workspace goes away, so its completion must hold
    // what it needs itself and not reach back into the view model.
    vm.reset();  // the fallback does not need the view model
    agentBrowserLinks->offers[1].completion(false);
    EXPECT_EQ(urlOpener->opened, (std::vector<std::string>{"mailto:someone@example.com", "http://plain.example/"}));
}

TEST_F(KavoWorkspacePageCommandsTest, LinksLeavingAServiceFollowTheSettingThroughThePoolsReports) {
    makeWithABC();
    // Reported the way a page would do it, through the pool. With the setting left as it was, the
    // system opens the link.
    pool->reports.externalLinks->linkLeftService("https://elsewhere.example/x");
    EXPECT_EQ(urlOpener->opened, std::vector<std::string>{"https://elsewhere.example/x"});

    // The running workspace must use the new value for the next link, without being built again.
    vm->settingsCommands().updateSettings([](KavoSettings& s) { s.openExternalLinksInSprandel = true; });
    pool->reports.externalLinks->linkLeftService("https://elsewhere.example/y");
    EXPECT_EQ(agentBrowserLinks->offers.size(), 1u);
}

}  // namespace
}  // namespace vorn::test::workspace
