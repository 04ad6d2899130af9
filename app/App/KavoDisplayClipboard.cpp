/*
 * Looks the default display up at each copy, so no display is held between calls.
 */
#include "app/App/KavoDisplayClipboard.hpp"

#include <gdkmm/clipboard.h>
#include <gdkmm/display.h>

namespace vorn {

void KavoDisplayClipboard::copyPlainText(const std::string& text) {
    if (const auto display = Gdk::Display::get_default()) display->get_clipboard()->set_text(text);
}

}  // namespace vorn
