/*
 * Checks the operations behind the sheets: clearing the notification feed, registering agents when
 * the script is not found, and closing the settings sheet and the service editor. Each test starts
 * with the services A, B and C and drives `vm`, then looks at the published state, the store or
 * the recorded clipboard. HOME points into the fixture's directory throughout, so the real home
 * plays no part.
 */
#include <gtest/gtest.h>

#include "app_core/WorkspaceFixture.hpp"
#include "support/unit/ScopedEnvironment.hpp"

namespace vorn::test::workspace {
namespace {

class KavoWorkspaceSheetOperationsTest : public WorkspaceFixture {
protected:
    // As a member of the derived class it is set up after the base, so `directory` is ready to use
    // here, and it lasts as long as the fixture.
    ScopedEnvironment home_{"HOME", (directory / "home").string()};
};

TEST_F(KavoWorkspaceSheetOperationsTest, ClearingTheFeedSavesItEvenWhenEmptyAndKeepsUnreadCounts) {
    makeWithABC();
    notify(a.id, "Hello");
    ASSERT_EQ(vm->notificationFeed().state.notificationFeed.get().size(), 1u);
    const auto unread = vm->badgeSummaries().totalUnreadCount();
    // The first round clears one item and the second an already empty feed; both must leave a
    // store that flushes and loads as empty.
    for (int round = 0; round < 2; ++round) {
        vm->notificationFeed().editing.clear();
        EXPECT_TRUE(vm->notificationFeed().state.notificationFeed.get().empty());
        ASSERT_TRUE(store->flush());
        EXPECT_TRUE(store->loadNotificationFeed().empty());
    }
    // Feed and unread counts are separate: emptying the list does not mark anything as read.
    EXPECT_EQ(vm->badgeSummaries().totalUnreadCount(), unread);
}

TEST_F(KavoWorkspaceSheetOperationsTest, RegisteringAgentsWithoutTheScriptCopiesTheCommandAndToastsIt) {
    makeWithABC();
    languagePreference->language = VornLanguage::tr;
    vm->settingsCommands().setLanguage(VornLanguage::tr);
    vm->settingsCommands().registerMCPAgents();
    ASSERT_EQ(clipboard->copied.size(), 1u);
    const auto& command = clipboard->copied.front();
    // Just the end of the command is fixed, since the path before it depends on where the program
    // lies. The toast must show the very text that was copied.
    EXPECT_TRUE(command.ends_with("/vornkavo mcp")) << command;
    EXPECT_EQ(toastText(), "MCP komutu kopyalandı: " + command);
    EXPECT_EQ(vm->presentation().toast().get()->symbolName, "doc.on.doc.fill");
}

TEST_F(KavoWorkspaceSheetOperationsTest, TheSheetsCloseThroughTheirOwnOperations) {
    makeWithABC();
    vm->windowPanels().overlays.showSettings();
    vm->presentation().editService(b);
    EXPECT_TRUE(vm->presentation().showSettingsSheet().get());
    EXPECT_EQ(vm->presentation().editingService().get(), b);
    vm->presentation().dismissSettings();
    vm->serviceEditing().sheets.dismissServiceEditor();
    EXPECT_FALSE(vm->presentation().showSettingsSheet().get());
    EXPECT_FALSE(vm->presentation().editingService().get().has_value());
}

}  // namespace
}  // namespace vorn::test::workspace
