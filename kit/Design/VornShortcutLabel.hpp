#pragma once

#include <string>
#include <string_view>

namespace vorn {

// A shortcut as the keyboard of the interface language names it ("Ctrl+[" in English, "Strg+[" in
// German): GTK's own accelerator label, in the language GTK speaks, which the owner of the interface
// language switches before the views hear of a change. Texts take it as an inserted value, so no
// catalog spells a key name. Main thread only.
struct VornShortcutLabel {
    // `accelerator` in GTK's form ("<Control><Shift>backslash"); empty when it names no key.
    static std::string of(std::string_view accelerator);
};

}  // namespace vorn
