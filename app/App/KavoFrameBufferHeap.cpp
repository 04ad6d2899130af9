#include "app/App/KavoFrameBufferHeap.hpp"

#include <malloc.h>

namespace vorn {

void KavoFrameBufferHeap::keepFramesResident() {
    constexpr int threshold = static_cast<int>(largestReusedBuffer);
    // The heap's top goes back to the system only once more than a largest buffer lies free there,
    // so the last frame's buffer is still mapped when the next frame asks for one.
    mallopt(M_MMAP_THRESHOLD, threshold);
    mallopt(M_TRIM_THRESHOLD, threshold);
}

}  // namespace vorn
