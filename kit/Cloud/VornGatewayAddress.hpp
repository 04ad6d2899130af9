#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// The base address of the maker's AI gateway, resolved afresh at every call.
class VornGatewayAddress {
public:
    static constexpr std::string_view defaultGatewayURL = "https://api.quillmere.com";
    // The account portal; its host names the credits provider.
    static constexpr std::string_view defaultPortalURL = "https://quillmere.com";
    static constexpr std::string_view defaultPortalHost = "quillmere.com";
    static constexpr std::string_view environmentVariable = "QUILLMERE_API_URL";
    static constexpr std::string_view userDefaultsKey = "com.quillmere.creditsGatewayURL";

    // The first non-blank of `override`, $QUILLMERE_API_URL and the user-defaults text, trimmed
    // and stripped of every leading and trailing "/"; else the built-in address.
    static std::string resolved(const std::optional<std::string>& override);
};

}  // namespace vorn
