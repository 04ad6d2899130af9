/*
 * Checks how the credits records are read from JSON, written back and turned into derived figures,
 * and how the errors are worded; no gateway is contacted. JSON text is parsed first, then fromJSON
 * yields either a record or an error, and one bad nested entry fails the whole record. Amounts are
 * held in micros, millionths of a dollar, and a profile's creditUnitMicros says how many of them
 * make one credit. The tests share no state, only a helper for profiles that are expected to
 * decode.
 */
#include "kit/Cloud/VornCreditAccountProfile.hpp"
#include "kit/Cloud/VornCreditsError.hpp"
#include "kit/Cloud/VornCreditsFailure.hpp"
#include "kit/Cloud/VornDeviceSignInStart.hpp"
#include "kit/Cloud/VornGatewayAIModelsResponse.hpp"
#include "kit/Cloud/VornGatewayAddress.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using nlohmann::json;
using namespace vorn;

namespace {

// Reports a failed decode without stopping the test and returns a default profile in its place, so
// mismatches that follow such a report may be only its consequence. Text that is not JSON throws
// from parse instead.
VornCreditAccountProfile decodeProfile(const std::string& text) {
    auto profile = VornCreditAccountProfile::fromJSON(json::parse(text));
    EXPECT_TRUE(profile.has_value()) << (profile ? "" : profile.error().message);
    return profile.value_or(VornCreditAccountProfile{});
}

}  // namespace

TEST(VornCreditsRecords, AnEmptyProfileDecodesToItsDefaults) {
    const auto profile = decodeProfile("{}");
    EXPECT_EQ(profile.userId, std::nullopt);
    EXPECT_EQ(profile.email, std::nullopt);
    EXPECT_EQ(profile.balanceMicros, 0);
    EXPECT_EQ(profile.heldMicros, 0);
    EXPECT_EQ(profile.availableMicros, 0);
    EXPECT_EQ(profile.creditUnitMicros, 1000);
    EXPECT_FALSE(profile.lowBalance);
    EXPECT_EQ(profile.portalUrl, VornGatewayAddress::defaultPortalURL);
    EXPECT_EQ(profile.lowBalanceThresholdCredits, std::nullopt);
    EXPECT_EQ(profile.appBudgets, std::nullopt);
    EXPECT_EQ(profile.currentAppBudget, std::nullopt);
    EXPECT_EQ(profile.budgetWarnings, std::nullopt);
}

TEST(VornCreditsRecords, TheProfileBalanceDefaultsToAvailablePlusHeldAndTheUnitIsAtLeastOne) {
    EXPECT_EQ(decodeProfile(R"({"available_micros":700000,"held_micros":300000})").balanceMicros, 1'000'000);
    // A balance that is given wins, even where it disagrees with the sum: 5 stays 5.
    EXPECT_EQ(decodeProfile(R"({"available_micros":700000,"held_micros":300000,"balance_micros":5})").balanceMicros, 5);
    // A sum beyond the range saturates instead of wrapping.
    EXPECT_EQ(decodeProfile(R"({"available_micros":9223372036854775807,"held_micros":1})").balanceMicros,
              std::numeric_limits<std::int64_t>::max());
    for (const auto& [text, unit] :
         std::vector<std::pair<std::string, std::int64_t>>{{R"({"credit_unit_micros":0})", 1},
                                                           {R"({"credit_unit_micros":-3})", 1},
                                                           {R"({"credit_unit_micros":1})", 1},
                                                           {R"({"credit_unit_micros":250})", 250},
                                                           {"{}", 1000}}) {
        // 0 and -3 are raised to 1, which keeps a later division of micros by the unit defined; a
        // missing key gives 1000.
        EXPECT_EQ(decodeProfile(text).creditUnitMicros, unit) << text;
    }
    const auto profile = decodeProfile(R"({"available_micros":1500000,"held_micros":250000,"credit_unit_micros":500})");
    // 1500000 / 500 gives 3000 credits and 250000 / 500 gives 500. Dollars do not depend on the
    // unit: 1500000 micros are 1.5.
    EXPECT_DOUBLE_EQ(profile.creditsAvailable(), 3000);
    EXPECT_DOUBLE_EQ(profile.creditsHeld(), 500);
    EXPECT_DOUBLE_EQ(profile.availableUSD(), 1.5);
}

TEST(VornCreditsRecords, AMissingOrMistypedRequiredKeyFailsTheWholeDocument) {
    const char* failing[] = {
        R"({"app_budgets":[{"app":"VornKavo"},{"spent_today_credits":3}]})",  // a budget without "app"
        R"({"current_app_budget":{"exceeded":true}})",
        R"({"budget_warnings":[{"kind":"low","severity":"warning"}]})",  // no message
        R"({"available_micros":"12"})",                                  // a number as text
        R"({"available_micros":1.5})",                                   // not whole
        R"({"low_balance":"yes"})",
        R"({"app_budgets":{"app":"VornKavo"}})",  // not a list
        R"([])",
    };
    // One bad entry is enough: the first list holds a complete budget too, yet no partial profile
    // comes back.
    for (const char* text : failing) EXPECT_FALSE(VornCreditAccountProfile::fromJSON(json::parse(text))) << text;
    // Unknown keys and nulls for optional keys are fine.
    EXPECT_TRUE(VornCreditAccountProfile::fromJSON(json::parse(R"({"email":null,"future_key":[1,2]})")));
}

TEST(VornCreditsRecords, BudgetsAndWarningsDeriveTheirValues) {
    const auto budget = VornAppBudgetStatus::fromJSON(json::parse(R"({"app":"VornKavo"})"));
    ASSERT_TRUE(budget);
    EXPECT_EQ(budget->spentTodayCredits, 0);
    EXPECT_FALSE(budget->nearLimit);
    EXPECT_FALSE(budget->exceeded);
    EXPECT_FALSE(budget->hasAnyLimit());
    EXPECT_EQ(budget->id(), "VornKavo");

    // A ratio that came with the record wins, even beside a limit of 0. Otherwise it is spent
    // divided by limit, 150 / 200 = 0.75, and a limit that is missing, zero or negative gives no
    // ratio, which also avoids dividing by zero.
    struct RatioCase {
        std::optional<double> ratio, limit;
        double spent;
        std::optional<double> expected;
    } cases[] = {
        {0.5, 0, 10, 0.5},
        {std::nullopt, 200, 150, 0.75},
        {std::nullopt, 0, 150, std::nullopt},
        {std::nullopt, std::nullopt, 150, std::nullopt},
        {std::nullopt, -5, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        // The same figures fill the daily and monthly fields, so one row checks both sides.
        VornAppBudgetStatus b{.app = "a",
                              .dailyLimitCredits = c.limit,
                              .monthlyLimitCredits = c.limit,
                              .spentTodayCredits = c.spent,
                              .spentMonthCredits = c.spent,
                              .dailyRatio = c.ratio,
                              .monthlyRatio = c.ratio};
        EXPECT_EQ(b.effectiveDailyRatio(), c.expected);
        EXPECT_EQ(b.effectiveMonthlyRatio(), c.expected);
        EXPECT_EQ(b.hasAnyLimit(), c.limit && *c.limit > 0);
    }

    VornBudgetWarning loud{"cap", "CRITICAL", std::nullopt, "Stop"};
    VornBudgetWarning mild{"cap", "warning", std::string("VornKavo"), "Careful"};
    EXPECT_TRUE(loud.isCritical());
    EXPECT_FALSE(mild.isCritical());
    // The id joins kind, severity, app and message with bars. A missing app leaves its place
    // empty, and the severity keeps its capitals as received.
    EXPECT_EQ(loud.id(), "cap|CRITICAL||Stop");
    EXPECT_EQ(mild.id(), "cap|warning|VornKavo|Careful");
}

TEST(VornCreditsRecords, ALiveBalanceReadingUpdatesTheProfile) {
    VornCreditAccountProfile base;
    base.heldMicros = 500'000;
    base.creditUnitMicros = 1000;
    // Dollars become micros by rounding to the nearest: 1.9999994 gives 1'999'999, which is
    // 1999.999 credits and so low, while 2.5 gives 2500 credits. Negative dollars are held at 0.
    // NaN or a value out of range lets the credits step in: 1999.6 times the unit of 1000 is
    // 1'999'600.
    struct Case {
        std::optional<double> usd, credits;
        std::int64_t available;
        bool low;
    } cases[] = {
        {2.5, std::nullopt, 2'500'000, false}, {1.9999994, std::nullopt, 1'999'999, true},
        {-4, std::nullopt, 0, true},           {std::nan(""), 1999.6, 1'999'600, true},
        {2.5, 1.0, 2'500'000, false},        // the dollars win
        {1e30, 2500.0, 2'500'000, false},    // beyond the range counts as absent
        {0.0000005, std::nullopt, 1, true},  // halves round away from zero
    };
    for (const auto& c : cases) {
        const auto updated = base.updatingBalance(c.usd, c.credits);
        EXPECT_EQ(updated.availableMicros, c.available) << c.usd.value_or(-1);
        // The reading replaces only the available part; the held 500'000 stays and the balance
        // becomes their sum.
        EXPECT_EQ(updated.balanceMicros, c.available + 500'000);
        EXPECT_EQ(updated.heldMicros, 500'000);
        EXPECT_EQ(updated.lowBalance, c.low) << c.usd.value_or(-1);
    }
    // A threshold of its own replaces the 2000 credits.
    auto thresholded = base;
    thresholded.lowBalanceThresholdCredits = 100;
    // One dollar is 1000 credits here, above the threshold of 100 but below the default 2000,
    // which would have flagged it.
    EXPECT_FALSE(thresholded.updatingBalance(1.0, std::nullopt).lowBalance);

    auto odd = base;
    odd.creditUnitMicros = 0;
    // Without a usable reading the profile comes back untouched, even its unit of 0, and
    // infinities count as no reading. A usable one raises the unit to 1 on the way.
    EXPECT_EQ(odd.updatingBalance(std::nullopt, std::nullopt), odd);
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(odd.updatingBalance(inf, -inf), odd);
    EXPECT_EQ(odd.updatingBalance(1.0, std::nullopt).creditUnitMicros, 1);
}

TEST(VornCreditsRecords, DeviceSignInAndModelListNeedEveryKey) {
    const json start = {{"device_code", "dc"},     {"user_code", "ABCD-EFGH"},
                        {"verification_uri", "u"}, {"verification_uri_complete", "u?c=1"},
                        {"expires_in", 600},       {"interval", 5}};
    auto decoded = VornDeviceSignInStart::fromJSON(start);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->userCode, "ABCD-EFGH");
    EXPECT_EQ(decoded->toJSON(), start);
    // Each round drops a single key from a fresh copy, so each of the six is shown to be required
    // by itself.
    for (const auto& [key, value] : start.items()) {
        auto without = start;
        without.erase(key);
        EXPECT_FALSE(VornDeviceSignInStart::fromJSON(without)) << key;
    }

    // The innermost pairs form one provider object, and the extra braces around it make the list
    // of one.
    const json models = {{"credit_unit_micros", 0},
                         {"aliases", {"fast", "smart"}},
                         {"providers",
                          {{{"id", "p1"},
                            {"name", "One"},
                            {"description", "d"},
                            {"status", "up"},
                            {"price_multiplier", 1.2},
                            {"hold_usd", 0.05},
                            {"models", {"m1", "m2"}}}}}};
    auto list = VornGatewayAIModelsResponse::fromJSON(models);
    ASSERT_TRUE(list);
    // Unlike the profile, which raises a unit below 1, this list keeps the 0, and the round trip
    // below relies on that.
    EXPECT_EQ(list->creditUnitMicros, 0);  // stored as received
    EXPECT_EQ(list->providers.at(0).models, (std::vector<std::string>{"m1", "m2"}));
    EXPECT_EQ(list->toJSON(), models);
    auto broken = models;
    broken["providers"][0].erase("hold_usd");
    EXPECT_FALSE(VornGatewayAIModelsResponse::fromJSON(broken));
}

TEST(VornCreditsRecords, AProfileEncodesBackToTheSameDocument) {
    const auto text = R"({"user_id":"u1","email":"a@b.co","available_micros":10,"held_micros":2,
        "balance_micros":12,"credit_unit_micros":1000,"low_balance":true,"portal_url":"https://p.example",
        "low_balance_threshold_credits":5.5,"app_budgets":[{"app":"X","daily_limit_credits":3.0,
        "spent_today_credits":1.0,"spent_month_credits":2.0,"near_limit":false,"exceeded":false}],
        "budget_warnings":[{"kind":"k","severity":"s","message":"m"}]})";
    const auto profile = decodeProfile(text);
    const auto again = VornCreditAccountProfile::fromJSON(profile.toJSON());
    ASSERT_TRUE(again);
    // Records are compared, not text, so key order and spacing play no part.
    EXPECT_EQ(*again, profile);
    EXPECT_FALSE(profile.toJSON().contains("name"));  // absent optionals are left out
}

// An error status is told by what a user can do about it, never by the gateway's words, which only the log gets.
TEST(VornCreditsRecords, AnErrorStatusIsToldByItsKindAndLogsTheStatusWithTheAnswer) {
    const std::string unavailable = "The Quillmere service is unavailable right now. Please try again later.";
    const std::string refused = "The Quillmere gateway refused the request. If this keeps happening, update the app.";
    // The 5xx rows and 429 share the try-later sentence, while 400, 403 and 404 share the refusal.
    // The log text is HTTP and the status, followed by a colon and the answer unless that is
    // empty. Markup is stripped, so the 404 page is logged as Not found, while JSON stays as it
    // came.
    const struct {
        long status;
        std::string body;
        // Refers to one of the two strings above, which outlive the table.
        const std::string& shown;
        std::string logged;
    } cases[] = {
        {503, "busy", unavailable, "HTTP 503: busy"},
        {500, "", unavailable, "HTTP 500"},
        {502, "<html><body><h1>502 Bad Gateway</h1></body></html>", unavailable, "HTTP 502: 502 Bad Gateway"},
        {429, R"({"error":"rate_limited"})", unavailable, R"(HTTP 429: {"error":"rate_limited"})"},
        {400, R"({"error":"bad_request"})", refused, R"(HTTP 400: {"error":"bad_request"})"},
        {403, "Forbidden", refused, "HTTP 403: Forbidden"},
        {404, "<p>Not <b>found</b></p>", refused, "HTTP 404: Not found"},
    };
    for (const auto& c : cases) {
        const auto error = VornCreditsError::serverError(c.status, c.body);
        EXPECT_EQ(error.localizedDescription(VornLanguage::en), c.shown) << c.status;
        EXPECT_EQ(error.detail(), c.logged);
    }
    EXPECT_EQ(VornCreditsError::serverError(503, "busy").localizedDescription(VornLanguage::tr),
              "Quillmere hizmeti şu anda kullanılamıyor. Lütfen daha sonra yeniden deneyin.");
    EXPECT_EQ(VornCreditsFailure(VornCreditsError::serverError(503, "busy")).detail(), "HTTP 503: busy");
    // Not being signed in carries no gateway answer, so there is no detail to log.
    EXPECT_EQ(VornCreditsError::of(VornCreditsError::Kind::notSignedIn).detail(), std::nullopt);
}

TEST(VornCreditsRecords, ErrorsDescribeThemselvesInEnglishAndTurkish) {
    using K = VornCreditsError::Kind;
    // This message is the text handed in and is not translated, even when Turkish is asked for.
    EXPECT_EQ(VornCreditsError::signInFailed("Nope.").localizedDescription(VornLanguage::tr), "Nope.");
    // The 12 passed in does not appear in the sentence.
    EXPECT_EQ(VornCreditsError::insufficientCredits(12).localizedDescription(VornLanguage::en),
              "Insufficient Quillmere Credits. Top up at quillmere.com or switch to your own API key / local Ollama.");
    EXPECT_EQ(VornCreditsError::of(K::notSignedIn).localizedDescription(VornLanguage::tr),
              "Quillmere Kredisi kullanmak için önce quillmere.com hesabınızı bağlayın.");
    EXPECT_EQ(VornCreditsError::of(K::unauthorized).localizedDescription(VornLanguage::en),
              "Your Quillmere session expired. Please reconnect your quillmere.com account.");
    EXPECT_EQ(VornCreditsError::of(K::signInTimedOut).localizedDescription(VornLanguage::en),
              "Browser sign-in timed out. Please try connecting again.");
    EXPECT_EQ(VornCreditsError::of(K::invalidGatewayURL).localizedDescription(VornLanguage::tr),
              "Geçersiz Quillmere API geçit adresi.");
}
