#pragma once

#include <gtkmm/cssprovider.h>

namespace vorn {

// The application's style sheet (resources/style, compiled into the program) on the default
// display. Widgets take its named classes; values known only at run time go through VornComputedStyle.
struct VornGlassStyle {
    // The sheet's address among the program's resources.
    static constexpr const char* resourcePath = "/org/vornkavo/style/vornkavo.css";
    // Installs the style sheet on the default display once; later calls do nothing.
    static void install();
    // Loads the style sheet into `provider` (for tests that watch it parse).
    static void loadInto(Gtk::CssProvider& provider);
};

}  // namespace vorn
