#pragma once

#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/menubutton.h>

#include "kit/Design/VornLanguageMenu.hpp"

namespace vorn {

// A settings row that chooses the interface language: its title, then a menu button that shows the
// chosen entry and opens the language menu. Without a title shown, the button alone, 190 to 260
// points wide.
class VornLanguagePicker : public Gtk::Box {
public:
    // No title means "Language" / "Dil" in `language`.
    VornLanguagePicker(std::optional<std::string> title, VornLanguage language, bool showTitle,
                       VornLanguagePickerState::OnSelect onSelect);

    const std::string& title() const { return title_; }
    const VornLanguageMenu& menu() const { return menu_; }
    Gtk::MenuButton& button() { return button_; }

private:
    void showSelection();

    std::string title_;
    Gtk::Label titleLabel_;
    Gtk::MenuButton button_;
    Gtk::Label buttonLabel_;
    VornLanguageMenu menu_;
};

}  // namespace vorn
