/*
 * Checks the context menu built for a service: the order, names and titles of its entries, and
 * what running an entry does to the view model and the web view pool. One helper flattens a built
 * menu into a string to compare; the other builds a menu, runs the entry with a given action name
 * and leaves the outcome to be read from the view model or the pool. Each test starts with
 * makeWithABC(), and its later steps build on the state the earlier ones left, so their order
 * matters.
 */
#include "WorkspaceFixture.hpp"
#include "app/ViewState/KavoServiceContextMenu.hpp"

namespace vorn::test::workspace {
namespace {

class KavoServiceContextMenuTest : public WorkspaceFixture {
protected:
    // "name=Title" per entry, sections split by "|".
    std::string layout(const KavoServiceInstance& service, bool resident) {
        // Every entry ends in "; " and the bar is added only once there is text before it, so two
        // sections read "x=X;  | y=Y; " with two spaces before the bar.
        std::string text;
        for (const auto& section : KavoServiceContextMenu::build(*vm, service, resident)) {
            if (!text.empty()) text += " | ";
            for (const auto& entry : section) text += entry.actionName + "=" + entry.title + "; ";
        }
        return text;
    }
    // Builds a new menu on each call, with residency read from the pool at that moment: "wake" is
    // found only while the service has no web view, "sleep" and "reload" only while it has one.
    void choose(const KavoServiceInstance& service, const std::string& actionName) {
        for (const auto& section : KavoServiceContextMenu::build(*vm, service, pool->hasWebView(service.id)))
            for (const auto& entry : section)
                if (entry.actionName == actionName) return entry.run();
        // A missing entry fails the test but does not stop it, so the checks after the call still
        // run.
        ADD_FAILURE() << "no entry " << actionName;
    }
};

TEST_F(KavoServiceContextMenuTest, EntriesAndTitlesFollowTheServiceItsStateAndTheLanguage) {
    makeWithABC();
    EXPECT_EQ(layout(a, true),
              "sleep=Put to Sleep (0% CPU); reload=Reload; split=Open in Split View;  | "
              "keep-awake=Pin Keep-Awake; mute=Mute Audio; notifications=Pause Notifications;  | "
              "move-up=Move Up; move-down=Move Down;  | "
              "edit=Edit Service…; reset-session=Reset Session & Cookies; remove=Remove Service; ");

    // With B in the second pane its split entry turns into the closing one. The flags are changed
    // in a copy that is not saved, which shows that the titles come from the service passed in.
    vm->splitViewControl().actions.openInSplitView(b.id);
    auto flipped = b;
    flipped.keepAwake = true;
    flipped.isMuted = true;
    flipped.notificationsEnabled = false;
    vm->settingsCommands().setLanguage(VornLanguage::tr);
    EXPECT_EQ(layout(flipped, false),
              "wake=Uyandır; split=Yan Ekrandan Kapat;  | "
              "keep-awake=Otomatik Uyutmaya İzin Ver; mute=Sesi Aç; notifications=Bildirimleri Aç;  | "
              "move-up=Yukarı Taşı; move-down=Aşağı Taşı;  | "
              "edit=Servisi Düzenle…; reset-session=Oturumu & Çerezleri Sıfırla; remove=Servisi Kaldır; ");

    saveServices({a});
    vm->reloadFromDiskSilently();
    EXPECT_EQ(layout(a, false).find("split="), std::string::npos);  // a single service cannot be split
}

TEST_F(KavoServiceContextMenuTest, TheSplitEntryLooksAtTheSecondPaneAgainWhenChosen) {
    makeWithABC();
    vm->splitViewControl().actions.openInSplitView(b.id);
    // This menu is kept while the pane changes under it, and the reference below points into it.
    // The title stays as built, but running the entry reads the second pane anew.
    const auto menuOfB = KavoServiceContextMenu::build(*vm, b, false);
    const auto& split = menuOfB.front().back();
    ASSERT_EQ(split.title, "Close Split View");
    vm->splitViewControl().actions.openInSplitView(c.id);
    split.run();  // B is no longer in the second pane: the entry opens it
    EXPECT_EQ(vm->splitViewControl().state.secondaryServiceID.get(), b.id);
    choose(b, "split");
    EXPECT_FALSE(vm->splitViewControl().state.secondaryServiceID.get());

    choose(a, "split");  // the selected service itself: the first other one joins it
    EXPECT_EQ(vm->splitViewControl().state.secondaryServiceID.get(), b.id);
}

TEST_F(KavoServiceContextMenuTest, EntriesReachTheirOperations) {
    makeWithABC();
    choose(c, "wake");
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), c.id);
    EXPECT_TRUE(pool->hasWebView(c.id));
    // B needs a web view before its menu offers "reload" and "sleep".
    vm->serviceSleep().wakeService(b);
    choose(b, "reload");
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), b.id);
    choose(b, "sleep");
    EXPECT_FALSE(pool->hasWebView(b.id));

    choose(a, "move-up");  // first already
    // C passes B, so A, B, C becomes A, C, B, and C is the service at index 1 below.
    choose(c, "move-up");
    EXPECT_EQ(serviceNames(), (std::vector<std::string>{"A", "C", "B"}));
    choose(c, "keep-awake");
    choose(c, "mute");
    choose(c, "notifications");
    const auto changed = vm->serviceListing().serviceList.services.get()[1];
    EXPECT_TRUE(changed.keepAwake && changed.isMuted && !changed.notificationsEnabled);

    choose(a, "edit");
    ASSERT_TRUE(vm->presentation().editingService().get());
    EXPECT_EQ(vm->presentation().editingService().get()->id, a.id);
    choose(a, "reset-session");
    EXPECT_EQ(pool->clearedSessions, std::vector<VornUUID>{a.sessionID});
    choose(a, "remove");  // at once, without asking
    EXPECT_EQ(serviceNames(), (std::vector<std::string>{"C", "B"}));
}

}  // namespace
}  // namespace vorn::test::workspace
