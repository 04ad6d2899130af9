#pragma once

#include <chrono>
#include <functional>

#include "kit/Utilities/ScopedConnection.hpp"

namespace Gtk {
class Window;
}

namespace vorn {

// Runs work once a window's first frame is drawn, so that what the frame does not show waits for
// it. A window that draws no frame soon (hidden at once, on a desktop that keeps it from view)
// does not hold the work back for longer than `patience`. Going away first calls the work off.
class KavoFirstFrameWait {
public:
    // Long enough for a first frame on a busy machine.
    static constexpr std::chrono::milliseconds defaultPatience{3000};

    KavoFirstFrameWait(Gtk::Window& window, std::function<void()> work,
                       std::chrono::milliseconds patience = defaultPatience);
    ~KavoFirstFrameWait();
    KavoFirstFrameWait(const KavoFirstFrameWait&) = delete;
    KavoFirstFrameWait& operator=(const KavoFirstFrameWait&) = delete;

private:
    void runOnce();

    Gtk::Window& window_;
    std::function<void()> work_;
    unsigned tickCallback_ = 0;
    ScopedConnection patience_;
    ScopedConnection afterPaint_;
};

}  // namespace vorn
