#pragma once

#include "kit/Localization/VornLanguage.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// Whether a typed chat endpoint may be saved. Only http and https addresses are saved; plain http
// to another computer is saved with a warning, because the key would travel in the clear.
struct VornEndpointCheck {
    enum class Verdict { secure, plainLoopback, plainRemote, rejected };

    Verdict verdict = Verdict::rejected;

    static VornEndpointCheck of(std::string_view text);
    bool accepts() const { return verdict != Verdict::rejected; }
    // The error or warning to show under the field; none for an address without concern.
    std::optional<std::string> message(VornLanguage language) const;
    bool operator==(const VornEndpointCheck&) const = default;
};

}  // namespace vorn
