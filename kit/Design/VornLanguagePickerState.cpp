#include "kit/Design/VornLanguagePickerState.hpp"

#include "kit/Localization/VornText.hpp"

namespace vorn {

VornLanguagePickerState::VornLanguagePickerState() : isFollowingSystem_(VornLanguage::isFollowingSystem()) {}

bool VornLanguagePickerState::syncFromDefaults() {
    const bool following = VornLanguage::isFollowingSystem();
    if (following == isFollowingSystem_) return false;
    isFollowingSystem_ = following;
    return true;
}

std::string VornLanguagePickerState::selectedTarget(VornLanguage hostLanguage) const {
    return isFollowingSystem_ ? std::string(systemTarget) : std::string(hostLanguage.rawValue());
}

void VornLanguagePickerState::select(std::string_view target, const OnSelect& onSelect) {
    if (target == systemTarget) {
        isFollowingSystem_ = true;
        // The host's own setCurrent inside the action must not replace the stored "system".
        VornLanguage::applyFollowSystem([&] {
            if (onSelect) onSelect(VornLanguage::systemResolved());
        });
        return;
    }
    const auto language = VornLanguage::fromRawValue(target);
    if (!language) return;
    VornLanguage::setCurrent(*language);
    isFollowingSystem_ = false;
    if (onSelect) onSelect(*language);
}

std::string VornLanguagePickerState::defaultTitle(VornLanguage language) {
    return vornText("Language", "Dil", language);
}

std::string VornLanguagePickerState::systemMenuLabel(VornLanguage language) {
    const std::string system(VornLanguage::systemResolved().nativeName());
    return vornText("System Language (" + system + ")", "Sistem Dili (" + system + ")", language);
}

std::vector<VornLanguagePickerState::Entry> VornLanguagePickerState::languageEntries(VornLanguage shownIn) {
    std::vector<Entry> entries;
    for (auto language : VornLanguage::sortedCases())
        entries.push_back(
            {std::string(language.rawValue()), std::string(shownIn.paragraphMark()) + language.listedName()});
    return entries;
}

std::string VornLanguagePickerState::labelFor(std::string_view target, VornLanguage language) {
    if (target == systemTarget) return systemMenuLabel(language);
    const auto chosen = VornLanguage::fromRawValue(target);
    return chosen ? std::string(language.paragraphMark()) + chosen->listedName() : std::string();
}

}  // namespace vorn
