/*
 * Keeps one flag, whether the system language is followed, and turns it and the host's language
 * into menu targets and labels. The flag is read from the stored preference at construction and on
 * each sync; a selection changes it at once, before the host is told.
 */
#include "kit/Design/VornLanguagePickerState.hpp"

#include <optional>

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
    std::optional<VornLanguageSelection> selection;
    if (target == systemTarget)
        selection = VornLanguageSelection::system();
    else if (const auto language = VornLanguage::fromRawValue(target))
        selection = VornLanguageSelection::explicitLanguage(*language);
    // An unknown target leaves here, with the flag unchanged and the host not called.
    if (!selection) return;
    // The flag has to change before the callback: the language menu's callback asks for the
    // selected target again to move its mark, and would otherwise get the old one.
    isFollowingSystem_ = selection->isSystem();
    if (onSelect) onSelect(*selection);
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
    // The mark of the language the list is shown in leads each label, so a name in a script of the
    // other direction does not turn its entry around.
    for (auto language : VornLanguage::sortedCases())
        entries.push_back(
            {std::string(language.rawValue()), std::string(shownIn.paragraphMark()) + language.listedName()});
    return entries;
}

std::string VornLanguagePickerState::labelFor(std::string_view target, VornLanguage language) {
    if (target == systemTarget) return systemMenuLabel(language);
    const auto chosen = VornLanguage::fromRawValue(target);
    // A target that names no language gives an empty label.
    return chosen ? std::string(language.paragraphMark()) + chosen->listedName() : std::string();
}

}  // namespace vorn
