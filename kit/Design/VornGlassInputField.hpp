#pragma once

#include <gtkmm/entry.h>

namespace vorn {

// Restyles a text field for the glass look: no bezel, the translucent fill with a subtle rim,
// rounded by `cornerRadius` and inset by the two paddings.
void vornGlassInputField(Gtk::Entry& field, double cornerRadius, double horizontalPadding, double verticalPadding);

}  // namespace vorn
