#pragma once

#include <gtkmm/widget.h>

#include <string>

#include "kit/Localization/VornLanguage.hpp"

namespace vorn {

// The language text widgets are shaped in. GTK gives every widget the language of the process's
// locale, whatever its text is written in: on a Turkish system English words took the fonts'
// Turkish forms, and on an English one Turkish words lost theirs. Labels and text fields are
// shaped in the interface language instead, and text that is not in it (a browser identity, a list
// of language names) in the language its holder names.
class VornTextLanguage {
public:
    // Shapes every text widget in `language` from now on, those already shown too.
    static void follow(VornLanguage language);
    // `holder` and everything in it keep `languageTag` ("en"), whatever the interface's.
    static void keep(Gtk::Widget& holder, const std::string& languageTag);
};

}  // namespace vorn
