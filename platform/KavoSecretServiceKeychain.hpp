#pragma once

#include "kit/Cloud/VornKeychainStore.hpp"

namespace vorn {

// The keyring on the Secret Service (org.freedesktop.secrets) through libsecret's asynchronous
// calls. Items carry the attributes "service" and "account" and a readable label; saving asks the
// service to replace a matching item instead of deleting it first.
class KavoSecretServiceKeychain final : public VornKeychainStore {
public:
    void save(const std::string& secret, const std::string& service, const std::string& account,
              SaveCompletion completion) override;
    void load(const std::string& service, const std::string& account, LoadCompletion completion) override;
    void remove(const std::string& service, const std::string& account, std::function<void()> completion) override;
};

}  // namespace vorn
