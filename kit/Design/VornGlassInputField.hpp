#pragma once

#include <gtkmm/entry.h>

namespace vorn {

// Restyles a text field for the glass look: no bezel, the translucent fill with a subtle rim; the
// class `styleClass` gives its corners and insets.
void vornGlassInputField(Gtk::Entry& field, const char* styleClass);

}  // namespace vorn
