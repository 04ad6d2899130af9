/*
 * Turns a key and its modifiers into accelerator strings, and builds the submenu for choosing a
 * language. The list of triggers starts with the plain accelerator name and gains at most one
 * more, for the symbol that the same key yields with Shift pressed or released. The submenu's
 * title and entries come from functions that ask for the current language whenever they run, so
 * nothing here keeps an old one.
 */
#include "kit/System/VornMenuElement.hpp"

#include <map>

#include "kit/Localization/VornText.hpp"

namespace vorn {

namespace {

std::string modifierNames(VornKeyModifiers modifiers) {
    std::string out;
    // Command and control share one prefix, so a shortcut with both does not get it twice.
    if (hasModifier(modifiers, VornKeyModifiers::command) || hasModifier(modifiers, VornKeyModifiers::control))
        out += "<Control>";
    if (hasModifier(modifiers, VornKeyModifiers::shift)) out += "<Shift>";
    if (hasModifier(modifiers, VornKeyModifiers::option)) out += "<Alt>";
    return out;
}

}  // namespace

std::string vornAcceleratorName(const std::string& key, VornKeyModifiers modifiers) {
    // Without a key there is no shortcut, so modifiers alone never make a name.
    if (key.empty()) return {};
    static const std::map<std::string, std::string> named{
        {vornUpArrowKey, "Up"}, {vornDownArrowKey, "Down"},
        {"+", "plus"},          {"-", "minus"},
        {"=", "equal"},         {",", "comma"},
        {".", "period"},        {"[", "bracketleft"},
        {"]", "bracketright"},  {"\\", "backslash"},
        {"/", "slash"},         {" ", "space"},
    };
    const auto it = named.find(key);
    // A key outside the table stands for itself: "k" with command gives "<Control>k", while ","
    // gives "<Control>comma".
    return modifierNames(modifiers) + (it != named.end() ? it->second : key);
}

std::vector<std::string> vornAcceleratorTriggers(const std::string& key, VornKeyModifiers modifiers) {
    if (key.empty()) return {};
    std::vector<std::string> triggers{vornAcceleratorName(key, modifiers)};
    // The symbols these keys yield with Shift on the common (US) layout.
    static const std::map<std::string, std::string> shifted{
        {"\\", "bar"},    {"[", "braceleft"}, {"]", "braceright"}, {",", "less"},
        {".", "greater"}, {"/", "question"},  {"-", "underscore"}, {"=", "plus"},
    };
    // Shift stays in the second trigger too: "[" with command and shift gives
    // "<Control><Shift>bracketleft" and "<Control><Shift>braceleft".
    if (const auto it = shifted.find(key); it != shifted.end() && hasModifier(modifiers, VornKeyModifiers::shift))
        triggers.push_back(modifierNames(modifiers) + it->second);
    // The other way round, "+" needs Shift on that layout, so command with "+" also answers to
    // "<Control>equal", the key pressed without it.
    if (key == "+" && !hasModifier(modifiers, VornKeyModifiers::shift))
        triggers.push_back(vornAcceleratorName("=", modifiers));
    return triggers;
}

VornMenuElement VornMenuElement::languageSubmenu(std::function<VornLanguage()> current,
                                                 std::function<void(VornLanguageSelection)> onSelect) {
    auto title = [current] { return vornText("Language", "Dil", current()); };
    // Both callbacks are captured by copy, since the function runs after this call has returned.
    auto items = [current, onSelect] {
        // Asked once per build, so that all entries agree on the language.
        const VornLanguage shown = current();
        const VornLanguage system = VornLanguage::systemResolved();
        const bool followsSystem = VornLanguage::isFollowingSystem();
        const std::string check = "\u2713 ";
        std::vector<VornMenuElement> entries;
        const std::string systemName(system.nativeName());
        const std::string systemTitle =
            (followsSystem ? check : std::string()) +
            vornText("System Language (" + systemName + ")", "Sistem Dili (" + systemName + ")", shown);
        entries.push_back(item([systemTitle] { return systemTitle; }, "", VornKeyModifiers::command, {}, {}, false,
                               [onSelect] { onSelect(VornLanguageSelection::system()); }));
        entries.push_back(divider());
        for (const auto language : VornLanguage::sortedCases()) {
            // The mark comes from the shown language, not the listed one, so these entries all
            // start alike. While the system language is followed, only the system entry is
            // checked, even though the same language is listed here too.
            const std::string entryTitle = std::string(shown.paragraphMark()) +
                                           (language == shown && !followsSystem ? check : std::string()) +
                                           language.listedName();
            entries.push_back(
                item([entryTitle] { return entryTitle; }, "", VornKeyModifiers::command, {}, {}, false,
                     [language, onSelect] { onSelect(VornLanguageSelection::explicitLanguage(language)); }));
        }
        return entries;
    };
    return submenu(std::move(title), std::move(items));
}

}  // namespace vorn
