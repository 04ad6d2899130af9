/*
 * Feeds KavoCrashReloadBudget made-up clock times, so a five minute window is tested without
 * waiting.
 */
#include <gtest/gtest.h>

#include "app/Web/KavoCrashReloadBudget.hpp"

namespace vorn::test {
namespace {

TEST(KavoCrashReloadBudgetTest, ACrashLoopStopsAfterTheBudgetUntilTheWindowPassesOrTheUserReloads) {
    using namespace std::chrono_literals;
    KavoCrashReloadBudget budget(3, 5min);
    auto t0 = std::chrono::steady_clock::time_point{} + 1h;
    EXPECT_TRUE(budget.takeReload(t0));
    EXPECT_TRUE(budget.takeReload(t0 + 1s));
    EXPECT_TRUE(budget.takeReload(t0 + 2s));
    EXPECT_FALSE(budget.takeReload(t0 + 3s));
    EXPECT_TRUE(budget.takeReload(t0 + 5min)) << "the first reload left the window";
    // The reloads at 1s, 2s and 5min still lie inside the window, so all three are taken.
    EXPECT_FALSE(budget.takeReload(t0 + 5min + 500ms));
    budget.reset();
    EXPECT_TRUE(budget.takeReload(t0 + 5min + 2s));
}

}  // namespace
}  // namespace vorn::test
