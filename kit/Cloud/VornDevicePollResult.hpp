#pragma once

#include <string>

namespace vorn {

// The outcome of one poll of a device sign-in.
struct VornDevicePollResult {
    enum class Kind {
        approved,  // `token` is the account's access token
        pending,   // not approved yet: poll again
        slowDown,  // the gateway asks for longer intervals
        denied,    // the user refused the device
        expired,   // the device code is no longer valid
    };

    Kind kind = Kind::pending;
    std::string token{};

    static VornDevicePollResult approved(std::string token) { return {Kind::approved, std::move(token)}; }
    static VornDevicePollResult of(Kind kind) { return {kind, {}}; }

    bool operator==(const VornDevicePollResult&) const = default;
};

}  // namespace vorn
