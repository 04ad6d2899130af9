#pragma once

#include <functional>
#include <string>

namespace vorn {

// One command of the quick switcher, with its texts in the current language.
struct KavoQuickActionItem {
    // Which design colour the symbol takes; the view maps it to the colour itself.
    enum class Tint { accent, warning, textPrimary };

    std::string id;
    std::string symbol;
    Tint tint = Tint::accent;
    std::string title;
    // A shortcut in GTK's form ("<Control>n"), which the view names as the keyboard does, or else a short
    // text hint.
    std::string shortcut;
    std::string subtitle;
    std::string keywords;  // space-separated English and Turkish search words
    std::function<void()> action;
};

}  // namespace vorn
