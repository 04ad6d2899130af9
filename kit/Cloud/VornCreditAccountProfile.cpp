/*
 * Converts the account profile between JSON and micros, and works out credits, dollars and the
 * low-balance flag from those micros. Reading goes through one field list shared with writing,
 * then corrects the credit unit. updatingBalance() takes a newer reading from a gateway answer,
 * turns it into micros and returns a changed copy, so the profile it is called on stays as it was.
 */
#include "kit/Cloud/VornCreditAccountProfile.hpp"

#include "kit/Cloud/VornGatewayAddress.hpp"
#include "kit/Utilities/JsonRecordFields.hpp"

#include <cmath>
#include <limits>

namespace vorn {
namespace {

constexpr auto maxMicros = std::numeric_limits<std::int64_t>::max();
constexpr auto minMicros = std::numeric_limits<std::int64_t>::min();

// Adds two amounts and stops at the end of the 64-bit range, since signed overflow is undefined in
// C++.
std::int64_t saturatingSum(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // A sum can overflow only when both amounts have the same sign, so the sign of `b` alone tells
    // which end was passed.
    return b > 0 ? maxMicros : minMicros;
}

// The unit is a divisor, so a zero or negative one is replaced by 1.
std::int64_t unitOf(std::int64_t creditUnitMicros) { return creditUnitMicros < 1 ? 1 : creditUnitMicros; }

constexpr auto recordFields = [](auto& profile, auto& fields) {
    fields.optional("user_id", profile.userId);
    fields.optional("email", profile.email);
    fields.optional("name", profile.name);
    fields.orDefault("available_micros", profile.availableMicros);
    fields.orDefault("held_micros", profile.heldMicros);
    // The balance defaults to the sum of the two amounts read first.
    fields.orDefault("balance_micros", profile.balanceMicros,
                     [&profile] { return saturatingSum(profile.availableMicros, profile.heldMicros); });
    fields.orDefault("credit_unit_micros", profile.creditUnitMicros);
    fields.orDefault("low_balance", profile.lowBalance);
    fields.orDefault("portal_url", profile.portalUrl);
    fields.optional("low_balance_threshold_credits", profile.lowBalanceThresholdCredits);
    fields.optional("app_budgets", profile.appBudgets);
    fields.optional("current_app_budget", profile.currentAppBudget);
    fields.optional("budget_warnings", profile.budgetWarnings);
};

}  // namespace

double VornCreditAccountProfile::creditsAvailable() const {
    return static_cast<double>(availableMicros) / static_cast<double>(unitOf(creditUnitMicros));
}

double VornCreditAccountProfile::creditsHeld() const {
    return static_cast<double>(heldMicros) / static_cast<double>(unitOf(creditUnitMicros));
}

double VornCreditAccountProfile::availableUSD() const { return static_cast<double>(availableMicros) / 1'000'000.0; }

// Scale is the number of micros in one unit of the reading: 1.25 dollars times 1,000,000 gives
// 1,250,000.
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
    // Credits are tried only when the dollar reading is unusable. With a unit of 1000, 2500
    // credits become 2,500,000 micros.
    auto available = microsFromReading(availableUSD, 1'000'000.0);
    if (!available) available = microsFromReading(creditsAvailable, static_cast<double>(unit));
    if (!available) return *this;
    auto updated = *this;
    updated.availableMicros = *available;
    // The reading covers only the available part, so the held amount is carried over and the total
    // is rebuilt from both.
    updated.balanceMicros = saturatingSum(*available, heldMicros);
    updated.creditUnitMicros = unit;
    const double threshold = lowBalanceThresholdCredits.value_or(defaultLowBalanceThresholdCredits);
    // With a unit of 1000 and the default threshold of 2000, 1,500,000 micros are 1500 credits and
    // count as low. The test for 0 keeps an empty account low even when the threshold itself is 0.
    updated.lowBalance = *available == 0 || static_cast<double>(*available) / static_cast<double>(unit) < threshold;
    return updated;
}

JsonResult<VornCreditAccountProfile> VornCreditAccountProfile::fromJSON(const nlohmann::json& json,
                                                                        const std::string& where) {
    if (!json.is_object()) return tl::unexpected(JsonError{where + ": expected an object"});
    VornCreditAccountProfile start;
    // The field is empty by default, so the record that reading starts from carries the default
    // portal address.
    start.portalUrl = std::string(VornGatewayAddress::defaultPortalURL);
    return readJsonFields(json, where, std::move(start), recordFields).map([](VornCreditAccountProfile profile) {
        // Done after reading, so a profile from JSON holds the same unit that the credit sums
        // divide by.
        profile.creditUnitMicros = unitOf(profile.creditUnitMicros);
        return profile;
    });
}

nlohmann::json VornCreditAccountProfile::toJSON() const { return writeJsonFields(*this, recordFields); }

}  // namespace vorn
