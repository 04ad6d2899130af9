#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/Interfaces/KavoLanguagePreference.hpp"
#include "app/Interfaces/KavoLoginItemControl.hpp"
#include "core/Models/KavoSettings.hpp"
#include "core/Services/KavoPersistenceStore.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/Published.hpp"

namespace vorn {

class KavoSettingsCommands;

// The one settings record, the launch-at-login switch and the interface language. Every change of
// the record is saved at once; the language is kept by its preference, never in the record. This is
// the interface language's one owner: the settings tab's picker and the menus' language entries call
// setLanguage, which keeps the choice, makes GTK's own texts follow and then tells the views. What
// the user chooses (the record, the language, the login item) changes only through
// `KavoSettingsCommands`; loading and saving the record as the store holds it are open to the workspace.
// What the record switches follows `settings` itself, so every change has the same effect.
class KavoSettingsModel {
public:
    struct Parts {
        KavoPersistenceStore& store;
        // Missing, launching at login stays off.
        std::shared_ptr<KavoLoginItemControl> loginItem;
        // Missing, the language is the process's stored preference.
        std::shared_ptr<KavoLanguagePreference> languagePreference;
    };

    explicit KavoSettingsModel(Parts parts);

    OwnedPublished<KavoSettings, KavoSettingsModel> settings;
    OwnedPublished<VornLanguage, KavoSettingsModel> language{VornLanguage::en};
    OwnedPublished<bool, KavoSettingsModel> launchAtLogin{false};

    // Takes the record as the store holds it now, after another program changed it. A file that is missing
    // or could not be read changes nothing; one kept aside has the record written in its place.
    void reloadFromStore();
    void persist();

    // The English or Turkish text (or a catalog's) in the interface language.
    std::string text(std::string_view english, std::string_view turkish) const;

private:
    friend KavoSettingsCommands;

    // Applies the edit and saves the record.
    void change(const std::function<void(KavoSettings&)>& edit);
    // False when the login item could not be switched; `launchAtLogin` then shows what is there.
    bool setLaunchAtLogin(bool enabled);
    void setLanguage(const VornLanguageSelection& chosen);

    KavoPersistenceStore& store_;
    std::shared_ptr<KavoLoginItemControl> loginItem_;
    std::shared_ptr<KavoLanguagePreference> languagePreference_;
};

}  // namespace vorn
