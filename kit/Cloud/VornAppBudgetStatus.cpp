#include "kit/Cloud/VornAppBudgetStatus.hpp"

namespace vorn {
namespace {

std::optional<double> effectiveRatio(std::optional<double> ratio, double spent, std::optional<double> limit) {
    if (ratio) return ratio;
    if (limit && *limit > 0) return spent / *limit;
    return std::nullopt;
}

}  // namespace

std::optional<double> VornAppBudgetStatus::effectiveDailyRatio() const {
    return effectiveRatio(dailyRatio, spentTodayCredits, dailyLimitCredits);
}

std::optional<double> VornAppBudgetStatus::effectiveMonthlyRatio() const {
    return effectiveRatio(monthlyRatio, spentMonthCredits, monthlyLimitCredits);
}

bool VornAppBudgetStatus::hasAnyLimit() const {
    return (dailyLimitCredits && *dailyLimitCredits > 0) || (monthlyLimitCredits && *monthlyLimitCredits > 0);
}

JsonResult<VornAppBudgetStatus> VornAppBudgetStatus::fromJSON(const nlohmann::json& json, const std::string& where) {
    if (!json.is_object()) return tl::unexpected(JsonError{where + ": expected an object"});
    JsonFields f(json, where);
    VornAppBudgetStatus budget;
    budget.app = f.required<std::string>("app");
    budget.dailyLimitCredits = f.optional<double>("daily_limit_credits");
    budget.monthlyLimitCredits = f.optional<double>("monthly_limit_credits");
    budget.spentTodayCredits = f.value<double>("spent_today_credits", 0);
    budget.spentMonthCredits = f.value<double>("spent_month_credits", 0);
    budget.dailyRatio = f.optional<double>("daily_ratio");
    budget.monthlyRatio = f.optional<double>("monthly_ratio");
    budget.nearLimit = f.value("near_limit", false);
    budget.exceeded = f.value("exceeded", false);
    budget.lowBalanceThresholdCredits = f.optional<double>("low_balance_threshold_credits");
    return f.finish(std::move(budget));
}

nlohmann::json VornAppBudgetStatus::toJSON() const {
    return JsonObjectBuilder()
        .add("app", app)
        .addIfPresent("daily_limit_credits", dailyLimitCredits)
        .addIfPresent("daily_ratio", dailyRatio)
        .add("exceeded", exceeded)
        .addIfPresent("low_balance_threshold_credits", lowBalanceThresholdCredits)
        .addIfPresent("monthly_limit_credits", monthlyLimitCredits)
        .addIfPresent("monthly_ratio", monthlyRatio)
        .add("near_limit", nearLimit)
        .add("spent_month_credits", spentMonthCredits)
        .add("spent_today_credits", spentTodayCredits)
        .build();
}

}  // namespace vorn
