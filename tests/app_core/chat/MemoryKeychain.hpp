/*
 * Stores secrets in a public map under "service/account" keys, so a test can fill or inspect it
 * directly. Each call touches the map at once and posts only its completion, so a caller sees no
 * answer until the main loop runs.
 */
#pragma once

#include "kit/Cloud/VornKeychainStore.hpp"
#include "kit/System/MainThread.hpp"

#include <map>
#include <string>

namespace vorn::test {

// A keyring in memory that answers on the main loop, as the real one does; it can refuse saves.
class MemoryKeychain final : public VornKeychainStore {
public:
    std::map<std::string, std::string> items;
    bool refuseSaves = false;
    int loads = 0;

    void save(const std::string& secret, const std::string& service, const std::string& account,
              SaveCompletion completion) override {
        if (!refuseSaves) items[service + "/" + account] = secret;
        // The refusal is captured as it was at the call, so changing the flag before the loop runs
        // does not alter this answer.
        MainThread::post([refused = refuseSaves, completion = std::move(completion)] {
            if (refused) return completion(tl::unexpected(VornKeychainError{"secret", 2, "The keyring is locked."}));
            completion({});
        });
    }
    void load(const std::string& service, const std::string& account, LoadCompletion completion) override {
        ++loads;
        const auto found = items.find(service + "/" + account);
        // A missing secret is reported as no value, which differs from a stored empty one.
        std::optional<std::string> secret = found == items.end() ? std::nullopt : std::optional(found->second);
        MainThread::post([secret, completion = std::move(completion)] { completion(secret); });
    }
    void remove(const std::string& service, const std::string& account, std::function<void()> completion) override {
        items.erase(service + "/" + account);
        MainThread::post(std::move(completion));
    }
};

}  // namespace vorn::test
