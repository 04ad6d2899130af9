#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "kit/System/Clock.hpp"
#include "kit/System/Scheduler.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

namespace Gtk {
class Widget;
}

namespace vorn {

// The heap keeps the pages of freed drawing buffers so the next frame reuses them
// (KavoFrameBufferHeap). Once the window has drawn nothing for `quietPeriod`, no frame needs them
// soon: the free pages of every heap go back to the system, and the next frame maps what it uses.
// Between the frames of a busy window nothing is trimmed, so drawing costs what it did.
class KavoQuietHeapTrim {
public:
    static constexpr std::chrono::milliseconds defaultQuietPeriod{3000};

    KavoQuietHeapTrim(const Clock& clock, Scheduler& scheduler, std::function<void()> trim = releaseFreePages,
                      std::chrono::milliseconds quietPeriod = defaultQuietPeriod);
    KavoQuietHeapTrim(const KavoQuietHeapTrim&) = delete;
    KavoQuietHeapTrim& operator=(const KavoQuietHeapTrim&) = delete;

    // Counts every frame `window` draws from now on, while both live.
    void follow(Gtk::Widget& window);
    // A frame was drawn: the heap is trimmed once `quietPeriod` passes without another.
    void frameDrawn();

    // The C library's trim of every heap.
    static void releaseFreePages();

private:
    void watchFrameClock(Gtk::Widget& window);
    void checkQuiet();

    const Clock& clock_;
    Scheduler& scheduler_;
    std::function<void()> trim_;
    std::chrono::milliseconds quietPeriod_;
    std::chrono::steady_clock::time_point lastFrame_;
    TimerHandle check_;
    bool checkPending_ = false;
    ScopedConnection realized_;
    ScopedConnection painted_;
};

}  // namespace vorn
