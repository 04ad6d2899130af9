/*
 * Drives adding, editing, removing, reordering, resetting and switching services through the
 * workspace's `vm`, and checks both the list it publishes and what the store reads back. A test
 * saves its records first if it needs special ones, builds the workspace with make() or
 * makeWithABC(), runs commands, and then reads the effects from the pool's recorded loads,
 * configurations and clears, the dock's plans and the toast. Session clears finish when a test
 * calls finishClears(), and dock redraws when the scheduler runs, so the place of those calls is
 * part of each scenario. The plain ordering test calls the list arithmetic directly, with no
 * workspace.
 */
#include "WorkspaceFixture.hpp"
#include "core/Services/KavoServiceCatalog.hpp"
#include "core/Services/KavoServiceListOrdering.hpp"

#include <chrono>

namespace vorn::test::workspace {
namespace {

using namespace std::chrono_literals;

class KavoWorkspaceServiceListTest : public WorkspaceFixture {
protected:
    // The id is streamed into the failure so that a wrong one is named. The result is a const
    // reference, so a test that wants a variant copies it first, as `noCode` does below.
    static const KavoServiceTemplate& catalogTemplate(const char* id) {
        const auto* found = KavoServiceCatalog::templateFor(id);
        EXPECT_NE(found, nullptr) << id;
        return *found;
    }
    // Asks the store and not the published list, so a change that reached only the view model
    // shows up as a difference. The names keep the order loadServices() returns, which the
    // reordering test relies on.
    std::vector<std::string> storedNames() const {
        std::vector<std::string> names;
        for (const auto& s : store->loadServices()) names.push_back(s.name);
        return names;
    }
    // A missing id is a non-fatal failure followed by a default instance, because a fatal
    // assertion cannot be used in a function that returns a value. The caller's own comparison
    // then usually fails as well.
    KavoServiceInstance stored(const VornUUID& id) const {
        for (const auto& s : store->loadServices())
            if (s.id == id) return s;
        ADD_FAILURE() << "not stored";
        return {};
    }
};

TEST_F(KavoWorkspaceServiceListTest, AddingTemplatesNumbersDuplicatesAndSelectsTheFirstNewService) {
    make();
    const auto& whatsapp = catalogTemplate("whatsapp");
    const auto& slack = catalogTemplate("slack");
    // An empty batch is a no-op: no service, and no "Added 0 services" toast either.
    vm->serviceListCommands().addServices({});
    EXPECT_TRUE(vm->serviceListing().serviceList.services.get().empty());
    EXPECT_FALSE(vm->presentation().toast().get());

    vm->serviceListCommands().addServices({whatsapp});
    // Numbers count earlier members of the same batch too. One WhatsApp exists, so this one
    // becomes "WhatsApp 2"; the first Slack finds none and stays "Slack", and the second finds
    // that one and becomes "Slack 2".
    vm->serviceListCommands().addServices({slack, whatsapp, slack});
    EXPECT_EQ(serviceNames(), (std::vector<std::string>{"WhatsApp", "Slack", "WhatsApp 2", "Slack 2"}));
    const auto& list = vm->serviceListing().serviceList.services.get();
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].orderIndex, static_cast<std::int64_t>(i));
    // Index 1 is the first service of the second batch. Selection goes there and not to the last
    // one added, and selecting it is what starts it loading.
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), list[1].id);
    EXPECT_EQ(state(list[1].id).lifecycle, KavoServiceLifecycle::loading);
    EXPECT_EQ(state(list[2].id).lifecycle, KavoServiceLifecycle::loading) << "pinned awake, as WhatsApp is";
    EXPECT_EQ(toastText(), "Added 3 services");
    EXPECT_EQ(store->loadServices().size(), 4u);
}

TEST_F(KavoWorkspaceServiceListTest, AddingCountsServicesOfTheTemplateNotNamesAndContinuesAfterTheLargestIndex) {
    auto renamed = service("My chat", 0);
    renamed.templateID = "whatsapp";
    // The gap between 0 and 7 tells two rules apart: the next index is the largest plus one, 7 + 1
    // = 8, and not the list size, which would give 2.
    saveServices({renamed, service("B", 7)});
    make();
    vm->settingsCommands().setLanguage(VornLanguage::tr);
    vm->serviceListCommands().addServices({catalogTemplate("whatsapp")});
    const auto& added = vm->serviceListing().serviceList.services.get().back();
    EXPECT_EQ(added.name, "WhatsApp 2");  // the renamed one still counts
    EXPECT_EQ(added.orderIndex, 8);
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), added.id);
    EXPECT_EQ(toastText(), "1 servis eklendi");

    // With the renamed record gone, one service of this template is left, the one called "WhatsApp
    // 2". The count is 1 again, so the next is also "WhatsApp 2": names can repeat, and code must
    // tell services apart by id.
    vm->serviceListCommands().removeService(renamed.id);
    vm->serviceListCommands().addServices({catalogTemplate("whatsapp")});
    EXPECT_EQ(vm->serviceListing().serviceList.services.get().back().name,
              "WhatsApp 2");  // a removed one no longer does
}

TEST_F(KavoWorkspaceServiceListTest, CustomServicesCleanTheirAddressNameAndShortCode) {
    // A copy under another id with no short code, to reach the last fallback. The "custom"
    // template takes its code from the final name ("ops" gives "OP"), a template with a code keeps
    // it, and this one gets "WB" and not "TO" from "Tool".
    KavoServiceTemplate noCode = catalogTemplate("custom");
    noCode.id = "bare";
    noCode.shortCode = "";
    struct Case {
        KavoServiceTemplate serviceTemplate;
        std::string name, address;
        std::string expectedName, expectedURL, expectedShortCode;
    };
    // The rows cover an empty name, which is replaced by the host; an address without a scheme,
    // which gets https; an http address whose scheme, port and path are kept; and names with
    // blanks around them, which are trimmed.
    const std::vector<Case> cases{
        {catalogTemplate("custom"), "", "chat.example.org", "chat.example.org", "https://chat.example.org", "CH"},
        {catalogTemplate("custom"), "  ops\n", "http://10.0.0.5:8080/x", "ops", "http://10.0.0.5:8080/x", "OP"},
        {catalogTemplate("slack"), "  Work Slack \t", "https://acme.slack.com", "Work Slack", "https://acme.slack.com",
         catalogTemplate("slack").shortCode},
        {noCode, "Tool", "tool.example.org", "Tool", "https://tool.example.org", "WB"},
    };
    make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // The group name is padded on purpose: it must arrive as "Work", trimmed like the service
        // name.
        KavoServiceListAdditions::CustomRequest request{c.name, c.address, true, KavoUserAgentMode::chromeDesktop,
                                                        "  Work  "};
        ASSERT_TRUE(vm->serviceListCommands().addCustomService(c.serviceTemplate, request));
        const auto added = vm->serviceListing().serviceList.services.get().back();
        EXPECT_EQ(added.name, c.expectedName);
        // Both sides go through the parser, so the check is about the address meant and not about
        // how its text is spelled.
        EXPECT_EQ(KavoURL::parse(added.urlString), KavoURL::parse(c.expectedURL));
        EXPECT_EQ(added.shortCode, c.expectedShortCode);
        EXPECT_EQ(added.templateID, c.serviceTemplate.id);
        EXPECT_EQ(added.accentHex, c.serviceTemplate.accentHex);
        EXPECT_EQ(added.workspaceGroup, "Work");
        EXPECT_TRUE(added.keepAwake);
        EXPECT_EQ(added.userAgentMode, KavoUserAgentMode::chromeDesktop);
        EXPECT_EQ(added.createdAt, clock.now());
        EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), added.id);
        EXPECT_EQ(state(added.id).lifecycle, KavoServiceLifecycle::loading);
        EXPECT_EQ(toastText(), c.expectedName + " added");
        EXPECT_EQ(stored(added.id), added);
    }
    // The loop adds all its rows to one workspace, so the four services must have been numbered
    // one after another from 0.
    std::vector<std::int64_t> indexes;
    for (const auto& s : vm->serviceListing().serviceList.services.get()) indexes.push_back(s.orderIndex);
    EXPECT_EQ(indexes, (std::vector<std::int64_t>{0, 1, 2, 3}));
}

TEST_F(KavoWorkspaceServiceListTest, UnacceptableCustomAddressesAddNothing) {
    makeWithABC();
    // Compared with its earlier value and not with "no toast", so the check holds whatever
    // building the workspace left on screen.
    const auto toastBefore = vm->presentation().toast().get();
    // A scheme that is not for web pages, blanks, nothing at all, a scheme without a host, and a
    // script address. Each must be refused before the list, the selection, the toast or the store
    // is touched.
    for (const char* address : {"ftp://files.example.org", "   ", "", "https://", "javascript:alert(1)"}) {
        SCOPED_TRACE(address);
        KavoServiceListAdditions::CustomRequest request;
        // A usable name is given so that the address alone can be the reason for the refusal.
        request.name = "Name";
        request.urlString = address;
        EXPECT_FALSE(vm->serviceListCommands().addCustomService(catalogTemplate("custom"), request));
    }
    EXPECT_EQ(serviceNames(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), a.id);
    EXPECT_EQ(vm->presentation().toast().get(), toastBefore);
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(KavoWorkspaceServiceListTest, EditingReappliesTheConfigurationAndLoadsOnlyAChangedValidAddress) {
    // Set before the workspace is built, so that B starts with a valid address and the later edit
    // is a real change from one page to another.
    b.urlString = "https://b.example.org";
    makeWithABC();
    // B has to be resident here: an address change is loaded at once just for a service that is
    // awake, as the edit of C further down shows.
    vm->serviceSleep().wakeService(b);

    auto renamed = b;
    renamed.name = "B renamed";
    renamed.zoomLevel = 1.5;
    vm->serviceListCommands().updateService(renamed);
    EXPECT_EQ(serviceNames(), (std::vector<std::string>{"A", "B renamed", "C"}));
    EXPECT_EQ(stored(b.id).zoomLevel, 1.5);
    ASSERT_EQ(pool->configured.size(), 1u);
    EXPECT_EQ(pool->configured.back(), renamed);
    EXPECT_TRUE(pool->loads.empty());  // the page is not reloaded for a new name

    auto moved = renamed;
    moved.urlString = "https://new.example.org/app";
    vm->serviceListCommands().updateService(moved);
    // Exactly one load after two edits: the rename caused none, and the new address caused this
    // one.
    EXPECT_EQ(pool->loads, (std::vector<std::pair<VornUUID, std::string>>{{b.id, "https://new.example.org/app"}}));

    auto broken = moved;
    broken.urlString = "not an address";
    vm->serviceListCommands().updateService(broken);
    EXPECT_EQ(pool->loads.size(), 1u);  // the old page stays, the text is stored all the same
    EXPECT_EQ(stored(b.id).urlString, "not an address");

    auto sleeping = c;
    sleeping.urlString = "https://c.example.org";
    vm->serviceListCommands().updateService(sleeping);  // not resident: picked up at the next wake
    EXPECT_EQ(pool->loads.size(), 1u);

    auto unknown = service("X", 9);
    vm->serviceListCommands().updateService(unknown);
    EXPECT_EQ(vm->serviceListing().serviceList.services.get().size(), 3u);
    // Three edits of B and one of C make four. The configuration is handed to the pool for the
    // sleeping C as well, although its new address is not loaded.
    EXPECT_EQ(pool->configured.size(), 4u);  // not for the unknown one
}

TEST_F(KavoWorkspaceServiceListTest, RemovingTheSelectedServiceCleansUpEverythingThatBelongsToIt) {
    makeWithABC();
    // An explicit selection is stored as the last selected service. That gives the settings a
    // value which the removal below must leave alone.
    vm->serviceListing().choosing.selectService(a.id, true);
    vm->splitViewControl().actions.openInSplitView(c.id);
    activation->active = false;
    notify(b.id, "b1");
    notify(a.id, "a1");
    notify(c.id, "c1");
    notify(b.id, "b2");
    // The filter names the service about to go. If it survived the removal, the feed would stay
    // narrowed to a service that no longer exists.
    vm->notificationFeed().editing.filterByService(a.id);
    const auto sessionOfA = a.sessionID;

    vm->serviceListCommands().removeService(a.id);
    EXPECT_EQ(serviceNames(), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"B", "C"}));
    EXPECT_FALSE(hasState(a.id));
    std::vector<std::string> feed;
    for (const auto& item : vm->notificationFeed().state.notificationFeed.get()) feed.push_back(item.title);
    // The feed runs newest first. Arrivals b1, a1, c1, b2 read as b2, c1, a1, b1, and taking out
    // A's item leaves b2, c1, b1.
    EXPECT_EQ(feed, (std::vector<std::string>{"b2", "c1", "b1"}));
    EXPECT_EQ(store->loadNotificationFeed().size(), 3u);
    EXPECT_FALSE(vm->notificationFeed().state.feedFilterServiceID.get());
    // Selection moves to the first service left, which is B, and wakes it. C keeps its place in
    // the second pane.
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), b.id);
    EXPECT_EQ(state(b.id).lifecycle, KavoServiceLifecycle::loading);
    EXPECT_EQ(store->loadSettings().lastSelectedServiceID, a.id);  // not rewritten by the removal
    EXPECT_EQ(vm->splitViewControl().state.secondaryServiceID.get(), c.id);
    EXPECT_FALSE(pool->hasWebView(a.id));
    EXPECT_EQ(pool->clearedSessions, std::vector<VornUUID>{sessionOfA});
    // The toast comes at once, before the website data is gone.
    EXPECT_EQ(toastText(), "Removed A & cleared isolated session");
    EXPECT_EQ(pool->pendingClears.size(), 1u);
    // The clear ends after its service has left the list. Its completion must not create a runtime
    // state for A again.
    pool->finishClears();
    EXPECT_FALSE(hasState(a.id));

    // C is the service in the second pane, so removing it must also empty that pane.
    vm->serviceListCommands().removeService(c.id);
    EXPECT_FALSE(vm->splitViewControl().state.secondaryServiceID.get());
    vm->serviceListCommands().removeService(b.id);
    EXPECT_FALSE(vm->serviceListing().selection.selectedServiceID.get());
    EXPECT_TRUE(vm->serviceListing().serviceList.services.get().empty());
    EXPECT_TRUE(vm->notificationFeed().state.notificationFeed.get().empty());

    vm->serviceListCommands().removeService(b.id);  // gone already
    // One clear each for A, C and B. The repeated removal of B finds no service and asks for no
    // fourth.
    EXPECT_EQ(pool->clearedSessions.size(), 3u);
}

TEST_F(KavoWorkspaceServiceListTest, ARemovedServiceLeavesNoBadgeBehindWhenItComesBack) {
    makeWithABC();
    // The two services get their unread counts by different routes, B from a reported badge and C
    // from a notification, since both kinds of count have to be forgotten on removal.
    badge(b.id, 5, false);
    activation->active = false;
    notify(c.id, "c1");
    ASSERT_EQ(state(c.id).unreadCount, 1);
    vm->serviceListCommands().removeService(b.id);
    vm->serviceListCommands().removeService(c.id);

    // The command-line program writes the same records back.
    saveServices({a, b, c});
    vm->reloadFromDiskSilently();
    // Titles without a number make the workspace look at the counts again. A badge or count kept
    // under the old id would come back here, because the restored records have the same ids.
    title(b.id, "B");
    title(c.id, "C");
    EXPECT_EQ(state(b.id).unreadCount, 0);
    EXPECT_EQ(state(c.id).unreadCount, 0);
}

TEST_F(KavoWorkspaceServiceListTest, ReorderingAndMovingRenumberAndSave) {
    const auto d = service("D", 3);
    saveServices({a, b, c, d});
    make();
    // Dragging downwards puts A behind its target: A onto C gives B, C, A, D.
    vm->serviceReordering().reorder(a.id, c.id);
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"B", "C", "A", "D"}));
    // Runs the redraws already queued by the start and the reorder, so that the number taken next
    // holds them and a later plan could come from the move alone.
    scheduler.runPending();
    const auto plansBefore = dock->applied.size();
    vm->serviceReordering().move(d.id, -1);
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"B", "C", "D", "A"}));
    scheduler.runPending();
    EXPECT_EQ(dock->applied.size(), plansBefore);  // no service counts: moving does not touch the badges
    // Read back from the store: after both changes the saved indexes are 0 to 3 without gaps, in
    // the new order.
    for (std::int64_t i = 0; i < 4; ++i) EXPECT_EQ(store->loadServices()[static_cast<std::size_t>(i)].orderIndex, i);
}

// The list arithmetic on A, B, C, D with gaps in the order indexes.
TEST(KavoServiceListOrderingTest, ReorderAndMoveCases) {
    // The indexes 0, 4, 5, 9 have gaps, so a result that kept the old numbers would fail the check
    // for 0 to 3 in `names`.
    const std::vector<KavoServiceInstance> list{service("A", 0), service("B", 4), service("C", 5), service("D", 9)};
    auto id = [&](char name) { return list[static_cast<std::size_t>(name - 'A')].id; };
    // Turns a result into a string of letters and checks the renumbering on the way. An empty
    // optional means that nothing changed, which callers can tell apart from a list in the same
    // order.
    auto names = [](const std::optional<std::vector<KavoServiceInstance>>& result) {
        std::string text;
        if (!result) return std::string("unchanged");
        for (std::size_t i = 0; i < result->size(); ++i) {
            text += (*result)[i].name;
            EXPECT_EQ((*result)[i].orderIndex, static_cast<std::int64_t>(i));
        }
        return text;
    };
    const VornUUID unknown = VornUUID::random();
    struct Reorder {
        VornUUID dragged, target;
        std::string expected;
    };
    // The direction decides the side: dragged down, an item lands after its target (A onto C gives
    // BCAD); dragged up, it lands before it (D onto B gives ADBC). Dropping an item on itself, or
    // using an unknown id on either side, changes nothing.
    for (const auto& c : std::vector<Reorder>{{id('A'), id('C'), "BCAD"},
                                              {id('D'), id('B'), "ADBC"},
                                              {id('B'), id('C'), "ACBD"},
                                              {id('C'), id('C'), "unchanged"},
                                              {unknown, id('C'), "unchanged"},
                                              {id('A'), unknown, "unchanged"}})
        EXPECT_EQ(names(KavoServiceListOrdering::reordered(list, c.dragged, c.target)), c.expected);
    struct Move {
        VornUUID service;
        int direction;
        std::string expected;
    };
    // A move swaps with the neighbour, and the ends do not wrap round: A cannot go up, nor D down.
    for (const auto& c : std::vector<Move>{{id('B'), -1, "BACD"},
                                           {id('B'), +1, "ACBD"},
                                           {id('A'), -1, "unchanged"},
                                           {id('D'), +1, "unchanged"},
                                           {unknown, +1, "unchanged"}})
        EXPECT_EQ(names(KavoServiceListOrdering::moved(list, c.service, c.direction)), c.expected);
    EXPECT_EQ(names(KavoServiceListOrdering::moved({}, id('A'), 1)), "unchanged");
}

TEST_F(KavoWorkspaceServiceListTest, ResettingTheSelectedServiceWakesItWithEmptyDataAfterTheDeletion) {
    makeWithABC();
    vm->serviceListing().choosing.selectService(a.id, true);
    // Gives A an unread count of 3 and a page title, so that the reset has something to wipe.
    title(a.id, "(3) A", "https://a.example.org/inbox");
    vm->serviceListCommands().clearSession(a.id);
    EXPECT_FALSE(vm->presentation().toast().get());  // nothing before the data is gone
    EXPECT_EQ(pool->clearedSessions, std::vector<VornUUID>{a.sessionID});
    // The rest of the reset hangs on this completion. Waking A earlier would open a web view on
    // data that is still being deleted.
    pool->finishClears();
    EXPECT_EQ(state(a.id).lifecycle, KavoServiceLifecycle::loading);
    EXPECT_EQ(state(a.id).unreadCount, 0);
    EXPECT_EQ(state(a.id).pageTitle, "");
    // A appears twice: created once when first woken, and once more after the clear. The old view
    // is not used again.
    EXPECT_EQ(pool->created, (std::vector<VornUUID>{a.id, a.id}));  // a new web view on empty data
    EXPECT_EQ(toastText(), "Session reset for A");
}

TEST_F(KavoWorkspaceServiceListTest, ResettingABackgroundServiceLeavesItAsleepAndAResetOfARemovedOneDoesNothing) {
    makeWithABC();
    vm->serviceSleep().wakeService(b);
    title(b.id, "(7) B");
    // None of these clears has finished yet when C is removed, so C's own reset completes for a
    // service that is no longer there.
    vm->serviceListCommands().clearSession(b.id);
    vm->serviceListCommands().clearSession(c.id);
    vm->serviceListCommands().removeService(c.id);
    // An id the list does not know asks for no clear, which is why three are pending and not four.
    vm->serviceListCommands().clearSession(VornUUID::random());
    EXPECT_EQ(pool->pendingClears.size(), 3u);  // B, C, and C's removal
    pool->finishClears();
    // B was awake but not selected. Its reset drops the web view, the count and the last active
    // time, and leaves it asleep until someone wakes it.
    EXPECT_EQ(state(b.id).lifecycle, KavoServiceLifecycle::sleeping);
    EXPECT_EQ(state(b.id).unreadCount, 0);
    EXPECT_FALSE(state(b.id).lastActiveAt);
    EXPECT_FALSE(pool->hasWebView(b.id));
    EXPECT_FALSE(hasState(c.id));
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), a.id);
}

TEST_F(KavoWorkspaceServiceListTest, SwitchesFlipSaveAndAnnounce) {
    makeWithABC();
    vm->serviceListCommands().toggleKeepAwake(b.id);
    EXPECT_TRUE(stored(b.id).keepAwake);
    EXPECT_EQ(toastText(), "B: Keep Awake enabled");
    EXPECT_EQ(vm->presentation().toast().get()->symbolName, "bolt.fill");
    vm->settingsCommands().setLanguage(VornLanguage::tr);
    // Switching keep-awake off is worded as automatic sleeping being switched on, so the text says
    // "açıldı" (turned on) and the symbol changes from bolt to moon.
    vm->serviceListCommands().toggleKeepAwake(b.id);
    EXPECT_FALSE(stored(b.id).keepAwake);
    EXPECT_EQ(toastText(), "B: Otomatik Uyutma açıldı");
    EXPECT_EQ(vm->presentation().toast().get()->symbolName, "moon.fill");

    const auto toastBefore = vm->presentation().toast().get();
    vm->serviceListCommands().toggleMute(c.id);
    EXPECT_TRUE(stored(c.id).isMuted);
    vm->serviceListCommands().toggleMute(c.id);
    EXPECT_FALSE(vm->serviceListing().serviceList.services.get()[2].isMuted);
    // Each mute change goes on to the pool as well as to the record, in the order the switches
    // were flipped.
    EXPECT_EQ(pool->mutes, (std::vector<std::pair<VornUUID, bool>>{{c.id, true}, {c.id, false}}));
    vm->serviceListCommands().toggleNotifications(a.id);
    EXPECT_FALSE(stored(a.id).notificationsEnabled);
    EXPECT_EQ(vm->presentation().toast().get(), toastBefore);  // mute and notifications raise no toast

    const auto unknown = VornUUID::random();
    // Unknown ids go through every switch and a move: the pool hears of no further mute, and the
    // last toast stays as it was.
    vm->serviceListCommands().toggleKeepAwake(unknown);
    vm->serviceListCommands().toggleMute(unknown);
    vm->serviceListCommands().toggleNotifications(unknown);
    vm->serviceReordering().move(unknown, 1);
    EXPECT_EQ(pool->mutes.size(), 2u);
    EXPECT_EQ(vm->presentation().toast().get(), toastBefore);
}

}  // namespace
}  // namespace vorn::test::workspace
