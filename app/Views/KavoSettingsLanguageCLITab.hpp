#pragma once

#include "app/ViewModels/KavoSettingsEditing.hpp"
#include "app/Views/KavoSettingsTabView.hpp"

namespace vorn {

// The interface language, and how to reach the companion command-line program: its examples and
// the link that puts it on the user's search path.
class KavoSettingsLanguageCLITab : public KavoSettingsTabView {
public:
    explicit KavoSettingsLanguageCLITab(KavoSettingsEditing& settings);

    // The same in every language.
    static constexpr const char* commandExamples =
        "vornkavo status --json\n"
        "vornkavo catalog\n"
        "vornkavo add whatsapp --name \"İş WhatsApp\" --keep-awake\n"
        "vornkavo dnd on\n"
        "vornkavo feed --unread";

    // Links the program into ~/.local/bin and tells the outcome in a toast.
    void installCommandLine();

private:
    void build() override;
    Gtk::Widget* languageCard();
    Gtk::Widget* commandLineCard();
};

}  // namespace vorn
