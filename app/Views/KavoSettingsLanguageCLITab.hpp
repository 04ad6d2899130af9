#pragma once

#include "app/ViewModels/Contracts/KavoToasts.hpp"
#include "app/ViewModels/Needs/KavoSettingsEditing.hpp"
#include "app/Views/KavoSettingsTabView.hpp"
#include "kit/Localization/VornLanguage.hpp"

#include <string>

namespace vorn {

// The interface language, and how to reach the companion command-line program: its examples and
// the link that puts it on the user's search path.
class KavoSettingsLanguageCLITab : public KavoSettingsTabView {
public:
    // The command-line program's link tells its outcome in a toast.
    KavoSettingsLanguageCLITab(const KavoSettingsEditing& settings, KavoToasts& toasts);

    // The commands as the user types them, with a service's name in the language.
    static std::string commandExamples(VornLanguage language);

    // Links the program into ~/.local/bin and tells the outcome in a toast.
    void installCommandLine();

private:
    void build() override;
    Gtk::Widget* languageCard();
    Gtk::Widget* commandLineCard();

    KavoToasts& toasts_;
};

}  // namespace vorn
