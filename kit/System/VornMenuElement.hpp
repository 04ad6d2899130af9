#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "kit/Localization/VornLanguage.hpp"

namespace vorn {

// Modifier bits of a key equivalent. `command` is the primary shortcut modifier (Ctrl here).
enum class VornKeyModifiers : std::uint32_t {
    none = 0,
    shift = 1u << 17,
    control = 1u << 18,
    option = 1u << 19,
    command = 1u << 20,
};
constexpr VornKeyModifiers operator|(VornKeyModifiers a, VornKeyModifiers b) {
    return static_cast<VornKeyModifiers>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool hasModifier(VornKeyModifiers set, VornKeyModifiers flag) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) != 0;
}

// Up and down arrow keys as written in key equivalents.
inline constexpr const char* vornUpArrowKey = "\xEF\x9C\x80";    // U+F700
inline constexpr const char* vornDownArrowKey = "\xEF\x9C\x81";  // U+F701

struct VornMenuElement;
using VornMenuTitle = std::function<std::string()>;
using VornMenuCheck = std::function<bool()>;  // empty: absent

struct VornMenuItem {
    VornMenuTitle title;
    std::string keyEquivalent;
    VornKeyModifiers modifiers = VornKeyModifiers::command;
    VornMenuCheck isEnabled;
    VornMenuCheck isHidden;
    bool skipWhenEditingText = false;
    std::function<void()> action;
};

struct VornMenuDivider {
    VornMenuCheck isHidden;
};

struct VornMenuSubmenu {
    VornMenuTitle title;
    std::function<std::vector<VornMenuElement>()> items;  // built afresh each time the menu opens
};

// One entry of a menu. Titles, enabling and hiding are functions, evaluated whenever the menu is
// refreshed, so menus follow the language and the application's state.
struct VornMenuElement {
    std::variant<VornMenuItem, VornMenuDivider, VornMenuSubmenu> value;

    static VornMenuElement item(VornMenuTitle title, std::string key, VornKeyModifiers modifiers,
                                VornMenuCheck isEnabled, VornMenuCheck isHidden, bool skipWhenEditingText,
                                std::function<void()> action) {
        return {VornMenuItem{std::move(title), std::move(key), modifiers, std::move(isEnabled), std::move(isHidden),
                             skipWhenEditingText, std::move(action)}};
    }
    static VornMenuElement divider(VornMenuCheck isHidden = {}) { return {VornMenuDivider{std::move(isHidden)}}; }
    static VornMenuElement submenu(VornMenuTitle title, std::function<std::vector<VornMenuElement>()> items) {
        return {VornMenuSubmenu{std::move(title), std::move(items)}};
    }
    // "Language": the system-language entry, a divider and every language; exactly one entry
    // carries a check mark. A choice goes to `onSelect`, for the host's owner of the language to keep.
    static VornMenuElement languageSubmenu(std::function<VornLanguage()> current,
                                           std::function<void(VornLanguageSelection)> onSelect);
};

struct VornCustomMenu {
    VornMenuTitle title;
    std::vector<VornMenuElement> elements;

    VornCustomMenu(VornMenuTitle titleFunction, std::vector<VornMenuElement> entries)
        : title(std::move(titleFunction)), elements(std::move(entries)) {}
    // A fixed title that never follows the language.
    VornCustomMenu(std::string fixedTitle, std::vector<VornMenuElement> entries)
        : title([t = std::move(fixedTitle)] { return t; }), elements(std::move(entries)) {}
};

// Optional replacements of the standard editing commands; all absent by default.
struct VornEditMenuOverrides {
    std::function<void()> undo;
    std::function<bool()> canUndo;
    std::function<void()> redo;
    std::function<bool()> canRedo;
    std::function<void()> cut;
    std::function<void()> copy;
    std::function<void()> paste;
    std::function<void()> duplicate;
    std::function<void()> selectAll;
};

// The accelerator string GTK understands for a key equivalent ("<Control><Shift>r"), or ""
// when the item has no key.
std::string vornAcceleratorName(const std::string& keyEquivalent, VornKeyModifiers modifiers);

// Every accelerator that runs an item with this key equivalent: the one the menu shows first, then
// the forms a keyboard produces for the same keys. GTK matches the symbol a key press yields, and
// with Shift held the backslash key yields "bar"; "+" is the shifted "=" key, which people press
// without Shift. Empty when the item has no key.
std::vector<std::string> vornAcceleratorTriggers(const std::string& keyEquivalent, VornKeyModifiers modifiers);

}  // namespace vorn
