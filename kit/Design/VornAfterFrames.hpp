#pragma once

#include <gtk/gtk.h>

#include <functional>

namespace vorn {

// Runs an action once a widget on screen has drawn a few more frames, so that what it shows reaches the window
// before other work takes the main thread.
class VornAfterFrames {
public:
    // `action` runs from the main loop, never inside a frame: after `frames` frames of `widget`, at once when it is
    // not on screen, and when it goes before them.
    static void call(GtkWidget* widget, int frames, std::function<void()> action);
};

}  // namespace vorn
