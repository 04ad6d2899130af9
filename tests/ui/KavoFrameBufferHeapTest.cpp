#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>

#include "app/App/KavoFrameBufferHeap.hpp"

using namespace vorn;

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

// Page faults while the images of one frame of the window under traffic live: the page's image
// and two drawing buffers of its size, then the whole window, then the side drawer alone.
long faultsOfOneFrame() {
    const long before = minorFaultsSoFar();
    std::array<cairo_surface_t*, 3> page{};
    for (auto& image : page) {
        image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1065, 781);
        drawInto(image);
    }
    for (auto* image : page) cairo_surface_destroy(image);
    for (const auto& [width, height] : {std::pair{1289, 821}, std::pair{237, 821}}) {
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        drawInto(image);
        cairo_surface_destroy(image);
    }
    return minorFaultsSoFar() - before;
}

}  // namespace

TEST(KavoFrameBufferHeap, AFrameReusesThePagesOfTheFrameBefore) {
    // With the C library's defaults every frame maps its images afresh, a page fault per page.
    KavoFrameBufferHeap::keepFramesResident();
    const long pagesPerFrame = (3 * 1065 * 781 + 1289 * 821 + 237 * 821) * 4 / sysconf(_SC_PAGESIZE);
    EXPECT_GT(faultsOfOneFrame(), pagesPerFrame / 2);  // the heap grows once
    for (int frame = 0; frame < 3; ++frame) EXPECT_LT(faultsOfOneFrame(), pagesPerFrame / 50) << "frame " << frame;
}
