/*
 * Turns a GTK accelerator string into the label GTK shows for it, copying the text before g_free
 * releases the buffer GTK allocated.
 */
#include "kit/Design/VornShortcutLabel.hpp"

#include <gtk/gtk.h>

namespace vorn {

std::string VornShortcutLabel::of(std::string_view accelerator) {
    guint key = 0;
    GdkModifierType modifiers{};
    if (!gtk_accelerator_parse(std::string(accelerator).c_str(), &key, &modifiers) || key == 0) return {};
    gchar* label = gtk_accelerator_get_label(key, modifiers);
    std::string out = label != nullptr ? label : "";
    g_free(label);
    return out;
}

}  // namespace vorn
