// The page faults of a frame's drawing buffers alone, as GTK's cairo renderer allocates them when a
// frame draws the whole page: the page's image and its copy for drawing at once, then the window's,
// then the side drawer's; each written through and freed. Either with KavoFrameBufferHeap fitted to
// the window or with the C library's own thresholds, which grow with the blocks freed; a process
// each, as the library's thresholds stay set once set. Run by bench/frame-buffer-heap.py.
// Output: "<faults per frame> <CPU microseconds per frame> <bytes free at the heap's top> <bytes mapped
// on their own>".
// usage: bench_frame_buffer_faults <width> <height> heap|library
#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include "app/App/KavoFrameBufferHeap.hpp"

namespace {

constexpr int frames = 40;
constexpr int settlingFrames = 5;
constexpr int railWidth = 224;
constexpr int drawerWidth = 237;

double cpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Written through, as drawing writes every pixel; the compiler may not leave the write out.
void* drawn(std::size_t bytes) {
    void* buffer = std::malloc(bytes);
    std::memset(buffer, 0x33, bytes);
    asm volatile("" : : "r"(buffer) : "memory");
    return buffer;
}

void drawAndFree(std::size_t bytes) { std::free(drawn(bytes)); }

void drawFrame(int width, int height) {
    const std::size_t page = static_cast<std::size_t>(width - railWidth) * (height - 40) * 4;
    void* image = drawn(page);
    drawAndFree(page);
    std::free(image);
    drawAndFree(static_cast<std::size_t>(width) * height * 4);
    drawAndFree(static_cast<std::size_t>(drawerWidth) * height * 4);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <width> <height> heap|library\n", argv[0]);
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    vorn::KavoFrameBufferHeap heap;
    if (std::string_view(argv[3]) == "heap") heap.fit(vorn::KavoFrameBufferHeap::largestFrameBuffer(width, height, 1));
    for (int frame = 0; frame < settlingFrames; ++frame) drawFrame(width, height);
    const long faultsBefore = minorFaults();
    const double cpuBefore = cpuMicroseconds();
    for (int frame = settlingFrames; frame < frames; ++frame) drawFrame(width, height);
    const double cpu = cpuMicroseconds() - cpuBefore;
    const auto info = mallinfo2();
    constexpr int measured = frames - settlingFrames;
    std::printf("%ld %.0f %zu %zu\n", (minorFaults() - faultsBefore) / measured, cpu / measured, info.keepcost,
                info.hblkhd);
    return 0;
}
