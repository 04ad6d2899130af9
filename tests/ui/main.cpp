#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtkmm/init.h>

#include "support/unit/PrivateConfigHome.hpp"

// GTK needs a display (scripts/test provides one); every test runs on this thread's main loop.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const vorn::test::PrivateConfigHome configHome;
    gtk_init();
    Gtk::init_gtkmm_internals();
    return RUN_ALL_TESTS();
}
