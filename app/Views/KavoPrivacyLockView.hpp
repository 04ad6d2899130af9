#pragma once

#include <map>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/passwordentry.h>
#include <gtkmm/stack.h>

#include "app/ViewModels/Contracts/KavoPrivacyUnlocking.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/Published.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

// The screen that hides the workspace while the privacy lock is on: a nearly opaque backdrop with
// the window's own buttons at its top and a centred card asking for the user's login password, and
// under the field why the last attempt failed, until the user types again. It keeps no state; the
// typed password goes to the view model's unlock and the field is emptied at once.
class KavoPrivacyLockView : public Gtk::Box {
public:
    KavoPrivacyLockView(KavoPrivacyUnlocking& unlocking, const Published<VornLanguage>& language);

    Gtk::PasswordEntry& passwordField() { return password_; }
    Gtk::Button& unlockButton() { return unlock_; }
    // The label telling why the last attempt failed, while one is shown.
    const Gtk::Label* shownProblem() const;

private:
    void showTexts();
    void showProblem();
    void unlock();

    KavoPrivacyUnlocking& unlocking_;
    // The published language the texts follow.
    const Published<VornLanguage>& language_;
    Gtk::Label title_;
    Gtk::Label explanation_;
    Gtk::PasswordEntry password_;
    // Every reason in a label of its own, one shown at a time: the card keeps the room of the longest, so
    // it stays in place as a reason comes and goes.
    Gtk::Stack problems_;
    Gtk::Box noProblem_;
    std::map<KavoPrivacyUnlockProblem, Gtk::Label*> problemLabels_;
    Gtk::Button unlock_;
    bool emptying_ = false;
    ScopedConnection languageConnection_;
    ScopedConnection problemConnection_;
};

}  // namespace vorn
