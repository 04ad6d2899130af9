#include <cairo.h>
#include <gtest/gtest.h>
#include <gtkmm/window.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>
#include <tuple>
#include <vector>

#include "app/App/KavoFrameBufferHeap.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/WindowDrawnWith.hpp"

using namespace vorn;
using namespace vorn::test;

namespace {

long minorFaultsSoFar() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

void drawInto(cairo_surface_t* surface) {
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.1, 0.2, 0.3);
    cairo_paint(cr);
    cairo_destroy(cr);
}

struct Size {
    int width;
    int height;
    long pages() const { return static_cast<long>(width) * height * 4 / sysconf(_SC_PAGESIZE); }
};

cairo_surface_t* drawnImage(const Size& size) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.width, size.height);
    drawInto(image);
    return image;
}

// Bytes in blocks the C library mapped on their own, outside the heap.
std::size_t separatelyMapped() { return mallinfo2().hblkhd; }
// Bytes free at the top of the main heap, still mapped.
std::size_t freeAtTheTop() { return mallinfo2().keepcost; }

struct FrameCost {
    long faults = 0;
    // The most bytes mapped on their own beyond what was before, while the frame's images lived.
    std::size_t mapped = 0;
};

// A frame of the window under traffic: the page's image and its copy for drawing at once, then the
// whole window, then the side drawer alone.
FrameCost costOfOneFrame(const Size& window, const Size& page, const Size& drawer) {
    FrameCost cost;
    const long faultsBefore = minorFaultsSoFar();
    const std::size_t mappedBefore = separatelyMapped();
    const auto noteMapped = [&] {
        const std::size_t mapped = separatelyMapped();
        if (mapped > mappedBefore) cost.mapped = std::max(cost.mapped, mapped - mappedBefore);
    };
    cairo_surface_t* pageImage = drawnImage(page);
    cairo_surface_t* copy = drawnImage(page);
    noteMapped();
    cairo_surface_destroy(copy);
    cairo_surface_destroy(pageImage);
    for (const auto& size : {window, drawer}) {
        cairo_surface_t* image = drawnImage(size);
        noteMapped();
        cairo_surface_destroy(image);
    }
    cost.faults = minorFaultsSoFar() - faultsBefore;
    return cost;
}

struct FreedBlocks {
    // Whether the blocks came from the heap, not from mappings of their own.
    bool inTheHeap = false;
    // The most bytes that lay free at the main heap's top while they were freed.
    std::size_t mostFreeAtTheTop = 0;
};

// Takes `count` blocks of `size` bytes on this thread and frees them, the last first, as a frame frees
// its buffers: the top of the heap grows with each until the library gives it back.
FreedBlocks takeAndFree(std::size_t size, int count) {
    FreedBlocks freed;
    const std::size_t mappedBefore = separatelyMapped();
    std::vector<void*> blocks;
    for (int i = 0; i < count; ++i) blocks.push_back(std::malloc(size));
    freed.inTheHeap = separatelyMapped() == mappedBefore;
    freed.mostFreeAtTheTop = freeAtTheTop();
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        std::free(*it);
        freed.mostFreeAtTheTop = std::max(freed.mostFreeAtTheTop, freeAtTheTop());
    }
    return freed;
}

}  // namespace

TEST(KavoFrameBufferHeap, FromTheFirstFrameOnAFrameReusesThePagesOfTheFrameBeforeAtEachWindowSize) {
    // With the C library's defaults a frame's images are mappings of their own, a page fault per page,
    // until one is freed and raises the thresholds for good.
    struct Window {
        Size window, page, drawer;
    };
    for (const auto& [window, page, drawer] :
         {Window{{640, 480}, {416, 440}, {237, 480}}, Window{{1289, 821}, {1065, 781}, {237, 821}},
          Window{{1900, 1060}, {1676, 1020}, {237, 1060}}, Window{{2560, 1440}, {2336, 1400}, {237, 1440}}}) {
        SCOPED_TRACE(testing::Message() << window.width << "x" << window.height);
        KavoFrameBufferHeap heap;
        heap.fit(KavoFrameBufferHeap::largestFrameBuffer(window.width, window.height, 1));
        // On a thread of its own the frames take a heap of their own, with no free blocks inside
        // that start-up or the other cases left: what a frame frees lies at its top.
        // Its heap may be one a finished thread left, so it takes two frames to settle.
        std::vector<FrameCost> frames;
        std::thread([&] {
            for (int next = 0; next < 5; ++next) frames.push_back(costOfOneFrame(window, page, drawer));
        }).join();
        EXPECT_GT(frames[0].faults + frames[1].faults, window.pages() / 4) << "the heap grows";
        for (int next = 0; next < 5; ++next) {
            EXPECT_EQ(frames[next].mapped, 0U) << "frame " << next << "'s images are in the heap";
            if (next >= 2) EXPECT_LT(frames[next].faults, window.pages() / 50) << "frame " << next;
        }
    }
}

TEST(KavoFrameBufferHeap, ASmallWindowKeepsNoLargerBufferNorFreeHeapBeyondItsFrame) {
    KavoFrameBufferHeap heap;
    heap.fit(KavoFrameBufferHeap::largestFrameBuffer(400, 300, 1));
    const std::size_t threshold = heap.largestReusedBuffer();

    // A buffer of a large screen's frame is a mapping of its own, gone when freed.
    const std::size_t largeFrame = 1600 * 1000 * 4;
    const std::size_t mappedBefore = separatelyMapped();
    void* large = std::malloc(largeFrame);
    ASSERT_NE(large, nullptr);
    EXPECT_GE(separatelyMapped(), mappedBefore + largeFrame);
    std::free(large);
    EXPECT_LT(separatelyMapped(), mappedBefore + largeFrame);

    // Buffers under the threshold come from the heap, and no more than a frame's worth of them lies
    // free at its top at any time while they are freed.
    const auto freed = takeAndFree(threshold / 2, 32);
    EXPECT_TRUE(freed.inTheHeap);
    EXPECT_GE(freed.mostFreeAtTheTop, threshold) << "the top keeps what a frame frees";
    EXPECT_LE(freed.mostFreeAtTheTop, KavoFrameBufferHeap::buffersOfAFrame * threshold);
}

TEST(KavoFrameBufferHeap, LargestFrameBufferCountsDevicePixels) {
    struct Case {
        int width, height, scale;
        std::size_t atLeast, atMost;
    };
    const std::size_t fullHD = 1920 * 1080 * 4;
    for (const auto& [width, height, scale, atLeast, atMost] : {
             Case{1920, 1080, 1, fullHD, fullHD + fullHD / 8},
             Case{960, 540, 2, fullHD, fullHD + fullHD / 8},  // a HiDPI monitor's device pixels
             Case{40, 30, 1, KavoFrameBufferHeap::libraryDefault, 3 * KavoFrameBufferHeap::libraryDefault},
             Case{3840, 2160, 2, 16 * fullHD, 16 * fullHD + 2 * fullHD},
         }) {
        const auto bytes = KavoFrameBufferHeap::largestFrameBuffer(width, height, scale);
        EXPECT_GE(bytes, atLeast) << width << "x" << height << "@" << scale;
        EXPECT_LE(bytes, atMost) << width << "x" << height << "@" << scale;
    }
}

TEST(KavoFrameBufferHeap, ABusyLargeScreenKeepsNoMoreFreeHeapThanA2560By1440Window) {
    // A 2560 by 1440 window's frames still reuse the heap's pages.
    KavoFrameBufferHeap heap;
    heap.fit(KavoFrameBufferHeap::largestFrameBuffer(2560, 1440, 1));
    EXPECT_EQ(heap.largestReusedBuffer(), KavoFrameBufferHeap::largestFrameBuffer(2560, 1440, 1));

    // The buffers of a 4K or scale-2 window's frame, freed at the end of each frame, are mappings of
    // their own, and only the ceiling's frame's worth of smaller ones lies free at the heap's top.
    for (const auto& [width, height, scale] : {std::tuple{3840, 2160, 1}, std::tuple{1920, 1080, 2}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height << "@" << scale);
        heap.fit(KavoFrameBufferHeap::largestFrameBuffer(width, height, scale));
        EXPECT_EQ(heap.largestReusedBuffer(), KavoFrameBufferHeap::reusedCeiling);
        const std::size_t frameBuffer = static_cast<std::size_t>(width * scale) * (height * scale) * 4;
        // On the main thread, as GTK draws its frames: the C library keeps what a thread frees in a heap of
        // that thread's own, whose top the main heap's figures do not show.
        const std::size_t mappedBefore = separatelyMapped();
        std::vector<void*> frame;
        for (int i = 0; i < 3; ++i) frame.push_back(std::malloc(frameBuffer));
        EXPECT_GE(separatelyMapped(), mappedBefore + 3 * frameBuffer);
        for (void* buffer : frame) std::free(buffer);
        EXPECT_LT(separatelyMapped(), mappedBefore + frameBuffer) << "the frame's buffers are gone";

        const auto freed = takeAndFree(KavoFrameBufferHeap::reusedCeiling / 2, 32);
        EXPECT_TRUE(freed.inTheHeap);
        EXPECT_GE(freed.mostFreeAtTheTop, KavoFrameBufferHeap::reusedCeiling) << "the top keeps what a frame frees";
        EXPECT_LE(freed.mostFreeAtTheTop, KavoFrameBufferHeap::buffersOfAFrame * KavoFrameBufferHeap::reusedCeiling);
    }
}

TEST(KavoFrameBufferHeap, FollowsTheSizeOfTheSurfaceOfAWindowDrawnWithCairo) {
    KavoFrameBufferHeap heap;
    WindowDrawnWith cairo("cairo");
    auto& window = cairo.window;
    heap.follow(window);
    const auto fitsSurface = [&] {
        auto surface = window.get_surface();
        return surface && heap.largestReusedBuffer() ==
                              KavoFrameBufferHeap::largestFrameBuffer(surface->get_width(), surface->get_height(),
                                                                      surface->get_scale_factor());
    };
    window.present();
    ASSERT_TRUE(iterateMainContextUntil(fitsSurface));
    const auto small = heap.largestReusedBuffer();

    window.set_default_size(1400, 900);
    ASSERT_TRUE(iterateMainContextUntil([&] { return heap.largestReusedBuffer() > 4 * small; }));
    EXPECT_TRUE(fitsSurface());

    // Shown again after a hide, the window is realised afresh, with a surface of its own.
    window.set_visible(false);
    gtk_widget_unrealize(GTK_WIDGET(window.gobj()));
    window.set_default_size(400, 300);
    window.present();
    ASSERT_TRUE(iterateMainContextUntil([&] { return heap.largestReusedBuffer() == small && fitsSurface(); }));
}

// With OpenGL the frame's images are textures, not buffers of the heap: the library keeps its own thresholds.
TEST(KavoFrameBufferHeap, LeavesTheHeapAloneForAWindowDrawnWithOpenGL) {
    KavoFrameBufferHeap heap;
    WindowDrawnWith gl("gl");
    heap.follow(gl.window);
    gl.window.present();
    ASSERT_TRUE(iterateMainContextUntil([&] { return gl.window.get_mapped(); }));
    ASSERT_STREQ(G_OBJECT_TYPE_NAME(gtk_native_get_renderer(GTK_NATIVE(gl.window.gobj()))), "GskGLRenderer");
    gl.window.set_default_size(1400, 900);
    ASSERT_TRUE(iterateMainContextUntil([&] { return gl.window.get_surface()->get_width() >= 1400; }));
    EXPECT_EQ(heap.largestReusedBuffer(), KavoFrameBufferHeap::libraryDefault);
}
