#pragma once

#include "kit/Cloud/VornAppBudgetStatus.hpp"
#include "kit/Cloud/VornBudgetWarning.hpp"
#include "kit/Utilities/JsonFields.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// The credits account's profile: who it is, its balances in micros (millionths of a US dollar),
// the credit unit, and the per-app budgets and warnings.
struct VornCreditAccountProfile {
    static constexpr std::int64_t defaultCreditUnitMicros = 1000;
    static constexpr double defaultLowBalanceThresholdCredits = 2000;

    std::optional<std::string> userId{};
    std::optional<std::string> email{};
    std::optional<std::string> name{};
    std::int64_t balanceMicros = 0;
    std::int64_t heldMicros = 0;  // held for running requests
    std::int64_t availableMicros = 0;
    std::int64_t creditUnitMicros = defaultCreditUnitMicros;
    bool lowBalance = false;
    std::string portalUrl;
    std::optional<double> lowBalanceThresholdCredits{};
    std::optional<std::vector<VornAppBudgetStatus>> appBudgets{};
    std::optional<VornAppBudgetStatus> currentAppBudget{};
    std::optional<std::vector<VornBudgetWarning>> budgetWarnings{};

    double creditsAvailable() const;
    double creditsHeld() const;
    double availableUSD() const;

    // A copy with the balance a gateway answer reported, in dollars (preferred) or credits; the
    // profile unchanged when neither reading is a usable number.
    VornCreditAccountProfile updatingBalance(std::optional<double> availableUSD,
                                             std::optional<double> creditsAvailable) const;

    bool operator==(const VornCreditAccountProfile&) const = default;

    // Every key is optional; an element of the budgets or warnings that misses a key of its own
    // fails the whole profile.
    static JsonResult<VornCreditAccountProfile> fromJSON(const nlohmann::json& json,
                                                         const std::string& where = "profile");
    nlohmann::json toJSON() const;

    // A reading times `scale`, rounded half away from zero and raised to 0 when negative; nothing
    // when it is not finite or beyond the range of micros.
    static std::optional<std::int64_t> microsFromReading(std::optional<double> reading, double scale);
};

}  // namespace vorn
