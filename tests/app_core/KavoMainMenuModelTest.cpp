/*
 * Builds the main menu model over the fixture's workspace and uses it as a user would: an item is
 * found by the title it shows now, its action is called, and then the workspace state, the saved
 * settings and the fixture's recording members are checked. Titles, enabling and hiding are
 * functions asked on each call, so an item pointer taken after build() follows later changes
 * without a new build. Services and settings have to be in place and the workspace made before
 * build(), because the model is built on *vm. windowOpened counts calls of the callback given to
 * the model and so tells items that bring the window forward from quiet ones.
 */
#include <gtest/gtest.h>

#include "WorkspaceFixture.hpp"
#include "app/ViewState/KavoMainMenuModel.hpp"
#include "kit/System/VornUserDefaults.hpp"

namespace vorn::test::workspace {
namespace {

// Finds the item of a menu by its title as shown now; hidden items are found too.
const VornMenuItem* itemTitled(const VornCustomMenu& menu, const std::string& title) {
    // The first match wins, and the returned pointer leads into menu.elements, so it holds until
    // the model is built again. Titles are compared in the current language: after a switch to
    // Turkish, a lookup by the English title gives nullptr, while a pointer taken earlier still
    // works.
    for (const auto& element : menu.elements)
        if (const auto* item = std::get_if<VornMenuItem>(&element.value); item && item->title() == title) return item;
    return nullptr;
}

// An item without an isEnabled function counts as enabled; the test for it comes first so that an
// empty function is not called.
bool enabled(const VornMenuItem& item) { return !item.isEnabled || item.isEnabled(); }

// The first `count` elements as "title accelerator" ("-" for a divider), hidden ones too.
std::vector<std::string> layout(const VornCustomMenu& menu, std::size_t count) {
    std::vector<std::string> shown;
    // Bounded by the menu's size as well, so a menu that is too short gives a shorter list and a
    // failed comparison, not a read past its end.
    for (std::size_t i = 0; i < count && i < menu.elements.size(); ++i) {
        const auto* item = std::get_if<VornMenuItem>(&menu.elements[i].value);
        // Whatever is not a plain item, a submenu included, reads as "-". An item without a
        // shortcut keeps the separating space, as in "Title ".
        shown.push_back(item ? item->title() + " " + vornAcceleratorName(item->keyEquivalent, item->modifiers) : "-");
    }
    return shown;
}
// The default is the reverse of the one for enabling in effect: an item without an isHidden
// function is visible.
bool hidden(const VornMenuItem& item) { return item.isHidden && item.isHidden(); }

// Adds the menu model and the window counter to the workspace fixture, which brings vm, the
// services a, b and c, and the recording members that the tests read.
class KavoMainMenuModelTest : public WorkspaceFixture {
protected:
    // Call it after make() or makeWithABC(). It returns void because ASSERT_EQ leaves the function
    // with a bare return; the count matters because services() and view() pick their menus by
    // position.
    void build() {
        model = KavoMainMenuModel::build(*vm, [this] { ++windowOpened; });
        ASSERT_EQ(model.customMenus.size(), 2u);
    }
    VornCustomMenu& services() { return model.customMenus[0]; }
    VornCustomMenu& view() { return model.customMenus[1]; }

    // Empty until build() has run, so services() and view() have nothing to refer to before that.
    KavoMainMenuModel model;
    int windowOpened = 0;
};

TEST_F(KavoMainMenuModelTest, ShortcutItemsFollowTheServiceList) {
    makeWithABC();
    build();
    EXPECT_EQ(services().title(), "Services");
    std::vector<std::string> shown;
    int hiddenCount = 0;
    for (const auto& element : services().elements) {
        const auto* item = std::get_if<VornMenuItem>(&element.value);
        // Keeps the items whose key is a single digit from 1 to 9. Dividers and submenus give a
        // null item, an empty key falls out at the size check, and letters such as the "n" of Add
        // Service fall outside the range.
        if (!item || item->keyEquivalent.size() != 1 || item->keyEquivalent[0] < '1' || item->keyEquivalent[0] > '9')
            continue;
        if (hidden(*item)) {
            ++hiddenCount;
            // Hiding alone is not enough: a number without a service must be disabled too, so that
            // its shortcut has nothing to run.
            EXPECT_FALSE(enabled(*item));
        } else {
            shown.push_back(item->title() + " Ctrl+" + item->keyEquivalent);
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"A Ctrl+1", "B Ctrl+2", "C Ctrl+3"}));
    // There are nine numbered items however many services exist: with three services, 1 to 3 are
    // shown and 4 to 9 make the six hidden ones.
    EXPECT_EQ(hiddenCount, 6);

    // Choosing a service does three things at once: the window comes forward, the service becomes
    // the selected one, and the pool holds a web view for it.
    itemTitled(services(), "C")->action();
    EXPECT_EQ(windowOpened, 1);
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), c.id);
    EXPECT_TRUE(pool->hasWebView(c.id));
}

// The three pointers are taken once and read again after each change, which shows that enabling is
// worked out when asked and not when the menu is built.
TEST_F(KavoMainMenuModelTest, EnablingFollowsSelectionCountAndNavigation) {
    saveServices({a});
    make();
    build();
    const auto* previous = itemTitled(services(), "Previous Service");
    const auto* reload = itemTitled(services(), "Reload Active Service");
    const auto* back = itemTitled(services(), "Back");
    ASSERT_TRUE(previous && reload && back);
    // A single service leaves nothing to step back to, so this item is disabled although a service
    // is selected.
    EXPECT_FALSE(enabled(*previous));
    EXPECT_TRUE(enabled(*reload));  // the only service is selected at start
    EXPECT_FALSE(enabled(*back));
    KavoNavigationState navigation;
    navigation.canGoBack = true;
    // The navigation state comes in through the pool's report for this service's page; the item
    // picks it up with no call on the menu model.
    pool->reports.pages->navigationReported(a.id, navigation);
    EXPECT_TRUE(enabled(*back));
    EXPECT_EQ(vornAcceleratorName(previous->keyEquivalent, previous->modifiers), "<Control><Alt>Up");

    // With the only service gone there is nothing left to reload, so the item that was enabled
    // above turns itself off.
    vm->serviceListCommands().removeService(a.id);
    EXPECT_FALSE(enabled(*reload));
}

TEST_F(KavoMainMenuModelTest, TitlesFollowStateAndLanguage) {
    makeWithABC();
    build();
    // Found by the title for the "off" state. The pointer outlives that title, which changes twice
    // below, first with the state and then with the language.
    const auto* dnd = itemTitled(services(), "Turn On Do Not Disturb");
    ASSERT_NE(dnd, nullptr);
    dnd->action();
    EXPECT_TRUE(vm->settingsEditing().state.settings.get().doNotDisturb);
    EXPECT_EQ(dnd->title(), "Turn Off Do Not Disturb");
    EXPECT_EQ(windowOpened, 0);  // do-not-disturb does not bring the window forward

    vm->settingsCommands().setLanguage(VornLanguage::tr);
    EXPECT_EQ(services().title(), "Servisler");
    EXPECT_EQ(view().title(), "Görünüm");
    // Do-not-disturb is still on here, so the Turkish text is the one for turning it off: state
    // and language are both read in the same call.
    EXPECT_EQ(dnd->title(), "Rahatsız Etmeyi Kapat");
    EXPECT_NE(itemTitled(view(), "Kompakt Kenar Çubuğu"), nullptr);
}

// Through the workspace's settings change, so the badges follow like after any settings change.
TEST_F(KavoMainMenuModelTest, SettingsTogglesAreSavedAtOnceAndSyncTheBadges) {
    makeWithABC();
    build();
    itemTitled(view(), "Toggle Compact Sidebar")->action();
    // Runs the work waiting in the scheduler before the dock is looked at; a single toggle must
    // lead to a single badge update.
    scheduler.runPending();
    EXPECT_EQ(dock->applied.size(), 1u);
    // Read back from the store, not from memory, and compared with the opposite of the default, so
    // the check holds whichever value the default has.
    EXPECT_EQ(store->loadSettings().compactSidebar, !KavoSettings{}.compactSidebar);
    EXPECT_EQ(windowOpened, 0);
}

// The feed's item does what the header's feed button does: a drawer on the assistant turns to the feed.
TEST_F(KavoMainMenuModelTest, TheFeedItemShowsTheFeedUnlessTheDrawerShowsItAlready) {
    makeWithABC();
    build();
    using Mode = KavoRightPanelMode;
    // The drawer's state before the action and the one wanted after it, each as shown or hidden
    // plus the mode.
    struct Case {
        bool shown;
        Mode mode;
        bool shownAfter;
        Mode modeAfter;
    };
    // Hiding happens in one case alone, when the drawer is already showing the feed. Every other
    // start ends with the feed shown: a drawer hidden on the assistant, for example, opens on the
    // feed and not on the mode it was left in.
    const std::vector<Case> cases{
        {true, Mode::feed, false, Mode::feed},
        {false, Mode::feed, true, Mode::feed},
        {true, Mode::aiChat, true, Mode::feed},
        {false, Mode::aiChat, true, Mode::feed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shown << " " << static_cast<int>(c.mode));
        // Sets the mode and opens the drawer in one step, so a hidden start needs the flag cleared
        // afterwards; in the other order this call would open it again. The cases share one
        // workspace, and these two steps free each from what the last one left.
        vm->windowPanels().rightPanel.showRightPanel(c.mode);
        if (!c.shown) vm->settingsCommands().updateSettings([](KavoSettings& s) { s.showUnifiedFeedDrawer = false; });
        itemTitled(services(), "Toggle Unified Notification Feed")->action();
        // Loaded right after the action, with no scheduler run between, so the change must already
        // be in the store by then.
        const auto saved = store->loadSettings();
        EXPECT_EQ(vm->settingsEditing().state.settings.get().showUnifiedFeedDrawer, c.shownAfter);
        EXPECT_EQ(vm->settingsEditing().state.settings.get().rightPanelMode, c.modeAfter);
        EXPECT_EQ(saved.showUnifiedFeedDrawer, c.shownAfter);
        EXPECT_EQ(saved.rightPanelMode, c.modeAfter);
    }
    EXPECT_EQ(windowOpened, 0);
}

// The menu only reports the choice: the workspace's operation keeps it, and nothing else writes the preference.
TEST_F(KavoMainMenuModelTest, ChoosingALanguageKeepsItOnceAndEveryTextFollows) {
    makeWithABC();
    build();
    // The language submenu is expected as the last element of the View menu; a new element behind
    // it would make this cast give nullptr.
    const auto* submenu = std::get_if<VornMenuSubmenu>(&view().elements.back().value);
    ASSERT_NE(submenu, nullptr);
    const VornMenuItem* turkish = nullptr;
    // Kept in a local because `turkish` points into it and is used after the loop.
    const auto entries = submenu->items();
    // Matched by the end of the title, so anything an entry puts before the language's listed name
    // does not matter.
    for (const auto& entry : entries)
        if (const auto* item = std::get_if<VornMenuItem>(&entry.value);
            item && item->title().ends_with(VornLanguage(VornLanguage::tr).listedName()))
            turkish = item;
    ASSERT_NE(turkish, nullptr);
    turkish->action();
    // Comparing the whole list, not its last entry, is what proves that the choice was handed over
    // exactly once.
    EXPECT_EQ(languagePreference->chosen, std::vector{VornLanguageSelection::explicitLanguage(VornLanguage::tr)});
    EXPECT_EQ(vm->settingsEditing().state.language.get(), VornLanguage::tr);
    EXPECT_EQ(view().title(), "Görünüm");
    EXPECT_EQ(submenu->title(), "Dil");

    // Taken by position, since the entry's text is in Turkish by now.
    std::get<VornMenuItem>(submenu->items().front().value).action();  // "System Language"
    EXPECT_EQ(languagePreference->chosen.back(), VornLanguageSelection::system());
    // Still unset after both choices, the explicit language and the return to the system's: the
    // value goes to languagePreference, and no second copy lands under the defaults key.
    EXPECT_EQ(VornUserDefaults::standard().string(VornLanguage::defaultsKey), std::nullopt);
}

TEST_F(KavoMainMenuModelTest, TheSplitItemFollowsTheSecondPaneAndNeedsTwoServices) {
    saveServices({a});
    make();
    build();
    const auto* split = itemTitled(view(), "Open Side-by-Side Split View");
    ASSERT_NE(split, nullptr);
    // With one service there is none left for a second pane; the shortcut stays on the item while
    // it is disabled.
    EXPECT_FALSE(enabled(*split));
    EXPECT_EQ(vornAcceleratorName(split->keyEquivalent, split->modifiers), "<Control><Shift>backslash");

    // Saving changes the store alone. The workspace learns of the second service at the reload,
    // and the item then reads enabled through the same pointer.
    saveServices({a, b});
    vm->reloadFromDiskSilently();
    EXPECT_TRUE(enabled(*split));
    split->action();
    // The action names no service: with a in the first pane, b is the one that goes beside it.
    EXPECT_EQ(vm->splitViewControl().state.secondaryServiceID.get(), b.id);
    EXPECT_EQ(split->title(), "Close Side-by-Side Split View");
    vm->serviceListing().choosing.selectService(b.id, false);  // collapsed: nothing in the second pane
    vm->settingsCommands().setLanguage(VornLanguage::tr);
    EXPECT_EQ(split->title(), "Yan Yana İkili Görünümü Aç");
    split->action();
    EXPECT_FALSE(vm->splitViewControl().state.secondaryServiceID.get());
    EXPECT_EQ(windowOpened, 0);
}

TEST_F(KavoMainMenuModelTest, FileItemsExportOnlyWithServicesAndOpenTheWindowBeforeTheirPanel) {
    make();
    build();
    // Asserted before indexing. The references taken next lead into model.fileItems and stay good
    // because the model is not built again; std::get throws if an element is not a plain item.
    ASSERT_EQ(model.fileItems.size(), 2u);
    const auto& exportItem = std::get<VornMenuItem>(model.fileItems[0].value);
    const auto& importItem = std::get<VornMenuItem>(model.fileItems[1].value);
    EXPECT_EQ(exportItem.title(), "Export Service List (JSON)…");
    EXPECT_EQ(importItem.title(), "Import Service List (JSON)…");
    EXPECT_EQ(vornAcceleratorName(exportItem.keyEquivalent, exportItem.modifiers), "");
    EXPECT_EQ(vornAcceleratorName(importItem.keyEquivalent, importItem.modifiers), "");
    // An empty list has nothing to export, while import is a way to fill it and stays enabled.
    EXPECT_FALSE(enabled(exportItem));
    EXPECT_TRUE(enabled(importItem));

    importItem.action();
    EXPECT_EQ(windowOpened, 1);
    ASSERT_EQ(filePanels->requests.size(), 1u);
    // The save flag tells the two panels apart: false for the import, which picks an existing
    // file, and true for the export below.
    EXPECT_FALSE(filePanels->requests[0].save);

    saveServices({a});
    vm->reloadFromDiskSilently();
    EXPECT_TRUE(enabled(exportItem));
    exportItem.action();
    EXPECT_EQ(windowOpened, 2);
    ASSERT_EQ(filePanels->requests.size(), 2u);
    EXPECT_TRUE(filePanels->requests[1].save);

    vm->settingsCommands().setLanguage(VornLanguage::tr);
    EXPECT_EQ(exportItem.title(), "Servis Listesini Dışa Aktar (JSON)…");
    EXPECT_EQ(importItem.title(), "Servis Listesini İçe Aktar (JSON)…");
}

// Under the privacy lock only the items that leave the window alone are enabled, in the menus and through
// their keys alike (the menus check an item again when it is chosen); the unlock enables the rest again.
TEST_F(KavoMainMenuModelTest, UnderTheLockOnlyTheItemsThatLeaveTheWindowAloneAreEnabled) {
    makeWithABC();
    vm->serviceListing().choosing.selectService(a.id, true);  // every item is enabled before the lock
    KavoNavigationState navigation;
    // Back and Forward are enabled by these flags alone; without them the two would already be
    // disabled before the lock and the baseline below would fail.
    navigation.canGoBack = navigation.canGoForward = true;
    pool->reports.pages->navigationReported(a.id, navigation);
    build();
    // Gathers the visible plain items of all three lists in menu order. Hidden number items are
    // left out because they are disabled in any case, and the language submenu, not being a plain
    // item, is checked separately below.
    std::vector<const VornMenuItem*> items;
    for (const auto* elements : {&model.fileItems, &services().elements, &view().elements})
        for (const auto& element : *elements)
            if (const auto* item = std::get_if<VornMenuItem>(&element.value); item && !hidden(*item))
                items.push_back(item);
    // Asks each item anew on every call, so the same lambda gives the state before, under and
    // after the lock.
    const auto enabledTitles = [&items] {
        std::vector<std::string> titles;
        for (const auto* item : items)
            if (enabled(*item)) titles.push_back(item->title());
        return titles;
    };
    const auto unlocked = enabledTitles();
    // The baseline has to be complete: an item disabled for some other reason would make the short
    // list under the lock prove less.
    EXPECT_EQ(unlocked.size(), items.size());

    vm->windowPanels().actions.lockPrivacy();
    EXPECT_EQ(enabledTitles(),
              (std::vector<std::string>{"Sleep Inactive Services", "Turn On Do Not Disturb", "Privacy Lock"}));
    // The language stays a choice: the lock screen's texts follow it.
    const auto* languages = std::get_if<VornMenuSubmenu>(&view().elements.back().value);
    ASSERT_NE(languages, nullptr);
    for (const auto& entry : languages->items())
        if (const auto* item = std::get_if<VornMenuItem>(&entry.value)) {
            EXPECT_TRUE(enabled(*item)) << item->title();
        }

    // The request alone does not unlock. It leaves a check with the authenticator, and accepting
    // the latest one is what ends the lock.
    vm->privacyUnlocking().unlockPrivacyWithBiometrics(KavoOwnerPassword("right"));
    ownerAuthenticator->checks.back().accept();
    EXPECT_EQ(enabledTitles(), unlocked);
}

TEST_F(KavoMainMenuModelTest, PageCommandsSitInTheirPlacesAndActOnTheSelectedService) {
    makeWithABC();
    build();
    // Title, shortcut and position are compared together. The first ten elements are listed,
    // hidden ones included, so a new command among them has to be added here as well.
    EXPECT_EQ(layout(services(), 10), (std::vector<std::string>{
                                          "Add Service… <Control>n",
                                          "Quick Switcher… <Control>k",
                                          "Find in Page… <Control>f",
                                          "-",
                                          "Reload Active Service <Control>r",
                                          "Hard Reload (Ignore Cache) <Control><Shift>r",
                                          "Copy Active Service Link <Control><Shift>c",
                                          "Back <Control>bracketleft",
                                          "Forward <Control>bracketright",
                                          "-",
                                      }));
    EXPECT_EQ(layout(view(), 7), (std::vector<std::string>{
                                     "Zoom In <Control>plus",
                                     "Zoom Out <Control>minus",
                                     "Actual Size <Control>0",
                                     "-",
                                     "Open Side-by-Side Split View <Control><Shift>backslash",
                                     "Toggle Compact Sidebar <Control>backslash",
                                     "-",
                                 }));

    // The order matters, since the items are used by index below: 0 find, 1 copy link, 2 zoom in,
    // 3 zoom out, 4 actual size.
    const std::vector<const VornMenuItem*> pageItems{
        itemTitled(services(), "Find in Page…"), itemTitled(services(), "Copy Active Service Link"),
        itemTitled(view(), "Zoom In"), itemTitled(view(), "Zoom Out"), itemTitled(view(), "Actual Size")};
    for (const auto* item : pageItems) EXPECT_TRUE(enabled(*item)) << item->title();

    pageItems[0]->action();
    EXPECT_EQ(windowOpened, 1);
    EXPECT_TRUE(vm->pageCommands().showFindBar().get());
    pageItems[1]->action();
    EXPECT_EQ(clipboard->copied, std::vector<std::string>{a.urlString});
    // Each step is 0.1: two steps in give 1.2, one step out gives 1.1, and the reset gives 1.0.
    // EXPECT_DOUBLE_EQ allows for the last-digit error that adding 0.1 repeatedly can leave.
    pageItems[2]->action();
    pageItems[2]->action();
    EXPECT_DOUBLE_EQ(vm->serviceListing().selection.selectedService()->zoomLevel, 1.2);
    pageItems[3]->action();
    EXPECT_DOUBLE_EQ(vm->serviceListing().selection.selectedService()->zoomLevel, 1.1);
    pageItems[4]->action();
    EXPECT_DOUBLE_EQ(vm->serviceListing().selection.selectedService()->zoomLevel, 1.0);
    EXPECT_EQ(windowOpened, 1);  // only the find item brings the window forward

    // With every service removed the page commands have no page to act on, so all five must turn
    // off through the pointers taken earlier.
    for (const auto& removed : {a, b, c}) vm->serviceListCommands().removeService(removed.id);
    for (const auto* item : pageItems) EXPECT_FALSE(enabled(*item)) << item->title();
    vm->settingsCommands().setLanguage(VornLanguage::tr);
    // The language changes the titles alone; the shortcuts stay as they were.
    EXPECT_EQ(layout(view(), 3), (std::vector<std::string>{"Yakınlaştır <Control>plus", "Uzaklaştır <Control>minus",
                                                           "Gerçek Boyut <Control>0"}));
    EXPECT_EQ(pageItems[0]->title(), "Sayfada Ara…");
    EXPECT_EQ(pageItems[1]->title(), "Aktif Servis Linkini Kopyala");
}

}  // namespace
}  // namespace vorn::test::workspace
