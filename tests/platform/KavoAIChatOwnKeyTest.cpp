#include "app/Assistant/KavoAIChatViewModel.hpp"

#include "app_core/agent/AgentDriverFixture.hpp"
#include "platform/KavoSecretServiceKeychain.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/PrivateSessionBus.hpp"
#include "support/unit/RecordingHttpServer.hpp"
#include "support/unit/SecretServiceDaemon.hpp"
#include "support/unit/TemporaryDirectory.hpp"

#include <gtest/gtest.h>
#include <libsecret/secret.h>

namespace vorn::test {
namespace {

// The assistant's own-key flag against a real Secret Service on the test's private bus.
class KavoAIChatOwnKeyTest : public AgentDriverFixture {
protected:
    ~KavoAIChatOwnKeyTest() override {
        secret_service_disconnect();
        GDBusConnection* shared = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        if (!shared) return;
        iterateMainContextUntil([shared] { return G_OBJECT(shared)->ref_count == 1; });
        g_object_unref(shared);
    }
    // A chat as the application makes it at start; true once its keyring check has answered.
    std::unique_ptr<KavoAIChatViewModel> make() {
        KavoAIChatViewModel::Dependencies d;
        d.workspace.emplace(parts->agentWorkspace());
        d.driver = &driver;
        d.store = store.get();
        d.keychain = &keychain;
        d.agentBrowser = SprandelBridge(RecordingHttpServer::unusedPort(), directory / "agent-browser");
        auto chat = std::make_unique<KavoAIChatViewModel>(std::move(d));
        checkedFlag(*chat);
        return chat;
    }
    // The chat's check at creation went out first on the same connection, so it has answered
    // once a lookup made after it has.
    void checkedFlag(KavoAIChatViewModel&) {
        bool answered = false;
        keychain.load(KavoAIChatViewModel::keychainService, KavoAIChatViewModel::keychainAccount,
                      [&](std::optional<std::string>) { answered = true; });
        ASSERT_TRUE(iterateMainContextUntil([&] { return answered; }));
    }

    PrivateSessionBus bus;
    SecretServiceDaemon daemon{bus};
    KavoSecretServiceKeychain keychain;
};

TEST_F(KavoAIChatOwnKeyTest, TheFlagFollowsTheKeyringAndAFailedSaveSaysWhy) {
    ASSERT_TRUE(daemon.start());
    auto chat = make();
    EXPECT_FALSE(chat->hasSavedBYOKey().get());

    chat->saveBYOAPIKey("  sk-own  ");
    ASSERT_TRUE(iterateMainContextUntil([&] { return chat->hasSavedBYOKey().get(); }));
    EXPECT_TRUE(make()->hasSavedBYOKey().get()) << "found again at the next start";

    chat->clearBYOAPIKey();
    ASSERT_TRUE(iterateMainContextUntil([&] { return !chat->hasSavedBYOKey().get(); }));
    EXPECT_FALSE(make()->hasSavedBYOKey().get());

    // The keyring goes away: the save fails, the flag stays false and the user is told why.
    ASSERT_TRUE(daemon.stop());
    secret_service_disconnect();
    chat->saveBYOAPIKey("sk-lost");
    const auto& toast = parts->banners.toast;
    ASSERT_TRUE(iterateMainContextUntil([&] { return toast.get().has_value(); }));
    EXPECT_FALSE(chat->hasSavedBYOKey().get());
    EXPECT_TRUE(toast.get()->isWarning);
    EXPECT_EQ(toast.get()->text.rfind("Could not save the secret in the keyring: ", 0), 0u) << toast.get()->text;
}

}  // namespace
}  // namespace vorn::test
