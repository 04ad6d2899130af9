/*
 * Checks that the assistant, the control API server and the agent driver behind them are created
 * on first use, once each, and work on the workspace's own parts.
 */
#include "app_core/rules/RulePartsFixture.hpp"

namespace vorn::test::rules {
namespace {

class KavoWorkspacePartsTest : public RulePartsFixture {};

TEST_F(KavoWorkspacePartsTest, ThePartsMadeAtFirstUseAreMadeOnceOnThePartsNeedsAndShareOneDriver) {
    makeWithABC();
    EXPECT_EQ(driversMade + aiChatsMade + serversMade, 0);

    // Either of the two may come first; the driver is made for the first and kept for the second.
    parts->controlAPIServer.get();
    parts->assistant.get();
    // The second get must return the chat already made, so aiChatsMade stays at 1.
    parts->assistant.get();
    EXPECT_EQ(driversMade, 1);
    EXPECT_EQ(aiChatsMade, 1);
    EXPECT_EQ(serversMade, 1);
    auto& driver = parts->agentDriver.get();
    EXPECT_EQ(&aiChat->driver, &driver);
    EXPECT_EQ(&controlAPIServer->driver, &driver);

    // Addresses are compared, not values, so an equal copy of the settings or banners would fail
    // here; the store directory is compared by value.
    const auto& chatWorkspace = aiChat->workspace;
    EXPECT_EQ(&chatWorkspace.listing.settings, &parts->settings);
    EXPECT_EQ(&chatWorkspace.banners, &parts->banners);
    EXPECT_EQ(&chatWorkspace.pool, pool);
    EXPECT_EQ(chatWorkspace.storeDirectory, store->baseDirectory());
    const auto& serverWorkspace = controlAPIServer->workspace;
    EXPECT_EQ(&serverWorkspace.settings, &parts->settings.settings);
    EXPECT_EQ(&serverWorkspace.services, &parts->serviceList.services);
    EXPECT_EQ(&serverWorkspace.doNotDisturb, &parts->doNotDisturb);
    EXPECT_EQ(serverWorkspace.storeDirectory, store->baseDirectory());
}

}  // namespace
}  // namespace vorn::test::rules
