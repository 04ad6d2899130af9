#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdio>

#include "kit/System/BackgroundWork.hpp"
#include "support/unit/PrivateConfigHome.hpp"

// Web view tests need GTK; listing the tests must work without a display.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const vorn::test::PrivateConfigHome configHome;
    if (!GTEST_FLAG_GET(list_tests) && !gtk_init_check()) {
        std::fprintf(stderr, "no display: run the web view tests through scripts/test\n");
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    // Favicon searches and other work the views left running end before the libraries under them do.
    vorn::BackgroundWork::stopAll();
    return result;
}
