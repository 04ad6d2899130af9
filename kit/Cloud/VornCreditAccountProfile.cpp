#include "kit/Cloud/VornCreditAccountProfile.hpp"

#include "kit/Cloud/VornGatewayAddress.hpp"

#include <cmath>
#include <limits>

namespace vorn {
namespace {

constexpr auto maxMicros = std::numeric_limits<std::int64_t>::max();
constexpr auto minMicros = std::numeric_limits<std::int64_t>::min();

std::int64_t saturatingSum(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? maxMicros : minMicros;
}

std::int64_t unitOf(std::int64_t creditUnitMicros) { return creditUnitMicros < 1 ? 1 : creditUnitMicros; }

}  // namespace

double VornCreditAccountProfile::creditsAvailable() const {
    return static_cast<double>(availableMicros) / static_cast<double>(unitOf(creditUnitMicros));
}

double VornCreditAccountProfile::creditsHeld() const {
    return static_cast<double>(heldMicros) / static_cast<double>(unitOf(creditUnitMicros));
}

double VornCreditAccountProfile::availableUSD() const { return static_cast<double>(availableMicros) / 1'000'000.0; }

std::optional<std::int64_t> VornCreditAccountProfile::microsFromReading(std::optional<double> reading, double scale) {
    if (!reading || !std::isfinite(*reading)) return std::nullopt;
    const double rounded = std::round(*reading * scale);
    // 2^63 is the first double beyond the range; anything from there on is no usable reading.
    if (!std::isfinite(rounded) || rounded >= 9223372036854775808.0) return std::nullopt;
    if (rounded <= 0) return 0;
    return static_cast<std::int64_t>(rounded);
}

VornCreditAccountProfile VornCreditAccountProfile::updatingBalance(std::optional<double> availableUSD,
                                                                   std::optional<double> creditsAvailable) const {
    const auto unit = unitOf(creditUnitMicros);
    auto available = microsFromReading(availableUSD, 1'000'000.0);
    if (!available) available = microsFromReading(creditsAvailable, static_cast<double>(unit));
    if (!available) return *this;
    auto updated = *this;
    updated.availableMicros = *available;
    updated.balanceMicros = saturatingSum(*available, heldMicros);
    updated.creditUnitMicros = unit;
    const double threshold = lowBalanceThresholdCredits.value_or(defaultLowBalanceThresholdCredits);
    updated.lowBalance = *available == 0 || static_cast<double>(*available) / static_cast<double>(unit) < threshold;
    return updated;
}

JsonResult<VornCreditAccountProfile> VornCreditAccountProfile::fromJSON(const nlohmann::json& json,
                                                                        const std::string& where) {
    if (!json.is_object()) return tl::unexpected(JsonError{where + ": expected an object"});
    JsonFields f(json, where);
    VornCreditAccountProfile profile;
    profile.userId = f.optional<std::string>("user_id");
    profile.email = f.optional<std::string>("email");
    profile.name = f.optional<std::string>("name");
    // The balance defaults to the sum of the two amounts read first.
    profile.availableMicros = f.value<std::int64_t>("available_micros", 0);
    profile.heldMicros = f.value<std::int64_t>("held_micros", 0);
    profile.balanceMicros =
        f.value<std::int64_t>("balance_micros", saturatingSum(profile.availableMicros, profile.heldMicros));
    profile.creditUnitMicros = unitOf(f.value<std::int64_t>("credit_unit_micros", defaultCreditUnitMicros));
    profile.lowBalance = f.value("low_balance", false);
    profile.portalUrl = f.value<std::string>("portal_url", std::string(VornGatewayAddress::defaultPortalURL));
    profile.lowBalanceThresholdCredits = f.optional<double>("low_balance_threshold_credits");
    auto readBudget = [](const nlohmann::json& v, const std::string& at) {
        return VornAppBudgetStatus::fromJSON(v, at);
    };
    auto readWarning = [](const nlohmann::json& v, const std::string& at) {
        return VornBudgetWarning::fromJSON(v, at);
    };
    profile.appBudgets = f.optionalList<VornAppBudgetStatus>("app_budgets", readBudget);
    profile.currentAppBudget = f.optionalObject<VornAppBudgetStatus>("current_app_budget", readBudget);
    profile.budgetWarnings = f.optionalList<VornBudgetWarning>("budget_warnings", readWarning);
    return f.finish(std::move(profile));
}

nlohmann::json VornCreditAccountProfile::toJSON() const {
    JsonObjectBuilder builder;
    if (appBudgets) {
        auto list = nlohmann::json::array();
        for (const auto& budget : *appBudgets) list.push_back(budget.toJSON());
        builder.add("app_budgets", std::move(list));
    }
    builder.add("available_micros", availableMicros).add("balance_micros", balanceMicros);
    if (budgetWarnings) {
        auto list = nlohmann::json::array();
        for (const auto& warning : *budgetWarnings) list.push_back(warning.toJSON());
        builder.add("budget_warnings", std::move(list));
    }
    builder.add("credit_unit_micros", creditUnitMicros);
    if (currentAppBudget) builder.add("current_app_budget", currentAppBudget->toJSON());
    return builder.addIfPresent("email", email)
        .add("held_micros", heldMicros)
        .add("low_balance", lowBalance)
        .addIfPresent("low_balance_threshold_credits", lowBalanceThresholdCredits)
        .addIfPresent("name", name)
        .add("portal_url", portalUrl)
        .addIfPresent("user_id", userId)
        .build();
}

}  // namespace vorn
