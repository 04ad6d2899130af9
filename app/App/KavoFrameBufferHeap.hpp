#pragma once

#include <cstddef>
#include <optional>

#include "kit/Utilities/ScopedConnection.hpp"

namespace Gtk {
class Window;
}

namespace vorn {

// Each frame GTK's cairo renderer draws into new images of the area that changed, and the page's
// image is copied into one. By default the C library hands buffers that large out as fresh mappings
// until one is freed, and then raises its thresholds to that block for the rest of the process, however
// small the window becomes. Here buffers up to the largest a frame of the main window can ask for stay
// in the heap from its first frame, and what one frame holds at once may lie free at the heap's top
// before it goes back to the system, so the next frame reuses the pages of the last one while a small
// window keeps no big screen's worth.
//
// What the heap keeps so has a ceiling, a 2560 by 1440 window's frame: a frame of a 4K or scale-2
// window holds four buffers of some 30 MB, more than any trim threshold lets lie free, so the heap gave
// them back at every frame all the same, while the big ones that small blocks pinned stayed. Beyond
// the ceiling a buffer is a mapping of its own, gone when the frame frees it, so a busy window on a
// large screen keeps no more free heap than one of 2560 by 1440. Below it a frame that draws the whole
// page maps nothing afresh: at 2560 by 1440 a ceiling of full HD's frame cost some 10,000 page faults
// a frame that the library's own thresholds do not (bench/frame-buffer-heap.py).
//
// Only the cairo renderer draws its frames into the process's heap; with OpenGL the frame's images
// are textures, and the library's thresholds are left as they are.
//
// The C library's setting holds for the whole process, and this is its one owner. That is fine: the
// main window is what draws the process's largest buffers (its dialogs and popovers are smaller, and
// their frames fit as well), and what else allocates that much (a page's image on its way in, a
// decoded picture) is as well kept in the heap while the window is that large.
class KavoFrameBufferHeap {
public:
    // The C library's own thresholds: no window lowers them.
    static constexpr std::size_t libraryDefault = 128 * 1024;
    // The largest buffer kept in the heap: a 2560 by 1440 window's frame (with its margin) still fits.
    static constexpr std::size_t reusedCeiling = 16 * 1024 * 1024;
    // A frame that draws the page holds about this many of the largest buffers at once: the page's
    // image, its copy for drawing and the window's own (at 1360 by 860, some 6 MB at the peak). With
    // less kept free at the top, each such frame gives its pages back and faults them in again.
    static constexpr std::size_t buffersOfAFrame = 2;

    // The largest buffer a frame of a surface of that size (in application pixels) at that scale asks
    // for: its device pixels, 4 bytes each, with a margin.
    static std::size_t largestFrameBuffer(int width, int height, int scale);

    KavoFrameBufferHeap() = default;
    KavoFrameBufferHeap(const KavoFrameBufferHeap&) = delete;
    KavoFrameBufferHeap& operator=(const KavoFrameBufferHeap&) = delete;

    // Fits the heap to each size and scale `window` takes from now on (resized, maximised, full
    // screen, moved to a monitor of another scale), while both live and it is drawn with cairo.
    void follow(Gtk::Window& window);
    // Keeps buffers up to `bytes` (at most `reusedCeiling`) in the heap, and a frame's worth of them
    // free at its top.
    void fit(std::size_t bytes);
    // What the heap keeps now; the library's default until a window is followed.
    std::size_t largestReusedBuffer() const { return applied_.value_or(libraryDefault); }

private:
    void watchSurface(Gtk::Window& window);
    void fitToSurface(Gtk::Window& window);

    // What this set last; the library's own dynamic threshold stays until the first fit.
    std::optional<std::size_t> applied_;
    ScopedConnection realized_;
    ScopedConnection widthChanged_;
    ScopedConnection heightChanged_;
    ScopedConnection scaleChanged_;
};

}  // namespace vorn
