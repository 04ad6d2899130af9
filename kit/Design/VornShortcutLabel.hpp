#pragma once

#include <string>
#include <string_view>

#include "kit/Localization/VornLanguage.hpp"

namespace vorn {

// A shortcut as the keyboard of the interface language names it ("Ctrl+[" in English, "Strg+[" in
// German): GTK's own accelerator label, in that language. Texts take it as an inserted value, so no
// catalog spells a key name. Main thread only.
struct VornShortcutLabel {
    // `accelerator` in GTK's form ("<Control><Shift>backslash"); empty when it names no key.
    static std::string of(std::string_view accelerator, VornLanguage language);
};

}  // namespace vorn
