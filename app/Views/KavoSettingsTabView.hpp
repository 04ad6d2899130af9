#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtkmm/box.h>

#include "app/ViewModels/Needs/KavoSettingsEditing.hpp"
#include "core/Models/KavoSettings.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

// The body of one settings tab: cards in a column. It keeps no copy of a setting: every control
// reads the view model when drawn and writes one field through the view model's operations. A
// language change draws the tab anew (a turn later); a settings change moves the controls to the
// stored values.
class KavoSettingsTabView : public Gtk::Box {
public:
    explicit KavoSettingsTabView(const KavoSettingsEditing& settings);

protected:
    // Appends the tab's cards; called again after every language change.
    virtual void build() = 0;
    // Called after every settings change, once the bound controls were moved.
    virtual void settingsChanged() {}
    // Draws the tab now; subclasses call it at the end of their constructor.
    void rebuild();
    // Draws the tab one main-loop turn later, once: a control whose action changed what the tab
    // shows (the language picker, a sleep button) must not be taken down inside its own handler.
    void scheduleRebuild();
    // Moves the bound controls to the stored values.
    void refresh();

    std::string text(std::string_view english, std::string_view turkish) const;
    // GTK's name of a shortcut ("<Control><Shift>l") in the interface language.
    std::string shortcut(const char* accelerator) const;
    const KavoSettings& settings() const;
    // Runs `refresh` now and after every settings change until the next rebuild.
    void bind(std::function<void()> refresh);
    // A switch row bound to one boolean field of the settings, written through updateSettings.
    Gtk::Widget* settingSwitch(const std::string& title, bool KavoSettings::*field);
    // A text and a number field bound to one whole-number field of the settings, within its range.
    Gtk::Widget* settingNumber(const std::string& title, std::int64_t KavoSettings::*field, int minimum, int maximum,
                               int step);
    // A glass card with this spacing (kavo-settings-card).
    static Gtk::Box* card(int spacing);

    KavoSettingsEditing settings_;
    std::vector<ScopedConnection> connections_;

private:
    std::vector<std::function<void()>> refreshers_;
    ScopedConnection pendingRebuild_;
};

}  // namespace vorn
