#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtkmm/init.h>

#include <chrono>

#include "app/Views/KavoFaviconLoader.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/PrivateConfigHome.hpp"

// GTK needs a display (scripts/test provides one); every test runs on this thread's main loop.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const vorn::test::PrivateConfigHome configHome;
    gtk_init();
    Gtk::init_gtkmm_internals();
    const int result = RUN_ALL_TESTS();
    // Views the tests showed may have left favicon searches running in worker threads; one still
    // inside libcurl while the process exits races the teardown of the libraries under it.
    vorn::test::iterateMainContextUntil([] { return vorn::KavoFaviconLoader::searchesInFlight() == 0; },
                                        std::chrono::seconds(60));
    return result;
}
