#pragma once

#include <cstddef>

namespace vorn {

// Each frame GTK's cairo renderer draws into a new image of the area that changed, and the page's
// image is copied into it. By default the C library hands buffers that large out as fresh mappings
// and unmaps them again on free, so every frame pays a page fault for each page it touches, which
// cost more than the drawing itself. Keeping buffers up to a few full screens in the heap lets the
// next frame reuse the pages of the last one.
struct KavoFrameBufferHeap {
    // The largest buffer kept in the heap: a frame of a 4K screen.
    static constexpr std::size_t largestReusedBuffer = 3840 * 2160 * 4;

    // Before the first window.
    static void keepFramesResident();
};

}  // namespace vorn
