#include "app/ViewModels/Models/KavoSettingsModel.hpp"

#include "kit/Localization/ToolkitMessageLanguage.hpp"
#include "kit/Localization/VornText.hpp"

namespace vorn {
namespace {

// The user defaults' language, which every program of the suite reads.
class StoredLanguagePreference final : public KavoLanguagePreference {
public:
    VornLanguage current() const override { return VornLanguage::current(); }
    void choose(const VornLanguageSelection& selection) override { VornLanguage::setCurrent(selection); }
};

}  // namespace

KavoSettingsModel::KavoSettingsModel(Parts parts)
    : store_(parts.store),
      loginItem_(std::move(parts.loginItem)),
      languagePreference_(parts.languagePreference ? std::move(parts.languagePreference)
                                                   : std::make_shared<StoredLanguagePreference>()) {
    settings.set(store_.loadSettings());
    language.set(languagePreference_->current());
    ToolkitMessageLanguage::use(language.get());
    launchAtLogin.set(loginItem_ && loginItem_->exists());
}

void KavoSettingsModel::change(const std::function<void(KavoSettings&)>& edit) {
    settings.modify(edit);
    persist();
}

void KavoSettingsModel::reloadFromStore() {
    auto stored = store_.readSettings(KavoPersistenceStore::IfUnreadable::keepAside);
    if (stored && *stored)
        settings.set(std::move(**stored));
    else if (!stored && stored.error().keptAs)
        persist();
}

void KavoSettingsModel::persist() { store_.saveSettings(settings.get()); }

bool KavoSettingsModel::setLaunchAtLogin(bool enabled) {
    const bool succeeded = loginItem_ && loginItem_->setEnabled(enabled);
    launchAtLogin.set(loginItem_ && loginItem_->exists());
    return succeeded;
}

void KavoSettingsModel::setLanguage(const VornLanguageSelection& chosen) {
    const auto resolved = chosen.resolvedLanguage();
    // GTK's texts speak the new language before anything told of it draws again.
    ToolkitMessageLanguage::use(resolved);
    languagePreference_->choose(chosen);
    language.set(resolved);
}

std::string KavoSettingsModel::text(std::string_view english, std::string_view turkish) const {
    return vornText(english, turkish, language.get());
}

}  // namespace vorn
