#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdio>

#include "support/unit/PrivateConfigHome.hpp"

// Web view tests need GTK; listing the tests must work without a display.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const vorn::test::PrivateConfigHome configHome;
    if (!GTEST_FLAG_GET(list_tests) && !gtk_init_check()) {
        std::fprintf(stderr, "no display: run the web view tests through scripts/test\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
