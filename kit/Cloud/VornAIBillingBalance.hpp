#pragma once

#include <optional>

namespace vorn {

// The account's spendable balance as a gateway answer reports it; each value absent when the
// answer does not carry it, and never infinite or not a number.
struct VornAIBillingBalance {
    std::optional<double> availableUSD;
    std::optional<double> creditsAvailable;

    bool isEmpty() const { return !availableUSD && !creditsAvailable; }
    bool operator==(const VornAIBillingBalance&) const = default;
};

}  // namespace vorn
