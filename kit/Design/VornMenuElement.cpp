/*
 * Builds a GTK accelerator string from a key and its modifiers, modifier tags first and the key's
 * name last; an empty key gives an empty string.
 */
#include "kit/Design/VornMenuElement.hpp"

#include <map>

namespace vorn {

std::string vornAcceleratorName(const std::string& key, VornKeyModifiers modifiers) {
    if (key.empty()) return {};
    static const std::map<std::string, std::string> named{
        {vornUpArrowKey, "Up"},        {vornDownArrowKey, "Down"},     {"+", "plus"},  {"-", "minus"},
        {"=", "equal"},                {",", "comma"},                 {".", "period"}, {"[", "bracketleft"},
        {"]", "bracketright"},         {"\\", "backslash"},            {"/", "slash"}, {" ", "space"},
    };
    std::string out;
    // Command and control share one tag, so a shortcut that holds both still gets it once.
    if (hasModifier(modifiers, VornKeyModifiers::command) || hasModifier(modifiers, VornKeyModifiers::control))
        out += "<Control>";
    if (hasModifier(modifiers, VornKeyModifiers::shift)) out += "<Shift>";
    if (hasModifier(modifiers, VornKeyModifiers::option)) out += "<Alt>";
    // Keys without an entry go in unchanged, so a letter stands for itself.
    const auto it = named.find(key);
    out += it != named.end() ? it->second : key;
    return out;
}

}  // namespace vorn
