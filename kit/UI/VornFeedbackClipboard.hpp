#pragma once

#include <gdkmm/clipboard.h>

#include "kit/Cloud/VornFeedbackSheetState.hpp"

namespace vorn {

// Reads an image from the clipboard for the feedback composer, as a PNG attachment named
// "clipboard-<seconds since 1970>.png"; nothing when the clipboard holds no image.
struct VornFeedbackClipboard {
    static VornFeedbackSheetState::ClipboardReader reader(Glib::RefPtr<Gdk::Clipboard> clipboard);
};

}  // namespace vorn
