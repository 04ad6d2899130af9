#pragma once

#include "kit/Cloud/VornCreditsAccountStore.hpp"
#include "kit/Design/VornColor.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>

#include <memory>
#include <string>

namespace vorn {

// Connecting the app to the credits account: sign-in in the browser, a device code approved in
// any browser, or a connection code pasted by hand; while a sign-in runs, what it waits for with
// a way to reopen the browser and to cancel. Signed in, it folds behind "Switch Account". All the
// account work is the store's; the view state lives as long as the block.
class VornCreditsAuthBlock : public Gtk::Box {
public:
    VornCreditsAuthBlock(std::shared_ptr<VornCreditsAccountStore> store, VornColor accent, VornLanguage language);

    // The block's view state.
    struct UIState {
        bool showOtherOptions = false;
        bool showManualToken = false;
        bool showReconnectOptions = false;
        bool copiedCode = false;  // stays true once the code was copied
    };
    const UIState& uiState() const { return ui_; }
    Gtk::Entry& tokenField() { return token_; }

private:
    void show();
    Gtk::Widget* authButtons();
    Gtk::Button* button(const std::string& text, const std::string& symbol, bool primary);
    void flip(bool UIState::*flag);
    void saveToken();

    const std::shared_ptr<VornCreditsAccountStore> store_;
    const VornColor accent_;
    const VornLanguage language_;
    UIState ui_;
    Gtk::Box tokenRow_{Gtk::Orientation::HORIZONTAL, 6};
    Gtk::Entry token_;
    Gtk::Button tokenSave_;
    Gtk::Box content_{Gtk::Orientation::VERTICAL, 8};
    ScopedConnection storeConnection_;
    // The token's answer holds this weakly: a block gone meanwhile is left alone.
    std::shared_ptr<VornCreditsAuthBlock*> self_ = std::make_shared<VornCreditsAuthBlock*>(this);
};

}  // namespace vorn
