#include <gtest/gtest.h>

#include "WorkspaceFixture.hpp"
#include "app/Controllers/KavoMainMenuModel.hpp"
#include "app/Controllers/KavoServiceListAdditions.hpp"
#include "core/Services/KavoServiceCatalog.hpp"

namespace vorn::test::workspace {
namespace {

// Finds the item of a menu by its title as shown now; hidden items are found too.
const VornMenuItem* itemTitled(const VornCustomMenu& menu, const std::string& title) {
    for (const auto& element : menu.elements)
        if (const auto* item = std::get_if<VornMenuItem>(&element.value); item && item->title() == title) return item;
    return nullptr;
}

bool enabled(const VornMenuItem& item) { return !item.isEnabled || item.isEnabled(); }
bool hidden(const VornMenuItem& item) { return item.isHidden && item.isHidden(); }

class KavoMainMenuModelTest : public WorkspaceFixture {
protected:
    void build() {
        model = KavoMainMenuModel::build(*vm, [this] { ++windowOpened; });
        ASSERT_EQ(model.customMenus.size(), 2u);
    }
    VornCustomMenu& services() { return model.customMenus[0]; }
    VornCustomMenu& view() { return model.customMenus[1]; }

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
        if (!item || item->keyEquivalent.size() != 1 || item->keyEquivalent[0] < '1' || item->keyEquivalent[0] > '9')
            continue;
        if (hidden(*item)) {
            ++hiddenCount;
            EXPECT_FALSE(enabled(*item));
        } else {
            shown.push_back(item->title() + " Ctrl+" + item->keyEquivalent);
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"A Ctrl+1", "B Ctrl+2", "C Ctrl+3"}));
    EXPECT_EQ(hiddenCount, 6);

    itemTitled(services(), "C")->action();
    EXPECT_EQ(windowOpened, 1);
    EXPECT_EQ(vm->selectedServiceID.get(), c.id);
    EXPECT_TRUE(pool->hasWebView(c.id));
}

TEST_F(KavoMainMenuModelTest, EnablingFollowsSelectionCountAndNavigation) {
    saveServices({a});
    make();
    build();
    const auto* previous = itemTitled(services(), "Previous Service");
    const auto* reload = itemTitled(services(), "Reload Active Service");
    const auto* back = itemTitled(services(), "Back");
    ASSERT_TRUE(previous && reload && back);
    EXPECT_FALSE(enabled(*previous));
    EXPECT_TRUE(enabled(*reload));  // the only service is selected at start
    EXPECT_FALSE(enabled(*back));
    KavoNavigationState navigation;
    navigation.canGoBack = true;
    vm->webPoolDidUpdateNavigationState(*pool, navigation, a.id);
    EXPECT_TRUE(enabled(*back));
    EXPECT_EQ(vornAcceleratorName(previous->keyEquivalent, previous->modifiers), "<Control><Alt>Up");

    vm->selectedServiceID.set(std::nullopt);
    EXPECT_FALSE(enabled(*reload));
}

TEST_F(KavoMainMenuModelTest, TitlesFollowStateAndLanguage) {
    makeWithABC();
    build();
    const auto* dnd = itemTitled(services(), "Turn On Do Not Disturb");
    ASSERT_NE(dnd, nullptr);
    dnd->action();
    EXPECT_TRUE(vm->settings.get().doNotDisturb);
    EXPECT_EQ(dnd->title(), "Turn Off Do Not Disturb");
    EXPECT_EQ(windowOpened, 0);  // do-not-disturb does not bring the window forward

    vm->language.set(VornLanguage::tr);
    EXPECT_EQ(services().title(), "Servisler");
    EXPECT_EQ(view().title(), "Görünüm");
    EXPECT_EQ(dnd->title(), "Rahatsız Etmeyi Kapat");
    EXPECT_NE(itemTitled(view(), "Kompakt Kenar Çubuğu"), nullptr);
}

TEST_F(KavoMainMenuModelTest, SettingsTogglesAreSavedAtOnce) {
    makeWithABC();
    build();
    const bool feed = vm->settings.get().showUnifiedFeedDrawer;
    itemTitled(services(), "Toggle Unified Notification Feed")->action();
    itemTitled(view(), "Toggle Compact Sidebar")->action();
    const auto saved = store->loadSettings();
    EXPECT_EQ(saved.showUnifiedFeedDrawer, !feed);
    EXPECT_EQ(saved.compactSidebar, !KavoSettings{}.compactSidebar);
    EXPECT_EQ(windowOpened, 0);
}

TEST_F(KavoMainMenuModelTest, AddingTemplatesNumbersDuplicatesAndSelectsTheFirstNewService) {
    make();
    const auto* whatsapp = KavoServiceCatalog::templateFor("whatsapp");
    const auto* slack = KavoServiceCatalog::templateFor("slack");
    KavoServiceListAdditions::addServices(*vm, {});
    EXPECT_TRUE(vm->services.get().empty());
    EXPECT_FALSE(vm->toast.get());

    KavoServiceListAdditions::addServices(*vm, {*whatsapp});
    KavoServiceListAdditions::addServices(*vm, {*slack, *whatsapp, *slack});
    EXPECT_EQ(serviceNames(), (std::vector<std::string>{"WhatsApp", "Slack", "WhatsApp 2", "Slack 2"}));
    const auto& list = vm->services.get();
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].orderIndex, static_cast<std::int64_t>(i));
    EXPECT_EQ(vm->selectedServiceID.get(), list[1].id);
    EXPECT_EQ(state(list[1].id).lifecycle, KavoServiceLifecycle::loading);
    EXPECT_EQ(state(list[2].id).lifecycle, KavoServiceLifecycle::notLoaded);
    EXPECT_EQ(toastText(), "Added 3 service(s)");
    EXPECT_EQ(store->loadServices().size(), 4u);
}

}  // namespace
}  // namespace vorn::test::workspace
