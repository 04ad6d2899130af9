/*
 * Drives the quick switcher's model against a real workspace: queries are filtered into services
 * and actions, Return is submitted, actions are run, and the effects are read from the workspace
 * and the store. makeWith() saves services and settings, makes the workspace, builds the model on
 * it and opens the palette, so a test begins with the palette open. A submit that finds something
 * closes it, as does running an action or choosing a service, which is why tests toggle it open
 * again between steps.
 */
#include <gtest/gtest.h>

#include "app/ViewState/KavoQuickSwitcherModel.hpp"
#include "app_core/WorkspaceFixture.hpp"
#include "core/Services/KavoDockBadgePlanner.hpp"

namespace vorn::test::workspace {
namespace {

// Sets the fields a query is matched against, namely name, template id and group, on top of the
// fixture's plain service.
KavoServiceInstance configured(const std::string& name, const std::string& templateID, const std::string& group,
                               std::int64_t orderIndex) {
    auto s = service(name, orderIndex);
    s.templateID = templateID;
    s.workspaceGroup = group;
    return s;
}

class KavoQuickSwitcherModelTest : public WorkspaceFixture {
protected:
    // The order is needed: make() comes after the saves so that the workspace starts from them,
    // and the model needs a finished *vm. The toggle opens the palette because it starts closed.
    void makeWith(const std::vector<KavoServiceInstance>& list, const KavoSettings& s = {}) {
        saveServices(list);
        saveSettings(s);
        make();
        switcher = std::make_unique<KavoQuickSwitcherModel>(*vm);
        vm->windowPanels().overlays.toggleQuickSwitcher();
    }
    void makeWithMessengers(const KavoSettings& s = {}) { makeWith({whatsApp, telegram, family, team}, s); }

    std::vector<std::string> serviceNamesFor(const std::string& query) const {
        std::vector<std::string> names;
        for (const auto& s : switcher->matchingServices(query)) names.push_back(s.name);
        return names;
    }
    std::vector<std::string> actionIDsFor(const std::string& query) const {
        std::vector<std::string> ids;
        for (const auto& item : switcher->matchingActions(query)) ids.push_back(item.id);
        return ids;
    }
    // Gives a copy made for the present state and language. Its title and symbol do not change
    // later, so fetch the item again after a change. ADD_FAILURE is used because, unlike FAIL, it
    // may stand in a function that returns a value.
    KavoQuickActionItem action(const std::string& id) const {
        for (auto& item : switcher->allQuickActions())
            if (item.id == id) return item;
        ADD_FAILURE() << "no action " << id;
        return {};
    }

    // The four differ on purpose: Family shares WhatsApp's template but not its name, two services
    // share a group with a letter beyond ASCII, and WhatsApp has no group.
    KavoServiceInstance whatsApp = configured("WhatsApp", "whatsapp", "", 0);
    KavoServiceInstance telegram = configured("Telegram", "telegram", "Özel", 1);
    KavoServiceInstance family = configured("Family", "whatsapp", "Özel", 2);
    KavoServiceInstance team = configured("Team Chat", "slack", "Work", 3);
    std::unique_ptr<KavoQuickSwitcherModel> switcher;
};

// The order counts as well, since Return runs the first matching action.
const std::vector<std::string> everyAction = {"ai-chat",   "split-view", "add-service", "sleep-inactive",
                                              "snooze-30", "toggle-dnd", "privacy-lock"};

TEST_F(KavoQuickSwitcherModelTest, QueriesFilterServicesByNameTemplateOrGroupAndActionsByTitleOrKeywords) {
    makeWithMessengers();
    const std::vector<std::string> everyService = {"WhatsApp", "Telegram", "Family", "Team Chat"};
    struct Case {
        std::string query;
        VornLanguage language;
        std::vector<std::string> services;
        std::vector<std::string> actions;
    };
    // White space around a query and its case are ignored, and parts of words count: "lack" finds
    // Team Chat through its template id "slack". Services and actions are filtered apart from each
    // other, so a query may find both, one or neither.
    const std::vector<Case> cases = {
        {"", VornLanguage::en, everyService, everyAction},
        {" \n\t ", VornLanguage::en, everyService, everyAction},
        // Name for the first, template id for the second; each listed once.
        {"  WHATS ", VornLanguage::en, {"WhatsApp", "Family"}, {"add-service"}},
        {"telegram", VornLanguage::en, {"Telegram"}, {"add-service"}},
        {"lack", VornLanguage::en, {"Team Chat"}, {}},
        // Group, upper case beyond ASCII.
        {"ÖZEL", VornLanguage::en, {"Telegram", "Family"}, {}},
        {"dnd", VornLanguage::en, {}, {"snooze-30", "toggle-dnd"}},
        {"nothing like it", VornLanguage::en, {}, {}},
        // Titles count only in the current language; keywords in both.
        {"toggle", VornLanguage::en, {}, {"split-view"}},
        {"toggle", VornLanguage::tr, {}, {}},
        {"sohbet", VornLanguage::en, {}, {"ai-chat"}},
        {"sohbet", VornLanguage::tr, {}, {"ai-chat"}},
        {"kilidi", VornLanguage::en, {}, {"privacy-lock"}},
        // Thai's "privacy" by the whole word and by a part that spans two of its words.
        {"ความเป็นส่วนตัว", VornLanguage::th, {}, {"privacy-lock"}},
        {"ล็อกความเป็น", VornLanguage::th, {}, {"privacy-lock"}},
        // A figure isolated and kept to its word by a no-break space is found as typed, with a plain space.
        {"30 دقيقة", VornLanguage::ar, {}, {"snooze-30"}},
        {"(۳۰ دقیقه)", VornLanguage::fa, {}, {"snooze-30"}},
        // Neither the id nor the shortcut hint is searched.
        {"ai-chat", VornLanguage::en, {}, {}},
        {"30m", VornLanguage::en, {}, {}},
        {"ctrl", VornLanguage::en, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("query \"" + c.query + "\" in " + c.language.locale());
        // Set anew for each case, because the language decides which titles match; the model is
        // the same one throughout and must follow the switch.
        vm->settingsCommands().setLanguage(c.language);
        EXPECT_EQ(serviceNamesFor(c.query), c.services);
        EXPECT_EQ(actionIDsFor(c.query), c.actions);
    }
}

TEST_F(KavoQuickSwitcherModelTest, ReturnPrefersTheFirstServiceThenTheFirstActionAndOtherwiseStaysOpen) {
    makeWithMessengers();
    // Blank input matches every service, so Return takes the first in the list. That service is
    // woken as well as selected.
    switcher->submit("  ");
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), whatsApp.id);
    EXPECT_TRUE(state(whatsApp.id).isResidentInMemory());
    EXPECT_FALSE(vm->presentation().showQuickSwitcher().get());

    // The submit closed the palette, so this toggle opens it; on an open palette it would do the
    // opposite.
    vm->windowPanels().overlays.toggleQuickSwitcher();
    switcher->submit("telegram");  // the add-service action matches too, but a service wins
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), telegram.id);
    EXPECT_TRUE(state(telegram.id).isResidentInMemory());
    EXPECT_FALSE(vm->presentation().showCatalogSheet().get());
    EXPECT_FALSE(vm->presentation().showQuickSwitcher().get());

    vm->windowPanels().overlays.toggleQuickSwitcher();
    // No service matches, and of the two matching actions the snooze comes first, so it runs and
    // not the plain toggle. The end is measured against the fixture's clock and is therefore
    // exactly 30 minutes away.
    switcher->submit("dnd");
    ASSERT_TRUE(vm->doNotDisturbControl().dndSnoozeUntil().get());
    EXPECT_EQ(*vm->doNotDisturbControl().dndSnoozeUntil().get() - clock.now(), std::chrono::minutes(30));
    EXPECT_FALSE(vm->presentation().showQuickSwitcher().get());

    vm->windowPanels().overlays.toggleQuickSwitcher();
    // A copy to compare with: a query that finds nothing must leave the settings and the selection
    // as they were, besides keeping the palette open.
    const auto settingsBefore = vm->settingsEditing().state.settings.get();
    switcher->submit("nothing like it");
    EXPECT_TRUE(vm->presentation().showQuickSwitcher().get());
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), telegram.id);
    EXPECT_EQ(vm->settingsEditing().state.settings.get(), settingsBefore);
}

TEST_F(KavoQuickSwitcherModelTest, WithoutServicesReturnOpensTheAssistantAndAVanishedServiceStillCloses) {
    makeWith({});
    EXPECT_TRUE(serviceNamesFor("").empty());
    // With no services, an empty query still matches every action, and the first of them opens the
    // assistant.
    switcher->submit("");
    EXPECT_FALSE(vm->presentation().showQuickSwitcher().get());
    EXPECT_EQ(vm->settingsEditing().state.settings.get().rightPanelMode, KavoRightPanelMode::aiChat);
    EXPECT_TRUE(vm->settingsEditing().state.settings.get().showUnifiedFeedDrawer);

    vm->windowPanels().overlays.toggleQuickSwitcher();
    // An id that no service has, as when a service is removed while the palette is open: the
    // palette closes and nothing becomes selected.
    switcher->chooseService(VornUUID::random());
    EXPECT_FALSE(vm->presentation().showQuickSwitcher().get());
    EXPECT_FALSE(vm->serviceListing().selection.selectedServiceID.get());
}

TEST_F(KavoQuickSwitcherModelTest, EveryActionClosesThePaletteBeforeItsEffect) {
    makeWithMessengers();
    vm->serviceListing().choosing.selectService(whatsApp.id, true);
    vm->serviceListing().choosing.selectService(telegram.id,
                                                true);  // WhatsApp stays resident, so sleeping has one to put down
    // (sleeping runs before split view, which would keep WhatsApp awake in the second pane)

    // Every change an action makes, noted with whether the palette was still open at that moment.
    std::vector<std::string> openDuringEffect;
    // Kept so that the handlers can be disconnected before the locals they refer to go away.
    std::vector<sigc::connection> watches;
    // The name is captured by value since the parameter is gone once watch returns, while the list
    // is captured by reference so that all handlers write to the same one.
    const auto watch = [&](auto& published, std::string name) {
        watches.emplace_back(published.signalChanged().connect([&, name](const auto&) {
            if (vm->presentation().showQuickSwitcher().get()) openDuringEffect.push_back(name);
        }));
    };
    // Covers the published values that the actions below change; a new action with an effect
    // elsewhere needs a watch here too, or its order goes unnoticed.
    watch(vm->settingsEditing().state.settings, "settings");
    watch(vm->presentation().showCatalogSheet(), "catalog");
    watch(vm->presentation().isPrivacyLocked(), "lock");
    watch(vm->splitViewControl().state.secondaryServiceID, "split");
    watch(vm->serviceListing().runtime.runtimeStates, "states");
    watch(vm->doNotDisturbControl().dndSnoozeUntil(), "snooze");
    watch(vm->presentation().toast(), "toast");

    struct Case {
        std::string id;
        std::function<bool()> effect;
    };
    // The cases run in this order on one workspace and build on each other: sleeping needs
    // WhatsApp awake but not selected, split view then takes WhatsApp as the other service, and
    // the toggle turns off what the snooze turned on.
    const std::vector<Case> cases = {
        {"ai-chat",
         [&] { return vm->settingsEditing().state.settings.get().rightPanelMode == KavoRightPanelMode::aiChat; }},
        {"add-service", [&] { return vm->presentation().showCatalogSheet().get(); }},
        {"sleep-inactive", [&] { return !state(whatsApp.id).isResidentInMemory(); }},
        {"split-view", [&] { return vm->splitViewControl().state.secondaryServiceID.get() == whatsApp.id; }},
        {"snooze-30", [&] { return vm->doNotDisturbControl().dndSnoozeUntil().get().has_value(); }},
        {"toggle-dnd",
         [&] { return !vm->settingsEditing().state.settings.get().doNotDisturb; }},    // the snooze had turned it on
        {"privacy-lock", [&] { return vm->presentation().isPrivacyLocked().get(); }},  // though the lock setting is off
    };
    // Makes sure that the last case really locks with the setting off.
    ASSERT_FALSE(vm->settingsEditing().state.settings.get().privacyLockEnabled);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        vm->windowPanels().overlays.toggleQuickSwitcher();
        // The item is fetched after the previous cases have run, so it belongs to the state they
        // left.
        action(c.id).action();
        EXPECT_FALSE(vm->presentation().showQuickSwitcher().get());
        EXPECT_TRUE(c.effect());
    }
    for (auto& connection : watches) connection.disconnect();
    // An empty list means that none of the watched values changed while the palette was still
    // open; a name in it tells which effect came too early.
    EXPECT_EQ(openDuringEffect, std::vector<std::string>{});
}

TEST_F(KavoQuickSwitcherModelTest, TheAssistantActionOpensThePanelOnTheAssistantAndSavesIt) {
    // The drawer starts open on the feed, so the mode is the one thing the action has to change.
    KavoSettings onFeed;
    onFeed.showUnifiedFeedDrawer = true;
    onFeed.rightPanelMode = KavoRightPanelMode::feed;
    makeWithMessengers(onFeed);
    int settingsChanges = 0;
    sigc::connection counting =
        vm->settingsEditing().state.settings.signalChanged().connect([&](const KavoSettings&) { ++settingsChanges; });

    for (int run = 0; run < 2; ++run) {  // the second run finds it open on the assistant: it stays open
        action("ai-chat").action();
        EXPECT_EQ(vm->settingsEditing().state.settings.get().rightPanelMode, KavoRightPanelMode::aiChat);
        EXPECT_TRUE(vm->settingsEditing().state.settings.get().showUnifiedFeedDrawer);
        // Read within each run, so the change must be in the store as soon as the action returns.
        const auto saved = store->loadSettings();
        EXPECT_EQ(saved.rightPanelMode, KavoRightPanelMode::aiChat);
        EXPECT_TRUE(saved.showUnifiedFeedDrawer);
    }
    counting.disconnect();
    // Two runs, one change: the first turns the feed to the assistant, and the second finds
    // nothing to alter and must not publish the settings again.
    EXPECT_EQ(settingsChanges, 1);
}

TEST_F(KavoQuickSwitcherModelTest, TheDoNotDisturbItemFollowsTheStateInBothLanguages) {
    makeWithMessengers();
    struct Case {
        bool dnd;
        VornLanguage language;
        std::string symbol;
        std::string title;
    };
    // Symbol and title describe what choosing the item will do, not the present state: while
    // do-not-disturb is off, the item shows the struck-out bell and offers to turn it on.
    const std::vector<Case> cases = {
        {false, VornLanguage::en, "bell.slash.fill", "Turn On Do Not Disturb"},
        {false, VornLanguage::tr, "bell.slash.fill", "Rahatsız Etmeyi Aç"},
        {true, VornLanguage::en, "bell.fill", "Turn Off Do Not Disturb"},
        {true, VornLanguage::tr, "bell.fill", "Rahatsız Etmeyi Kapat"},
    };
    for (const auto& c : cases) {
        // The argument gives the state to reach, so a case does not depend on the one before it.
        vm->doNotDisturbControl().toggleDoNotDisturb(c.dnd);
        vm->settingsCommands().setLanguage(c.language);
        const auto item = action("toggle-dnd");
        EXPECT_EQ(item.symbol, c.symbol);
        EXPECT_EQ(item.title, c.title);
    }
}

TEST_F(KavoQuickSwitcherModelTest, ServiceRowsShowResidencyAndTheCappedUnreadBadge) {
    KavoSettings coloured;
    coloured.coloredDockBadges = true;
    // Changed before the services are saved, because the workspace works from what was stored.
    whatsApp.accentHex = 0xFFE066;  // light: wants dark text
    // Confirms that this accent asks for dark text; otherwise the pill style expected below would
    // rest on a wrong assumption.
    ASSERT_TRUE(KavoDockBadgePlanner::prefersDarkText(whatsApp.accentHex));
    makeWithMessengers(coloured);
    vm->serviceSleep().wakeService(whatsApp);

    // Reports a new count for the service and builds the row again, since a row holds values and
    // does not follow later changes.
    const auto withCount = [&](std::int64_t count) {
        badge(whatsApp.id, static_cast<int>(count), false);
        return switcher->serviceRowValues(whatsApp).badge;
    };
    EXPECT_EQ(withCount(0), std::nullopt);
    EXPECT_EQ(withCount(7), "7");
    // The last count shown as a number; from 100 on it reads "99+", however large it gets.
    EXPECT_EQ(withCount(99), "99");
    EXPECT_EQ(withCount(100), "99+");
    EXPECT_EQ(withCount(2500), "99+");

    auto row = switcher->serviceRowValues(whatsApp);
    EXPECT_EQ(row.subtitle, "Active");
    // Coloured, with dark text on the light accent; both values are false once colouring is
    // switched off at the end.
    EXPECT_EQ(row.badgeStyle, (KavoSidebarRailPresentation::PillStyle{true, true}));

    // No runtime state at all, as for a service removed meanwhile: asleep, no badge.
    vm->serviceListCommands().removeService(family.id);
    vm->settingsCommands().setLanguage(VornLanguage::tr);
    row = switcher->serviceRowValues(family);
    EXPECT_EQ(row.subtitle, "Uykuda · uyandırmak için tıkla");
    EXPECT_EQ(row.badge, std::nullopt);
    vm->settingsCommands().setLanguage(VornLanguage::en);
    EXPECT_EQ(switcher->serviceRowValues(family).subtitle, "Sleeping · click to wake");

    // The accent is still light here, yet dark text goes away together with the colour, as it
    // belongs to coloured pills.
    vm->settingsCommands().updateSettings([](KavoSettings& s) { s.coloredDockBadges = false; });
    EXPECT_EQ(switcher->serviceRowValues(whatsApp).badgeStyle, (KavoSidebarRailPresentation::PillStyle{false, false}));
}

}  // namespace
}  // namespace vorn::test::workspace
