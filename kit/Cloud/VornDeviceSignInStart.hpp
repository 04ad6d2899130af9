#pragma once

#include "kit/Utilities/JsonFields.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace vorn {

// The gateway's answer to the start of a device sign-in: the code the user types and where.
struct VornDeviceSignInStart {
    std::string deviceCode;
    std::string userCode;
    std::string verificationURI;
    std::string verificationURIComplete;
    std::int64_t expiresIn = 0;  // seconds
    std::int64_t interval = 0;   // seconds

    bool operator==(const VornDeviceSignInStart&) const = default;

    // Every key is required.
    static JsonResult<VornDeviceSignInStart> fromJSON(const nlohmann::json& json,
                                                      const std::string& where = "device sign-in");
    nlohmann::json toJSON() const;
};

}  // namespace vorn
