#include "platform/KavoSecretServiceKeychain.hpp"

#include "support/unit/MainLoopWait.hpp"
#include "support/unit/PrivateSessionBus.hpp"
#include "support/unit/SecretServiceDaemon.hpp"

#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <optional>
#include <string>

namespace vorn::test {
namespace {

constexpr const char* service = "com.quillmere.vornkavo";
constexpr const char* account = "vornkavo.byo.apikey";

// The keyring calls through the product's class, each waited for on the main loop.
class KavoSecretServiceKeychainTest : public ::testing::Test {
protected:
    // libsecret keeps its service proxy, and with it the shared bus connection, until told to let
    // go; the proxy's last references drop a little later. The private bus waits for the connection
    // to be released when it ends.
    ~KavoSecretServiceKeychainTest() override {
        secret_service_disconnect();
        GDBusConnection* shared = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        if (!shared) return;
        iterateMainContextUntil([shared] { return G_OBJECT(shared)->ref_count == 1; });
        g_object_unref(shared);
    }

    tl::expected<void, VornKeychainError> save(const std::string& secret, const std::string& forAccount = account) {
        std::optional<tl::expected<void, VornKeychainError>> result;
        keychain.save(secret, service, forAccount, [&](auto outcome) { result = std::move(outcome); });
        EXPECT_TRUE(iterateMainContextUntil([&] { return result.has_value(); }));
        return result.value_or(tl::unexpected(VornKeychainError{"test", 0, "no answer"}));
    }
    std::optional<std::string> load(const std::string& forAccount = account) {
        bool answered = false;
        std::optional<std::string> secret;
        keychain.load(service, forAccount, [&](std::optional<std::string> found) {
            secret = std::move(found);
            answered = true;
        });
        EXPECT_TRUE(iterateMainContextUntil([&] { return answered; }));
        return secret;
    }
    void remove(const std::string& forAccount = account) {
        bool answered = false;
        keychain.remove(service, forAccount, [&] { answered = true; });
        EXPECT_TRUE(iterateMainContextUntil([&] { return answered; }));
    }

    PrivateSessionBus bus;
    SecretServiceDaemon daemon{bus};
    KavoSecretServiceKeychain keychain;
};

TEST_F(KavoSecretServiceKeychainTest, SavesReplacesLoadsAndDeletesOneItemPerServiceAndAccount) {
    ASSERT_TRUE(daemon.start());
    EXPECT_EQ(load(), std::nullopt);
    remove();  // nothing there: no error

    ASSERT_TRUE(save("sk-first"));
    ASSERT_TRUE(save("sk-second"));
    EXPECT_EQ(load(), "sk-second");
    ASSERT_TRUE(save("", "other.account"));
    EXPECT_EQ(load("other.account"), "");  // an empty secret is a secret

    remove();
    EXPECT_EQ(load(), std::nullopt);
    EXPECT_EQ(load("other.account"), "");

    // One replaced item, not two, and a label a person can read in a password manager.
    GError* error = nullptr;
    GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(attributes, const_cast<char*>("service"), const_cast<char*>(service));
    GList* items = secret_password_searchv_sync(nullptr, attributes, SECRET_SEARCH_ALL, nullptr, &error);
    g_hash_table_unref(attributes);
    ASSERT_EQ(error, nullptr);
    ASSERT_EQ(g_list_length(items), 1u);
    EXPECT_STREQ(secret_retrievable_get_label(SECRET_RETRIEVABLE(items->data)),
                 "com.quillmere.vornkavo — other.account");
    g_list_free_full(items, g_object_unref);
}

TEST_F(KavoSecretServiceKeychainTest, WithoutASecretServiceLoadingFindsNothingAndSavingFailsClearly) {
    const auto saved = save("sk-nowhere");
    ASSERT_FALSE(saved);
    EXPECT_FALSE(saved.error().message.empty());
    EXPECT_EQ(saved.error().localizedDescription(VornLanguage::en),
              "Could not save the secret in the keyring: " + saved.error().message);
    EXPECT_EQ(saved.error().localizedDescription(VornLanguage::tr),
              "Gizli bilgi anahtarlığa kaydedilemedi: " + saved.error().message);
    EXPECT_EQ(load(), std::nullopt);
    remove();
}

TEST_F(KavoSecretServiceKeychainTest, AFailedSaveKeepsTheOldSecret) {
    ASSERT_TRUE(daemon.start());
    ASSERT_TRUE(save("sk-old"));
    ASSERT_TRUE(daemon.lockDefaultCollection());

    const auto refused = save("sk-new");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().domain, "secret-error");

    // A fresh daemon unlocks the same keyring files: the old secret is still there.
    ASSERT_TRUE(daemon.stop());
    ASSERT_TRUE(daemon.start());
    secret_service_disconnect();  // libsecret's session belonged to the daemon that ended
    EXPECT_EQ(load(), "sk-old");
}

}  // namespace
}  // namespace vorn::test
