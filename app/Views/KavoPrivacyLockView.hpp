#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/passwordentry.h>

#include "app/ViewModels/KavoPrivacyUnlocking.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

// The screen that hides the workspace while the privacy lock is on: a nearly opaque backdrop
// with a centred card asking for the user's login password, and under the field why the last
// attempt failed, until the user types again. It keeps no state; the typed password goes to the view
// model's unlock and the field is emptied at once.
class KavoPrivacyLockView : public Gtk::Box {
public:
    explicit KavoPrivacyLockView(KavoPrivacyUnlocking& unlocking);

    Gtk::PasswordEntry& passwordField() { return password_; }
    Gtk::Button& unlockButton() { return unlock_; }
    Gtk::Label& problemLabel() { return problem_; }

private:
    void showTexts();
    void showProblem();
    void unlock();

    KavoPrivacyUnlocking& unlocking_;
    Gtk::Label title_;
    Gtk::Label explanation_;
    Gtk::PasswordEntry password_;
    Gtk::Label problem_;
    Gtk::Button unlock_;
    bool emptying_ = false;
    ScopedConnection languageConnection_;
    ScopedConnection problemConnection_;
};

}  // namespace vorn
