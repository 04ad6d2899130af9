#include "platform/KavoSecretServiceKeychain.hpp"

#include <libsecret/secret.h>

#include <memory>

#include "kit/System/ExceptionBarrier.hpp"
#include "kit/System/VornLazyLibraries.hpp"

namespace vorn {
namespace {

SecretSchema makeKeychainSchema() {
    SecretSchema schema{};
    schema.name = "com.quillmere.Keychain";
    schema.flags = SECRET_SCHEMA_NONE;
    schema.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
    schema.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return schema;
}

const SecretSchema* keychainSchema() {
    static const SecretSchema schema = makeKeychainSchema();
    return &schema;
}

// The attribute table libsecret wants. It keeps a reference while the call runs, so the table owns
// copies of its strings.
using Attributes = std::unique_ptr<GHashTable, decltype(&g_hash_table_unref)>;
Attributes attributesFor(const std::string& service, const std::string& account) {
    Attributes table(g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free), &g_hash_table_unref);
    g_hash_table_insert(table.get(), g_strdup("service"), g_strdup(service.c_str()));
    g_hash_table_insert(table.get(), g_strdup("account"), g_strdup(account.c_str()));
    return table;
}

// A completion travels through libsecret as a heap pointer and is taken back exactly once.
template <typename Completion>
gpointer box(Completion completion) {
    return new Completion(std::move(completion));
}
template <typename Completion>
std::unique_ptr<Completion> unbox(gpointer data) {
    return std::unique_ptr<Completion>(static_cast<Completion*>(data));
}

void onStored(GObject*, GAsyncResult* result, gpointer data) {
    const auto done = unbox<KavoSecretServiceKeychain::SaveCompletion>(data);
    GError* error = nullptr;
    if (secret_service_store_finish(nullptr, result, &error)) {
        (*done)({});
        return;
    }
    VornKeychainError failure;
    if (error) {
        failure = {g_quark_to_string(error->domain), error->code, error->message};
        g_error_free(error);
    }
    (*done)(tl::unexpected(std::move(failure)));
}

void onLookedUp(GObject*, GAsyncResult* result, gpointer data) {
    const auto done = unbox<KavoSecretServiceKeychain::LoadCompletion>(data);
    GError* error = nullptr;
    SecretValue* value = secret_service_lookup_finish(nullptr, result, &error);
    if (error) g_error_free(error);
    if (!value) {
        (*done)(std::nullopt);
        return;
    }
    // Bytes that are not text read as no secret.
    const gchar* text = secret_value_get_text(value);
    std::optional<std::string> secret;
    if (text) secret = std::string(text);
    secret_value_unref(value);
    (*done)(std::move(secret));
}

void onCleared(GObject*, GAsyncResult* result, gpointer data) {
    const auto done = unbox<std::function<void()>>(data);
    GError* error = nullptr;
    secret_service_clear_finish(nullptr, result, &error);
    if (error) g_error_free(error);
    (*done)();
}

// The Secret Service answers through libsecret's C frames.
template <auto callback>
constexpr auto keyringCallback = ExceptionBarrier::guarded<"keyring", callback>;

}  // namespace

// Each call is asynchronous, so one asked for on the main thread before the web engine starts waits until the
// libraries bound at first use are loaded, libsecret among them (VornLazyLibraries::whenLoadable).
void KavoSecretServiceKeychain::save(const std::string& secret, const std::string& service, const std::string& account,
                                     SaveCompletion completion) {
    VornLazyLibraries::whenLoadable([secret, service, account, completion = std::move(completion)]() mutable {
        const std::string label = service + " — " + account;
        SecretValue* value = secret_value_new(secret.c_str(), static_cast<gssize>(secret.size()), "text/plain");
        // The Secret Service's CreateItem with replace: a matching item is updated in one step. (The
        // service-level calls, because secret_password_store keeps a reference to the bus connection.)
        secret_service_store(nullptr, keychainSchema(), attributesFor(service, account).get(), nullptr, label.c_str(),
                             value, nullptr, keyringCallback<&onStored>, box(std::move(completion)));
        secret_value_unref(value);
    });
}

void KavoSecretServiceKeychain::load(const std::string& service, const std::string& account,
                                     LoadCompletion completion) {
    VornLazyLibraries::whenLoadable([service, account, completion = std::move(completion)]() mutable {
        secret_service_lookup(nullptr, keychainSchema(), attributesFor(service, account).get(), nullptr,
                              keyringCallback<&onLookedUp>, box(std::move(completion)));
    });
}

void KavoSecretServiceKeychain::remove(const std::string& service, const std::string& account,
                                       std::function<void()> completion) {
    VornLazyLibraries::whenLoadable([service, account, completion = std::move(completion)]() mutable {
        secret_service_clear(nullptr, keychainSchema(), attributesFor(service, account).get(), nullptr,
                             keyringCallback<&onCleared>, box(std::move(completion)));
    });
}

}  // namespace vorn
