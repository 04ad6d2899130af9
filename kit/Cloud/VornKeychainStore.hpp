#pragma once

#include "kit/Localization/VornLanguage.hpp"

#include <tl/expected.hpp>

#include <functional>
#include <optional>
#include <string>

namespace vorn {

// Why the keyring did not take a secret: the keyring's own error domain, code and message.
struct VornKeychainError {
    std::string domain;
    int code = 0;
    std::string message;

    bool operator==(const VornKeychainError&) const = default;
    std::string localizedDescription(VornLanguage language) const;
};

// Short text secrets in the desktop keyring, addressed by a service and an account name. Called on
// the main thread, never waiting there: each completion runs once, on the main loop.
class VornKeychainStore {
public:
    using SaveCompletion = std::function<void(tl::expected<void, VornKeychainError>)>;
    using LoadCompletion = std::function<void(std::optional<std::string>)>;

    virtual ~VornKeychainStore() = default;

    // Stores the secret in place of any item of the same service and account, in one step: after a
    // failed save the previous secret is still there.
    virtual void save(const std::string& secret, const std::string& service, const std::string& account,
                      SaveCompletion completion) = 0;
    // The stored secret; nothing when there is none or the keyring cannot be reached.
    virtual void load(const std::string& service, const std::string& account, LoadCompletion completion) = 0;
    // Removes the item; a missing item or an unreachable keyring is no error.
    virtual void remove(const std::string& service, const std::string& account, std::function<void()> completion) = 0;
};

}  // namespace vorn
