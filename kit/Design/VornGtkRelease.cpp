/*
 * Asks the loaded GTK library for its version, not the build's headers.
 */
#include "kit/Design/VornGtkRelease.hpp"

#include <gtk/gtk.h>

namespace vorn {

VornGtkRelease VornGtkRelease::running() {
    return {.major = static_cast<int>(gtk_get_major_version()), .minor = static_cast<int>(gtk_get_minor_version())};
}

}  // namespace vorn
