#pragma once

#include <optional>
#include <string>

namespace vorn {

// What the AI engine needs of the credits account for the maker's gateway: the saved token, the
// app header, and where a live balance from a gateway answer goes. The credits account
// implements it.
class VornAICreditsAccount {
public:
    virtual ~VornAICreditsAccount() = default;
    // The gateway's bearer token saved for the current gateway, or nothing. Called on the worker
    // thread of a request, so it must be safe from any thread.
    virtual std::optional<std::string> savedToken() const = 0;
    // The value of the X-Quill-App header; any thread.
    virtual std::string appHeader() const = 0;
    // A live balance read from a gateway answer; main thread.
    virtual void applyLiveBillingBalance(std::optional<double> availableUSD,
                                         std::optional<double> creditsAvailable) = 0;
};

}  // namespace vorn
