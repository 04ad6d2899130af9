#pragma once

#include <gtkmm/label.h>
#include <gtkmm/menubutton.h>

#include "kit/Design/VornLanguageMenu.hpp"

namespace vorn {

// A compact globe button with the host language's short code ("EN", "TR", "ZH-TW") that opens the
// language menu, for a toolbar or a header.
class VornLanguageMenuButton : public Gtk::MenuButton {
public:
    VornLanguageMenuButton(VornLanguage language, VornLanguagePickerState::OnSelect onSelect);

    const VornLanguageMenu& menu() const { return menu_; }
    const Gtk::Label& codeLabel() const { return code_; }

private:
    Gtk::Label code_;
    VornLanguageMenu menu_;
};

}  // namespace vorn
