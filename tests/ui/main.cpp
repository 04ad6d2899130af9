#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtkmm/init.h>

#include <string_view>

#include "kit/System/BackgroundWork.hpp"
#include "support/unit/PrivateConfigHome.hpp"

namespace {

// GTK 4.8's tooltip timer looks up the pointer on the window it was started for even when that window has
// closed since (a sheet or menu that closes under a resting pointer, which the tests on the shared
// display's pointer meet at random); it logs these two and shows no tooltip. Nothing of ours causes them.
bool isClosedWindowTooltipLookup(std::string_view message) {
    return message == "gdk_surface_get_device_position: assertion 'GDK_IS_SURFACE (surface)' failed" ||
           message == "_gtk_widget_find_at_coords: assertion 'GDK_IS_SURFACE (surface)' failed";
}

// A warning or a critical of GTK, GDK or libadwaita is a fault of ours the screen may not show (a
// page name used twice, a size below zero, a widget used wrongly): it fails the test that caused it.
GLogWriterOutput failOnToolkitWarnings(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer) {
    if ((level & (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL)) != 0) {
        std::string_view domain, message;
        for (gsize i = 0; i < count; ++i) {
            const std::string_view key = fields[i].key;
            const auto* value = static_cast<const char*>(fields[i].value);
            if (key == "GLIB_DOMAIN" && value) domain = value;
            if (key == "MESSAGE" && value) message = value;
        }
        if ((domain == "Gtk" || domain == "Gdk" || domain == "Adwaita") && !isClosedWindowTooltipLookup(message))
            ADD_FAILURE() << domain << ": " << message;
    }
    return g_log_writer_default(level, fields, count, nullptr);
}

}  // namespace

// GTK needs a display (scripts/test provides one); every test runs on this thread's main loop.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const vorn::test::PrivateConfigHome configHome;
    g_log_set_writer_func(failOnToolkitWarnings, nullptr, nullptr);
    // The application names itself; views tested without it still need a name (a file chooser
    // records what it opened under it).
    g_set_prgname("vornkavo-ui-tests");
    gtk_init();
    Gtk::init_gtkmm_internals();
    const int result = RUN_ALL_TESTS();
    // Views the tests showed may have left favicon searches running; they end before the libraries
    // under them do.
    vorn::BackgroundWork::stopAll();
    return result;
}
