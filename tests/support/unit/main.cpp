#include <gtest/gtest.h>

#include "support/unit/PrivateConfigHome.hpp"

// Suites without a main of their own run here: each test process keeps its settings to itself, so a
// language one test stores never reaches a test running beside it.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const vorn::test::PrivateConfigHome configHome;
    return RUN_ALL_TESTS();
}
