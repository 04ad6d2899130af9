#pragma once

#include "kit/Cloud/VornBudgetEditorUIState.hpp"
#include "kit/Cloud/VornCreditsAccountStore.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <memory>

namespace vorn {

// This app's spending caps on the credits account, folded behind "App Spending Caps": two fields,
// the message of the last save or clear, "Save Caps" and "Clear". Changes go through the store.
class VornAppBudgetEditorBlock : public Gtk::Box {
public:
    VornAppBudgetEditorBlock(std::shared_ptr<VornCreditsAccountStore> store, VornLanguage language);

    VornBudgetEditorUIState& uiState() { return state_; }
    Gtk::Button& toggleButton() { return toggle_; }
    Gtk::Entry& dailyField() { return daily_; }
    Gtk::Entry& monthlyField() { return monthly_; }
    Gtk::Button& saveButton() { return save_; }
    Gtk::Button& clearButton() { return clear_; }
    const Gtk::Label& message() const { return message_; }
    bool isOpen() const { return panel_.get_visible(); }

private:
    void show();

    const std::shared_ptr<VornCreditsAccountStore> store_;
    const VornLanguage language_;
    VornBudgetEditorUIState state_;
    Gtk::Button toggle_;
    Gtk::Image chevron_;
    Gtk::Label hint_;
    Gtk::Box panel_{Gtk::Orientation::VERTICAL, 8};
    Gtk::Entry daily_;
    Gtk::Entry monthly_;
    Gtk::Label message_;
    Gtk::Button save_;
    Gtk::Spinner saving_;
    Gtk::Button clear_;
    bool filling_ = false;
    ScopedConnection stateConnection_;
    ScopedConnection storeConnection_;
};

}  // namespace vorn
