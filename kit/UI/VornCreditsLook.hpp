#pragma once

#include "kit/Cloud/VornCreditsAccountStore.hpp"
#include "kit/Cloud/VornCreditsBalanceTexts.hpp"
#include "kit/Design/VornColor.hpp"

#include <gtkmm/box.h>

#include <optional>
#include <string>

namespace vorn {

// What the credits views share: the status colour of the account's health, its balance figures
// while signed in with a profile, and the line that shows the account's last error.
struct VornCreditsLook {
    static VornColor statusColour(VornCreditsHealthStatus status);
    // Signed in with a profile: the balance; otherwise none.
    static std::optional<VornCreditsBalance> balance(const VornCreditsAccountStore& store);
    // The balance in credits, large, and in dollars beside it on the same baseline; the row's class
    // `styleClass` gives their sizes.
    static Gtk::Widget* amountsRow(const VornCreditsBalance& balance, VornLanguage language, const char* styleClass);
    // The last error on a danger-tinted panel whose class `styleClass` gives its padding and text size;
    // none when there is no error to show.
    static Gtk::Widget* errorRow(const VornCreditsAccountStore& store, VornLanguage language, const char* styleClass);
    // A small symbol coloured by `colourClass` before a message that wraps; the row's class gives the
    // message's size.
    static Gtk::Box* symbolLine(const std::string& symbol, const char* colourClass, const std::string& text);
};

}  // namespace vorn
