#pragma once

#include <gtkmm/widget.h>

#include "kit/Localization/VornLanguage.hpp"

namespace vorn {

// Lays views out right to left for Arabic, Persian and Hebrew, and left to right for the others.
struct VornLayoutDirection {
    static Gtk::TextDirection of(VornLanguage language);
    // GTK widgets do not take their parent's direction, so the whole tree is set, and the default
    // direction too, which widgets built later (rows of a list that reloads) start from.
    static void apply(Gtk::Widget& root, VornLanguage language);
    // The tree alone, for a part that keeps its own layout whatever the language.
    static void applyTree(Gtk::Widget& root, Gtk::TextDirection direction);
};

}  // namespace vorn
