#pragma once

#include "kit/Cloud/VornAIBillingBalance.hpp"
#include "kit/Cloud/VornAICreditsAccount.hpp"

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn::test {

// The credits account as the AI engine sees it: a saved token, the app header, and the balances
// it was handed (with the order of events a test wants to check).
class FakeCreditsAccount final : public VornAICreditsAccount {
public:
    std::optional<std::string> token;
    std::string header = "VornKavo/1.0.0 Linux";
    std::vector<VornAIBillingBalance> applied;
    std::function<void()> onApply;
    mutable std::atomic<int> tokenReads{0};

    std::optional<std::string> savedToken() const override {
        ++tokenReads;
        return token;
    }
    std::string appHeader() const override { return header; }
    void applyLiveBillingBalance(std::optional<double> availableUSD, std::optional<double> creditsAvailable) override {
        applied.push_back({availableUSD, creditsAvailable});
        if (onApply) onApply();
    }
};

}  // namespace vorn::test
