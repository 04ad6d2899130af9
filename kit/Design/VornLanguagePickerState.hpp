#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/Localization/VornLanguage.hpp"

namespace vorn {

// What the language picker and the language menu button know besides their host's language:
// whether the stored preference follows the system, and which choice a menu target reports. They
// store nothing: the host hands the choice to the owner of its interface language, which keeps it.
class VornLanguagePickerState {
public:
    using OnSelect = std::function<void(VornLanguageSelection)>;

    // The menu's value for the follow-system entry; a language's entry is its raw value.
    static constexpr std::string_view systemTarget = "system";

    struct Entry {
        std::string target;
        std::string label;
    };

    VornLanguagePickerState();

    bool isFollowingSystem() const { return isFollowingSystem_; }
    // Re-reads the stored preference; true when the flag changed.
    bool syncFromDefaults();

    // The entry shown as chosen: the follow-system entry while following, else the host's language.
    std::string selectedTarget(VornLanguage hostLanguage) const;
    // Reports the choice of a menu target to `onSelect` (an unknown target does nothing).
    void select(std::string_view target, const OnSelect& onSelect);

    // "Language" / "Dil" in `language`.
    static std::string defaultTitle(VornLanguage language);
    // "System Language (<native name of the system's language>)" in `language`.
    static std::string systemMenuLabel(VornLanguage language);
    // The 37 languages in the order of their English names, each laid out in `shownIn`'s direction.
    static std::vector<Entry> languageEntries(VornLanguage shownIn);
    // The label of the entry that `target` names, in `language`.
    static std::string labelFor(std::string_view target, VornLanguage language);

private:
    bool isFollowingSystem_;
};

}  // namespace vorn
