/*
 * Reads and writes an app's budget as JSON through one field list, and works out how much of a cap
 * has been used. The daily and monthly ratios share one rule and differ just in the fields they
 * pass to it.
 */
#include "kit/Cloud/VornAppBudgetStatus.hpp"

#include "kit/Utilities/JsonRecordFields.hpp"

namespace vorn {
namespace {

// A reported ratio wins, even one of 0. Otherwise 25 spent of a cap of 100 gives 0.25, and 150
// gives 1.5, as the result is not held to 1. A missing cap or one of 0 gives nothing, which also
// avoids dividing by zero.
std::optional<double> effectiveRatio(std::optional<double> ratio, double spent, std::optional<double> limit) {
    if (ratio) return ratio;
    if (limit && *limit > 0) return spent / *limit;
    return std::nullopt;
}

constexpr auto recordFields = [](auto& budget, auto& fields) {
    fields.required("app", budget.app);
    fields.optional("daily_limit_credits", budget.dailyLimitCredits);
    fields.optional("monthly_limit_credits", budget.monthlyLimitCredits);
    fields.orDefault("spent_today_credits", budget.spentTodayCredits);
    fields.orDefault("spent_month_credits", budget.spentMonthCredits);
    fields.optional("daily_ratio", budget.dailyRatio);
    fields.optional("monthly_ratio", budget.monthlyRatio);
    fields.orDefault("near_limit", budget.nearLimit);
    fields.orDefault("exceeded", budget.exceeded);
    fields.optional("low_balance_threshold_credits", budget.lowBalanceThresholdCredits);
};

}  // namespace

std::optional<double> VornAppBudgetStatus::effectiveDailyRatio() const {
    return effectiveRatio(dailyRatio, spentTodayCredits, dailyLimitCredits);
}

std::optional<double> VornAppBudgetStatus::effectiveMonthlyRatio() const {
    return effectiveRatio(monthlyRatio, spentMonthCredits, monthlyLimitCredits);
}

// A cap of 0 or less counts as none, in line with effectiveRatio. The low-balance threshold is not
// a cap and plays no part.
bool VornAppBudgetStatus::hasAnyLimit() const {
    return (dailyLimitCredits && *dailyLimitCredits > 0) || (monthlyLimitCredits && *monthlyLimitCredits > 0);
}

JsonResult<VornAppBudgetStatus> VornAppBudgetStatus::fromJSON(const nlohmann::json& json, const std::string& where) {
    if (!json.is_object()) return tl::unexpected(JsonError{where + ": expected an object"});
    return readJsonFields(json, where, VornAppBudgetStatus{}, recordFields);
}

nlohmann::json VornAppBudgetStatus::toJSON() const { return writeJsonFields(*this, recordFields); }

}  // namespace vorn
