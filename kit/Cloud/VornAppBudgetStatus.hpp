#pragma once

#include "kit/Utilities/JsonFields.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace vorn {

// The spending caps and spend of one app of the credits account, in credits.
struct VornAppBudgetStatus {
    std::string app;
    std::optional<double> dailyLimitCredits{};
    std::optional<double> monthlyLimitCredits{};
    double spentTodayCredits = 0;
    double spentMonthCredits = 0;
    std::optional<double> dailyRatio{};  // spend ÷ cap, as the gateway computed it
    std::optional<double> monthlyRatio{};
    bool nearLimit = false;
    bool exceeded = false;
    std::optional<double> lowBalanceThresholdCredits{};

    const std::string& id() const { return app; }
    // The gateway's ratio, else the spend over a cap above 0, else nothing.
    std::optional<double> effectiveDailyRatio() const;
    std::optional<double> effectiveMonthlyRatio() const;
    bool hasAnyLimit() const;

    bool operator==(const VornAppBudgetStatus&) const = default;

    // Only "app" is required.
    static JsonResult<VornAppBudgetStatus> fromJSON(const nlohmann::json& json,
                                                    const std::string& where = "app budget");
    nlohmann::json toJSON() const;
};

}  // namespace vorn
