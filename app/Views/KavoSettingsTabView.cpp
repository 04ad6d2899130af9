/*
 * Ties the controls of a settings tab to the stored settings in both directions. A control writes
 * one field through updateSettings; the settings signal then runs the refreshers collected by
 * bind(), which show the stored values again. A language change instead schedules a rebuild, which
 * drops refreshers and widgets together and calls build() for new ones.
 */
#include "app/Views/KavoSettingsTabView.hpp"

#include <glibmm/main.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/spinbutton.h>

#include <string>

#include "app/Views/KavoFormKit.hpp"
#include "kit/Design/VornGlassCard.hpp"
#include "kit/Design/VornShortcutLabel.hpp"
#include "kit/Design/VornTooltip.hpp"
#include "kit/Localization/VornNumberFormat.hpp"
#include "kit/Localization/VornText.hpp"

namespace vorn {

// Draws nothing yet: build() is pure virtual here and the subclass is not constructed at this
// point, so the subclass has to call rebuild() itself.
KavoSettingsTabView::KavoSettingsTabView(const KavoSettingsEditing& settings)
    : Gtk::Box(Gtk::Orientation::VERTICAL, 14), settings_(settings) {
    set_margin(18);
    connections_.push_back(
        settings_.state.language.signalChanged().connect([this](const VornLanguage&) { scheduleRebuild(); }));
    // The value sent with the signal is ignored, since the refreshers read the settings from the
    // state again.
    connections_.push_back(
        settings_.state.settings.signalChanged().connect([this](const KavoSettings&) { refresh(); }));
}

void KavoSettingsTabView::rebuild() {
    // The refreshers hold plain pointers to the widgets removed next, so they must go first.
    refreshers_.clear();
    while (auto* child = get_first_child()) remove(*child);
    build();
}

void KavoSettingsTabView::scheduleRebuild() {
    // Several changes before the idle turn lead to a single rebuild.
    if (pendingRebuild_.connected()) return;
    pendingRebuild_ = Glib::signal_idle().connect([this] {
        rebuild();
        // Ends the idle source, so a later change can schedule again.
        return false;
    });
}

void KavoSettingsTabView::refresh() {
    for (const auto& refresher : refreshers_) refresher();
    settingsChanged();
}

std::string KavoSettingsTabView::text(std::string_view english, std::string_view turkish) const {
    return vornText(english, turkish, settings_.state.language.get());
}

std::string KavoSettingsTabView::shortcut(const char* accelerator) const { return VornShortcutLabel::of(accelerator); }

const KavoSettings& KavoSettingsTabView::settings() const { return settings_.state.settings.get(); }

void KavoSettingsTabView::bind(std::function<void()> refresh) {
    // This calls the parameter, which hides the member function of the same name.
    refresh();
    refreshers_.push_back(std::move(refresh));
}

Gtk::Widget* KavoSettingsTabView::settingSwitch(const std::string& title, bool KavoSettings::*field) {
    auto* row = KavoFormKit::switchRow(title, settings().*field, [this, field](bool on) {
        // The change touches the one field inside the current settings, so the others keep their
        // values.
        settings_.actions.updateSettings([field, on](KavoSettings& s) { s.*field = on; });
    });
    bind([this, row, field] { KavoFormKit::showSwitch(*row, settings().*field); });
    return row;
}

Gtk::Widget* KavoSettingsTabView::settingNumber(const std::string& title, std::int64_t KavoSettings::*field,
                                                int minimum, int maximum, int step) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 12);
    auto* label = KavoFormKit::text(title, "kavo-settings-row-title");
    label->set_hexpand(true);
    row->append(*label);
    auto* spin =
        Gtk::make_managed<Gtk::SpinButton>(Gtk::Adjustment::create(minimum, minimum, maximum, step, step * 10));
    // In the language's digits, and read back in them or in 0 to 9.
    spin->signal_output().connect(
        [this, spin] {
            // Ungrouped, as a port or a count is typed.
            spin->set_text(
                VornNumberFormat::of(settings_.state.language.get()).figures(std::to_string(spin->get_value_as_int())));
            // Tells GTK the text is already set, so it does not write its own digits over it.
            return true;
        },
        false);
    spin->signal_input().connect(
        [this, spin](double& value) {
            const auto typed =
                VornNumberFormat::of(settings_.state.language.get()).parsedInteger(spin->get_text().raw());
            // Zero would hand the text to GTK's own parser; this reports it as unreadable, and the
            // 1 below says that value holds the number.
            if (!typed) return GTK_INPUT_ERROR;
            value = static_cast<double>(*typed);
            return 1;
        },
        false);
    VornTooltip::set(*spin, title);
    spin->set_valign(Gtk::Align::CENTER);
    // Bound before the change handler is connected, so showing the stored value for the first time
    // writes nothing.
    bind([this, spin, field] { spin->set_value(static_cast<double>(settings().*field)); });
    spin->signal_value_changed().connect([this, spin, field] {
        const auto value = static_cast<std::int64_t>(spin->get_value_as_int());
        // Ends the loop between control and settings. Stepping from 30 to 35 stores 35; the
        // refresh then sets 35 again, finds it equal and writes nothing.
        if (value != settings().*field)
            settings_.actions.updateSettings([field, value](KavoSettings& s) { s.*field = value; });
    });
    row->append(*spin);
    return row;
}

Gtk::Box* KavoSettingsTabView::card(int spacing) {
    return Gtk::make_managed<VornGlassCard>("kavo-settings-card", Gtk::Orientation::VERTICAL, spacing);
}

}  // namespace vorn
