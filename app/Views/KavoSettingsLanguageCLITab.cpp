/*
 * Shows a language picker and a card for the companion command-line program, with example commands
 * to copy and a button that installs its link. The constructor calls rebuild(), and build() adds
 * the two cards. A chosen language goes to settings_.actions, and the result of an installation
 * goes to the toasts.
 */
#include "app/Views/KavoSettingsLanguageCLITab.hpp"

#include "app/ViewModels/Models/KavoCommandLineInstaller.hpp"
#include "app/Views/KavoFormKit.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornLanguagePicker.hpp"
#include "kit/Localization/BidiIsolates.hpp"
#include "kit/Localization/VornText.hpp"

namespace vorn {
namespace {

using Result = KavoCommandLineInstaller::Result;

}  // namespace

// `toasts` is kept as a reference and must outlive the tab.
KavoSettingsLanguageCLITab::KavoSettingsLanguageCLITab(const KavoSettingsEditing& settings, KavoToasts& toasts)
    : KavoSettingsTabView(settings), toasts_(toasts) {
    rebuild();
}

std::string KavoSettingsLanguageCLITab::commandExamples(VornLanguage language) {
    // Without the marks of a right-to-left translation, which a copied command would carry into the name.
    const auto name = BidiIsolates::withoutMarks(vornText("Work WhatsApp", "İş WhatsApp", language));
    // The quotes around the name are needed because it contains a space: in English the line reads
    // `vornkavo add whatsapp --name "Work WhatsApp" --keep-awake`. There is no newline after the
    // last command.
    return "vornkavo status --json\n"
           "vornkavo catalog\n"
           "vornkavo add whatsapp --name \"" +
           name +
           "\" --keep-awake\n"
           "vornkavo dnd on\n"
           "vornkavo feed --unread";
}

void KavoSettingsLanguageCLITab::build() {
    append(*languageCard());
    append(*commandLineCard());
}

Gtk::Widget* KavoSettingsLanguageCLITab::languageCard() {
    auto* box = card(10);
    box->append(*KavoFormKit::heading("globe", text("Interface Language", "Arayüz Dili"), "vorn-text-primary"));
    // The picker reports the choice (following the system, or one language); the workspace keeps it.
    box->append(*Gtk::make_managed<VornLanguagePicker>(
        std::nullopt, settings_.state.language.get(), true,
        [this](const VornLanguageSelection& chosen) { settings_.actions.setLanguage(chosen); }));
    return box;
}

Gtk::Widget* KavoSettingsLanguageCLITab::commandLineCard() {
    auto* box = card(8);
    box->append(*KavoFormKit::heading(
        "terminal.fill", text("Companion Headless CLI (vornkavo)", "Eşlikçi Komut Satırı (vornkavo)"), "vorn-accent"));
    // The examples are made for the language current at this build; they are selectable so the
    // user can copy them.
    auto* examples = KavoViewKit::label(commandExamples(settings_.state.language.get()), "kavo-settings-cli-examples");
    examples->set_xalign(0);
    examples->set_selectable(true);
    examples->set_hexpand(true);
    examples->add_css_class("kavo-settings-command-examples");
    // Commands read left to right in every language.
    examples->set_direction(Gtk::TextDirection::LTR);
    box->append(*examples);
    auto* install = KavoFormKit::glassButton(
        "arrow.down.app", text("Install vornkavo in ~/.local/bin", "vornkavo'yu ~/.local/bin içine kur"),
        [this] { installCommandLine(); });
    // Keeps the button at its natural width; a vertical box would otherwise stretch it across the
    // card.
    install->set_halign(Gtk::Align::START);
    box->append(*install);
    return box;
}

// Runs the installer on the spot and turns its outcome into a toast.
void KavoSettingsLanguageCLITab::installCommandLine() {
    const auto outcome = KavoCommandLineInstaller(KavoProgramPlaces::current()).install();
    // A link that is already there counts as success, so pressing the button again raises no
    // warning by itself.
    const bool worked = outcome.result == Result::installed || outcome.result == Result::alreadyInstalled;
    // The toast gets a function, not finished text, so the words can be made for the language
    // passed to it. `outcome` is captured by value because it is a local of this method. The check
    // mark needs both a working link and a link folder on the search path: a new link in a folder
    // outside the path still gets the warning triangle.
    toasts_.showToast(
        [outcome](VornLanguage language) { return KavoCommandLineInstaller::describe(outcome, language); },
        worked && outcome.linkFolderOnPath ? "checkmark.circle.fill" : "exclamationmark.triangle.fill",
        !(worked && outcome.linkFolderOnPath));
}

}  // namespace vorn
