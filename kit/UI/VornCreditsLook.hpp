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
    // The balance in credits, large, and in dollars beside it on the same baseline.
    static Gtk::Widget* amountsRow(const VornCreditsBalance& balance, VornLanguage language, double creditsSize,
                                   double dollarsSize);
    // The last error on a danger-tinted panel; none when there is no error to show.
    static Gtk::Widget* errorRow(const VornCreditsAccountStore& store, double fontSize, int padding);
    // A small symbol in its colour before a message that wraps.
    static Gtk::Box* symbolLine(const std::string& symbol, VornColor symbolColour, const std::string& text,
                                double fontSize);
};

}  // namespace vorn
