#include <gtest/gtest.h>

#include "kit/System/BackgroundWork.hpp"
#include "support/unit/PrivateConfigHome.hpp"

// Suites without a main of their own run here: each test process keeps its settings to itself, so a
// language one test stores never reaches a test running beside it.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const vorn::test::PrivateConfigHome configHome;
    const int result = RUN_ALL_TESTS();
    // Work a test left running (a health check's first HTTP request setting up TLS) ends before the
    // process's exit handlers take down the libraries under it.
    vorn::BackgroundWork::stopAll();
    return result;
}
